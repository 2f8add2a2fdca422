#pragma once
// The web analysis service of the upload tests: an HTTPS server of ours
// answering "/request.php" (certificate from the throw-away CA of the
// communication servers) and the communication servers' FTP server, whose
// users are the IDs given. Both end with the object.

#include "comm/support/CommServers.h"

#include <map>
#include <memory>
#include <string>

class WebAnalysisServers final {
public:
    explicit WebAnalysisServers(const std::map<std::string, std::string>& ids);

    std::string WebHost() const { return "127.0.0.1:" + std::to_string(web_->Port()); }
    std::string CaFile() const { return comm_.Certificates().CaFile(); }
    std::string FtpHost() const { return comm_.FtpHost(); }
    std::string FtpRoot() const { return comm_.FtpRoot(); }
    // The answers of the next requests, as web_analysis_server.py reads them.
    void SetBehaviour(const std::string& json);
    // The requests so far: "user agent<TAB>target" lines.
    std::string RequestLog() const;

private:
    TempFolder folder_;
    CommServers comm_;
    std::unique_ptr<ServerProcess> web_;
};
