#pragma once
// What the web-analysis dump reads besides the rows of the company data: the
// open data's facts, where the program is installed and keeps its temporary
// files, and the operator's report settings the service shows beside the
// data. The screen that opened the data builds it with DumpSourceOf when a
// dump starts; the dump reads none of the program's records itself.

#include "foundation/text/VersionRecords.h"
#include "platform/DateTime.h"

#include <string>
#include <vector>

namespace db {
class Database;
}

struct TACCINF;
struct TSystemDef;

namespace webanalysis {

// One typed setting row of the service's ACCREG: an integer ("整数") or,
// with Text, a text ("文字") value.
struct TReportSetting final {
    std::string Group;
    std::string Code;
    bool Text = false;
    std::string Value;
};

struct TDumpSource final {
    db::Database* Data = nullptr;  // the open company database
    TVersionNumbers DataVersion;   // the version of the data
    bool Medical = false;          // the data's type is a medical corporation (3)
    TDateTime ZZKISHU = 0;         // start of the second previous fiscal year
    TDateTime ZKISHU = 0;          // start of the previous fiscal year
    std::string ProgramTitle;      // for the dump's head
    std::string ProgramVersion;
    std::string InstallationFolder;  // its "init" folder holds the templates
    std::string TempFolder;          // the dump's folder goes under it
    std::vector<TReportSetting> ReportSettings;
};

// The source for the company data open on data, described by its
// accounting information and the program's settings.
TDumpSource DumpSourceOf(db::Database& data, const TACCINF& info, const TSystemDef& system);

}  // namespace webanalysis
