#pragma once
// The relay server's answer to the server-information command: the FTP
// host and password, and one record per folder or area (1 to 10).

#include <array>
#include <string>

namespace comm {

struct TRelayAreaRecord final {
    std::string RecordKey;
    std::string DataName;  // UTF-8
    std::string FiscalYear;
    std::string PeriodStart, PeriodStartText;
    std::string PeriodEnd, PeriodEndText;
    std::string SentAt, SentAtFull, SentAtText;
    std::string Password;
    std::string Version;
    std::string ReceivedAt, ReceivedAtText;
    std::string AreaStatus;  // "2": in use
    std::string AreaUser;    // UTF-8, operator number and name
    std::string AreaPcName;  // UTF-8
};

struct TRelayServerInfo final {
    std::string FtpHost;
    std::string FtpPassword;
    std::array<TRelayAreaRecord, 10> Areas;  // Areas[0] is folder or area 1
};

}  // namespace comm
