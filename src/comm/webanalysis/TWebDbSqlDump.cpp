/*
 * Writes the company data as one MySQL script. The script opens with a header and the DROP, CREATE
 * and USE of the target database, followed by the copied table template. Next come the catalogue
 * entries in order, and last the index template and the elapsed time. Ordinary entries go through
 * DumpRows, and the sections whose SQL or rows differ go through SpecialSections, which shares the
 * same file, query, row writer and context. All reading happens through one query on a write unit
 * of the dump's own, committed after the last section. Any exception before then drops the unit,
 * shows the message and returns false.
 */
#include "comm/webanalysis/TWebDbSqlDump.h"

#include "comm/webanalysis/DatabaseName.h"
#include "comm/webanalysis/DumpCatalogue.h"
#include "comm/webanalysis/DumpFile.h"
#include "comm/webanalysis/DumpRows.h"
#include "comm/webanalysis/SqlValueText.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/stores/AccRegStore.h"
#include "platform/db/Query.h"
#include "platform/db/WorkUnits.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <tuple>

namespace fs = std::filesystem;

namespace webanalysis {

namespace {

constexpr std::string_view Rule = "-- ==============================================";

// A backquote inside the name is doubled: left single, it would end the
// name and let the rest of it run as statements when the dump is loaded.
std::string Backquoted(const std::string& name)
{
    std::string quoted = "`";
    // Example: the name a`b becomes `a``b`.
    for (char c : name) {
        if (c == '`')
            quoted += '`';
        quoted += c;
    }
    return quoted + "`";
}

void CopyTemplate(DumpFile& file, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("\"" + path + "\"が見つかりません。");
    std::string line;
    while (std::getline(in, line)) {
        // Each template line loses its trailing CR before RawLine, so a CRLF template leaves no
        // stray CR before the file's own break.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        file.RawLine(line);
    }
    file.LineBreak();
}

// The header of an INSERT into a table of the service's database whose
// columns the company data does not all have (ACCVERSION's MINOR and REV,
// the rules' running FID).
std::string ServiceInsert(const std::string& table, const std::string& columns)
{
    return "INSERT INTO " + table + "(" + columns + ") VALUES";
}

void Banner(DumpFile& file, std::string_view title)
{
    file.SystemLine(Rule);
    file.SystemLine(title);
    file.SystemLine(Rule);
    file.LineBreak();
}

bool IsVersion802(const TVersionNumbers& v)
{
    // Tuple comparison: 8.0.2 and 8.1.0 give true, and 8.0.1 gives false.
    return std::tie(v.MAJOR, v.MINOR1, v.MINOR2) >= std::make_tuple(8, 0, 2);
}

std::int32_t MeetingSwitch()
{
    AccRegValue value;
    GetAccReg("ＷＥＢ会議設定", "ＷＥＢ会議を行う", "整数", "0", value);
    const auto* number = std::get_if<std::int32_t>(&value);
    return number ? *number : 0;
}

// The operator's report settings that the service shows beside the data.
void WriteReportSettings(DumpFile& file, const std::vector<TReportSetting>& settings)
{
    // Text settings are quoted and escaped, while integer settings go in bare, so their Value must
    // already be the text of a number.
    for (const TReportSetting& s : settings)
        file.Utf8Line("INSERT INTO ACCREG VALUES('" + s.Group + "','" + s.Code + "'," +
                      (s.Text ? "'文字','" + EscapeSqlText(s.Value) + "'" : "'整数'," + s.Value) + ",'');");
}

// The sections that do not follow the common pattern of DumpRows.
class SpecialSections final {
public:
    SpecialSections(DumpFile& file, db::Query& query, DumpRows& rows, const TDumpContext& context,
                    const TDumpSource& source, std::uint16_t jobLevel)
        : file_(file), query_(query), rows_(rows), context_(context), source_(source), jobLevel_(jobLevel)
    {}

    // None writes nothing, and the caller sends None entries to DumpRows, never here.
    void Write(SpecialSection special)
    {
        switch (special) {
        case SpecialSection::AccReg:
            AccReg();
            break;
        case SpecialSection::AccVersion:
            AccVersion();
            break;
        case SpecialSection::ChartInf:
            ChartInf();
            break;
        case SpecialSection::JobControl:
            JobControl();
            break;
        case SpecialSection::BudgetRules:
            BudgetRules();
            break;
        case SpecialSection::None:
            break;
        }
    }

private:
    bool Rows(std::string_view values, std::string_view header, int maxRows, int& rowNumber)
    {
        // The values spec is parsed anew on every call. rowNumber is passed through, so callers
        // can share one counter across several queries.
        return rows_.Write(ParseValues(values), TRowStatement{header, false, maxRows}, rowNumber);
    }
    bool Rows(std::string_view values, std::string_view header)
    {
        // Each two-argument call starts its own counter at 0, with maxRows 0.
        int rowNumber = 0;
        return Rows(values, header, 0, rowNumber);
    }

