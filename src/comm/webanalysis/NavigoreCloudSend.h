#pragma once
// The web-analysis step of a relay data send: the dump of the open company
// data the source describes, uploaded for the communication ID into the
// service's folder of the relay folder number the data went to. True when the service accepted it ("000");
// otherwise the code and its text have been shown as an error and the
// answer is false.

#include "comm/webanalysis/TFtpWebDbSqlDump.h"

#include <cstdint>
#include <string>

namespace webanalysis {

bool SendToNavigoreCloud(const TWebAnalysisSettings& settings, const TDumpSource& source,
                         const std::string& communicationId, std::int32_t folderNumber);

}  // namespace webanalysis
