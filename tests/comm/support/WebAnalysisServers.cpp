/*
 * Starts the web analysis script next to the communication servers, built first as comm_, and
 * gives it their certificate and key. behaviour.json and requests.log are files that the script is
 * handed and that the test rewrites or reads.
 */
#include "comm/support/WebAnalysisServers.h"

WebAnalysisServers::WebAnalysisServers(const std::map<std::string, std::string>& ids) : comm_(ids)
{
    // Both files exist before the script starts, so its first reads find them.
    SetBehaviour("{}");
    WriteFileBytes(folder_ / "requests.log", "");
    web_ = std::make_unique<ServerProcess>(
        std::vector<std::string>{"/usr/bin/python3", std::string(COMM_TEST_SERVERS_DIR) + "/web_analysis_server.py",
                                 comm_.Certificates().CertFile(), comm_.Certificates().KeyFile(),
                                 folder_ / "behaviour.json", folder_ / "requests.log"},
        folder_ / "web.out");
}

void WebAnalysisServers::SetBehaviour(const std::string& json)
{
    WriteFileBytes(folder_ / "behaviour.json", json);
}

std::string WebAnalysisServers::RequestLog() const
{
    return ReadFileBytes(folder_ / "requests.log");
}
