#include "comm/webanalysis/WebDumpFixture.h"

#include "comm/support/MariaDbServer.h"
#include "comm/webanalysis/DatabaseName.h"
#include "comm/webanalysis/DumpCatalogue.h"
#include "platform/Cp932.h"

#include <cstdlib>
#include <regex>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using webdumptest::WebDumpTest;

// The lines that change with every run (the time, the temp folder) get
// fixed stand-ins, so that a dump compares with its golden file.
std::string Normalized(const std::string& dump)
{
    std::string text = std::regex_replace(dump, std::regex("(--   Creation File   : )[^\r]*"), "$1<path>");
    text = std::regex_replace(text, std::regex("(--   Creation Date   : )[^\r]*"), "$1<start>");
    text = std::regex_replace(text, std::regex("(--   mysql importline: mysql.exe -u root < )[^\r]*"), "$1<path>");
    text = std::regex_replace(text, std::regex("(--   Created Time: )[^\r]*"), "$1<elapsed>");
    return std::regex_replace(text, std::regex("(\\(\\d+,\\d+,\\d+,)'[0-9: -]+'\\);"), "$1'<now>');");
}

std::string Golden(const std::string& name, const std::string& actual)
{
    const fs::path path = fs::path(WEBANALYSIS_GOLDEN_DIR) / name;
    // LEDRIX_UPDATE_GOLDEN=1 writes the golden file anew from this run.
    if (const char* update = std::getenv("LEDRIX_UPDATE_GOLDEN"); update && std::string(update) == "1")
        std::ofstream(path, std::ios::binary) << actual;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The line of the dump that starts with prefix, or "" when there is none.
std::string LineAfter(const std::string& dump, const std::string& line)
{
    const std::size_t at = dump.find(line + "\r\n");
    if (at == std::string::npos)
        return "(missing " + line + ")";
    const std::size_t start = at + line.size() + 2;
    return dump.substr(start, dump.find("\r\n", start) - start);
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// A small company: the master of the tests with names that break an
// unescaped statement, journals over the date bounds, a chart setting of
// the service's operator, the service's own and the meeting settings, and
// twelve tax payment rules of the cash budget.
class SmallCompanyDumpTest : public WebDumpTest {
protected:
    void SetUp() override
    {
        WebDumpTest::SetUp();
        Exec("UPDATE ACCDEF1 SET SHOUGOU='O''Neil\\x 表示商事',ENTTEXT='第1期' WHERE REC=1");
        Exec("UPDATE ACCDEF2 SET KNAME='現金''s \\' WHERE KNAME='現金'");
        Exec("INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) VALUES('経営Navigore','接続先','文字','x')");
        Exec("INSERT INTO ACCREG(AGROUP,ACODE,ATYPE,ATEXT) VALUES('ＷＥＢ会議設定','ＵＲＬ','文字','https://m')");
        Exec("INSERT INTO CHARTINF(OPCODE,CTYPE1,BAKCOL,FORCOL,ECOL1) VALUES(100009999,5,-16777201,255,16711680)");
        Post(1, "2020-04-01", "'O''Neil\\x'", "'ABCDEFGHIJKLMNOPQRS表XY'", "NULL", "'1899-12-30 00:00:00'");
        Post(3, "2021-03-31", "'表'", "NULL", "'2040-05-01 10:00:00'", "'2020-04-01 00:00:00'");
        for (int i = 1; i <= 12; ++i)
            Exec("INSERT INTO TAVEN_YOSAN_KIHONRULE(FKOMOKU,FROW,FKBN,FWARIAI,FSITE,FHIZUKE,FKINGAKU) VALUES('納税'," +
                 std::to_string(i) + ",'現金',100,0,'2021-" + std::to_string(i) + "-10',1000)");
        Exec(
            "INSERT INTO TAVEN_YOSAN_KIHONRULE(FKOMOKU,FROW,FKBN,FWARIAI,FSITE,FMEMO) VALUES('その他',1,'掛',0,2,'x')");
        Exec("INSERT INTO TAVEN_YOSAN_KIHONRULE(FKOMOKU,FROW,FKBN,FWARIAI,FSITE) VALUES('売上債権',1,'現金',100,0)");
    }
    // One journal entry (its debit and credit rows) from the cash account.
    void Post(int rec, const std::string& date, const std::string& tekiyo, const std::string& torihiki,
              const std::string& ctime, const std::string& rtime)
    {
        for (int side = 0; side < 2; ++side)
            Exec(
                "INSERT INTO SIWAKE(REC,SWKREC,SWKNO,TAISHAKU,HIZUKE,MNUM,SCODE,KCODE,HCODE,BCODE,R_KCODE,KINGAKU,"
                "TEKTEXT,TORTEXT,CTIME,RTIME) VALUES(" +
                std::to_string(rec + side) + "," + std::to_string(rec) + "," + std::to_string(rec) + "," +
                std::to_string(side + 1) + ",'" + date + "',1,' ','" + (side ? "4101" : "1101") + "',' ',' ','" +
                (side ? "1101" : "4101") + "',1234.5," + tekiyo + "," + torihiki + "," + ctime + "," + rtime + ")");
    }
};

TEST_F(SmallCompanyDumpTest, DumpMatchesItsGoldenFile)
{
    Connect();
    const std::string dump = Dump();
    ASSERT_FALSE(dump.empty());
    const std::string normalized = Normalized(dump);
    EXPECT_TRUE(normalized == Golden("small-company.sql", normalized))
        << "the dump differs from golden/small-company.sql (LEDRIX_UPDATE_GOLDEN=1 writes it anew)";

    // The header is in the system code page; rows with Japanese text in UTF-8.
    EXPECT_NE(dump.find(cp932::FromUtf8("--   Application     : 会計大将 (1.0.0)\r\n")), std::string::npos);
    EXPECT_NE(dump.find("'O\\'Neil\\\\x 表示商事'"), std::string::npos);
    // Quoted codes and names are escaped too: the apostrophe of a name
    // would end the value.
    EXPECT_NE(dump.find("'現金\\'s \\\\'"), std::string::npos);
    // The service's own settings never go back to it; the meeting settings
    // only while meetings are on.
    EXPECT_EQ(dump.find("経営Navigore"), std::string::npos);
    EXPECT_EQ(dump.find("'ＷＥＢ会議設定'"), std::string::npos);
    EXPECT_NE(dump.find("INSERT INTO CHARTINF VALUES\r\n(100009999,2,0,0,0,15790320,16711680,"), std::string::npos);
    // Ten of the twelve tax payments, numbered on from the other rules.
    EXPECT_EQ(Count(LineAfter(dump,
                              "INSERT INTO TAVEN_YOSAN_KIHONRULE(FID,FKOMOKU,FROW,FKBN,FWARIAI,FSITE,FMEMO,"
                              "FHIZUKE,FKINGAKU) VALUES"),
                    "),("),
              0u);
    EXPECT_NE(dump.find("(2,'納税',1,'現金',100,0,'','2021/01/10',1000)"), std::string::npos);
    EXPECT_NE(dump.find("(11,'納税',10,'現金',100,0,'','2021/10/10',1000);"), std::string::npos);
    EXPECT_EQ(dump.find("'納税',11,"), std::string::npos);
}

TEST_F(SmallCompanyDumpTest, JournalValuesTakeTheirForms)
{
    Connect();
    const std::string dump = Dump();
    // Text escaped (the trail byte 0x5C of "表" is no backslash), the
    // partner cut to 20 bytes with the torn character dropped, the times
    // clamped to what the service can hold, NULL as null or the zero time.
    EXPECT_NE(dump.find(",'O\\'Neil\\\\x',0,'ABCDEFGHIJKLMNOPQRS',0,0,0,0,0,'0000-00-00 00:00:00',"),
              std::string::npos);
    EXPECT_NE(dump.find(",'1970-01-02 00:00:00',0)"), std::string::npos);
    EXPECT_NE(dump.find(",'表',0,null,0,0,0,0,0,'2038-01-01 00:00:00',"), std::string::npos);
    EXPECT_NE(dump.find(",'2020/04/01',0)"), std::string::npos);
}

TEST_F(WebDumpTest, DumpLoadsIntoMariaDbWithTheRowsOfEveryTable)
{
    // 101 journal rows, so the journal goes out in two statements, one of
    // them with a name that would end an unescaped value.
    Exec("UPDATE ACCDEF1 SET SHOUGOU='It''s \\'' 表' WHERE REC=1");
    Exec(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 101) DO BEGIN "
        "INSERT INTO SIWAKE(REC,SWKREC,SWKNO,TAISHAKU,HIZUKE,MNUM,SCODE,KCODE,HCODE,BCODE,KINGAKU,TEKTEXT) "
        "VALUES(:I,:I,:I,1,'2025-05-01',2,' ','1101',' ',' ',100,'a''b\\c'); I = I + 1; END END");
    Connect();
    const std::string dump = Dump();
    ASSERT_FALSE(dump.empty());
    EXPECT_EQ(Count(dump, "INSERT INTO SIWAKE VALUES\r\n"), 2u);
    EXPECT_EQ(Count(LineAfter(dump, "DELETE FROM SIWAKE;\r\nINSERT INTO SIWAKE VALUES"), "),("), 99u);

    MariaDbServer mariadb;
    ASSERT_NO_THROW(mariadb.RunScript(DumpPath()));
    const std::string database = "navigo_d_AB1234_3";
    EXPECT_EQ(mariadb.Query("SELECT SHOUGOU FROM " + database + ".ACCDEF1"), "It's \\' 表\n");
    EXPECT_EQ(mariadb.Query("SELECT COUNT(*) FROM " + database + ".SIWAKE WHERE TEKTEXT='a''b\\\\c'"), "101\n");
    for (const webanalysis::TDumpEntry& entry : webanalysis::DumpCatalogue()) {
        if (entry.Special != webanalysis::SpecialSection::None ||
            entry.Section.Gate == webanalysis::SectionGate::Medical)
            continue;
        const std::string table(entry.Section.Table);
        EXPECT_EQ(mariadb.Query("SELECT COUNT(*) FROM " + database + "." + table),
                  Single("SELECT COUNT(*) FROM " + table) + "\n")
            << table;
    }
    // Six default rules of the cash budget went into the data and into the
    // dump; the settings of the service are not sent, the operator's
    // report settings are.
    EXPECT_EQ(Single("SELECT COUNT(*) FROM TAVEN_YOSAN_KIHONRULE"), "6");
    EXPECT_EQ(mariadb.Query("SELECT COUNT(*) FROM " + database +
                            ".TAVEN_YOSAN_KIHONRULE WHERE FHIZUKE="
                            "'1970-01-02 00:00:00'"),
              "6\n");
    EXPECT_EQ(
        mariadb.Query("SELECT COUNT(*) FROM " + database + ".ACCREG"),
        std::to_string(std::stoi(Single("SELECT COUNT(*) FROM ACCREG WHERE AGROUP<>'ＷＥＢ会議設定'")) + 26) + "\n");
    EXPECT_EQ(mariadb.Query("SELECT COUNT(*) FROM " + database + ".KAMOKU_KOSEI_GROUP"), "12\n");
    EXPECT_EQ(mariadb.Query("SELECT COUNT(*) FROM " + database + ".CHARTINF"), "1\n");
}

TEST_F(WebDumpTest, DataBefore802SendsNoBudgetRows)
{
    Exec("UPDATE KAMOKU_MS SET BYOSAN2=5 WHERE KCODE='1101'");
    Connect();
    webanalysis::TDumpSource source = Source();
    source.DataVersion = {8, 0, 1};
    const std::string dump = Dump(source);
    // Only the DELETE line of the menu control, with no line break after it.
    EXPECT_NE(dump.find("DELETE FROM JOBCONTROL;\r\nDELETE FROM KAKOSIWAKE1;"), std::string::npos);
    for (const char* table : {"TAVEN_YOSAN_KANRI", "TAVEN_KAMOKU_YOSAN", "TAVEN_YOSAN_KIHONRULE", "KAMOKU_KOSEI_GROUP",
                              "NAVIGORE_YOJITU_HYOKARULE"})
        EXPECT_EQ(dump.find(std::string("INSERT INTO ") + table), std::string::npos) << table;
    EXPECT_NE(dump.find("(' ','1101',' ',' ',1,0,0,0,0,0,0,0,0,0,0,0)"), std::string::npos);
    EXPECT_EQ(Single("SELECT COUNT(*) FROM TAVEN_YOSAN_KIHONRULE"), "0");
}

TEST_F(WebDumpTest, MedicalDataSendsItsOwnColumnsAndReport)
{
    dbtest::CopyMasterFile(dbtest::CompanyMasterFile("", dbtest::DataKind::Medical), Data() / "qhacc.fdb");
    Exec("UPDATE KAMOKUMST SET GROUPR1='9999',GROUPM3='7777' WHERE KCODE='1101'");
    Exec("UPDATE OR INSERT INTO MSD_HOUKOKU(MDGROUP,MDCODE,MDTYPE,MDTEXT1) VALUES('概要','名称','文字','医療法人')");
    Connect();
    ASSERT_EQ(AccInf.DATATYPE, 3);
    const std::string dump = Dump();
    EXPECT_NE(dump.find("('1101','1101',1,'1100','1100','1100','9999',"), std::string::npos);
    EXPECT_NE(dump.find(",'7777',null,null,null,null,null,null)"), std::string::npos);
    EXPECT_NE(dump.find("('概要','名称','文字','医療法人',null,null)"), std::string::npos);
}

// A database name with a backquote runs no statement of its own when the
// dump is loaded, and a text with a NUL byte loads whole; the dump, plain
// company data, is readable by this user only.
TEST_F(WebDumpTest, AHostileNameAndANulByteLoadAsData)
{
    Exec("UPDATE ACCDEF1 SET SHOUGOU='a' || ASCII_CHAR(0) || 'b' WHERE REC=1");
    Connect();
    const std::string name = "navigo_d_x`;CREATE DATABASE injected;#";
    const std::string dump = Dump(name);
    ASSERT_FALSE(dump.empty());
    struct stat info {};
    ASSERT_EQ(0, ::stat(DumpPath().c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777u);

    MariaDbServer mariadb;
    ASSERT_NO_THROW(mariadb.RunScript(DumpPath()));
    EXPECT_EQ(mariadb.Query("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME='injected'"), "0\n");
    EXPECT_EQ(mariadb.Query("SELECT HEX(SHOUGOU) FROM `navigo_d_x``;CREATE DATABASE injected;#`.ACCDEF1"), "610062\n");
}

std::string Repeated(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// Names the service's MariaDB server takes or refuses, each tried on such a
// server: the dump writer refuses exactly those the server would, with its
// message and before it writes anything.
TEST_F(WebDumpTest, ADatabaseNameTheServerRefusesIsRefusedBeforeAnythingIsWritten)
{
    struct NameCase {
        const char* what;
        std::string name;
        bool taken;
    };
    const std::vector<NameCase> cases = {
        {"a communication ID's name", "navigo_d_ABCD12345678_10", true},
        {"64 characters", "navigo_d_" + std::string(52, 'A') + "_10", true},
        {"65 characters", "navigo_d_" + std::string(53, 'A') + "_10", false},
        {"a NUL byte", std::string("navigo_d_AB\0CD_3", 17), false},
        {"a blank at the end", "navigo_d_AB ", false},
        {"a tab at the end", "navigo_d_AB\t", false},
        {"a carriage return at the end", "navigo_d_AB\r", false},
        {"a tab inside", "navigo_d_A\tB", true},
        {"no name at all", "", false},
        {"a byte that is no UTF-8", "navigo_d_AB\xFF", false},
        {"a character of four UTF-8 bytes", "navigo_d_AB\xF0\x9F\x98\x80", false},
        {"the prefix of the server's old file names", "#mysql50#navigo_d_AB", false},
        // Each kana is five bytes of the folder's name, "é" three.
        {"51 kana", Repeated("あ", 51), true},
        {"64 kana", Repeated("あ", 64), false},
        {"255 bytes of folder name", Repeated("あ", 50) + "éAB", true},
        {"256 bytes of folder name", Repeated("あ", 50) + "éé", false},
    };
    MariaDbServer mariadb;
    Connect();
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path script = folder_ / "create.sql";
        {
            std::string quoted;
            for (char ch : c.name)
                quoted += ch == '`' ? std::string("``") : std::string(1, ch);
            std::ofstream(script, std::ios::binary) << "CREATE DATABASE `" << quoted << "`;\n";
        }
        bool serverTakes = true;
        try {
            mariadb.RunScript(script.string());
        } catch (const std::exception&) {
            serverTakes = false;
        }
        EXPECT_EQ(c.taken, serverTakes);
        EXPECT_EQ(c.taken, webanalysis::DatabaseNameFault(c.name).empty());
        // Without a name the dump writes nothing and says nothing (below).
        if (c.taken || c.name.empty())
            continue;
        messages.shown.clear();
        webanalysis::TWebDbSqlDump dump(Source());
        dump.DatabaseName = c.name;
        EXPECT_FALSE(dump.DumpAccData());
        EXPECT_FALSE(fs::exists(fs::path(dump.DumpPath()).parent_path()));
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].Text.rfind("SQLDumpファイルの作成に失敗しました。", 0), 0u);
        EXPECT_NE(messages.shown[0].Text.find(webanalysis::DatabaseNameFault(c.name)), std::string::npos);
    }
}

