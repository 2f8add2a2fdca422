#pragma once
// The web-analysis dump: the open company data (the company database and
// the facts its source names, DumpSource.h) as one MySQL script that drops,
// creates and fills a database of its own for the web analysis service.
//
// The table definitions are not the program's: they are copied from two
// templates of the installation's "init" folder, whose columns stand in the
// order of the value lists of DumpCatalogue.cpp.
//
// DumpAccData writes the file at DumpPath(). It returns false, touching no
// file, while DatabaseName is empty, and also after the message below (with
// the reason as detail) for a name the service's server cannot create
// (DatabaseName.h). A file it cannot create raises
// std::runtime_error (the system's reason, then the path and "が使用中です。").
// Any later failure closes the file where it stands, shows
// "SQLDumpファイルの作成に失敗しました。" with the failure as detail and
// returns false. The company data is read in a unit of work of the dump's
// own on the source's company database, never in a transaction someone
// else started: committed once the data is written, rolled back on a
// failure before that. Empty default budget rules of 8.0.2 data are seeded
// in that unit as the analysis needs them.

#include "comm/webanalysis/DumpSource.h"

#include <cstdint>
#include <string>

namespace webanalysis {

class TWebDbSqlDump final {
public:
    explicit TWebDbSqlDump(TDumpSource source);

    std::string DatabaseName;
    std::string TableTemplate;
    std::string IndexTemplate;
    std::uint16_t JobLevel = 200;

    const std::string& DumpPath() const { return dumpPath_; }
    const std::string& DataVersion() const { return dataVersion_; }
    const TDumpSource& Source() const { return source_; }
    bool DumpAccData();

private:
    TDumpSource source_;
    std::string dumpPath_;
    std::string dataVersion_;
};

// The folder of the dump under the temp folder.
inline constexpr const char* DumpFolderName = "LedrixNavigore_Sql";
inline constexpr const char* DumpFileName = "qhacc.sql";

}  // namespace webanalysis