    void AccReg()
    {
        file_.SystemLine("DELETE FROM ACCREG;");
        // The service's own settings never travel back to it; the meeting
        // settings only while meetings are on.
        std::string sql = "SELECT AGROUP,ACODE,ATYPE,ATEXT,AMEMO\nFROM ACCREG\nWHERE (AGROUP<>:AGROUP)\n";
        if (MeetingSwitch() == 0)
            sql += "AND (AGROUP<>'ＷＥＢ会議設定')\n";
        sql += "ORDER BY AGROUP,ACODE";
        query_.SetSQL(sql);
        query_.ParamByName("AGROUP").SetString("経営Navigore");
        Rows("AGROUP:s,ACODE:s,ATYPE:s,ATEXT:s,AMEMO:s", "INSERT INTO ACCREG VALUES");
        file_.LineBreak();
        // The report settings follow ACCREG's rows and a line break, so in the script they come
        // after the table has been emptied and filled.
        WriteReportSettings(file_, source_.ReportSettings);
    }

    void AccVersion()
    {
        // The row carries the version of the data, so that the service can
        // tell which columns it may trust.
        const TVersionNumbers& v = source_.DataVersion;
        file_.SystemLine(ServiceInsert("ACCVERSION", "MAJOR,MINOR,REV,MEMO"));
        // Example: 8.0.2 data written now gives (8,0,2,'yyyy-mm-dd hh:nn:ss'), and Now() stays
        // inside the clamp range until 2038.
        file_.Utf8Line("(" + std::to_string(v.MAJOR) + "," + std::to_string(v.MINOR1) + "," + std::to_string(v.MINOR2) +
                       "," + DateValueText("DATETIME", Now()) + ");");
    }

    void ChartInf()
    {
        file_.SystemLine("DELETE FROM CHARTINF;");
        query_.SetSQL(
            "SELECT OPCODE,CTYPE1,CTYPE2,CTYPE3,CTYPE4,BAKCOL,FORCOL,GRID,FONTSIZE,ECOL1,ECOL2,ECOL3,ECOL4,"
            "THREE_D,HANREI,TANI,HASUU,RESERVE1,RESERVE2,RESERVE3\nFROM CHARTINF\n"
            "WHERE OPCODE=100009999\nORDER BY OPCODE");
        // Only the row with OPCODE 100009999 is read. When Rows reports false, the fixed row for
        // that code is written in its place.
        if (!Rows("OPCODE,CTYPE1:chart,CTYPE2,CTYPE3,CTYPE4,BAKCOL:c,FORCOL:c,GRID,FONTSIZE,ECOL1:c,ECOL2:c,ECOL3:c,"
                  "ECOL4:c,THREE_D,HANREI,TANI,HASUU,RESERVE1,RESERVE2,RESERVE3",
                  "INSERT INTO CHARTINF VALUES"))
            file_.Utf8(
                "INSERT INTO CHARTINF VALUES"
                "(100009999,0,0,0,0,16777215,0,3,2,255,16776960,16711680,65535,20,0,0,0,0,0,0);");
        file_.LineBreak();
    }

    void JobControl()
    {
        file_.SystemLine("DELETE FROM JOBCONTROL;");
        // Data before 8.0.2 gets only the DELETE, so the table is emptied but not filled.
        if (!context_.Version802)
            return;
        query_.SetSQL("SELECT PROC_ID\nFROM JOBCONTROL2\nWHERE LEVELNO=:LEVELNO\nORDER BY PROC_ID");
        // jobLevel_ is 1200 for medical data and 200 otherwise, unless the caller changed JobLevel
        // before the dump.
        query_.ParamByName("LEVELNO").SetInteger(jobLevel_);
        Rows("#,200,0,0,'','PROC_ID'", "INSERT INTO JOBCONTROL VALUES");
        file_.LineBreak();
    }

