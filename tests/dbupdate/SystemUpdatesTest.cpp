/*
 * Checks the system-database update units: their catalogue of versions and texts, the scripts they
 * generate, and what each one does to a real Firebird database. Chain builds the system database
 * once per process, from the base through every registered unit, and keeps a file snapshot at the
 * base and after each unit together with a text report. Database tests copy a snapshot into SYSDIR
 * with UseSnapshot, then either run the builder from there with RunUpTo or call a unit's DoUpdate
 * directly, and read the result through Session. SavedGlobals and SavedModes put the program
 * globals back after each test.
 */
#include "SchemaTestSupport.h"
#include "dbupdate/apply/DatabaseBuilder.h"
#include "dbupdate/system/SystemUpdateUnits.h"
#include "dbupdate/system/SystemUpdates.h"

#include "ScriptLintSupport.h"
#include "UpdateTestSupport.h"

#include "foundation/program/AppInfo.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "calctables/FiscalDates.h"
#include "platform/Cp932.h"
#include "platform/db/FbError.h"
#include "platform/db/MasterCache.h"
#include "support/DatabaseMasters.h"
#include "foundation/program/SystemDef.h"
#include "foundation/program/ProgramGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace updtest;
using dbtest::TestFirebird;
using dbupdate::DatabaseBuildReport;
using dbupdate::DatabaseBuildSettings;
using dbupdate::UpdateListKind;
using dbupdate::UpdateVersion;

// The sql folder of the source tree, taken from a macro defined at build time.
fs::path SourceSqlDir()
{
    return fs::path(LEDRIX_SQL_DIR);
}

using schematest::Session;

UpdateVersion V(int a, int b, int c)
{
    return {a, b, c};
}

// Versions as text, so that report lists compare directly with BuiltVersions.
std::vector<std::string> Texts(const std::vector<UpdateVersion>& versions)
{
    std::vector<std::string> texts;
    for (const UpdateVersion& v : versions)
        texts.push_back(v.Text());
    return texts;
}

// The version of every registered unit, in running order. It is also the set of snapshot names and
// the order Previous walks.
const std::vector<std::string> BuiltVersions{"0.3.1", "0.3.2", "0.3.3", "1.0.1",  "3.0.0",  "3.0.5",
                                             "3.0.7", "4.0.0", "4.0.2", "5.0.0",  "7.0.0",  "7.0.4",
                                             "8.0.0", "8.0.2", "9.0.4", "10.0.4", "11.0.1", "12.0.0"};

// The edition and connection mode a test sets, put back afterwards.
class SavedModes final {
public:
    // Takes the three globals at construction. The destructor writes them back, so a test may
    // change the edition, the connection mode and the title freely.
    SavedModes() : edition_(EditionFlag), mode_(ConnectionMode), title_(AppInfo.Zaimu.AppTitle) {}
    ~SavedModes()
    {
        EditionFlag = edition_;
        ConnectionMode = mode_;
        AppInfo.Zaimu.AppTitle = title_;
    }
    SavedModes(const SavedModes&) = delete;
    SavedModes& operator=(const SavedModes&) = delete;

private:
    std::uint8_t edition_, mode_;
    std::string title_;
};

// Builder settings rooted in a work folder: temp and log go under it, the schema options are the
// test user's, and stopAt is left unset so a run goes to the end unless the caller sets it.
DatabaseBuildSettings SettingsIn(const fs::path& work, const fs::path& sqlDir = SourceSqlDir())
{
    DatabaseBuildSettings settings;
    settings.sqlDir = sqlDir;
    settings.tempDir = work / "temp";
    settings.logDir = work / "log";
    settings.schema = schematest::Options();
    return settings;
}

// The system database built once per test run through every registered
// unit (edition 0, stand-alone mode), with a copy of the file at the base and
// after each unit, and the run's report.
struct TBuiltChain {
    DatabaseBuildReport report;
    // Maps a version text to a snapshot file path, for example "9.0.4" to the file saved right
    // after that unit.
    std::map<std::string, std::string> snapshots;  // "0.0.0" is the base
    // The SYSDIR the chain was built in. Seeded rows such as the data places contain this path.
    std::string sysDir;
};

// The report travels with the master as lines "<field> <values...>".
std::string ReportText(const DatabaseBuildReport& report, const std::string& sysDir)
{
    // Writes one field and its versions on one line, for example "applied 0.3.1 0.3.2\n".
    const auto line = [](const std::string& field, const std::vector<UpdateVersion>& versions) {
        std::string text = field;
        for (const UpdateVersion& v : versions)
            text += " " + v.Text();
        return text + "\n";
    };
    // start and reached are single versions, passed as one-element lists so that the same line
    // format serves them.
    std::string text = line("start", {report.start}) + line("reached", {report.reached}) +
                       line("applied", report.applied) + line("pending", report.pending);
    // The failed line is always written. The version follows the result only when failedAt is set,
    // and ReadChain reads it back only when a second word is present.
    text +=
        "failed " + std::to_string(report.failedResult) + (report.failedAt ? " " + report.failedAt->Text() : "") + "\n";
    // Written only when set, so that ReadChain leaves unregisteredAt empty otherwise.
    if (report.unregisteredAt)
        text += line("unregistered", {*report.unregisteredAt});
    // sysdir comes last and takes the rest of its line, so a path containing spaces survives the
    // round trip.
    return text + "sysdir " + sysDir + "\n";
}

// Reads "a.b.c" as int, char, int, char, int. For example, "10.0.4" gives major 10, minor1 0,
// minor2 4. The separators are read but not checked.
UpdateVersion ParseV(const std::string& text)
{
    UpdateVersion v;
    char dot1 = 0, dot2 = 0;
    std::istringstream(text) >> v.major >> dot1 >> v.minor1 >> dot2 >> v.minor2;
    return v;
}

// The reverse of ReportText, with the snapshot list rebuilt from the files present in the master's
// snapshots folder.
TBuiltChain ReadChain(const fs::path& master)
{
    TBuiltChain chain;
    std::istringstream lines(ReadFile(master / "report.txt"));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string field, word;
        words >> field;
        if (field == "sysdir") {
            // substr after the field name and one space keeps the path whole, spaces included.
            chain.sysDir = line.substr(field.size() + 1);
            continue;
        }
        std::vector<UpdateVersion> versions;
        if (field == "failed") {
            words >> chain.report.failedResult;
            if (words >> word)
                chain.report.failedAt = ParseV(word);
            continue;
        }
        while (words >> word)
            versions.push_back(ParseV(word));
        // at(0) throws when a single-version field has no version on its line.
        if (field == "start")
            chain.report.start = versions.at(0);
        else if (field == "reached")
            chain.report.reached = versions.at(0);
        else if (field == "applied")
            chain.report.applied = versions;
        else if (field == "pending")
            chain.report.pending = versions;
        else if (field == "unregistered")
            chain.report.unregisteredAt = versions.at(0);
    }
    // The key is the file stem: "9.0.4.fdb" loses only its last extension and becomes "9.0.4".
    for (const auto& entry : fs::directory_iterator(master / "snapshots"))
        chain.snapshots[entry.path().stem().string()] = entry.path().string();
    return chain;
}

const TBuiltChain& Chain()
{
    // A function-local static, so the chain is read once per process. The lambda fills the master
    // folder with the database under sys, one snapshot per version and report.txt, and ReadChain
    // then reads that folder.
    static const TBuiltChain chain =
        ReadChain(dbtest::CachedMaster("system-chain", dbtest::SchemaMastersKey(), [](const fs::path& master) {
            // The globals, modes and message presenter are scoped to the lambda, so building the
            // master leaves edition 0 and mode 0 behind only while the build runs.
            SavedGlobals globals;
            SavedModes modes;
            RecordingMessagePresenter messages;
            EditionFlag = 0;
            ConnectionMode = 0;
            const fs::path work = TestFirebird::Get().NewWorkFolder("SystemChain");
            const fs::path sys = master / "sys";
            const fs::path shots = master / "snapshots";
            fs::create_directories(shots);
            DatabaseBuildSettings settings = SettingsIn(work);
            // The base copy is taken before the first unit: a stop below 0.3.1.
            settings.stopAt = V(0, 0, 0);
            // With a stop below the first unit, this creates the base database and applies no
            // unit.
            dbupdate::BuildSystemDatabase(sys, settings);
            // Copies the current update target file of sys to snapshots/<version>.fdb. It is
            // called once for the base and, through afterUnit, once after each unit.
            const auto keep = [&](const std::string& version) {
                fs::copy_file(dbupdate::UpdateTargetPath(UpdateListKind::SystemDatabase, sys),
                              shots / (version + ".fdb"));
            };
            keep("0.0.0");
            // The stop is cleared so that RunPendingUpdates applies every pending unit from the
            // base.
            settings.stopAt.reset();
            settings.afterUnit = [&](const TDbUpdateListRec& rec) { keep(dbupdate::VersionOf(rec).Text()); };
            const DatabaseBuildReport report =
                dbupdate::RunPendingUpdates(UpdateListKind::SystemDatabase, sys, GetSystemUpdateList(), settings);
            WriteFile(master / "report.txt", ReportText(report, sys.string()));
        }));
    return chain;
}

// Throws for a version with no snapshot instead of returning an empty path.
std::string Snapshot(const std::string& version)
{
    const auto& shots = Chain().snapshots;
    const auto it = shots.find(version);
    if (it == shots.end())
        throw std::runtime_error("no snapshot at " + version);
    return it->second;
}

// The snapshot a unit starts from. The first unit starts from the base "0.0.0", and any other unit
// from its predecessor, so "4.0.2" gives "4.0.0". Any other text, "0.0.0" included, throws.
std::string Previous(const std::string& version)
{
    if (version == BuiltVersions.front())
        return "0.0.0";
    for (std::size_t i = 1; i < BuiltVersions.size(); ++i)
        if (BuiltVersions[i] == version)
            return BuiltVersions[i - 1];
    throw std::runtime_error("not a built version: " + version);
}