TEST_F(WebDumpTest, NoDatabaseNameWritesNothing)
{
    Connect();
    webanalysis::TWebDbSqlDump dump(Source());
    EXPECT_FALSE(dump.DumpAccData());
    EXPECT_FALSE(fs::exists(fs::path(dump.DumpPath()).parent_path()));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(WebDumpTest, FailureIsShownAndEndsTheTransactionItStarted)
{
    Connect();
    webanalysis::TWebDbSqlDump dump(Source());
    dump.DatabaseName = "navigo_d_X_1";
    dump.IndexTemplate = (folder_ / "missing.sql").string();
    EXPECT_FALSE(dump.DumpAccData());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].Text.rfind("SQLDumpファイルの作成に失敗しました。", 0), 0u);
    EXPECT_NE(messages.shown[0].Text.find("missing.sql"), std::string::npos);
    EXPECT_FALSE(DM->IBTransactionDAT.InTransaction());
}

TEST_F(WebDumpTest, DumpFileThatCannotBeCreatedRaises)
{
    Connect();
    webanalysis::TWebDbSqlDump dump(Source());
    dump.DatabaseName = "navigo_d_X_1";
    // A folder in the place of the file: it cannot be opened for writing.
    fs::create_directories(dump.DumpPath());
    fs::create_directories(fs::path(dump.DumpPath()) / "held");
    try {
        dump.DumpAccData();
        FAIL() << "no error raised";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("\"" + dump.DumpPath() + "\"が使用中です。"), std::string::npos);
    }
}

}  // namespace
