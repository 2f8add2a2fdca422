/*
 * Tests for building and running update scripts: the fixed text frame a TUpdateScript writes
 * around its body for each target, host and stamp form, the version memo forms and their byte
 * limits, body files read from the SQL folder, and runs through isql-fb against real Firebird
 * databases. The frame and memo tests only set SystemDef and compare text, and SavedGlobals
 * restores the globals afterwards. The database tests build fixture databases under folder_, run a
 * script or a standard unit, then read back the version stamp, table contents, recorded messages
 * and files. A run answers 1 on success, 16 when the tool fails and 18 when a required body file
 * is missing.
 */
#include "dbupdate/runner/UpdateUnit.h"

#include "UpdateTestSupport.h"

#include "platform/Cp932.h"
#include "foundation/program/SystemDef.h"
#include "foundation/program/InstallationNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace updtest;

// A fixed moment, so every expected header and memo can be spelled out in full; it is written as
// "2026/12/10 09:05:03".
TDateTime FixedTime()
{
    return EncodeDate(2026, 12, 10) + EncodeTime(9, 5, 3, 0);
}

// ---------------------------------------------------------------------------
// Script text of the frame variants

struct FrameCase {
    // The name is used both as the gtest case name and by PrintTo.
    const char* name;
    TUpdateUnitShape shape;
    // Copied to SystemDef.HOSTNAME; when it is empty the CONNECT line carries only the bare path.
    const char* host;
    std::uint8_t goGlobal;
    // Passed to Add one line at a time, in order, and expected back unchanged between the SET
    // NAMES line and the stamp.
    std::vector<std::string> body;
    const char* expected;  // UTF-8; compared after conversion to CP932
};

// gtest calls this to show a failing parameter; printing only the name keeps the report short.
void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpdateFrameTextTest : public ::testing::TestWithParam<FrameCase> {
protected:
    // Fixed folders and login, so the expected CONNECT lines and memos in the cases below are
    // exact; SavedGlobals puts the previous values back after each test.
    void SetUp() override
    {
        SystemDef.SYSDIR = "/srv/ledrix/sys";
        SystemDef.DataDir = "/srv/ledrix/data/01";
        SystemDef.USER = "LEDRIX";
        SystemDef.PASSWORD = "tolvaz";
        SystemDef.PCName = "PC01";
        SystemDef.LOGINCODE = 7;
        SystemDef.OPCODE = 100007;
        SystemDef.OPNAME = "経理 太郎";
        SysDbFileName = "qhaccdef.fdb";
        DataDbFileName = "qhacc.fdb";
    }
    SavedGlobals saved_;
};

TEST_P(UpdateFrameTextTest, WritesTheExpectedBytes)
{
    const FrameCase& c = GetParam();
    // Only the host and GOGLOBAL vary from case to case; everything else comes from SetUp.
    SystemDef.HOSTNAME = c.host;
    SystemDef.GOGLOBAL = c.goGlobal;
    // Passing FixedTime fixes both the header comment and the stamp's memo.
    TUpdateScript script(c.shape, FixedTime());
    for (const std::string& line : c.body)
        script.Add(line);
    // Text holds CP932 bytes, so the UTF-8 expectation is converted first; without that, the
    // Japanese lines could not match byte for byte.
    EXPECT_EQ(script.Text(), cp932::FromUtf8(c.expected));
}

// Builds a system-database shape in TUpdateUnitShape's field order: target, the three version
// numbers, whether SET NAMES is written, the stamp form and the memo form.
constexpr TUpdateUnitShape SystemShape(int major, int minor1, int minor2, bool setNames, TVersionStamp stamp,
                                       TMemoForm memo)
{
    return {TUpdateTarget::SystemDatabase, major, minor1, minor2, setNames, stamp, memo};
}
// Company-database shapes always stamp ACCVERSION with a Short memo; tests that need a Long memo
// change Memo afterwards.
constexpr TUpdateUnitShape DataShape(int major, int minor1, int minor2, bool setNames)
{
    return {TUpdateTarget::CompanyDatabase, major,           minor1, minor2, setNames,
            TVersionStamp::AccountingData,  TMemoForm::Short};
}