class SystemUpdateDbTest : public UpdateDbTest {
protected:
    // The database of SYSDIR as the chain left it at version.
    std::string UseSnapshot(const std::string& version)
    {
        // The old database is removed before the copy, so the snapshot fully replaces whatever an
        // earlier step left in SYSDIR.
        const std::string path = SystemDbPath();
        fs::remove(path);
        dbtest::CopyMasterFile(Snapshot(version), path);
        return path;
    }
    // stopAt nullopt runs every pending unit. A version stops the run after that unit. sqlDir lets
    // a test supply its own script folder.
    DatabaseBuildReport RunUpTo(std::optional<UpdateVersion> stopAt, const fs::path& sqlDir = SourceSqlDir())
    {
        DatabaseBuildSettings settings = SettingsIn(folder_, sqlDir);
        settings.stopAt = stopAt;
        return dbupdate::RunPendingUpdates(UpdateListKind::SystemDatabase, SystemDef.SYSDIR, GetSystemUpdateList(),
                                           settings);
    }
    // Every test of this fixture gets its edition, connection mode and title back at teardown.
    SavedModes modes_;
};

// ---------------------------------------------------------------------------
// The catalogue

struct CatalogueRow {
    const char* version;
    // 1 or 0 as in each unit's BackupFlag.
    int backup;
    const char* title;
    const char* description;
};

// The edition 0 catalogue in running order. Within a description, "\r" separates numbered items.
const CatalogueRow kCatalogue[] = {
    {"0.3.1", 1, "共有サーバー機能の追加", "共有サーバー機能を追加します。"},
    {"0.3.2", 0, "電子帳簿用ユーザーの追加", "電子帳簿用ユーザーを追加します。"},
    {"0.3.3", 0, "経営Navigoreユーザーの追加", "経営Navigoreユーザーを追加します。"},
    {"1.0.1", 0, "データリスト上のデータフォルダ名を大文字に統一",
     "データリスト上のデータフォルダ名が大文字と小文字の混在表記のため全て大文字に統一します。"},
    {"3.0.0", 0, "旧バージョンデータの更新を禁止する機能を追加",
     "旧バージョンデータの更新を設定により禁止することが可能になります。"},
    {"3.0.5", 0, "データ合算機能の追加", "データの合算処理が可能になります。"},
    {"3.0.7", 0, "処理コントロールデータの改修", "処理レベルによる処理コントロールのデータ関連性を改修します。"},
    {"4.0.0", 1, "データ選択に会社コード列を追加 他",
     "１）データ選択で会社コードをキーとした検索機能が利用可能となります。\r２）コード体系保存件数が20件へ拡張となります。"},
    {"4.0.2", 1, "データ選択でデータの破損検証", "１）データ選択でデータの破損を検証する機能が追加されます。"},
    {"5.0.0", 1, "Ｃ／Ｓ版でフォルダ毎にデータを管理する機能を追加",
     "１）Ｃ／Ｓ版でフォルダ毎にデータを管理する機能を追加する。"},
    {"7.0.0", 0, "Ledrix財務１５のデータ形式に変換", "１）Ledrix財務１５のデータ形式に変換する。"},
    {"7.0.4", 0, "消費税・特定課税仕入れ に対応", "１）特定課税仕入れの取引 に対応します。"},
    {"8.0.0", 1, "マイナンバー制度に対応", "１）マイナンバー制度に対応しました。"},
    {"8.0.2", 1, "メニューの起動管理方法を変更", "１）メニューの起動管理方法を変更しました。"},
    {"9.0.4", 1, "仕訳帳、元帳の入力方法の管理項目を変更", "１）仕訳帳、元帳の入力方法の管理項目を変更しました。"},
    {"10.0.4", 1, "オペレータの種類に承認者を追加", "１）オペレータの種類に承認者を追加しました。"},
    {"11.0.1", 1, "新元号対応 他", "１）新元号「令和」を追加しました。\r２）クラウドシェア機能を追加しました。"},
    {"12.0.0", 1, "仕訳入力の禁止設定", "１）仕訳入力を禁止にする設定を追加しました。※対象製品：Ledrix財務"},
};

TEST(SystemUpdateCatalogue, EighteenRowsInVersionOrderWithTheirTexts)
{
    SavedModes modes;
    EditionFlag = 0;
    // The title is fixed so that texts built from the running program compare equal to the table.
    AppInfo.Zaimu.AppTitle = "Ledrix財務";
    const TArrayDbUpdateListRec list = GetSystemUpdateList();
    ASSERT_EQ(list.size(), std::size(kCatalogue));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CatalogueRow& row = kCatalogue[i];
        SCOPED_TRACE(row.version);
        EXPECT_EQ(dbupdate::VersionOf(list[i]).Text(), row.version);
        EXPECT_EQ(list[i].BackupFlag, row.backup);
        EXPECT_EQ(list[i].Title, row.title);
        EXPECT_EQ(list[i].Description, row.description);
        if (i > 0) {
            // Strictly increasing, so a list entered out of order or with a duplicate version
            // fails here.
            EXPECT_LT(dbupdate::VersionOf(list[i - 1]), dbupdate::VersionOf(list[i]));
        }
    }
    // Every unit of the list runs.
    EXPECT_EQ(RegisteredSystemUpdateVersions(), BuiltVersions);
}

TEST(SystemUpdateCatalogue, EditionsOneAndTwoReplaceFourTexts)
{
    SavedModes modes;
    AppInfo.Zaimu.AppTitle = "Ledrix財務";
    const std::map<std::string, std::pair<std::string, std::string>> replaced{
        {"7.0.0", {"個別原価管理機能の追加", "１）個別原価管理機能を追加する。"}},
        {"10.0.4", {"機能強化および不具合修正", "１）機能強化および不具合の修正（詳しくはＨＰで確認ください）"}},
        {"11.0.1", {"機能強化および不具合修正", "１）機能強化および不具合の修正（詳しくはＨＰで確認ください）"}},
        {"12.0.0", {"機能強化および不具合修正", "１）機能強化および不具合の修正（詳しくはＨＰで確認ください）"}},
    };
    // The same list for editions 1 and 2: only the four versions in replaced change their title
    // and description, and every backup flag stays as in edition 0.
    for (const std::uint8_t edition : {1, 2}) {
        EditionFlag = edition;
        const TArrayDbUpdateListRec list = GetSystemUpdateList();
        ASSERT_EQ(list.size(), std::size(kCatalogue));
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string version = dbupdate::VersionOf(list[i]).Text();
            SCOPED_TRACE(version + " edition " + std::to_string(edition));
            const auto it = replaced.find(version);
            EXPECT_EQ(list[i].Title, it != replaced.end() ? it->second.first : kCatalogue[i].title);
            EXPECT_EQ(list[i].Description, it != replaced.end() ? it->second.second : kCatalogue[i].description);
            EXPECT_EQ(list[i].BackupFlag, kCatalogue[i].backup);
        }
    }
}

// Every unit's script as it would run now.
std::vector<std::pair<std::string, TUpdateScript>> AllScripts()
{
    // Each Script() is called when AllScripts runs. The texts therefore follow EditionFlag,
    // ConnectionMode and SystemDef as they are at that moment, which the lint test relies on when
    // it calls this once per edition.
    std::vector<std::pair<std::string, TUpdateScript>> scripts;
    const auto add = [&](const char* version, TUpdateScript (*script)()) { scripts.emplace_back(version, script()); };
    add("0.3.1", &z5SystemDbUpdate031::Script);
    add("0.3.2", &z5SystemDbUpdate032::Script);
    add("0.3.3", &z5SystemDbUpdate033::Script);
    add("1.0.1", &z5SystemDbUpdate101::Script);
    add("3.0.0", &z5SystemDbUpdate300::Script);
    add("3.0.5", &z5SystemDbUpdate305::Script);
    add("3.0.7", &z5SystemDbUpdate307::Script);
    add("4.0.0", &z5SystemDbUpdate400::Script);
    add("4.0.2", &z5SystemDbUpdate402::Script);
    add("5.0.0", &z5SystemDbUpdate500::Script);
    add("7.0.0", &z5SystemDbUpdate700::Script);
    add("7.0.4", &z5SystemDbUpdate704::Script);
    add("8.0.0", &z5SystemDbUpdate800::Script);
    add("8.0.2", &z5SystemDbUpdate802::Script);
    add("9.0.4", &z5SystemDbUpdate904::Script);
    add("10.0.4", &z5SystemDbUpdate1004::Script);
    add("11.0.1", &z5SystemDbUpdate1101::Script);
    add("12.0.0", &z5SystemDbUpdate1200::Script);
    return scripts;
}

TEST(SystemUpdateCatalogue, SetNamesFromVersion402OnAndTheStampOfEachUnit)
{
    SavedGlobals globals;
    SavedModes modes;
    // SYSDIR and SqlDir are set so that every unit can build its script text without a database.
    SystemDef.SYSDIR = "/srv/ledrix/sys";
    SystemDef.SqlDir = SourceSqlDir().string();
    // A quote in the operator's name is doubled in the long MEMO, and the
    // MEMO is cut to its column's 127 bytes.
    SystemDef.OPNAME = "O'Brien " + std::string(200, 'x');
    // A quote in the PC name too, so any unquoted use would show in the texts.
    SystemDef.PCName = "PC'01";
    for (const std::uint8_t edition : {0, 1}) {
        EditionFlag = edition;
        for (const auto& [version, script] : AllScripts()) {
            SCOPED_TRACE(version);
            ASSERT_EQ(UnitVersionText(script.Shape()), version);
            const std::string text = script.Text();
            // SET NAMES must appear as a line of its own, between CR LF pairs.
            const bool named = text.find("\r\nSET NAMES SJIS_0208;\r\n") != std::string::npos;
            const UpdateVersion unit = V(script.Shape().Major, script.Shape().Minor1, script.Shape().Minor2);
            EXPECT_EQ(named, unit >= V(4, 0, 2));
            const std::string numbers = std::to_string(script.Shape().Major) + "," +
                                        std::to_string(script.Shape().Minor1) + "," +
                                        std::to_string(script.Shape().Minor2) + ",'";
            // Before 11.0.1 the VERSION insert is one line. Only its three numbers and the opening
            // quote of MEMO are checked.
            if (unit < V(11, 0, 1)) {
                EXPECT_NE(text.find("\r\nINSERT INTO VERSION(MAJOR,MINOR1,MINOR2,MEMO) VALUES(" + numbers),
                          std::string::npos);
                continue;
            }
            // From 11.0.1 VALUES starts on the next line, and the MEMO literal after the numbers
            // is taken up to "');" at the end of its line.
            const std::string head = "\r\nINSERT INTO VERSION(MAJOR,MINOR1,MINOR2,MEMO)\r\nVALUES(" + numbers;
            const std::size_t at = text.find(head);
            ASSERT_NE(at, std::string::npos);
            const std::size_t begin = at + head.size();
            const std::string literal = text.substr(begin, text.find("');\r\n", begin) - begin);
            EXPECT_NE(literal.find(",O''Brien x"), std::string::npos) << literal;
            // Undoubling the quotes gives the stored value. The name alone is 8 + 200 = 208 bytes,
            // so a 127-byte value that ends in 'x' was cut inside the run of x characters.
            std::string stored = std::regex_replace(literal, std::regex("''"), "'");
            EXPECT_EQ(stored.size(), 127u);
            EXPECT_EQ(stored.back(), 'x');
        }
    }
}

