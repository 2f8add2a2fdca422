#pragma once
// The web-analysis upload: the open company data dumped (TWebDbSqlDump of
// the source handed in), zipped with the service's password, handed to the
// service's FTP server in the folder of the data-list number, and announced
// as complete.
//
// UploadDump runs the steps in order and stops at the first failure,
// leaving its three-digit code (WebAnalysisResult.h) in resultCode; it
// never shows a message. A failed transfer is never followed by the
// completion request. The dump file is removed afterwards when the dump
// wrote it; the zip stays in the dump folder until the next upload. The
// error raised when the dump file cannot be created passes through.

#include "comm/webanalysis/HttpsRequest.h"
#include "comm/webanalysis/TWebDbSqlDump.h"

#include <cstdint>
#include <string>

namespace webanalysis {

struct TWebAnalysisSettings final {
    TServerEndpoint Server;      // the service's web server
    std::string InstallationId;  // sent as "active_id"
};

// The program's settings: the host "WebNavigoreServer" of the application
// information, the relay settings' certificate authorities, time-out and
// serial (the installation's identifier).
TWebAnalysisSettings ProgramWebAnalysisSettings();

inline constexpr const char* WebAnalysisZipPassword = "Qorbek7151";

class TFtpWebDbSqlDump final {
public:
    TFtpWebDbSqlDump(TWebAnalysisSettings settings, TDumpSource source);

    void UploadDump(const std::string& communicationId, std::int32_t dataListNumber, std::string& resultCode);

    const std::string& DatabaseName() const { return databaseName_; }
    TWebDbSqlDump& Dump() { return dump_; }
    const ResponseHeaders& Headers() const { return headers_; }

private:
    std::string Run(const std::string& id, std::int32_t number, bool& dumpWritten);
    std::string ZipDump();
    std::string Transfer(const std::string& id, std::int32_t number);
    std::string CompletionQuery(const std::string& id, std::int32_t number) const;

    TWebAnalysisSettings settings_;
    TWebDbSqlDump dump_;
    std::string dataVersion_;  // as the completion names it
    ResponseHeaders headers_;
    std::string databaseName_;
    std::string zipPath_;
    std::string ftpHost_;
    std::string ftpPassword_;
    std::int32_t meetingSwitch_ = 0;
    std::string meetingUrl_;
    std::int32_t meetingDateSwitch_ = 0;
    double meetingDate_ = 0;
};

}  // namespace webanalysis