    void SeedDefaultBudgetRules()
    {
        query_.SetSQL("SELECT COUNT(FKOMOKU) AS RECCNT\nFROM TAVEN_YOSAN_KIHONRULE");
        query_.Open();
        // The seed runs only when the table has no rows at all, and a count above zero leaves the
        // existing rules alone.
        const bool empty = query_.FieldByName("RECCNT").AsInteger() == 0;
        query_.Close();
        if (!empty)
            return;
        static constexpr const char* Defaults[] = {"VALUES('売上債権',1,'現金',100.0,0,'','1899/12/31',0)",
                                                   "VALUES('売上債権',2,'掛',0.0,2,'','1899/12/31',0)",
                                                   "VALUES('売上債権',3,'手形',0.0,2,'','1899/12/31',0)",
                                                   "VALUES('仕入債務',1,'現金',100,0.0,'','1899/12/31',0)",
                                                   "VALUES('仕入債務',2,'掛',0.0,2,'','1899/12/31',0)",
                                                   "VALUES('仕入債務',3,'手形',0.0,2,'','1899/12/31',0)"};
        // These inserts run on the dump's unit, so they are committed with it after the last
        // section.
        for (const char* values : Defaults) {
            query_.SetSQL(std::string("INSERT INTO TAVEN_YOSAN_KIHONRULE(FKOMOKU,FROW,FKBN,FWARIAI,FSITE,FMEMO,FHIZUKE,"
                                      "FKINGAKU) ") +
                          values);
            query_.ExecSQL();
        }
    }

    void BudgetRules()
    {
        file_.SystemLine("DELETE FROM TAVEN_YOSAN_KIHONRULE;");
        if (context_.Version802) {
            // Seeding comes before the reads, so an empty table is dumped with its defaults.
            SeedDefaultBudgetRules();
            static constexpr std::string_view Columns =
                "SELECT FKOMOKU,FROW,FKBN,FWARIAI,FSITE,FMEMO,FHIZUKE,FKINGAKU\nFROM TAVEN_YOSAN_KIHONRULE\n";
            static constexpr std::string_view Values =
                "#,FKOMOKU:s,FROW:n,FKBN:s,FWARIAI:n,FSITE:n,FMEMO:s,FHIZUKE:t,FKINGAKU:n";
            const std::string header =
                ServiceInsert("TAVEN_YOSAN_KIHONRULE", "FID,FKOMOKU,FROW,FKBN,FWARIAI,FSITE,FMEMO,FHIZUKE,FKINGAKU");
            // id goes by reference into all three Rows calls, so they share one counter instead of
            // each starting at 0.
            int id = 0;
            query_.SetSQL(std::string(Columns) +
                          "WHERE (FKOMOKU<>'納税')AND(FKOMOKU<>'その他')\nORDER BY FKOMOKU,FROW");
            if (Rows(Values, header, 0, id))
                file_.LineBreak();
            // In the script these DELETEs follow the first query's rows, so when it is loaded they
            // remove rows just inserted for those groups.
            file_.Utf8Line("DELETE FROM TAVEN_YOSAN_KIHONRULE WHERE (FKOMOKU='売上債権') AND (FKBN='設定単位');");
            file_.Utf8Line("DELETE FROM TAVEN_YOSAN_KIHONRULE WHERE (FKOMOKU='仕入債務') AND (FKBN='設定単位');");
            file_.Utf8Line("DELETE FROM TAVEN_YOSAN_KIHONRULE WHERE (FKOMOKU='未払金／未払費用');");
            for (const char* group : {"納税", "その他"}) {
                // Each of the two groups is read alone, in date order, with maxRows 10 and the
                // shared counter.
                query_.SetSQL(std::string(Columns) + "WHERE FKOMOKU='" + group + "'\nORDER BY FKOMOKU,FHIZUKE,FROW");
                if (Rows(Values, header, 10, id))
                    file_.LineBreak();
            }
        }
        file_.LineBreak();
        file_.SystemLine("DELETE FROM KAMOKU_KOSEI_GROUP;");
        file_.LineBreak();
        // No line break after these rows: the closing DELETE follows the
        // last row on its line.
        if (context_.Version802) {
            query_.SetSQL("SELECT FGNAME,FKCODE,'' AS FHCODE\nFROM KAMOKU_KOSEI_GROUP\nORDER BY FGNAME,FKCODE");
            Rows("FGNAME:s,FKCODE:s,FHCODE:s", "INSERT INTO KAMOKU_KOSEI_GROUP(FGNAME,FKCODE,FHCODE) VALUES");
        }
        // This DELETE is written for 8.0.2 data and for older data alike.
        file_.Utf8Line("DELETE FROM KAMOKU_KOSEI_GROUP WHERE (FGNAME='未払金／未払費用');");
    }