// ---------------------------------------------------------------------------
// The chain from the base to 12.0.0

TEST_F(SystemUpdateDbTest, BaseToTwelveRunsEveryUnit)
{
    const DatabaseBuildReport& report = Chain().report;
    // The chain built by Chain must have started at the base, applied all eighteen units and left
    // nothing pending.
    ASSERT_TRUE(report.Succeeded()) << report.failedResult << " at " << report.failedAt->Text();
    EXPECT_EQ(report.start, V(0, 0, 0));
    EXPECT_EQ(Texts(report.applied), BuiltVersions);
    EXPECT_EQ(report.reached, V(12, 0, 0));
    EXPECT_FALSE(report.unregisteredAt.has_value());
    EXPECT_TRUE(report.pending.empty());

    // VERSION_REC numbers the stamps 1, 2, ... in the order they ran.
    Session session(UseSnapshot("12.0.0"));
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < BuiltVersions.size(); ++i)
        expected.push_back(std::to_string(i + 1) + "|" + BuiltVersions[i]);
    std::vector<std::string> rows;
    for (const std::string& row :
         session.Lines("SELECT REC, MAJOR || '.' || MINOR1 || '.' || MINOR2 FROM VERSION ORDER BY REC"))
        rows.push_back(row);
    EXPECT_EQ(rows, expected);
    // A row inserted with a number of its own is renumbered too.
    session.Exec("INSERT INTO VERSION(REC,MAJOR,MINOR1,MINOR2,MEMO) VALUES(500,6,0,0,'x')");
    EXPECT_EQ(session.Line("SELECT REC FROM VERSION WHERE MAJOR=6"), "19");
}

TEST_F(SystemUpdateDbTest, DataListTablesCarryTheirColumnsAndKeysAtFive)
{
    Session session(UseSnapshot("5.0.0"));
    // Column names of a table in position order, joined by commas, read from the Firebird system
    // tables.
    const auto columns = [&](const std::string& table) {
        std::string names;
        for (const std::string& row : session.Lines("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                                                    "RDB$RELATION_NAME='" +
                                                    table + "' ORDER BY RDB$FIELD_POSITION"))
            names += (names.empty() ? "" : ",") + row;
        return names;
    };
    // The primary key's columns in segment order, as one comma list built by LIST over an ordered
    // derived table.
    const auto key = [&](const std::string& table) {
        return session.Line(
            "SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM (SELECT S.RDB$FIELD_NAME FROM "
            "RDB$RELATION_CONSTRAINTS C JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME=C.RDB$INDEX_NAME "
            "WHERE C.RDB$RELATION_NAME='" +
            table +
            "' AND C.RDB$CONSTRAINT_TYPE='PRIMARY KEY' "
            "ORDER BY S.RDB$FIELD_POSITION) S");
    };
    // The five columns every data-list table ends with at 5.0.0.
    const std::string later = "DATACODE,DATA_STATUS,YOBI1,YOBI2,YOBI3";
    struct TableCase {
        const char* table;
        std::string columns;
        const char* key;
    };
    const TableCase cases[] = {
        {"DATALIST",
         "GROUPID,REC,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,DATALOCK,TANTOU,"
         "VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,KYOYULOCK,UPDATE_LOCK,GASSAN," +
             later,
         "REC"},
        {"SERVERDATALIST",
         "GROUPID,DRIVELETTER,REC,ENTTEXT,SHOUGOU,PASNAME,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,"
         "DATALOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN," +
             later,
         "GROUPID,DRIVELETTER,REC"},
        {"CHILD_DATALIST",
         "REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,"
         "DATALOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,KYOYULOCK,UPDATE_LOCK,GASSAN," +
             later,
         "REC,ROWNO"},
        {"CHILD_SERVERDATALIST",
         "GROUPID,DRIVELETTER,REC,ROWNO,ENTTEXT,SHOUGOU,PASNAME,DATATYPE,CODETYPE,NENDO,KISHU,"
         "KIMATU,DATALOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,UPDATE_LOCK,GASSAN," +
             later,
         "GROUPID,DRIVELETTER,REC,ROWNO"},
        {"DATALIST_EX",
         "DATAPLACEREC,REC,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,DATATYPE,CODETYPE,NENDO,KISHU,KIMATU,"
         "DATALOCK,TANTOU,VER_MAJOR,VER_MINOR1,VER_MINOR2,VER_TEXT,KYOYULOCK,UPDATE_LOCK,GASSAN," +
             later,
         "DATAPLACEREC,REC"},
        {"DATAPLACEMAN", "REC,ORDERKBN,NAME,PATH,YOBI1,YOBI2,YOBI3", "REC"},
        {"KENSAKUJYOKEN",
         "OPCODE,LISTTYPE,JYOKENUSE,DATATYPE,CODETYPE,DATACODE,DATANAME,TANTO,DATAVER,SEIHINNAME,"
         "SORTCOL,SORTTYPE",
         "OPCODE,LISTTYPE"},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(columns(c.table), c.columns);
        EXPECT_EQ(key(c.table), c.key);
    }

    // The references cascade: deleting a data-list row takes its children,
    // a data place its extra rows.
    session.Exec("INSERT INTO DATALIST(REC,GROUPID,ENTTEXT) VALUES(1,10000,'親')");
    session.Exec("INSERT INTO CHILD_DATALIST(REC,ROWNO,ENTTEXT) VALUES(1,1,'子')");
    session.Exec("INSERT INTO SERVERDATALIST(GROUPID,DRIVELETTER,REC) VALUES(10000,'S',1)");
    session.Exec("INSERT INTO CHILD_SERVERDATALIST(GROUPID,DRIVELETTER,REC,ROWNO) VALUES(10000,'S',1,1)");
    session.Exec("INSERT INTO DATALIST_EX(DATAPLACEREC,REC) VALUES(3,1)");
    // The whole value is built with ||, and in Firebird a null in such a chain makes the result
    // null. So "10000|0||0|0" shows that DATACODE is an empty string and the other columns have
    // non-null defaults.
    EXPECT_EQ(session.Line("SELECT GROUPID || '|' || DATA_STATUS || '|' || DATACODE || '|' || GASSAN || '|' || "
                           "KYOYULOCK FROM DATALIST_EX"),
              "10000|0||0|0");
    // The deletes hit the parents only. The counts below show what the cascades removed.
    session.Exec("DELETE FROM DATALIST WHERE REC=1");
    session.Exec("DELETE FROM SERVERDATALIST");
    // Place 3 is the DATAPLACEREC of the DATALIST_EX row inserted above.
    session.Exec("DELETE FROM DATAPLACEMAN WHERE REC=3");
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM CHILD_DATALIST"), 0);
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM CHILD_SERVERDATALIST"), 0);
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM DATALIST_EX"), 0);
    // Firebird refuses this insert, and Exec passes the error on as FbError.
    EXPECT_THROW(session.Exec("INSERT INTO DATALIST_EX(DATAPLACEREC,REC,GROUPID) VALUES(1,1,99)"), db::FbError);
}

TEST_F(SystemUpdateDbTest, SeedRowsOfTheChain)
{
    // A copy of the 5.0.0 snapshot. The seed rows are read, not changed.
    Session session(dbtest::ProcessCopy(Snapshot("5.0.0")).string());
    // Four eras in order.
    EXPECT_EQ(session.Lines("SELECT GNAME, GSIGN, CAST(STARTDATE AS DATE), YEAROFFSET FROM GENGO"),
              (std::vector<std::string>{"明治|M|1868/09/08|1868", "大正|T|1912/07/30|1912", "昭和|S|1926/12/25|1926",
                                        "平成|H|1989/01/08|1989"}));
    // Code systems 11 to 20 added as empty slots after the ten delivered.
    EXPECT_EQ(session.Line("SELECT COUNT(*) || '|' || MIN(RECNO) || '|' || MAX(RECNO) FROM USERCODE"), "20|1|20");
    // CASTing INIDAT1 and INIDAT8 to text and comparing with '' requires them to be empty rather
    // than null, because a null would fail the comparison.
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM USERCODE WHERE RECNO>10 AND NAME='' AND DATATYPE=0 AND CODETYPE=0 "
                            "AND CAST(INIDAT1 AS VARCHAR(10))='' AND CAST(INIDAT8 AS VARCHAR(10))=''"),
              10);
    // The system user: inserted with a password by 0.3.2, emptied by 0.3.3.
    EXPECT_EQ(Session(dbtest::ProcessCopy(Snapshot("0.3.2")).string())
                  .Line("SELECT OPNAME || '|' || JOBLEVEL || '|' || CHAR_LENGTH(PASWORD) FROM "
                        "OPERATOR WHERE GROUPID=10000 AND OPCODE=1"),
              "システムユーザー|9|1");
    // '[' || PASWORD || ']' shows an empty password, not a null, which would make the whole line
    // "<null>".
    EXPECT_EQ(session.Line("SELECT '[' || PASWORD || ']' || DATAPAS || JIMUSHO || OKINIIRI || KANSA FROM OPERATOR "
                           "WHERE GROUPID=10000 AND OPCODE=1"),
              "[]000");

    // One hundred data places: 0 is the system-data folder itself, 1 to 99
    // its numbered neighbours in order 2 to 100.
    const std::string sysDir = Chain().sysDir;
    const auto places = session.Lines("SELECT REC, ORDERKBN, NAME, PATH FROM DATAPLACEMAN ORDER BY REC");
    ASSERT_EQ(places.size(), 100u);
    // The folder itself names place 0 only if its CP932 width is at most 40 bytes. Otherwise the
    // fixed name is used.
    const std::string firstName = cp932::ByteWidth(sysDir) > 40 ? "標準の場所" : sysDir;
    EXPECT_EQ(places[0], "0|1|" + firstName + "|" + sysDir);
    for (int i = 1; i <= 99; ++i) {
        // Places 1 to 99 have empty names, ORDERKBN equal to REC + 1, and a path that is SYSDIR
        // with a two-digit suffix: for i = 5 that is "05", with ORDERKBN 6.
        const std::string two = (i < 10 ? "0" : "") + std::to_string(i);
        EXPECT_EQ(places[static_cast<std::size_t>(i)],
                  std::to_string(i) + "|" + std::to_string(i + 1) + "||" + sysDir + two);
    }
}

