#pragma once
// The comparison of received data with the data it is about to replace:
// company name, fiscal start and end, and a fall in the journal count
// (corrected and deleted journals included). Differences are listed as
// lines; a consent step (the screen's agreement dialog) decides whether the
// operation goes on. Invalid inputs are reported and refuse; nothing here
// raises.

#include "foundation/companydata/DataInfomation.h"
#include "foundation/data/DataInfomationRec.h"

#include <functional>
#include <string>
#include <vector>

class TServerFileOperations;

namespace db {
class Database;
}

class TDataComparison final {
public:
    // Shown the kind text ("復元") and the lines of differences; true goes
    // on. Without one, differences refuse.
    std::function<bool(const std::string& kindText, const std::vector<std::string>& lines)> Consent;
    // The lines of the last comparison.
    std::vector<std::string> Lines;
    // Lines shown ahead of the differences, asked about even when the data
    // agree (the replaced data holds work that was never sent).
    std::vector<std::string> Notice;
    // Reads the folders' information; its ConnectionMode is the caller's.
    TDataInfomation Information;
    // Dates shown in the Japanese era (the operator's display setting).
    bool EraDates = false;

    bool CompareDataInfo(const std::string& kindText, const TDataInfomationRec& source,
                         const TDataInfomationRec& target);
    // source: from the received backup's trailer. A target folder that does
    // not exist is created (through files); one without a data file passes;
    // data another program of this computer holds (platform/DataFileLock.h)
    // is refused.
    // Reading the target's facts opens its data file on the company
    // connection, which is closed again afterwards.
    bool CompareWithTrailerInfo(TServerFileOperations& files, db::Database& company, const std::string& kindText,
                                const TDataInfomationRec& source, const std::string& targetFolder);
    // source: read from the folder the received backup was restored into
    // on sourceHost.
    bool CompareWithRestoredCopy(TServerFileOperations& files, db::Database& company, const std::string& kindText,
                                 const std::string& sourceHost, const std::string& targetFolder,
                                 const std::string& sourceFolder);

private:
    // Empty target folder refused; a missing folder created; true in outTarget
    // read when the folder holds a data file.
    enum class TargetState { Refused, Passes, Read };
    TargetState ReadTarget(TServerFileOperations& files, db::Database& company, const std::string& kindText,
                           const std::string& targetFolder, TDataInfomationRec& target);
};

// The lines of the differences (each block ends with an empty line); with
// eraDates the dates in the Japanese era.
std::vector<std::string> DataDifferenceLines(const std::string& kindText, const TDataInfomationRec& source,
                                             const TDataInfomationRec& target, bool eraDates);