// Every case has the same frame: a header comment with time, PC name and operator code, a blank
// line, CONNECT, SET NAMES SJIS_0208 only when setNames is true, the body, the stamp, COMMIT and
// EXIT. A system stamp is one INSERT INTO VERSION line, or two lines for SystemTwoLines; a company
// stamp updates ACCVERSION row 1. "host:" is put before the path only when HOSTNAME is set, so
// GOGLOBAL=1 without a host still gives the plain path. An empty body still gets its stamp.
INSTANTIATE_TEST_SUITE_P(
    Variants, UpdateFrameTextTest,
    ::testing::Values(FrameCase{"SystemOneLineStandAlone",
                                SystemShape(0, 3, 1, false, TVersionStamp::SystemOneLine, TMemoForm::Short),
                                "",
                                0,
                                {"ALTER TABLE DATALIST ADD VER_TEXT VARCHAR(20);", "COMMIT;"},
                                "/* 2026/12/10 09:05:03,PC01,100007 */\r\n"
                                "\r\n"
                                "CONNECT '/srv/ledrix/sys/qhaccdef.fdb' USER 'LEDRIX' PASSWORD 'tolvaz';\r\n"
                                "ALTER TABLE DATALIST ADD VER_TEXT VARCHAR(20);\r\n"
                                "COMMIT;\r\n"
                                "INSERT INTO VERSION(MAJOR,MINOR1,MINOR2,MEMO) VALUES(0,3,1,'2026/12/10 09:05:03');\r\n"
                                "COMMIT;\r\n"
                                "EXIT;\r\n"},
                      FrameCase{"SystemTwoLinesLongMemoThroughLoopback",
                                SystemShape(11, 0, 1, true, TVersionStamp::SystemTwoLines, TMemoForm::Long),
                                "127.0.0.1",
                                0,
                                {"UPDATE GENGO SET GNAME='令和' WHERE REC=5;"},
                                "/* 2026/12/10 09:05:03,PC01,100007 */\r\n"
                                "\r\n"
                                "CONNECT '127.0.0.1:/srv/ledrix/sys/qhaccdef.fdb' USER 'LEDRIX' PASSWORD 'tolvaz';\r\n"
                                "SET NAMES SJIS_0208;\r\n"
                                "UPDATE GENGO SET GNAME='令和' WHERE REC=5;\r\n"
                                "INSERT INTO VERSION(MAJOR,MINOR1,MINOR2,MEMO)\r\n"
                                "VALUES(11,0,1,'2026/12/10 09:05:03,7,経理 太郎,PC01');\r\n"
                                "COMMIT;\r\n"
                                "EXIT;\r\n"},
                      FrameCase{"SystemStampOnly",
                                SystemShape(9, 0, 4, true, TVersionStamp::SystemOneLine, TMemoForm::Short),
                                "",
                                0,
                                {},
                                "/* 2026/12/10 09:05:03,PC01,100007 */\r\n"
                                "\r\n"
                                "CONNECT '/srv/ledrix/sys/qhaccdef.fdb' USER 'LEDRIX' PASSWORD 'tolvaz';\r\n"
                                "SET NAMES SJIS_0208;\r\n"
                                "INSERT INTO VERSION(MAJOR,MINOR1,MINOR2,MEMO) VALUES(9,0,4,'2026/12/10 09:05:03');\r\n"
                                "COMMIT;\r\n"
                                "EXIT;\r\n"},
                      FrameCase{"DataGoGlobalWithoutHostIsThePlainPath",
                                DataShape(0, 1, 1, false),
                                "",
                                1,
                                {"SET TERM ^ ;", "CREATE PROCEDURE P AS BEGIN EXIT; END^", "SET TERM ; ^"},
                                "/* 2026/12/10 09:05:03,PC01,100007 */\r\n"
                                "\r\n"
                                "CONNECT '/srv/ledrix/data/01/qhacc.fdb' USER 'LEDRIX' PASSWORD 'tolvaz';\r\n"
                                "SET TERM ^ ;\r\n"
                                "CREATE PROCEDURE P AS BEGIN EXIT; END^\r\n"
                                "SET TERM ; ^\r\n"
                                "UPDATE ACCVERSION SET MAJOR=0,MINOR1=1,MINOR2=1,MEMO='2026/12/10 09:05:03'\r\n"
                                "WHERE REC=1;\r\n"
                                "COMMIT;\r\n"
                                "EXIT;\r\n"},
                      FrameCase{"DataHostWinsOverGoGlobal",
                                DataShape(3, 0, 6, true),
                                "dbserver",
                                1,
                                {"COMMIT;"},
                                "/* 2026/12/10 09:05:03,PC01,100007 */\r\n"
                                "\r\n"
                                "CONNECT 'dbserver:/srv/ledrix/data/01/qhacc.fdb' USER 'LEDRIX' PASSWORD 'tolvaz';\r\n"
                                "SET NAMES SJIS_0208;\r\n"
                                "COMMIT;\r\n"
                                "UPDATE ACCVERSION SET MAJOR=3,MINOR1=0,MINOR2=6,MEMO='2026/12/10 09:05:03'\r\n"
                                "WHERE REC=1;\r\n"
                                "COMMIT;\r\n"
                                "EXIT;\r\n"}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

class UpdateFrameTest : public ::testing::Test {
protected:
    // Only the globals that the memo and the CONNECT line need; every other global keeps whatever
    // value SavedGlobals found.
    void SetUp() override
    {
        SystemDef.PCName = "PC01";
        SystemDef.LOGINCODE = 7;
        SystemDef.USER = "LEDRIX";
        SystemDef.PASSWORD = "tolvaz";
        SystemDef.HOSTNAME.clear();
    }
    SavedGlobals saved_;
};

TEST_F(UpdateFrameTest, QuotesInTheMemoAreDoubled)
{
    // A quote in the operator name is doubled inside the SQL literal, so O'Neil appears as O''Neil
    // in the Long memo.
    SystemDef.OPNAME = "O'Neil";
    TUpdateUnitShape shape = DataShape(0, 1, 1, false);
    shape.Memo = TMemoForm::Long;
    EXPECT_NE(TUpdateScript(shape, FixedTime()).Text().find("MEMO='2026/12/10 09:05:03,7,O''Neil,PC01'\r\n"),
              std::string::npos);
}

// The refusal goes to a message box and a tool's error output: it names
// the item, and the database's name but never the password.
TEST_F(UpdateFrameTest, AQuoteInTheConnectLineIsRefused)
{
    // The constructor checks the CONNECT items itself, so a thrown TUpdateScriptError is the
    // refusal; the lambda returns its message, or "<accepted>" when nothing was thrown.
    const auto refusal = [] {
        try {
            TUpdateScript script(DataShape(0, 1, 1, false));
        } catch (const TUpdateScriptError& error) {
            return std::string(error.what());
        }
        return std::string("<accepted>");
    };
    SystemDef.DataDir = "/srv/o'neil";
    // The database-name message is followed by a CR and the full file path.
    EXPECT_EQ(refusal(), "データベース名に更新スクリプトで扱えない文字(')が含まれています。\r/srv/o'neil/qhacc.fdb");
    SystemDef.DataDir = "/srv/data";
    SystemDef.PASSWORD = "it's";
    // The password message carries no value at all.
    EXPECT_EQ(refusal(), "パスワードに更新スクリプトで扱えない文字(')が含まれています。");
}

TEST_F(UpdateFrameTest, ProgramTextCP932CannotHoldIsRefused)
{
    TUpdateScript script(DataShape(0, 1, 1, false));
    // Add converts each line to CP932 and throws when a character has no CP932 form, such as this
    // emoji; the memo turns such characters into "?" instead (see the last memo case).
    EXPECT_THROW(script.Add("INSERT INTO T VALUES('😀');"), TUpdateScriptError);
}

// ---------------------------------------------------------------------------
// MEMO forms

struct MemoCase {
    const char* name;
    TMemoForm form;
    std::string opName;
    std::string expected;
};

void PrintTo(const MemoCase& c, std::ostream* os)
{
    *os << c.name;
}

class VersionMemoTest : public ::testing::TestWithParam<MemoCase> {
protected:
    SavedGlobals saved_;
};

// Joins n copies of text; n of zero or less gives an empty string.
std::string Repeat(const std::string& text, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

TEST_P(VersionMemoTest, MakesTheMemo)
{
    // LOGINCODE and PCName are the fixed parts of the longer memo forms; only the operator name
    // varies between cases.
    SystemDef.LOGINCODE = 7;
    SystemDef.PCName = "PC01";
    SystemDef.OPNAME = GetParam().opName;
    const std::string memo = MakeVersionMemo(GetParam().form, FixedTime());
    EXPECT_EQ(memo, GetParam().expected);
    // In CP932 each "あ" takes 2 bytes; every form except Unlimited must fit in 127 bytes, and
    // Unlimited must fit in 254.
    EXPECT_LE(cp932::ByteWidth(memo), GetParam().form == TMemoForm::Unlimited ? 254u : 127u);
}

// The 19 bytes of the time plus ",7," make 22.
const std::string Head = "2026/12/10 09:05:03,7,";  // 22 bytes

// Worked widths. Long: 22 + 52×2 = 126, so the 53rd あ would span bytes 127 and 128; it is dropped
// together with ",PC01". With a leading "a", the 52nd あ ends exactly at byte 127. Padded:
// "経理,PC01" is 9 bytes, so 31 bytes are followed by 96 blanks, and a cut at 126 gets one blank.
// Unlimited keeps 22 + 120 + 5 = 147 bytes, while 130 あ are cut to 116: 22 + 232 = 254. Short
// holds only the time.
INSTANTIATE_TEST_SUITE_P(
    Forms, VersionMemoTest,
    ::testing::Values(
        MemoCase{"Short", TMemoForm::Short, "経理", "2026/12/10 09:05:03"},
        MemoCase{"LongFits", TMemoForm::Long, "経理 太郎", Head + "経理 太郎,PC01"},
        // Byte 127 falls on the first half of the 53rd "あ": it goes whole,
        // and the blank put in its place is trimmed.
        MemoCase{"LongCutInsideACharacter", TMemoForm::Long, Repeat("あ", 60), Head + Repeat("あ", 52)},
        MemoCase{"LongCutBetweenCharacters", TMemoForm::Long, "a" + Repeat("あ", 60), Head + "a" + Repeat("あ", 52)},
        MemoCase{"PaddedFillsTo127", TMemoForm::Padded, "経理", Head + "経理,PC01" + std::string(127 - 31, ' ')},
        MemoCase{"PaddedCutInsideACharacter", TMemoForm::Padded, Repeat("あ", 60), Head + Repeat("あ", 52) + " "},
        MemoCase{"UnlimitedKeepsAll", TMemoForm::Unlimited, Repeat("あ", 60), Head + Repeat("あ", 60) + ",PC01"},
        // No longer than the MEMO column, or the stamp would fail the update.
        MemoCase{"UnlimitedCutToTheColumn", TMemoForm::Unlimited, Repeat("あ", 130), Head + Repeat("あ", 116)},
        MemoCase{"UnrepresentableBecomesQuestionMark", TMemoForm::Long, "太郎😀", Head + "太郎?,PC01"}),
    [](const ::testing::TestParamInfo<MemoCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Body files and runs against real databases

class UpdateUnitDbTest : public UpdateDbTest {
protected:
    // ACCVERSION row 1 starts at 0.1.0 and T starts empty, so a stamp or a body insert shows up as
    // a change.
    void CreateCompanyDb()
    {
        CreateDatabase(CompanyDbPath(), {"CREATE TABLE ACCVERSION (REC INTEGER NOT NULL PRIMARY KEY, MAJOR INTEGER, "
                                         "MINOR1 INTEGER, MINOR2 INTEGER, MEMO VARCHAR(255))",
                                         "INSERT INTO ACCVERSION VALUES(1,0,1,0,'')", "CREATE TABLE T (A INTEGER)"});
    }
    // VERSION starts with no rows and gets one row per system stamp.
    void CreateSystemDb()
    {
        CreateDatabase(SystemDbPath(), {"CREATE TABLE VERSION (REC INTEGER GENERATED BY DEFAULT AS IDENTITY, "
                                        "MAJOR INTEGER, MINOR1 INTEGER, MINOR2 INTEGER, MEMO VARCHAR(127))"});
    }
    std::string AccVersion()
    {
        return QueryText(CompanyDbPath(),
                         "SELECT MAJOR || '.' || MINOR1 || '.' || MINOR2 AS V FROM ACCVERSION WHERE REC=1");
    }
    std::string SystemVersions()
    {
        // Lists every stamped version in REC order, separated by blanks; the result is empty when
        // no row exists.
        return QueryText(SystemDbPath(),
                         "SELECT LIST(MAJOR || '.' || MINOR1 || '.' || MINOR2, ' ') AS V "
                         "FROM (SELECT * FROM VERSION ORDER BY REC)");
    }
    void WriteBodyFile(const std::string& folder, const std::string& name, const std::string& utf8)
    {
        // Body files are stored in CP932 under SqlDir/<folder>/<name>, the same place BodyFilePath
        // looks.
        WriteFile(fs::path(SystemDef.SqlDir) / folder / name, cp932::FromUtf8(utf8));
    }
};

TEST_F(UpdateUnitDbTest, BodyFilesAreCopiedWithoutEmptyLines)
{
    // CR LF, a bare LF and a bare CR all end a line here, and the last line has no line end at
    // all.
    WriteBodyFile("1004", "sysup01.sql",
                  "-- head\r\n\r\nCREATE TABLE 表A (A INTEGER);\n   \n\nINSERT INTO X VALUES('ｱ');\rLAST");
    TUpdateScript script(SystemShape(10, 0, 4, true, TVersionStamp::SystemOneLine, TMemoForm::Short), FixedTime());
    // Version 10.0.4 gives the folder "1004", just as 12.0.0 gives "1200" below.
    EXPECT_EQ(script.BodyFilePath("sysup01.sql"), SystemDef.SqlDir + "/1004/sysup01.sql");
    EXPECT_TRUE(script.AddBodyFile("sysup01.sql"));
    // A body file that does not exist answers false and adds nothing.
    EXPECT_FALSE(script.AddBodyFile("sysup02.sql"));
    EXPECT_EQ(BodyFileFolder(12, 0, 0), SystemDef.SqlDir + "/1200");

    const std::string text = cp932::ToUtf8(script.Text());
    // Empty lines are dropped, but a line of only blanks is kept. Every kept line is rewritten
    // with CR LF, the last one included.
    EXPECT_NE(text.find("SET NAMES SJIS_0208;\r\n-- head\r\nCREATE TABLE 表A (A INTEGER);\r\n   \r\n"
                        "INSERT INTO X VALUES('ｱ');\r\nLAST\r\nINSERT INTO VERSION"),
              std::string::npos)
        << text;

    // Save writes the exact bytes of Text to the script path in TempDir.
    script.Save();
    EXPECT_EQ(ReadFile(ScriptPath()), script.Text());
}

TEST_F(UpdateUnitDbTest, AUnitRunsItsBodyAndStampsItsVersion)
{
    CreateCompanyDb();
    // The quote must arrive in the database as a single quote after the doubling seen in the
    // script.
    SystemDef.OPNAME = "O'Neil 経理";
    TUpdateUnitShape shape = DataShape(0, 1, 1, false);
    shape.Memo = TMemoForm::Long;
    TUpdateScript script(shape);
    // This Add takes several lines at once, in the order given.
    script.Add({"CREATE TABLE KANSA_ITEM (REC INTEGER);", "INSERT INTO T VALUES(1);"});

    // 1 means the tool succeeded and the stamp was written; a successful run shows no message.
    EXPECT_EQ(script.Run(), 1);
    EXPECT_EQ(AccVersion(), "0.1.1");
    EXPECT_EQ(QueryText(CompanyDbPath(), "SELECT COUNT(*) AS V FROM T"), "1");
    const std::string memo = QueryText(CompanyDbPath(), "SELECT MEMO AS V FROM ACCVERSION WHERE REC=1");
    EXPECT_NE(memo.find(",7,O'Neil 経理,PC01"), std::string::npos) << memo;
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(UpdateUnitDbTest, ADataFolderWithJapaneseLettersIsReached)
{
    // The non-ASCII folder must still reach the tool as a path it can open.
    SystemDef.DataDir = (folder_ / "会計データ" / "01").string();
    fs::create_directories(SystemDef.DataDir);
    CreateCompanyDb();
    TUpdateScript script(DataShape(0, 1, 1, false));
    script.Add("INSERT INTO T VALUES(1);");

    // On failure, the first recorded message is printed to show why.
    EXPECT_EQ(script.Run(), 1) << (messages_.shown.empty() ? "" : messages_.shown[0].Text);
    EXPECT_EQ(AccVersion(), "0.1.1");
}

TEST_F(UpdateUnitDbTest, AFailedStatementLeavesNoStamp)
{
    CreateCompanyDb();
    TUpdateScript script(DataShape(0, 1, 1, false));
    // The failing statement stands between two good ones.
    script.Add({"INSERT INTO T VALUES(1);", "INSERT INTO NO_SUCH_TABLE VALUES(1);", "INSERT INTO T VALUES(2);"});

    // 16 is the failure answer. Even the insert that ran before the failure is gone, and row 1
    // keeps 0.1.0.
    EXPECT_EQ(script.Run(), 16);
    EXPECT_EQ(AccVersion(), "0.1.0");
    EXPECT_EQ(QueryText(CompanyDbPath(), "SELECT COUNT(*) AS V FROM T"), "0");
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].Text, "Ver 0.1.1のデータベース更新に失敗しました。");
}

TEST_F(UpdateUnitDbTest, AStatementLeftOpenAtTheEndIsAFailure)
{
    // The tool's log names no error here, yet nothing after SET TERM ran.
    CreateCompanyDb();
    TUpdateScript script(DataShape(0, 1, 1, false));
    // After the terminator is switched to ^, an INSERT that ends in ; is never complete before the
    // script ends.
    script.Add({"SET TERM ^ ;", "INSERT INTO T VALUES(1);"});

    EXPECT_EQ(script.Run(), 16);
    EXPECT_EQ(AccVersion(), "0.1.0");
    // The failure is found from the tool's exit code, which is written to ErrDataup.txt.
    EXPECT_NE(ReadFile(ErrText()).find("exit code 1"), std::string::npos);
}

TEST_F(UpdateUnitDbTest, AFailedBodyFileLeavesNoStamp)
{
    // A unit whose body lies in files: its version must not be recorded
    // ahead of a body that then fails.
    CreateCompanyDb();
    // Version 8.0.0 reads its body from folder "800". The first file succeeds and commits; the
    // second alters a table that does not exist.
    WriteBodyFile("800", "qhzup01.sql", "CREATE TABLE NEW_ONE (A INTEGER);\r\nCOMMIT;\r\n");
    WriteBodyFile("800", "qhzup02.sql", "ALTER TABLE NO_SUCH_TABLE ADD B INTEGER;\r\n");
    const TStandardUnit unit{DataShape(8, 0, 0, true), 1, "title", "description", {}, {"qhzup01.sql", "qhzup02.sql"},
                             TMissingBodyFile::Fail,   {}};

    // 16, and row 1 keeps 0.1.0, so the stamp does not run before the body files.
    EXPECT_EQ(RunStandardUnit(unit), 16);
    EXPECT_EQ(AccVersion(), "0.1.0");
}

TEST_F(UpdateUnitDbTest, MissingBodyFileSkippedOrFatalAsTheRowSays)
{
    CreateSystemDb();
    const TUpdateUnitShape v700 = SystemShape(7, 0, 0, true, TVersionStamp::SystemOneLine, TMemoForm::Short);
    const TUpdateUnitShape v800 = SystemShape(8, 0, 0, true, TVersionStamp::SystemOneLine, TMemoForm::Short);
    // Both units name a body file that was never written; only the missing-file rule differs.
    const TStandardUnit skipping{v700, 0, "t", "d", {}, {"sysup01.sql"}, TMissingBodyFile::Skip, {}};
    const TStandardUnit failing{v800, 0, "t", "d", {}, {"sysup01.sql"}, TMissingBodyFile::Fail, {}};

    // With Skip, the unit runs without a body and still stamps 7.0.0.
    EXPECT_EQ(RunStandardUnit(skipping), 1);
    EXPECT_EQ(SystemVersions(), "7.0.0");

    // A script already in place shows that the failing unit writes no script at all: it stops
    // before Save.
    WriteFile(ScriptPath(), "older script");
    EXPECT_EQ(RunStandardUnit(failing), 18);
    EXPECT_EQ(ReadFile(ScriptPath()), "older script") << "no script is written";
    EXPECT_EQ(SystemVersions(), "7.0.0");
    // Neither the skipped file nor the fatal missing file shows a message.
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(UpdateUnitDbTest, StandardUnitDescribesItself)
{
    const TStandardUnit unit{SystemShape(12, 0, 0, true, TVersionStamp::SystemTwoLines, TMemoForm::Long),
                             1,
                             "クラウド対応",
                             "１）説明",
                             {},
                             {"sysup01.sql"},
                             TMissingBodyFile::Fail,
                             {}};
    TDbUpdateListRec rec;
    int called = 0;
    // DescribeStandardUnit copies the version, the flag that follows the shape, the title and the
    // description into the list row. UpdateFunc calls the given function only when it is itself
    // called.
    DescribeStandardUnit(
        unit, [&] { return ++called; }, rec);
    EXPECT_EQ((std::vector<int>{rec.Major, rec.Minor1, rec.Minor2, rec.BackupFlag}), (std::vector<int>{12, 0, 0, 1}));
    EXPECT_EQ(rec.Title, "クラウド対応");
    EXPECT_EQ(rec.Description, "１）説明");
    ASSERT_TRUE(rec.UpdateFunc);
    EXPECT_EQ(rec.UpdateFunc(), 1);
    EXPECT_EQ(called, 1);
}

// The password travels in the script's CONNECT line only: the tool's
// command line never holds it, and no file that holds it (the script, the
// tool's log while the tool runs) is readable by anyone else. The tool in the
// program folder is a stand-in that notes its arguments and the modes of its
// script and log, then hands over to the real tool.
TEST_F(UpdateUnitDbTest, TheLoginStaysOffCommandLinesAndOutOfOthersReach)
{
    CreateCompanyDb();
    const fs::path program(SystemDef.ProgramDir);
    WriteFile(program / "isql-fb",
              "#!/bin/sh\n"
              "d=$(dirname \"$0\")\n"
              "printf '%s\\n' \"$@\" >> \"$d/args.txt\"\n"
              "stat -c %a \"$3\" \"$7\" >> \"$d/modes.txt\"\n"
              "exec isql-fb \"$@\"\n");
    fs::permissions(program / "isql-fb", fs::perms::owner_all);
    // Stale files where the script and the log go are replaced, not reused.
    WriteFile(ScriptPath(), "stale");
    // A world-readable stale script and a log path that is a symlink check that Run makes new
    // files rather than writing through the old ones.
    fs::permissions(ScriptPath(), fs::perms::all);
    fs::create_symlink(folder_ / "elsewhere.log", LogPath());

    TUpdateScript passing(DataShape(0, 1, 1, false));
    passing.Add("INSERT INTO T VALUES(1);");
    EXPECT_EQ(passing.Run(), 1) << (messages_.shown.empty() ? "" : messages_.shown[0].Text);
    // The second run fails, so the error path is checked for leaks too.
    TUpdateScript failing(DataShape(0, 1, 2, false));
    failing.Add("INSERT INTO NO_SUCH_TABLE VALUES(1);");
    EXPECT_EQ(failing.Run(), 16);

    // Only the passing run stamps, so the version is 0.1.1, not 0.1.2.
    EXPECT_EQ(AccVersion(), "0.1.1");
    // Two runs, each stat-ing two files, give four lines, all mode 600.
    EXPECT_EQ(ReadFile(program / "modes.txt"), "600\n600\n600\n600\n");
    const std::string args = ReadFile(program / "args.txt");
    EXPECT_NE(args.find("qhzdataup.sql"), std::string::npos) << args;
    EXPECT_EQ(args.find(dbtest::Password), std::string::npos) << args;
    // The symlink's target was never created, so the log was not written through the link.
    EXPECT_FALSE(fs::exists(folder_ / "elsewhere.log"));
    // Every regular file left under the test folder is checked: if group or others may read it, it
    // must not contain the password.
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
        if (!entry.is_regular_file())
            continue;
        const bool othersRead =
            (entry.status().permissions() & (fs::perms::group_read | fs::perms::others_read)) != fs::perms::none;
        EXPECT_FALSE(othersRead && ReadFile(entry.path()).find(dbtest::Password) != std::string::npos) << entry.path();
    }
}

class UpdateUnitServerTest : public dbtest::FirebirdServerTest {
protected:
    // The same globals as UpdateDbTest, but on a fixture with a running Firebird server that a
    // host-prefixed CONNECT can reach.
    void SetUp() override
    {
        dbtest::FirebirdServerTest::SetUp();
        PointGlobalsAt(folder_);
    }
    SavedGlobals saved_;
    RecordingMessagePresenter messages_;
};

TEST_F(UpdateUnitServerTest, TheLoopbackHostReachesTheServer)
{
    const std::string path = SystemDef.SYSDIR + "/" + SysDbFileName;
    CreateDatabase(path, {"CREATE TABLE VERSION (REC INTEGER GENERATED BY DEFAULT AS IDENTITY, "
                          "MAJOR INTEGER, MINOR1 INTEGER, MINOR2 INTEGER, MEMO VARCHAR(127))"});
    SystemDef.HOSTNAME = "127.0.0.1";
    TUpdateScript script(SystemShape(0, 3, 1, false, TVersionStamp::SystemOneLine, TMemoForm::Short));
    script.Add("CREATE TABLE KENSAKUJYOKEN (REC INTEGER);");

    EXPECT_EQ(script.Run(), 1) << (messages_.shown.empty() ? "" : messages_.shown[0].Text);
    EXPECT_EQ(QueryText(path, "SELECT MAJOR || '.' || MINOR1 || '.' || MINOR2 AS V FROM VERSION"), "0.3.1");
}

}  // namespace