TEST_F(SystemUpdateDbTest, DataListInsertSecondFormFillsFromOneOnAnEmptyList)
{
    Session session(UseSnapshot("5.0.0"));
    ASSERT_EQ(session.Count("SELECT COUNT(*) FROM DATALIST"), 0);
    // Three arguments: place 0, a base path and a row count. Each new REC's path is the base, a
    // slash and the REC as four digits.
    EXPECT_EQ(session.Lines("SELECT REC, PATHNAME FROM SP_DATALIST_INSERT(0, '/srv/d', 3)"),
              (std::vector<std::string>{"1|/srv/d/0001", "2|/srv/d/0002", "3|/srv/d/0003"}));
    // Continues after the highest row; a count already reached adds nothing.
    EXPECT_EQ(session.Lines("SELECT REC, PATHNAME FROM SP_DATALIST_INSERT(0, '/srv/d', 5)"),
              (std::vector<std::string>{"4|/srv/d/0004", "5|/srv/d/0005"}));
    EXPECT_TRUE(session.Lines("SELECT REC FROM SP_DATALIST_INSERT(0, '/srv/d', 5)").empty());
    // Defaults of an inserted row: group 10000, empty texts, "0000" for NETDRIVE, DATATYPE,
    // CODETYPE and NENDO, and 1899-12-30 for both dates.
    EXPECT_EQ(
        session.Line("SELECT GROUPID || '|' || ENTTEXT || '|' || SHOUGOU || '|' || NETDRIVE || DATATYPE || "
                     "CODETYPE || NENDO || '|' || CAST(KISHU AS DATE) || '|' || CAST(KIMATU AS DATE) FROM DATALIST "
                     "WHERE REC=5"),
        "10000|||0000|1899-12-30|1899-12-30");
    // Another place numbers its own list from 1 in DATALIST_EX.
    EXPECT_EQ(session.Lines("SELECT REC, PATHNAME FROM SP_DATALIST_INSERT(7, '/srv/e', 2)"),
              (std::vector<std::string>{"1|/srv/e/0001", "2|/srv/e/0002"}));
    EXPECT_EQ(session.Lines("SELECT DATAPLACEREC, REC, PASNAME FROM DATALIST_EX ORDER BY REC"),
              (std::vector<std::string>{"7|1|/srv/e/0001", "7|2|/srv/e/0002"}));
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM DATALIST"), 5);
}

TEST_F(SystemUpdateDbTest, DataListInsertFirstFormNeedsARowToContinueFrom)
{
    Session session(UseSnapshot("4.0.2"));
    // The two-argument form at 4.0.2, with count 3, adds nothing to an empty list.
    EXPECT_TRUE(session.Lines("SELECT REC FROM SP_DATALIST_INSERT(3, '/srv/d')").empty());
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM DATALIST"), 0);
    session.Exec("INSERT INTO DATALIST(REC,GROUPID) VALUES(1,10000)");
    // After REC 1 exists, count 3 adds REC 2 and 3, each with the four-digit path.
    EXPECT_EQ(session.Lines("SELECT REC, PASNAME FROM SP_DATALIST_INSERT(3, '/srv/d')"),
              (std::vector<std::string>{"2|/srv/d/0002", "3|/srv/d/0003"}));
}

// ---------------------------------------------------------------------------
// Single units and their variants

TEST_F(SystemUpdateDbTest, MenuPagesRotateAboveLevel1000EachTimeTheUnitRuns)
{
    {
        // The block ends the session, so its destructor commits the inserted rows before the unit
        // opens the database.
        Session session(UseSnapshot("3.0.5"));
        for (const int level : {1000, 1001})
            for (const int page : {10, 11, 12, 13})
                session.Exec("INSERT INTO JOBCONTROL(LEVELNO,PAGENO,MENUNO) VALUES(" + std::to_string(level) + "," +
                             std::to_string(page) + "," + std::to_string(page * 10) + ")");
    }
    // A fresh session on each call, so every read sees what the last update committed.
    const auto pages = [&] {
        Session session(SystemDbPath());
        return session.Lines("SELECT LEVELNO, MENUNO, PAGENO FROM JOBCONTROL ORDER BY LEVELNO, MENUNO");
    };
    ASSERT_EQ(RunUpTo(V(3, 0, 7)).reached, V(3, 0, 7));
    // Level 1000 keeps its pages. At level 1001, pages 10, 11 and 12 move on by one in a cycle (10
    // to 11, 11 to 12, 12 to 10), and 13 stays.
    EXPECT_EQ(pages(), (std::vector<std::string>{"1000|100|10", "1000|110|11", "1000|120|12", "1000|130|13",
                                                 "1001|100|11", "1001|110|12", "1001|120|10", "1001|130|13"}));
    // Not idempotent: a second run moves the pages on again.
    ASSERT_EQ(z5SystemDbUpdate307::DoUpdate(), UpdateResultOk);
    EXPECT_EQ(pages(), (std::vector<std::string>{"1000|100|10", "1000|110|11", "1000|120|12", "1000|130|13",
                                                 "1001|100|12", "1001|110|10", "1001|120|11", "1001|130|13"}));
}

TEST_F(SystemUpdateDbTest, OfficeSwitchIsSetOnlyOnRowTenKeepingItsRecord)
{
    {
        Session session(UseSnapshot("3.0.7"));
        session.Exec("INSERT INTO SYSTEMINI(REC,RESERVE1,RESERVE2) VALUES(10,1,5)");
        session.Exec("INSERT INTO SYSTEMINI(REC,RESERVE1,RESERVE2) VALUES(11,1,5)");
    }
    // Row 10 with RESERVE1 1 gets RESERVE2 63. Row 11 with the same values keeps 5.
    ASSERT_EQ(RunUpTo(V(4, 0, 0)).reached, V(4, 0, 0));
    EXPECT_EQ(Session(SystemDbPath()).Lines("SELECT REC, RESERVE2 FROM SYSTEMINI ORDER BY REC"),
              (std::vector<std::string>{"10|63", "11|5"}));

    {
        // A fresh snapshot, so this run starts again from 3.0.7 without the rows above.
        Session session(UseSnapshot("3.0.7"));
        session.Exec("INSERT INTO SYSTEMINI(REC,RESERVE1,RESERVE2) VALUES(10,0,5)");
    }
    ASSERT_EQ(RunUpTo(V(4, 0, 0)).reached, V(4, 0, 0));
    // With RESERVE1 0, row 10 keeps its RESERVE2.
    EXPECT_EQ(Session(SystemDbPath()).Line("SELECT RESERVE2 FROM SYSTEMINI WHERE REC=10"), "5");
}