    DumpFile& file_;
    db::Query& query_;
    DumpRows& rows_;
    const TDumpContext& context_;
    const TDumpSource& source_;
    std::uint16_t jobLevel_;
};

}  // namespace

TWebDbSqlDump::TWebDbSqlDump(TDumpSource source) : source_(std::move(source))
{
    const fs::path installation = source_.InstallationFolder;
    TableTemplate = (installation / "init" / "navigore_empty_data.sql").string();
    IndexTemplate = (installation / "init" / "navigore_empty_index.sql").string();
    // Example: a temp folder C:\Temp gives C:\Temp\LedrixNavigore_Sql\qhacc.sql.
    dumpPath_ = (fs::path(source_.TempFolder) / DumpFolderName / DumpFileName).string();
    const TVersionNumbers& v = source_.DataVersion;
    dataVersion_ = std::to_string(v.MAJOR) + "." + std::to_string(v.MINOR1) + "." + std::to_string(v.MINOR2);
    // JobLevel is public, so a caller may change it after construction. The dump reads it when
    // DumpAccData runs.
    JobLevel = source_.Medical ? 1200 : 200;
}

bool TWebDbSqlDump::DumpAccData()
{
    // An empty name returns false before any file work or message, so no old dump is removed
    // either.
    if (DatabaseName.empty())
        return false;
    if (const std::string fault = DatabaseNameFault(DatabaseName); !fault.empty()) {
        ShowErrorMessage("SQLDumpファイルの作成に失敗しました。", fault, TMsgDlgType::mtError);
        return false;
    }
    std::error_code ignored;
    // The old dump is removed and its folder created before the path is opened, and errors from
    // both are ignored here.
    fs::remove(dumpPath_, ignored);
    fs::create_directories(fs::path(dumpPath_).parent_path(), ignored);
    // DumpFile is constructed outside the try, so a failure to create it passes to the caller
    // instead of ending in the message below.
    DumpFile file(dumpPath_);
    const TDateTime start = Now();
    // The dump reads one state of the company data in a unit of its own,
    // never a transaction someone else left open.
    std::optional<db::WriteUnit> unit;
    try {
        file.SystemLine("-- ");
        file.SystemLine("-- Web Navigore DataBase Dump");
        file.SystemLine("--   Application     : " + source_.ProgramTitle + " (" + source_.ProgramVersion + ")");
        file.SystemLine("--   DataBase Version: " + dataVersion_);
        file.SystemLine("--   Creation File   : " + dumpPath_);
        // start is subtracted from Now() at the end as well, which gives the elapsed time written
        // as a time of day.
        file.SystemLine("--   Creation Date   : " + FormatDateTime("yyyy/mm/dd hh:nn:ss", start));
        file.SystemLine("--   mysql importline: mysql.exe -u root < \"" + dumpPath_ + "\"");
        file.SystemLine("-- ");
        file.LineBreak();
        // The version comments make IF EXISTS, and later the character set, apply only on MySQL
        // servers that understand them.
        file.SystemLine("DROP DATABASE /*!32312 IF EXISTS*/ " + Backquoted(DatabaseName) + ";");
        file.SystemLine("CREATE DATABASE /*!32312 IF NOT EXISTS*/ " + Backquoted(DatabaseName) +
                        " /*!40100 DEFAULT CHARACTER SET utf8 COLLATE utf8_unicode_ci */;");
        file.SystemLine("USE " + Backquoted(DatabaseName) + ";");
        file.LineBreak();
        Banner(file, "--  Table Create");
        // The table template is copied before the company database is checked, so a missing
        // template fails first.
        CopyTemplate(file, TableTemplate);
        Banner(file, "--  ZaimuData Area");

        // A missing company database throws inside the try, so it ends in the same message and a
        // false result.
        if (source_.Data == nullptr)
            throw std::runtime_error("no company database to dump");
        unit.emplace(*source_.Data);
        db::Query query(unit->Db(), unit->Tx());
        // Version802 is settled here once, and both DumpRows and the special sections read it from
        // the shared context.
        const TDumpContext context{source_.Medical, IsVersion802(source_.DataVersion), source_.ZZKISHU, source_.ZKISHU};
        DumpRows rows(file, query, context);
        SpecialSections specials(file, query, rows, context, source_, JobLevel);
        // Catalogue order is the order of the script, and each entry is either an ordinary section
        // or a special one.
        for (const TDumpEntry& entry : DumpCatalogue()) {
            if (entry.Special == SpecialSection::None)
                rows.WriteSection(entry.Section);
            else
                specials.Write(entry.Special);
        }
        // The query is closed before the unit commits. The index template and the time line are
        // written after the commit.
        query.Close();
        unit->Commit();

        Banner(file, "--  Index Create");
        CopyTemplate(file, IndexTemplate);
        file.LineBreak();
        file.SystemLine("--   Created Time: " + FormatDateTime("hh:nn:ss", Now() - start));
        // The file is closed explicitly only on success. On the failure path it is left to its
        // destructor.
        file.Close();
        return true;
    } catch (const std::exception& error) {
        // The dump's unit ends with it, its seeded rules too, before the
        // message waits for the operator.
        unit.reset();
        ShowErrorMessage("SQLDumpファイルの作成に失敗しました。", error.what(), TMsgDlgType::mtError);
        return false;
    }
}

}  // namespace webanalysis