// A data-list path under the system-data folder spelled in another case.
std::string OtherCase(const std::string& path)
{
    std::string out = path;
    for (char& c : out)
        c = static_cast<char>(std::islower(static_cast<unsigned char>(c))
                                  ? std::toupper(static_cast<unsigned char>(c))
                                  : std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct FolderCase {
    const char* version;  // the unit under test
    std::uint8_t mode;
    std::uint8_t edition;
    // True when the unit rewrites the stored path to SYSDIR's own spelling.
    bool rewritten;     // the data list's folder names follow SYSDIR
    bool columnsAdded;  // 4.0.2's damage-mark columns
};

// Names each parameter in gtest output by version, mode and edition.
void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << c.version << " mode " << int(c.mode) << " edition " << int(c.edition);
}

class SystemUpdateVariantTest : public SystemUpdateDbTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(SystemUpdateVariantTest, FolderNamesAndColumnsFollowModeAndEdition)
{
    const FolderCase& c = GetParam();
    ConnectionMode = c.mode;
    EditionFlag = c.edition;
    // A data-list path under SYSDIR, differing only in letter case.
    const std::string stored = OtherCase(SystemDef.SYSDIR) + "/0001";
    {
        // The run starts from the snapshot just before the unit, so the unit under test is the
        // first one applied.
        Session session(UseSnapshot(Previous(c.version)));
        session.Exec("INSERT INTO DATALIST(REC,GROUPID,PASNAME) VALUES(1,10000,'" + stored + "')");
        // A path outside SYSDIR, which no case rewrites.
        session.Exec("INSERT INTO DATALIST(REC,GROUPID,PASNAME) VALUES(2,10000,'/elsewhere/0002')");
    }
    UpdateVersion target;
    // Each part is read as one digit at positions 0, 2 and 4, which fits the versions used in
    // these cases, 1.0.1 and 4.0.2.
    target.major = c.version[0] - '0';
    target.minor1 = c.version[2] - '0';
    target.minor2 = c.version[4] - '0';
    const DatabaseBuildReport report = RunUpTo(target);
    ASSERT_TRUE(report.Succeeded()) << messages_.shown.size();
    EXPECT_EQ(report.reached, target);

    Session session(SystemDbPath());
    EXPECT_EQ(session.Lines("SELECT PASNAME FROM DATALIST ORDER BY REC"),
              (std::vector<std::string>{c.rewritten ? SystemDef.SYSDIR + "/0001" : stored, "/elsewhere/0002"}));
    if (std::string(c.version) == "4.0.2") {
        for (const std::string& table : sysupdate::DataListTables)
            EXPECT_EQ(session.Count("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME='" + table +
                                    "' AND RDB$FIELD_NAME IN ('DATA_STATUS','YOBI1','YOBI2','YOBI3')"),
                      c.columnsAdded ? 4 : 0)
                << table;
        if (c.columnsAdded) {
            // The new columns' defaults on an existing row: DATA_STATUS 0, and the YOBI columns
            // empty rather than null, because a null would make the whole line "<null>".
            EXPECT_EQ(session.Line("SELECT DATA_STATUS || '[' || YOBI1 || YOBI2 || YOBI3 || ']' FROM DATALIST WHERE "
                                   "REC=2"),
                      "0[]");
        }
    }
}

// Paths are rewritten only with mode 1 and edition 0. The 4.0.2 columns come in edition 0 in every
// mode, and not in the edition 1 and edition 2 cases.
INSTANTIATE_TEST_SUITE_P(
    ModesAndEditions, SystemUpdateVariantTest,
    ::testing::Values(FolderCase{"1.0.1", 0, 0, false, false}, FolderCase{"1.0.1", 1, 0, true, false},
                      FolderCase{"1.0.1", 2, 0, false, false}, FolderCase{"4.0.2", 0, 0, false, true},
                      FolderCase{"4.0.2", 1, 0, true, true}, FolderCase{"4.0.2", 2, 0, false, true},
                      FolderCase{"4.0.2", 1, 1, false, false}, FolderCase{"4.0.2", 0, 2, false, false}));

// Records the imports 5.0.0 asks for; refuses the file numbered refuseAt.
struct TImportLog {
    // One entry per import, the row number and file name, in call order.
    std::vector<std::string> calls;  // "<row>:<file name>"
    // Count the importers built and destroyed, so tests can check that one importer serves a run
    // and is freed.
    int made = 0;
    int freed = 0;
    // 0 refuses nothing, since the rows imported are numbered from 1.
    int refuseAt = 0;
};

class RecordingImporter final : public ICodeSystemImporter {
public:
    explicit RecordingImporter(TImportLog& log) : log_(log) { ++log_.made; }
    ~RecordingImporter() override { ++log_.freed; }
    bool ImportCodeTaikei(const std::string& fileName, std::int32_t recNo) override
    {
        log_.calls.push_back(std::to_string(recNo) + ":" + fs::path(fileName).filename().string());
        // Returning false tells the unit the import failed. The call is logged first, so the
        // refused file still appears in calls.
        return recNo != log_.refuseAt;
    }

private:
    TImportLog& log_;
};

class SystemUpdate500Test : public SystemUpdateDbTest {
protected:
    void SetUp() override
    {
        SystemUpdateDbTest::SetUp();
        // Each file with a non-empty name gets a one-line body in the test's own sql folder. An
        // empty name marks a row with no file.
        sqlDir_ = folder_ / "installsql";
        for (const std::string& name : z5SystemDbUpdate500::CodeSystemFiles())
            if (!name.empty())
                WriteFile(sqlDir_ / "500" / name, "1,name,1,1\r\n");
        // The unit builds its importer through this factory, so each one is a RecordingImporter
        // writing into log_.
        SetCodeSystemImporterFactory([this] { return std::make_unique<RecordingImporter>(log_); });
        // Every test starts from 4.0.2, with the setting that 5.0.0 may change stored as "0".
        Session session(UseSnapshot("4.0.2"));
        session.Exec("INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) VALUES(100010,'試算表集計出力区分','整数','0')");
    }
    void TearDown() override
    {
        // The empty factory returns the unit to the program's own importer. The data module is
        // reset, and AppInfo is put back because some tests change OEM and VerTest.
        SetCodeSystemImporterFactory({});
        DM.reset();
        AppInfo = savedAppInfo_;
        SystemUpdateDbTest::TearDown();
    }
    // STEXT of the first SYSREG row. SetUp inserts one row.
    std::string Setting() { return Session(SystemDbPath()).Line("SELECT STEXT FROM SYSREG"); }
    // RECNO, NAME, DATATYPE, CODETYPE, INIDAT1 and INIDAT2 of rows 1 to 10.
    std::vector<std::vector<std::string>> DeliveredCodeSystems()
    {
        return Session(SystemDbPath())
            .Rows("SELECT RECNO,NAME,DATATYPE,CODETYPE,INIDAT1,INIDAT2 FROM USERCODE WHERE RECNO<=10 ORDER BY RECNO");
    }

    fs::path sqlDir_;
    TImportLog log_;
    // Copied when the fixture is constructed, so the value is AppInfo before SetUp or any test
    // changes it.
    TAppInfoRec savedAppInfo_ = AppInfo;
};

// The nine imports in order. Row 7 has no file and is absent.
const std::vector<std::string> kAllImports{"1:販売業.txt",     "2:製造業.txt",       "3:建設業.txt",
                                           "4:運送業.txt",     "5:病院.txt",         "6:その他.txt",
                                           "8:個人　一般.txt", "9:個人　不動産.txt", "10:個人　医業.txt"};

TEST_F(SystemUpdate500Test, EditionZeroImportsNothingAndKeepsTheSetting)
{
    EditionFlag = 0;
    EXPECT_EQ(RunUpTo(V(5, 0, 0), sqlDir_).reached, V(5, 0, 0));
    // Edition 0 does not even build an importer.
    EXPECT_EQ(log_.made, 0);
    EXPECT_EQ(Setting(), "0");
}

TEST_F(SystemUpdate500Test, EditionsOneAndTwoImportNineFilesAndSetTheSetting)
{
    for (const std::uint8_t edition : {1, 2}) {
        SCOPED_TRACE(int(edition));
        EditionFlag = edition;
        // log_ is reset and the database and setting are rebuilt for each edition, because SetUp
        // prepared them only once.
        log_ = {};
        UseSnapshot("4.0.2");
        Session(SystemDbPath())
            .Exec("INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) VALUES(100010,'試算表集計出力区分','整数','0')");
        EXPECT_EQ(RunUpTo(V(5, 0, 0), sqlDir_).reached, V(5, 0, 0));
        EXPECT_EQ(log_.calls, kAllImports);
        EXPECT_EQ(log_.made, 1);
        EXPECT_EQ(log_.freed, 1);
        EXPECT_EQ(Setting(), "1");
    }
}

TEST_F(SystemUpdate500Test, FirstRefusedImportEndsTheImportsButNotTheUpdate)
{
    EditionFlag = 1;
    log_.refuseAt = 3;
    // The refused import ends the imports, yet the unit still reaches 5.0.0.
    EXPECT_EQ(RunUpTo(V(5, 0, 0), sqlDir_).reached, V(5, 0, 0));
    EXPECT_EQ(log_.calls, (std::vector<std::string>{"1:販売業.txt", "2:製造業.txt", "3:建設業.txt"}));
    EXPECT_EQ(log_.freed, 1);
}

TEST_F(SystemUpdate500Test, AMissingFileLeavesTheDatabaseAtItsVersionWithEitherImporter)
{
    EditionFlag = 1;
    // The file of row 8 is missing, so rows 1 to 6 are imported and the unit fails before row 8.
    fs::remove(sqlDir_ / "500" / "個人　一般.txt");
    EXPECT_THROW(RunUpTo(std::nullopt, sqlDir_), dbupdate::DatabaseUpdateError);
    EXPECT_EQ(log_.calls.size(), 6u);
    EXPECT_EQ(log_.freed, 1);
    // The failed run throws and leaves the stamp at 4.0.2.
    EXPECT_EQ(dbupdate::ReadDatabaseVersion(UpdateListKind::SystemDatabase, SystemDbPath()), V(4, 0, 2));

    // The program's own importer stops at the missing file alike, after it
    // imported the files before it (their header has no product field,
    // which this installation's product code "-" accepts); the failed unit
    // then puts the database back, so those imports are gone as well.
    SetCodeSystemImporterFactory({});
    AppInfo.Application.OEM = "-";
    AppInfo.Application.VerTest = "";
    const auto before = DeliveredCodeSystems();
    EXPECT_THROW(RunUpTo(std::nullopt, sqlDir_), dbupdate::DatabaseUpdateError);
    EXPECT_EQ(dbupdate::ReadDatabaseVersion(UpdateListKind::SystemDatabase, SystemDbPath()), V(4, 0, 2));
    // No update script is left behind after the failure.
    EXPECT_FALSE(fs::exists(ScriptPath()));
    // Compared with the rows read before the run, so imports made before the missing file show up
    // here if they were kept.
    EXPECT_EQ(DeliveredCodeSystems(), before);
    EXPECT_EQ(DM, nullptr);
}

// The program's own importer, on definition files as an installation
// delivers them (CP932), whatever state the data module is in: the update
// leaves the data module and its system connection as it found them.
TEST_F(SystemUpdate500Test, DefinitionFilesFillTheDeliveredCodeSystems)
{
    EditionFlag = 1;
    AppInfo.Application.OEM = "BrendalData";
    AppInfo.Application.VerTest = "";
    SetCodeSystemImporterFactory({});
    const std::vector<std::string>& files = z5SystemDbUpdate500::CodeSystemFiles();
    std::vector<std::vector<std::string>> expected;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string recNo = std::to_string(i + 1);
        if (files[i].empty()) {
            // A row with no file keeps an empty name, types 0 and null INIDAT columns.
            expected.push_back({recNo, "", "0", "0", "<null>", "<null>"});
            continue;
        }
        const std::string name = fs::path(files[i]).stem().string();
        // The header is "1,<name>,<DATATYPE>,2,,<OEM>". DATATYPE cycles 1, 2, 3 with the row: row
        // 1 gets 1 and row 5 gets 2. The OEM field matches the OEM set above.
        const std::string header = "1," + name + "," + std::to_string(i % 3 + 1) + ",2,,BrendalData";
        // Written as CP932, as installed files are. Of the body lines, the expected INIDAT2 below
        // keeps the lines beginning "2," and "21," and not "5,x".
        WriteFile(sqlDir_ / "500" / files[i], cp932::FromUtf8(header + "\r\n2,100,現金\r\n5,x\r\n21,110,小口現金\r\n"));
        expected.push_back({recNo, name, std::to_string(i % 3 + 1), "2", header, "2,100,現金\r\n21,110,小口現金"});
    }

    enum class Start { NoDataModule, Disconnected, Connected };
    for (const Start start : {Start::NoDataModule, Start::Disconnected, Start::Connected}) {
        SCOPED_TRACE(static_cast<int>(start));
        // A fresh 4.0.2 database for each starting state of the data module.
        UseSnapshot("4.0.2");
        if (start != Start::NoDataModule)
            DM = std::make_unique<TDM>();
        if (start == Start::Connected) {
            ASSERT_TRUE(DM->fnAccDefConnected("", false));
        }

        EXPECT_EQ(RunUpTo(V(5, 0, 0), sqlDir_).reached, V(5, 0, 0));
        EXPECT_TRUE(messages_.shown.empty());
        EXPECT_EQ(DeliveredCodeSystems(), expected);
        // Whether a data module exists after the run, and whether it is connected, match the state
        // before the run.
        EXPECT_EQ(DM != nullptr, start != Start::NoDataModule);
        if (DM) {
            EXPECT_EQ(DM->IBDatabaseDEF.Connected(), start == Start::Connected);
        }
        // The data module is dropped so that the next starting state is set up from nothing.
        DM.reset();
    }
}

// The first data place is named after a system-data folder of up to 40
// bytes.
TEST_F(SystemUpdateDbTest, FirstPlaceNameFollowsTheFolderUpToFortyBytes)
{
    // A short root of its own, so that the folder can have an exact length.
    std::string pattern = "/tmp/lxs-XXXXXX";
    // mkdtemp creates a unique directory and replaces the X characters in pattern, giving a short
    // root of known length.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    for (const std::size_t bytes : {40u, 41u}) {
        SCOPED_TRACE(bytes);
        const std::string base = root.string() + "/";
        // Padding with 'd' gives exactly bytes characters. For a 15-character root, the base with
        // its slash is 16, so 24 characters are added for 40.
        const fs::path sys = base + std::string(bytes - base.size(), 'd');
        fs::create_directories(sys);
        // The snapshot goes to this folder's own target path, and the run below names that folder
        // in place of SYSDIR.
        dbtest::CopyMasterFile(Snapshot("4.0.2"), dbupdate::UpdateTargetPath(UpdateListKind::SystemDatabase, sys));
        DatabaseBuildSettings settings = SettingsIn(folder_);
        settings.stopAt = V(5, 0, 0);
        const DatabaseBuildReport report =
            dbupdate::RunPendingUpdates(UpdateListKind::SystemDatabase, sys, GetSystemUpdateList(), settings);
        EXPECT_EQ(report.reached, V(5, 0, 0));
        Session session(dbupdate::UpdateTargetPath(UpdateListKind::SystemDatabase, sys));
        // 40 bytes is the last length that keeps the folder as the name. At 41 bytes the fixed
        // name is used.
        EXPECT_EQ(session.Line("SELECT NAME || '|' || PATH FROM DATAPLACEMAN WHERE REC=0"),
                  (bytes == 40 ? sys.string() : std::string("標準の場所")) + "|" + sys.string());
        // Place 99's path is the folder with "99" appended.
        EXPECT_EQ(session.Line("SELECT PATH FROM DATAPLACEMAN WHERE REC=99"), sys.string() + "99");
    }
    fs::remove_all(root);
}

// ---------------------------------------------------------------------------
// The units from 7.0.0 on

TEST_F(SystemUpdateDbTest, LaterObjectsOfTheChain)
{
    Session session(dbtest::ProcessCopy(Snapshot("12.0.0")).string());
    // Ordered by start date, so the fifth era added by the later units comes last.
    EXPECT_EQ(session.Lines("SELECT GNAME, GSIGN, CAST(STARTDATE AS DATE), YEAROFFSET FROM GENGO ORDER BY STARTDATE"),
              (std::vector<std::string>{"明治|M|1868/09/08|1868", "大正|T|1912/07/30|1912", "昭和|S|1926/12/25|1926",
                                        "平成|H|1989/01/08|1989", "令和|R|2019/05/01|2019"}));
    for (const char* table : {"DATALIST", "SERVERDATALIST", "CHILD_DATALIST", "CHILD_SERVERDATALIST", "DATALIST_EX"}) {
        EXPECT_EQ(session.Count("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME='" +
                                std::string(table) + "' AND RDB$FIELD_NAME IN ('CLOUD','READ_ONLY')"),
                  2)
            << table;
    }
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME='OPERATOR' AND "
                            "RDB$FIELD_NAME IN ('MYNUMBER_ADM','SHONIN')"),
              2);
    // JOBCONTROL2 exists at 12.0.0 but is empty, since the chain had no JOBCONTROL rows to
    // convert.
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM JOBCONTROL2"), 0);
}

TEST_F(SystemUpdateDbTest, AQuoteInTheOperatorNameReachesTheLongMemoCutToItsColumn)
{
    SystemDef.OPNAME = "O'Brien " + std::string(200, 'x');
    SystemDef.PCName = "PC'01";
    // The run starts at 10.0.4, so the two MEMOs read back are those of 11.0.1 and 12.0.0.
    UseSnapshot("10.0.4");
    const DatabaseBuildReport report = RunUpTo(V(12, 0, 0));
    ASSERT_TRUE(report.Succeeded()) << report.failedResult;
    const auto memos = Session(SystemDbPath()).Lines("SELECT MEMO FROM VERSION WHERE MAJOR>=11 ORDER BY MAJOR");
    ASSERT_EQ(memos.size(), 2u);
    for (const std::string& memo : memos) {
        // The stored MEMO holds the name with its quote single again and is cut to 127 bytes.
        EXPECT_NE(memo.find(",7,O'Brien xxx"), std::string::npos) << memo;
        EXPECT_EQ(memo.size(), 127u);
    }
}

TEST_F(SystemUpdateDbTest, MissingBodyFilesAreSkippedUpToSevenZeroFourAndFailFromEightOn)
{
    // An installation whose sql folder lacks the version folders.
    const fs::path emptySql = folder_ / "emptysql";
    fs::create_directories(emptySql);
    UseSnapshot("5.0.0");
    // The empty sql folder has no version folders, so every unit that needs a body file finds
    // none.
    const DatabaseBuildReport report = RunUpTo(std::nullopt, emptySql);
    // 7.0.0 and 7.0.4 still count as applied without their files. 8.0.0 is the first to fail, and
    // the stamp stays at 7.0.4.
    EXPECT_EQ(Texts(report.applied), (std::vector<std::string>{"7.0.0", "7.0.4"}));
    EXPECT_EQ(report.failedResult, UpdateResultFileMissing);
    ASSERT_TRUE(report.failedAt.has_value());
    EXPECT_EQ(*report.failedAt, V(8, 0, 0));
    EXPECT_EQ(report.reached, V(7, 0, 4));

    // The later units return 18 without writing a script; 11.0.1 needs
    // both of its files.
    WriteFile(emptySql / "1101" / "sysup01.sql", "COMMIT;\r\n");
    SystemDef.SqlDir = emptySql.string();
    // A script file with known content. If it is unchanged after each call, the unit returned
    // before writing a script.
    WriteFile(ScriptPath(), "older");
    const std::pair<const char*, std::int32_t (*)()> units[] = {
        {"8.0.2", &z5SystemDbUpdate802::DoUpdate},
        {"10.0.4", &z5SystemDbUpdate1004::DoUpdate},
        {"11.0.1", &z5SystemDbUpdate1101::DoUpdate},
        {"12.0.0", &z5SystemDbUpdate1200::DoUpdate},
    };
    for (const auto& [version, doUpdate] : units) {
        EXPECT_EQ(doUpdate(), UpdateResultFileMissing) << version;
        EXPECT_EQ(ReadFile(ScriptPath()), "older") << version;
    }
    // 7 * 100 + 0 * 10 + 4 = 704, so the direct calls stamped nothing either.
    EXPECT_EQ(Session(SystemDbPath()).Line("SELECT MAX(MAJOR * 100 + MINOR1 * 10 + MINOR2) FROM VERSION"), "704");
}

class SystemUpdate700Test : public SystemUpdateDbTest {
protected:
    void SetUp() override
    {
        SystemUpdateDbTest::SetUp();
        // Stale office values, so the test can see that the run sets them.
        SystemDef.OfficeName = "stale";
        SystemDef.OfficeReserve3 = 5;
    }
    std::vector<std::string> RowTen()
    {
        return Session(SystemDbPath())
            .Lines("SELECT RESERVE1, RESERVE2, RESERVE3, RESERVE4, RESERVE5, SSTR FROM SYSTEMINI WHERE REC=10");
    }
};

TEST_F(SystemUpdate700Test, OfficeRecordIsRewrittenOnlyWhenTheOfficeKeepsIt)
{
    struct OfficeCase {
        int reserve1;
        std::vector<std::string> after;
        int converted;
    };
    // The lines are separated by CR LF and stored in an order other than the rewritten one.
    const std::string stored = "TEL=03-1234\r\nNAME=山田会計\r\nOTHER=x\r\nJYUSHO=東京都";
    // Only RESERVE1 1 rewrites the row: SSTR becomes NAME, JYUSHO and TEL, each ending in "\r",
    // RESERVE3 becomes 1, and RESERVE4 and RESERVE5 become 0. With RESERVE1 0 or 2 the row stays
    // as stored.
    const OfficeCase cases[] = {
        {1, {"1|63|1|0|0|NAME=山田会計\rJYUSHO=東京都\rTEL=03-1234\r"}, 1},
        {0, {"0|63|7|8|9|" + stored}, 0},
        {2, {"2|63|7|8|9|" + stored}, 0},
    };
    for (const OfficeCase& c : cases) {
        SCOPED_TRACE(c.reserve1);
        {
            Session session(UseSnapshot("5.0.0"));
            session.Exec("INSERT INTO SYSTEMINI(REC,RESERVE1,RESERVE2,RESERVE3,RESERVE4,RESERVE5,SSTR) VALUES(10," +
                         std::to_string(c.reserve1) + ",63,7,8,9,'" + stored + "')");
            // Row 11 is never touched. "0NAME=x" also shows that its unset RESERVE3 reads 0, not
            // null.
            session.Exec("INSERT INTO SYSTEMINI(REC,RESERVE1,SSTR) VALUES(11,1,'NAME=x')");
        }
        ASSERT_EQ(RunUpTo(V(7, 0, 0)).reached, V(7, 0, 0));
        EXPECT_EQ(RowTen(), c.after);
        EXPECT_EQ(Session(SystemDbPath()).Line("SELECT RESERVE3 || SSTR FROM SYSTEMINI WHERE REC=11"), "0NAME=x");
        // The office copy for the rest of the run.
        EXPECT_EQ(SystemDef.OfficeName, "山田会計");
        EXPECT_EQ(SystemDef.OfficeAddress, "東京都");
        EXPECT_EQ(SystemDef.OfficeTel, "03-1234");
        EXPECT_EQ(SystemDef.OfficeReserve1, c.reserve1);
        EXPECT_EQ(SystemDef.OfficeReserve2, 63);
        // OfficeReserve3 follows the converted flag, while the other office fields are copied from
        // row 10 in every case.
        EXPECT_EQ(SystemDef.OfficeReserve3, c.converted);
    }

    // Without row 10 the copy is empty and no row is written.
    UseSnapshot("5.0.0");
    ASSERT_EQ(RunUpTo(V(7, 0, 0)).reached, V(7, 0, 0));
    EXPECT_TRUE(RowTen().empty());
    EXPECT_EQ(SystemDef.OfficeName, "");
    EXPECT_EQ(SystemDef.OfficeReserve3, 0);
    EXPECT_EQ(DM, nullptr);
}

TEST_F(SystemUpdate700Test, AnUnreadableOfficeRecordFailsTheUpdateWithoutEndingTheProgram)
{
    bool quitAsked = false;
    const TQuitApplicationHook savedHook = QuitApplicationHook;
    // The hook records a request to quit instead of acting on it.
    QuitApplicationHook = [&] { quitAsked = true; };
    {
        Session session(UseSnapshot("5.0.0"));
        session.Exec("DROP TABLE SYSTEMINI");
        // A view in place of the table: reading RESERVE1 divides by zero, so the unit cannot read
        // row 10.
        session.Exec(
            "CREATE VIEW SYSTEMINI (REC, RESERVE1, RESERVE2, RESERVE3, RESERVE4, RESERVE5, SSTR) AS "
            "SELECT 10, 1 / 0, 0, 0, 0, 0, '' FROM RDB$DATABASE");
    }
    const DatabaseBuildReport report = RunUpTo(std::nullopt);
    // The hook is put back before any ASSERT can leave the test early.
    QuitApplicationHook = savedHook;
    EXPECT_EQ(report.failedResult, UpdateResultConversionError);
    ASSERT_TRUE(report.failedAt.has_value());
    EXPECT_EQ(*report.failedAt, V(7, 0, 0));
    EXPECT_EQ(report.reached, V(5, 0, 0));
    EXPECT_FALSE(quitAsked);
    EXPECT_FALSE(AppTerminating);
    bool shown = false;
    // The failure must reach the user as a message containing this text.
    for (const TUserMessage& message : messages_.shown)
        shown = shown || message.Text.find("システム情報の取得に失敗しました。") != std::string::npos;
    EXPECT_TRUE(shown);
    EXPECT_EQ(Session(SystemDbPath()).Line("SELECT MAX(MAJOR) FROM VERSION"), "5");
}

// The JOBCONTROL rows (level, page, slot) of a test.
void InsertMenuRights(const std::string& path, const std::vector<std::tuple<int, int, int>>& rows)
{
    // One session for all rows, committed when it closes at the end of the function.
    Session session(path);
    for (const auto& [level, page, slot] : rows)
        session.Exec("INSERT INTO JOBCONTROL(LEVELNO,PAGENO,MENUNO) VALUES(" + std::to_string(level) + "," +
                     std::to_string(page) + "," + std::to_string(slot) + ")");
}

std::vector<std::string> MenuPrograms(const std::string& path)
{
    return Session(path).Lines(
        "SELECT LEVELNO, PROC_ID, PROC_OPTION FROM JOBCONTROL2 ORDER BY LEVELNO, PROC_ID, PROC_OPTION");
}

TEST_F(SystemUpdateDbTest, MenuRightsBecomeProgramsForFilledSlotsOnly)
{
    SavedModes modes;
    EditionFlag = 0;
    // Of these rows, (5,1,0) and (5,1,1) give QvSiwake with SyoriType 0 and 1, while (5,1,6),
    // (5,1,15), (5,11,0) and (1500,10,0) give no program.
    InsertMenuRights(UseSnapshot("8.0.0"), {{5, 1, 0},
                                            {5, 1, 1},
                                            {5, 1, 6},
                                            {5, 11, 0},
                                            {5, 1, 15},
                                            {1000, 4, 4},
                                            {1001, 4, 4},
                                            {1500, 2, 0},
                                            {1500, 11, 19},
                                            {1500, 10, 0}});
    const DatabaseBuildReport report = RunUpTo(V(8, 0, 2));
    ASSERT_TRUE(report.Succeeded()) << report.failedResult;
    EXPECT_EQ(MenuPrograms(SystemDbPath()),
              (std::vector<std::string>{"5|QvSiwake|SyoriType=0", "5|QvSiwake|SyoriType=1", "1000|QvKeieiBunseki|",
                                        "1001|QvKeieiBunseki2|", "1500|QvFuzokuIkkatu|", "1500|QvMBKessansyo|"}));
    // The conversion only adds rows: all ten JOBCONTROL rows remain.
    EXPECT_EQ(Session(SystemDbPath()).Count("SELECT COUNT(*) FROM JOBCONTROL"), 10);
    EXPECT_EQ(DM, nullptr);
}

TEST_F(SystemUpdateDbTest, AFailedMenuConversionGivesNineteenAndTheRunPutsTheDatabaseBack)
{
    // An installation whose JOBCONTROL2 refuses one program.
    const fs::path sqlDir = folder_ / "failsql";
    // This JOBCONTROL2 has a CHECK that refuses one program name, so the conversion fails partway
    // through.
    WriteFile(sqlDir / "802" / "sysup01.sql",
              "CREATE TABLE JOBCONTROL2 (LEVELNO INTEGER NOT NULL, PROC_ID VARCHAR(64) NOT NULL,\r\n"
              "  PROC_OPTION VARCHAR(254) DEFAULT '', CHECK (PROC_ID <> 'QvMonitor'));\r\nCOMMIT;\r\n");
    const std::vector<std::tuple<int, int, int>> rights{{5, 1, 0}, {5, 1, 2}, {5, 1, 3}};

    // The unit alone: what came before the failure is committed.
    InsertMenuRights(UseSnapshot("8.0.0"), rights);
    SystemDef.SqlDir = sqlDir.string();
    // The unit alone reports the conversion error and keeps the program row written before the
    // refused one.
    EXPECT_EQ(z5SystemDbUpdate802::DoUpdate(), UpdateResultConversionError);
    EXPECT_EQ(MenuPrograms(SystemDbPath()), (std::vector<std::string>{"5|QvSiwake|SyoriType=1"}));
    EXPECT_EQ(DM, nullptr);

    // In a run the unit's copy of the database goes back.
    InsertMenuRights(UseSnapshot("8.0.0"), rights);
    // Run by the builder, the same failure leaves no JOBCONTROL2 and the stamp at 8.0.0.
    const DatabaseBuildReport report = RunUpTo(std::nullopt, sqlDir);
    EXPECT_EQ(report.failedResult, UpdateResultConversionError);
    ASSERT_TRUE(report.failedAt.has_value());
    EXPECT_EQ(*report.failedAt, V(8, 0, 2));
    Session session(SystemDbPath());
    EXPECT_EQ(session.Count("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='JOBCONTROL2'"), 0);
    EXPECT_EQ(session.Line("SELECT MAX(MAJOR * 100 + MINOR1 * 10 + MINOR2) FROM VERSION"), "800");
}

TEST_F(SystemUpdateDbTest, DictionaryOpeningSettingsAreWrittenPerOperator)
{
    {
        Session session(UseSnapshot("8.0.2"));
        // Two operators' switch pairs, from which 9.0.4 writes each operator's opening settings.
        session.Exec("INSERT INTO SYSDEF(OPCODE,DICTEKAUTO,DICTORAUTO) VALUES(100001,0,2)");
        session.Exec("INSERT INTO SYSDEF(OPCODE,DICTEKAUTO,DICTORAUTO) VALUES(100002,1,3)");
        session.Exec("INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) VALUES(100002,'摘要項目の入力区分','整数','2')");
        session.Exec("INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) VALUES(100002,'取引先項目の入力区分','整数','x')");
        // An existing setting keeps its stored type.
        session.Exec("INSERT INTO SYSREG(OPCODE,SCODE,STYPE,STEXT) VALUES(100002,'摘要＿辞書開く区分','文字','9')");
    }
    const DatabaseBuildReport report = RunUpTo(V(9, 0, 4));
    ASSERT_TRUE(report.Succeeded()) << report.failedResult;
    const auto settings = [&](int opcode) {
        return Session(SystemDbPath())
            .Lines("SELECT SCODE, STYPE, STEXT FROM SYSREG WHERE OPCODE=" + std::to_string(opcode) + " ORDER BY SCODE");
    };
    // Sorts both sides, so the comparison ignores the order of the Japanese SCODE values.
    const auto sorted = [](std::vector<std::string> rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    // Summary off (dictionary by default), partner by association; the
    // missing input kinds are stored with "0".
    EXPECT_EQ(sorted(settings(100001)),
              sorted({"摘要項目の入力区分|整数|0", "取引先項目の入力区分|整数|0", "摘要＿辞書開く区分|整数|1",
                      "摘要＿連想開く区分|整数|0", "摘要＿自動開く区分|整数|0", "摘要＿入力なし区分|整数|0",
                      "取引先＿辞書開く区分|整数|0", "取引先＿連想開く区分|整数|1", "取引先＿自動開く区分|整数|1",
                      "取引先＿入力なし区分|整数|0"}));
    // Summary by dictionary with no entry; partner with an unknown switch
    // and an input kind that is no number.
    EXPECT_EQ(sorted(settings(100002)),
              sorted({"摘要項目の入力区分|整数|2", "取引先項目の入力区分|整数|x", "摘要＿辞書開く区分|文字|1",
                      "摘要＿連想開く区分|整数|0", "摘要＿自動開く区分|整数|1", "摘要＿入力なし区分|整数|1",
                      "取引先＿辞書開く区分|整数|1", "取引先＿連想開く区分|整数|0", "取引先＿自動開く区分|整数|0",
                      "取引先＿入力なし区分|整数|0"}));
    EXPECT_EQ(DM, nullptr);
}

TEST_F(SystemUpdateDbTest, TheEraTableIsReadAgainAfterElevenZeroOneAlsoWhenItsScriptFails)
{
    // The program's era table is saved and cleared, so the size checks below show that the unit
    // reloaded it.
    const TGengoArray saved = GengoTable();
    ClearGengoTable();
    UseSnapshot("10.0.4");
    ASSERT_EQ(RunUpTo(V(11, 0, 1)).reached, V(11, 0, 1));
    // Five eras with the newest first.
    ASSERT_EQ(GengoTable().size(), 5u);
    EXPECT_EQ(GengoTable().front().GNAME, "令和");
    EXPECT_EQ(GengoTable().front().YEAROFFSET, 2019);

    // A script that fails after its era: the database goes back to four
    // eras, and so does the program's table.
    const fs::path sqlDir = folder_ / "failsql";
    // The real first file adds the era. The second file fails on a table that does not exist.
    WriteFile(sqlDir / "1101" / "sysup01.sql", ReadFile(SourceSqlDir() / "1101" / "sysup01.sql"));
    WriteFile(sqlDir / "1101" / "sysup02.sql", "ALTER TABLE NO_SUCH_TABLE ADD CLOUD INTEGER;\r\n");
    UseSnapshot("10.0.4");
    SystemDef.SqlDir = sqlDir.string();
    EXPECT_EQ(z5SystemDbUpdate1101::DoUpdate(), UpdateResultScriptError);
    // After the failure the program's table again holds four eras, with the most recent of them
    // first.
    ASSERT_EQ(GengoTable().size(), 4u);
    EXPECT_EQ(GengoTable().front().GNAME, "平成");
    EXPECT_EQ(DM, nullptr);
    // Restores the table as it was before the test, emptying it again if it was empty.
    if (saved.empty())
        ClearGengoTable();
    else
        SetGengoTable(saved);
}

// ---------------------------------------------------------------------------
// The builder

TEST_F(SystemUpdateDbTest, StoppingAtAVersionLeavesTheLaterOnesPendingUntilTheNextRun)
{
    UseSnapshot("0.0.0");
    const DatabaseBuildReport first = RunUpTo(V(3, 0, 0));
    ASSERT_TRUE(first.Succeeded());
    // The first run stops after 3.0.0 and leaves 3.0.5 first in pending.
    EXPECT_EQ(Texts(first.applied), (std::vector<std::string>{"0.3.1", "0.3.2", "0.3.3", "1.0.1", "3.0.0"}));
    EXPECT_EQ(first.reached, V(3, 0, 0));
    EXPECT_FALSE(first.unregisteredAt.has_value());
    ASSERT_FALSE(first.pending.empty());
    EXPECT_EQ(first.pending.front(), V(3, 0, 5));
    // CHILD_DATALIST comes with a later unit, so it is not there yet.
    EXPECT_EQ(
        Session(SystemDbPath()).Count("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME='CHILD_DATALIST'"),
        0);

    const DatabaseBuildReport second = RunUpTo(V(5, 0, 0));
    // The second run starts where the first stopped and applies only what is pending.
    EXPECT_EQ(second.start, V(3, 0, 0));
    EXPECT_EQ(Texts(second.applied), (std::vector<std::string>{"3.0.5", "3.0.7", "4.0.0", "4.0.2", "5.0.0"}));
    EXPECT_EQ(second.pending.front(), V(7, 0, 0));
    // The builder puts the program's folders back.
    EXPECT_EQ(SystemDef.TempDir, (folder_ / "temp").string());
    EXPECT_EQ(SystemDef.SqlDir, (folder_ / "sql").string());
}

TEST_F(SystemUpdateDbTest, AFailingUnitStopsTheRunBeforeItsStamp)
{
    {
        // The system user is there already: 0.3.2's insert fails.
        Session session(UseSnapshot("0.3.1"));
        // A row with the system user's key, so 0.3.2's insert of that user fails.
        session.Exec("INSERT INTO OPERATOR(GROUPID,OPCODE,OPNAME) VALUES(10000,1,'x')");
    }
    const DatabaseBuildReport report = RunUpTo(std::nullopt);
    EXPECT_FALSE(report.Succeeded());
    EXPECT_EQ(report.failedResult, UpdateResultScriptError);
    ASSERT_TRUE(report.failedAt.has_value());
    EXPECT_EQ(*report.failedAt, V(0, 3, 2));
    // Nothing is applied: the failure comes before the stamp of 0.3.2, so the database stays at
    // 0.3.1.
    EXPECT_TRUE(report.applied.empty());
    EXPECT_EQ(report.reached, V(0, 3, 1));
    EXPECT_EQ(report.pending.front(), V(0, 3, 2));
    // The failed script leaves its error text file.
    EXPECT_TRUE(fs::exists(ErrText()));
}

// ---------------------------------------------------------------------------
// Lint: what the scripts use exists when they run

using scriptlint::Exists;
using scriptlint::ObjectKind;
using scriptlint::UsedObject;
using scriptlint::UsedObjects;

TEST_F(SystemUpdateDbTest, EveryObjectAUnitUsesExistsBeforeItRuns)
{
    // Mode 1 and both kinds of edition, so that every optional statement is
    // in some script.
    ConnectionMode = 1;
    SystemDef.SqlDir = SourceSqlDir().string();
    // The objects of each version, merged over both editions, so an object used in either edition
    // is checked.
    std::map<std::string, std::set<UsedObject>> usedBy;
    for (const std::uint8_t edition : {0, 1}) {
        EditionFlag = edition;
        for (const auto& [version, script] : AllScripts())
            for (const UsedObject& object : UsedObjects(script.Text()))
                usedBy[version].insert(object);
    }

    // What the lint must at least find (a guard on the reading above).
    const std::multimap<std::string, UsedObject> known{
        {"0.3.1", {ObjectKind::Trigger, "SERVERDATALIST_NO"}},
        {"0.3.1", {ObjectKind::Column, "SERVERDATALIST.GROUPID"}},
        {"0.3.1", {ObjectKind::Table, "SERVERDATALIST"}},
        {"0.3.1", {ObjectKind::Table, "VERSION"}},
        {"0.3.1", {ObjectKind::Table, "USERGROUP"}},
        {"0.3.1", {ObjectKind::Table, "DATALIST"}},
        {"0.3.3", {ObjectKind::Table, "OPERATOR"}},
        {"1.0.1", {ObjectKind::Procedure, "SP_DATALIST_UPDATE"}},
        {"3.0.0", {ObjectKind::Trigger, "VERSION_REC"}},
        {"3.0.5", {ObjectKind::Table, "SERVERDATALIST"}},
        {"3.0.7", {ObjectKind::Table, "JOBCONTROL"}},
        {"4.0.0", {ObjectKind::Function, "F_RIGHT"}},
        {"4.0.0", {ObjectKind::Table, "CHILD_SERVERDATALIST"}},
        {"4.0.0", {ObjectKind::Table, "USERCODE"}},
        {"4.0.0", {ObjectKind::Table, "SYSTEMINI"}},
        {"4.0.2", {ObjectKind::Procedure, "SP_DATALIST_UPDATE"}},
        {"5.0.0", {ObjectKind::Table, "USERGROUP"}},
        {"5.0.0", {ObjectKind::Table, "SYSREG"}},
        {"5.0.0", {ObjectKind::Function, "F_RIGHT"}},
        {"8.0.0", {ObjectKind::Table, "OPERATOR"}},
        {"10.0.4", {ObjectKind::Table, "OPERATOR"}},
        {"11.0.1", {ObjectKind::Table, "GENGO"}},
        {"11.0.1", {ObjectKind::Table, "DATALIST_EX"}},
        {"12.0.0", {ObjectKind::Table, "CHILD_SERVERDATALIST"}},
    };
    for (const auto& [version, object] : known)
        EXPECT_TRUE(usedBy[version].count(object)) << version << " " << object.name;

    for (const auto& [version, objects] : usedBy) {
        // Each unit's objects are checked in the snapshot before that unit, which is the database
        // as it stands when the unit starts.
        Session session(dbtest::ProcessCopy(Snapshot(Previous(version))).string());
        for (const UsedObject& object : objects)
            EXPECT_TRUE(Exists(session, object)) << version << " uses " << object.name;
    }

    // The program-side steps: 7.0.0 before its script, the others after it.
    const std::pair<std::string, std::vector<UsedObject>> stepUses[] = {
        {"5.0.0", {{ObjectKind::Table, "SYSTEMINI"}, {ObjectKind::Column, "SYSTEMINI.SSTR"}}},
        {"8.0.2",
         {{ObjectKind::Column, "JOBCONTROL.MENUNO"},
          {ObjectKind::Column, "JOBCONTROL2.PROC_ID"},
          {ObjectKind::Column, "JOBCONTROL2.PROC_OPTION"},
          {ObjectKind::Column, "JOBCONTROL2.LEVELNO"}}},
        {"9.0.4",
         {{ObjectKind::Column, "SYSDEF.DICTEKAUTO"},
          {ObjectKind::Column, "SYSDEF.DICTORAUTO"},
          {ObjectKind::Column, "SYSREG.STEXT"}}},
        {"11.0.1", {{ObjectKind::Column, "GENGO.YEAROFFSET"}, {ObjectKind::Column, "GENGO.STARTDATE"}}},
    };
    for (const auto& [version, objects] : stepUses) {
        Session session(dbtest::ProcessCopy(Snapshot(version)).string());
        for (const UsedObject& object : objects)
            EXPECT_TRUE(Exists(session, object)) << version << " step uses " << object.name;
    }
}

}  // namespace
