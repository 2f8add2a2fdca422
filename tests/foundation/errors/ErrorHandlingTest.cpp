/*
 * Tests the error-reporting functions HandleIBError, ShowFBError, ShowErrorMessage and
 * ShowCommaMessage. The tests set the program globals, call a function, then check two things: the
 * dialogs a RecordingMessagePresenter recorded, and the CP932 log files left on disk. Each fixture
 * test gets a fresh temporary root with a log folder and a program folder, and TearDown resets
 * every global that SetUp sets, so no test sees another's state. Parameterised suites cover the
 * error-code explanations, the fatal path that ends the program, unusable log folders, and how
 * message and detail text are put together.
 */
#include "foundation/errors/ErrorHandling.h"

#include "foundation/program/SystemDef.h"
#include "foundation/program/ProgramGlobals.h"
#include "platform/Cp932.h"
#include "platform/DateTime.h"
#include "support/RecordingMessagePresenter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Tail expected after every fatal message. The two leading CRs leave an empty line between the
// explanation and this text.
const std::string kEnding =
    "\r\r[OK]ボタンを押すとアプリケーションの終了処理に入ります。（[OK]後、何回かメッセージが表示される場合があります）\r"
    "アプリケーションが終了しましたら再起動して下さい。\r";
// Expected dialog for a lost connection (code 335544721), with the common ending appended.
const std::string kNetworkLost =
    "何らかの原因でネットワークが物理的に切断されている か Firebirdサービス(RDBMS)との通信が切断されました。" + kEnding;
// Appended to fatal messages only when ConnectionMode is 0, as the fatal cases show: Mode 0 adds
// it, Modes 1 and 2 do not.
const std::string kNote = "\r※注意 共有サーバーのデータ利用時は自動保管されません。\r";
// Only the start of the log-failure warning is fixed. The tests match it with rfind(..., 0) and
// then look for the file names elsewhere in the text.
const std::string kLogFailure = "エラー情報をログファイルに書き込めませんでした。";
// Returned by CompanyDatabaseNameHook. It appears after "dbserver:" in the first log line and
// inside DatabaseName[...] in the FB_ERROR files.
const std::string kDatabase = "/srv/ledrix/data/0001/qhacc.fdb";

std::string Stamp()
{
    // Same 19-character format as the stamp that opens each log's first line. Its fields run from
    // most to least significant, so ExpectLine1 can order stamps by plain string comparison.
    return FormatDateTime("yyyy/mm/dd hh:nn:ss", Now());
}

std::string ReadBytes(const fs::path& path)
{
    // Binary mode keeps CR LF as written. A missing file gives an empty string, which ReadLines
    // turns into no lines without a failure.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file's lines as UTF-8, checking that it is CP932 and that every line,
// the last included, ends with CR LF and holds no other break.
std::vector<std::string> ReadLines(const fs::path& path)
{
    const std::string bytes = ReadBytes(path);
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        // Splitting on raw bytes before conversion works because CR and LF never appear as CP932
        // trail bytes. For example, "a\r\nb\r\n" gives {"a","b"}, while "a\r\nb" reports a failure
        // and returns {"a"}.
        const std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) {
            ADD_FAILURE() << path << ": last line without CR LF";
            break;
        }
        const std::string line = bytes.substr(pos, end - pos);
        // Catches a lone CR or LF inside a line, such as a server message whose newline was
        // written unconverted.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << path << ": stray line break";
        lines.push_back(cp932::ToUtf8(line));
        pos = end + 2;
    }
    return lines;
}

void WriteCp932(const fs::path& path, const std::string& utf8)
{
    std::ofstream out(path, std::ios::binary);
    // Seeds files as the program would have left them. Binary mode keeps the given "\r\n" exactly.
    out << cp932::FromUtf8(utf8);
}

// How a log folder is made unusable.
// ThroughAFile: the folder's path runs through a regular file, so nothing
// can be written there, also by the superuser (whom a read-only folder does
// not stop).
enum class TBrokenFolder { Missing, NamesTaken, ThroughAFile, NotSet };

// Gives gtest the parameter names used in test names, so each result must be a valid identifier.
// "?" is reachable only for a value outside the enum.
const char* Name(TBrokenFolder kind)
{
    switch (kind) {
    case TBrokenFolder::Missing:
        return "Missing";
    case TBrokenFolder::NamesTaken:
        return "NamesTaken";
    case TBrokenFolder::ThroughAFile:
        return "ThroughAFile";
    case TBrokenFolder::NotSet:
        return "NotSet";
    }
    return "?";
}

// Found by gtest through argument-dependent lookup, so failure messages print the folder kind by
// name.
void PrintTo(TBrokenFolder kind, std::ostream* os)
{
    *os << Name(kind);
}

// Fixture for HandleIBError and ShowFBError: points the globals at a private temporary tree and
// counts quit requests.
class ErrorHandlingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ledrix-errors-XXXXXX";
        // mkdtemp fills in the X's and creates the folder. If it fails, the ASSERT stops the test
        // before root_ is used.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        logDir_ = root_ / "log";
        parentDir_ = root_ / "program";
        fs::create_directories(logDir_);
        fs::create_directories(parentDir_);

        // Resets the whole struct first, so fields no test sets here stay empty. ProgramVersion,
        // for example, stays empty, which gives the bare "AppVer=" in Line1.
        SystemDef = TSystemDef{};
        SystemDef.LogDir = logDir_.string();
        SystemDef.ProgramParentDir = parentDir_.string();
        SystemDef.PCName = "PC-KAIKEI01";
        SystemDef.OPCODE = 100003;
        SystemDef.ProductSerial = "SN-0042";
        SystemDef.HOSTNAME = "dbserver";
        // Mode 1 by default, so fatal messages come without the note that mode 0 adds.
        ConnectionMode = 1;
        // HandleIBError logs and shows only while this is false. The fatal test checks that it
        // goes silent once this is set.
        AppTerminating = false;
        DataVersionText.clear();
        CompanyDatabaseNameHook = [] { return kDatabase; };
        // Counts quit requests instead of ending the test process.
        QuitApplicationHook = [this] { ++quitCalls_; };
    }

    void TearDown() override
    {
        // Both hooks must go: the quit lambda captures this, which dangles once the fixture is
        // destroyed.
        CompanyDatabaseNameHook = nullptr;
        QuitApplicationHook = nullptr;
        AppTerminating = false;
        ConnectionMode = 0;
        DataVersionText.clear();
        SystemDef = TSystemDef{};
        std::error_code ignored;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(root_, ignored);
    }

    // Makes a folder unusable for the given file names and returns the folder
    // to configure.
    void Break(TBrokenFolder kind, const fs::path& folder, const std::vector<std::string>& names, std::string& use)
    {
        switch (kind) {
        case TBrokenFolder::Missing:
            // A path under the folder that is never created.
            use = (folder / "not-created").string();
            return;
        case TBrokenFolder::NamesTaken:
            for (const std::string& name : names)
                fs::create_directories(folder / name);
            use = folder.string();
            return;
        case TBrokenFolder::ThroughAFile: {
            const fs::path file = folder / "plain-file";
            std::ofstream(file) << "not a folder\n";
            // A path running through a regular file cannot be created by any user.
            use = (file / "log").string();
            return;
        }
        case TBrokenFolder::NotSet:
            // An empty setting; the broken-log test checks that no log lands at the file-system
            // root.
            use.clear();
            return;
        }
    }

    fs::path LogFile() const { return logDir_ / "ErrFbAccess.log"; }
    fs::path TxtFile() const { return logDir_ / "ErrFbAccess.txt"; }
    std::string Line1(const std::string& stamp) const
    {
        // Expected first log line: stamp, PC name, OPCODE, serial, an empty AppVer, DBName as
        // host:database, and DataVer from DataVersionText.
        return stamp + ",PC-KAIKEI01,100003,Serial=SN-0042,AppVer=,DBName=dbserver:" + kDatabase + ",DataVer=";
    }
    // Checks the stamped first line against the time around the call.
    void ExpectLine1(const std::string& line, const std::string& before, const std::string& after) const
    {
        // Guards the substr below against a line shorter than a stamp.
        ASSERT_GE(line.size(), 19u);
        const std::string stamp = line.substr(0, 19);
        // Bracketing with stamps taken before and after the call keeps the check valid even if a
        // second boundary passes during the call.
        EXPECT_LE(before, stamp);
        EXPECT_LE(stamp, after);
        EXPECT_EQ(line, Line1(stamp));
    }

    // root_ holds both folders, so removing it in TearDown clears everything a test wrote.
    fs::path root_, logDir_, parentDir_;
    RecordingMessagePresenter presenter_;
    int quitCalls_ = 0;
};

TEST_F(ErrorHandlingTest, LogsTwoLinesPerErrorAndShowsTheMessageWithDetails)
{
    // The .log is appended to, so this earlier line must survive.
    WriteCp932(LogFile(), "以前の行\r\n");
    // The .txt is replaced, so these three lines must vanish.
    WriteCp932(TxtFile(), "a\r\nb\r\nc\r\n");

    // The server's message has several lines; each error still takes two.
    const db::FbError first(335544665, -803,
                            "violation of PRIMARY or UNIQUE KEY constraint \"PK_KAMOKU\" on table \"KAMOKUMST\"\n"
                            "Problematic key value is (\"KCODE\" = 101)");
    const std::string before = Stamp();
    HandleIBError(first, "TDM.fnGetAccInfo", "会計情報の取得に失敗しました。");
    const std::string after = Stamp();

    const std::string explanation = "（同じコードが登録されています。「PRIMARY KEY またはUNIQUE KEY 制約に違反」）";
    // Expected second line: "Error=<caller> [code] (SQL code) <explanation>,<server text>", with
    // the server message's newline turned into a space.
    const std::string line2 = "Error=TDM.fnGetAccInfo [335544665] (-803) " + explanation +
                              ",violation of PRIMARY or UNIQUE KEY constraint \"PK_KAMOKU\" on table \"KAMOKUMST\" "
                              "Problematic key value is (\"KCODE\" = 101)";
    const auto log = ReadLines(LogFile());
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "以前の行");
    ExpectLine1(log[1], before, after);
    EXPECT_EQ(log[2], line2);
    // The .txt holds only the current error's two lines.
    EXPECT_EQ(ReadLines(TxtFile()), (std::vector<std::string>{log[1], line2}));

    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(presenter_.shown[0].Type, TMsgDlgType::mtError);
    // The dialog text is the caller's message, a details header, the code, the server message with
    // its newline kept, then the explanation.
    EXPECT_EQ(presenter_.shown[0].Text, "会計情報の取得に失敗しました。\r\r[詳細情報]\rIBXエラーコード:335544665\r" +
                                            first.Message() + "\r" + explanation);
    ASSERT_EQ(presenter_.shown[0].Buttons.size(), 1u);
    EXPECT_EQ(presenter_.shown[0].Buttons[0], TMsgDlgBtn::mbOK);

    // A second error: the .log grows by two lines, the .txt holds only it.
    HandleIBError(db::FbError(335544345, -901, "lock conflict on no wait transaction"), "TSiwakeWrite.PutSiwake",
                  "仕訳の書き込みに失敗しました。");
    const auto grown = ReadLines(LogFile());
    ASSERT_EQ(grown.size(), 5u);
    EXPECT_EQ(grown[4],
              "Error=TSiwakeWrite.PutSiwake [335544345] (-901) "
              "（NO WAIT トランザクションのロックが衝突しています）,lock conflict on no wait transaction");
    EXPECT_EQ(ReadLines(TxtFile()), (std::vector<std::string>{grown[3], grown[4]}));
    // A non-fatal code neither sets AppTerminating nor asks to quit.
    EXPECT_EQ(presenter_.shown.size(), 2u);
    EXPECT_FALSE(AppTerminating);
    EXPECT_EQ(quitCalls_, 0);
}

TEST_F(ErrorHandlingTest, EmptyMessageOnlyLogs)
{
    // Without an installed data module the database name is empty; a
    // character CP932 cannot hold is logged as "?".
    CompanyDatabaseNameHook = nullptr;
    DataVersionText = "7.1.0";
    // An empty caller message means the error is only logged.
    HandleIBError(db::FbError(335544569, -204, "Table unknown 🙂 TEST"), "TDM.GetSysIni", "");

    EXPECT_TRUE(presenter_.shown.empty());
    const auto txt = ReadLines(TxtFile());
    ASSERT_EQ(txt.size(), 2u);
    // substr(19) skips the stamp; DBName ends at "dbserver:" with no database name.
    EXPECT_EQ(txt[0].substr(19), ",PC-KAIKEI01,100003,Serial=SN-0042,AppVer=,DBName=dbserver:,DataVer=7.1.0");
    EXPECT_EQ(txt[1], "Error=TDM.GetSysIni [335544569] (-204) （動的SQL エラー）,Table unknown ? TEST");
    // Both files are identical because neither existed before the call.
    EXPECT_EQ(ReadLines(LogFile()), txt);
}

struct TExplanationCase {
    std::int32_t Code;
    std::int32_t SQLCode;
    std::string Explanation;
};

// Runs the HandleIBError fixture once per explanation case.
class HandleIBErrorExplanation : public ErrorHandlingTest, public ::testing::WithParamInterface<TExplanationCase> {};

TEST_P(HandleIBErrorExplanation, GoesToTheLogAndTheDetail)
{
    const auto& c = GetParam();
    HandleIBError(db::FbError(c.Code, c.SQLCode, "server text"), "TDM.Op", "失敗しました。");
    const auto txt = ReadLines(TxtFile());
    ASSERT_EQ(txt.size(), 2u);
    EXPECT_EQ(txt[1], "Error=TDM.Op [" + std::to_string(c.Code) + "] (" + std::to_string(c.SQLCode) + ") " +
                          c.Explanation + ",server text");
    ASSERT_EQ(presenter_.shown.size(), 1u);
    // When no explanation applies, the dialog ends in "\r" followed by a single space.
    EXPECT_EQ(presenter_.shown[0].Text, "失敗しました。\r\r[詳細情報]\rIBXエラーコード:" + std::to_string(c.Code) +
                                            "\rserver text\r" + c.Explanation);
}

// 335544788 is explained only with SQL code -901; with -551 it falls back to " ". 335545000 is not
// in the table, so it also gives " ".
INSTANTIATE_TEST_SUITE_P(
    Codes, HandleIBErrorExplanation,
    ::testing::Values(
        TExplanationCase{
            335544788, -901,
            "（操作を実行することができません。データベースのSYSDBAか所有者のどちらかでなければなりません。）"},
        TExplanationCase{335544788, -551, " "}, TExplanationCase{335545000, -901, " "}));

// Mode goes into ConnectionMode. Shown is the whole expected dialog; the caller's message is not
// part of it, because the fatal path shows its own text.
struct TFatalCase {
    const char* Label;
    std::int32_t Code;
    std::int32_t SQLCode;
    std::string CallerMessage;
    std::uint8_t Mode;
    std::string Shown;
};

void PrintTo(const TFatalCase& c, std::ostream* os)
{
    *os << c.Label;
}

class HandleIBErrorFatal : public ErrorHandlingTest, public ::testing::WithParamInterface<TFatalCase> {};

TEST_P(HandleIBErrorFatal, EndsTheProgramOnceAndThenStaysSilent)
{
    const auto& c = GetParam();
    ConnectionMode = c.Mode;
    HandleIBError(db::FbError(c.Code, c.SQLCode, "Error writing data to the connection."), "TDM.fnAccDatConnected",
                  c.CallerMessage);

    EXPECT_TRUE(AppTerminating);
    EXPECT_EQ(quitCalls_, 1);
    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(presenter_.shown[0].Type, TMsgDlgType::mtError);
    EXPECT_EQ(presenter_.shown[0].Text, c.Shown);
    // The fatal error itself is still logged as two lines.
    EXPECT_EQ(ReadLines(LogFile()).size(), 2u);

    // The cascade that follows: nothing logged, shown or asked.
    const std::string txtBefore = ReadBytes(TxtFile());
    // A follow-on error that carries a message still shows nothing once AppTerminating is set.
    HandleIBError(db::FbError(335544324, -904, "invalid database handle (no active connection)"), "TDM.Next",
                  "次の処理に失敗しました。");
    HandleIBError(db::FbError(335544721, -902, "again"), "TDM.Next", "");
    EXPECT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(quitCalls_, 1);
    EXPECT_EQ(ReadLines(LogFile()).size(), 2u);
    EXPECT_EQ(ReadBytes(TxtFile()), txtBefore);
}

// Network code 335544721 shows the lost-connection text, and consistency code 335544333 shows its
// explanation plus the ending. The note is added only in mode 0, and an empty caller message
// changes nothing.
INSTANTIATE_TEST_SUITE_P(Codes, HandleIBErrorFatal,
                         ::testing::Values(TFatalCase{"NetworkStandAlone", 335544721, -902,
                                                      "データの接続に失敗しました。", 0, kNetworkLost + kNote},
                                           TFatalCase{"NetworkClientServer", 335544721, -902,
                                                      "データの接続に失敗しました。", 1, kNetworkLost},
                                           TFatalCase{"NetworkServerBased", 335544721, -902, "", 2, kNetworkLost},
                                           TFatalCase{"ConsistencyStandAlone", 335544333, -902, "", 0,
                                                      "（isc 内部のソフトウェア一貫性チェック）" + kEnding + kNote},
                                           TFatalCase{"ConsistencyClientServer", 335544333, -902,
                                                      "読込に失敗しました。", 1,
                                                      "（isc 内部のソフトウェア一貫性チェック）" + kEnding}),
                         [](const auto& info) { return std::string(info.param.Label); });

TEST_F(ErrorHandlingTest, FatalRoadWithoutQuitHookStillEnds)
{
    // With no hook set, HandleIBError must not call one, yet it still sets AppTerminating and
    // shows the message.
    QuitApplicationHook = nullptr;
    HandleIBError(db::FbError(335544721, -902, "network"), "TDM.X", "");
    EXPECT_TRUE(AppTerminating);
    ASSERT_EQ(presenter_.shown.size(), 1u);
}

class HandleIBErrorBrokenLog : public ErrorHandlingTest, public ::testing::WithParamInterface<TBrokenFolder> {};

TEST_P(HandleIBErrorBrokenLog, StillShowsTheErrorAndReportsTheLogSeparately)
{
    std::string logDir;
    // Both log files are blocked, so each one must fail.
    Break(GetParam(), logDir_, {"ErrFbAccess.log", "ErrFbAccess.txt"}, logDir);
    SystemDef.LogDir = logDir;

    HandleIBError(db::FbError(335544345, -901, "lock conflict"), "TDM.Op", "更新に失敗しました。");
    // The error dialog comes first, then a separate warning about the log.
    ASSERT_EQ(presenter_.shown.size(), 2u);
    // rfind with position 0 serves as a starts-with test.
    EXPECT_EQ(presenter_.shown[0].Text.rfind("更新に失敗しました。\r\r[詳細情報]\rIBXエラーコード:335544345\r", 0), 0u);
    const TUserMessage& warning = presenter_.shown[1];
    EXPECT_EQ(warning.Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(warning.Text.rfind(kLogFailure, 0), 0u) << warning.Text;
    EXPECT_NE(warning.Text.find("ErrFbAccess.log"), std::string::npos) << warning.Text;
    EXPECT_NE(warning.Text.find("ErrFbAccess.txt"), std::string::npos) << warning.Text;
    EXPECT_FALSE(AppTerminating);

    // An error that is only to be logged is not lost without a word.
    HandleIBError(db::FbError(335544345, -901, "lock conflict"), "TDM.Op", "");
    ASSERT_EQ(presenter_.shown.size(), 3u);
    EXPECT_EQ(presenter_.shown[2].Text.rfind(kLogFailure, 0), 0u);

    // A lost connection still takes the road out of the program.
    ConnectionMode = 0;
    HandleIBError(db::FbError(335544721, -902, "network"), "TDM.Op", "");
    EXPECT_TRUE(AppTerminating);
    EXPECT_EQ(quitCalls_, 1);
    // The fatal message is followed by the log warning, giving five dialogs in all.
    ASSERT_EQ(presenter_.shown.size(), 5u);
    EXPECT_EQ(presenter_.shown[3].Text, kNetworkLost + kNote);
    EXPECT_EQ(presenter_.shown[4].Text.rfind(kLogFailure, 0), 0u);

    // Never a log of its own at the root of the file system.
    EXPECT_FALSE(fs::exists("/ErrFbAccess.log"));
}

INSTANTIATE_TEST_SUITE_P(Folders, HandleIBErrorBrokenLog,
                         ::testing::Values(TBrokenFolder::Missing, TBrokenFolder::NamesTaken,
                                           TBrokenFolder::ThroughAFile, TBrokenFolder::NotSet),
                         [](const auto& info) { return std::string(Name(info.param)); });

// Shown false means no dialog is expected at all, whatever Text holds.
struct TShowErrorCase {
    const char* Label;
    std::string Message;
    std::string Detail;
    TMsgDlgType Type;
    bool Shown;
    std::string Text;
};

void PrintTo(const TShowErrorCase& c, std::ostream* os)
{
    *os << c.Label;
}

// No fixture: ShowErrorMessage needs no globals here, only a presenter to record into.
class ShowErrorMessageCases : public ::testing::TestWithParam<TShowErrorCase> {};

TEST_P(ShowErrorMessageCases, ShowsMessageAndDetail)
{
    RecordingMessagePresenter presenter;
    const auto& c = GetParam();
    ShowErrorMessage(c.Message, c.Detail, c.Type);
    if (!c.Shown) {
        EXPECT_TRUE(presenter.shown.empty());
        return;
    }
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].Text, c.Text);
    EXPECT_EQ(presenter.shown[0].Type, c.Type);
    ASSERT_EQ(presenter.shown[0].Buttons.size(), 1u);
    EXPECT_EQ(presenter.shown[0].Buttons[0], TMsgDlgBtn::mbOK);
}

// Both: message, header, detail. MessageOnly: the message alone. DetailOnly: the header after an
// empty message. Neither: no dialog.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowErrorMessageCases,
    ::testing::Values(
        TShowErrorCase{"Both", "ファイルのコピーに失敗しました。", "Access violation", TMsgDlgType::mtError, true,
                       "ファイルのコピーに失敗しました。\r\r[詳細情報]\rAccess violation"},
        TShowErrorCase{"MessageOnly", "保存しました。", "", TMsgDlgType::mtInformation, true, "保存しました。"},
        TShowErrorCase{"DetailOnly", "", "out of memory", TMsgDlgType::mtWarning, true,
                       "\r\r[詳細情報]\rout of memory"},
        TShowErrorCase{"Neither", "", "", TMsgDlgType::mtError, false, ""}),
    [](const auto& info) { return std::string(info.param.Label); });

TEST_F(ErrorHandlingTest, ShowFBErrorShowsAndWritesTheLines)
{
    // Appears in the PG_VERSION line.
    SystemDef.ProgramVersion = "1.2.3";
    DataVersionText = "7.1.0";
    const db::FbError error(335544569, -204, "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nSP_SISANHYO");
    const std::string before = Stamp();
    ShowFBError(error, "試算表読込");
    const std::string after = Stamp();

    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(presenter_.shown[0].Type, TMsgDlgType::mtError);
    // Parts are joined with CR LF, the server message keeps its bare "\n", and "\r\r\n" precedes
    // the explanation.
    EXPECT_EQ(presenter_.shown[0].Text,
              "試算表読込\r\nErrCode<335544569>  SQLCODE<-204>\r\n"
              "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nSP_SISANHYO\r\r\n"
              "（動的SQL エラー）\r\n");

    // ShowFBError writes to ProgramParentDir, not LogDir.
    const auto txt = ReadLines(parentDir_ / "FB_ERROR.TXT");
    // 16 lines: caller, code line, four message lines (the "\n"s became CR LF in the file), blank,
    // explanation, five labelled values, stamp, PC name and OPCODE. The stamp is therefore at
    // index 13.
    ASSERT_EQ(txt.size(), 16u);
    const std::string stamp = txt[13];
    EXPECT_LE(before, stamp);
    EXPECT_LE(stamp, after);
    EXPECT_EQ(txt, (std::vector<std::string>{"試算表読込", "ErrCode<335544569>  SQLCODE<-204>", "Dynamic SQL Error",
                                             "SQL error code = -204", "Table unknown", "SP_SISANHYO", "",
                                             "（動的SQL エラー）", "PG_VERSION[1.2.3]", "DB_VERSION[7.1.0]",
                                             "Serial[SN-0042]", "Server[dbserver]", "DatabaseName[" + kDatabase + "]",
                                             stamp, "PC-KAIKEI01", "100003"}));
    EXPECT_EQ(ReadLines(parentDir_ / "FB_ERROR.LOG"), txt);

    // The .TXT keeps the last error, the .LOG gathers them all.
    ShowFBError(db::FbError(335544345, -901, "lock conflict on no wait transaction"), "合計名称読込");
    const auto second = ReadLines(parentDir_ / "FB_ERROR.TXT");
    // A one-line server message gives 16 − 3 = 13 lines.
    ASSERT_EQ(second.size(), 13u);
    EXPECT_EQ(second[0], "合計名称読込");
    EXPECT_EQ(second[2], "lock conflict on no wait transaction");
    EXPECT_EQ(second[3], "");
    const auto log = ReadLines(parentDir_ / "FB_ERROR.LOG");
    // The .LOG holds both errors: 16 + 13 = 29 lines.
    ASSERT_EQ(log.size(), 29u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 16), txt);
    EXPECT_EQ(std::vector<std::string>(log.begin() + 16, log.end()), second);
    // While the program folder works, nothing goes to the log folder.
    EXPECT_FALSE(fs::exists(logDir_ / "FB_ERROR.TXT"));
    EXPECT_EQ(presenter_.shown.size(), 2u);
}

class ShowFBErrorBrokenFolder : public ErrorHandlingTest, public ::testing::WithParamInterface<TBrokenFolder> {};

TEST_P(ShowFBErrorBrokenFolder, FallsBackToTheLogFolderAndReportsOnlyWhenThatFailsToo)
{
    const std::vector<std::string> names{"FB_ERROR.TXT", "FB_ERROR.LOG"};
    std::string parent;
    Break(GetParam(), parentDir_, names, parent);
    SystemDef.ProgramParentDir = parent;

    // The same call, but the program folder is unusable, so the files go to LogDir instead. Only
    // the error dialog is shown.
    ShowFBError(db::FbError(335544344, -902, "I/O error"), "試算表読込");
    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(ReadLines(logDir_ / "FB_ERROR.TXT").at(0), "試算表読込");
    // 13 lines, because "I/O error" is a one-line message.
    EXPECT_EQ(ReadLines(logDir_ / "FB_ERROR.LOG").size(), 13u);

    // With the log folder gone as well, the error is still shown, then the
    // failure.
    SystemDef.LogDir = (root_ / "gone").string();
    ShowFBError(db::FbError(335544344, -902, "I/O error"), "試算表読込");
    ASSERT_EQ(presenter_.shown.size(), 3u);
    EXPECT_EQ(presenter_.shown[1].Type, TMsgDlgType::mtError);
    EXPECT_EQ(presenter_.shown[2].Type, TMsgDlgType::mtWarning);
    EXPECT_EQ(presenter_.shown[2].Text.rfind(kLogFailure, 0), 0u);
    // The warning names the fallback path that failed.
    EXPECT_NE(presenter_.shown[2].Text.find((root_ / "gone" / "FB_ERROR.LOG").string()), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Folders, ShowFBErrorBrokenFolder,
                         ::testing::Values(TBrokenFolder::Missing, TBrokenFolder::NamesTaken,
                                           TBrokenFolder::ThroughAFile, TBrokenFolder::NotSet),
                         [](const auto& info) { return std::string(Name(info.param)); });

struct TCommaCase {
    const char* Label;
    std::string Text;
    std::string Shown;
};

void PrintTo(const TCommaCase& c, std::ostream* os)
{
    *os << c.Label;
}

// Joins from..to with the separator and no trailing separator; Numbers(1, 3, ",") gives "1,2,3".
std::string Numbers(int from, int to, const char* separator)
{
    std::string text;
    for (int i = from; i <= to; ++i)
        text += std::to_string(i) + (i < to ? separator : "");
    return text;
}

class ShowCommaMessageCases : public ::testing::TestWithParam<TCommaCase> {};

TEST_P(ShowCommaMessageCases, ShowsOneItemALine)
{
    RecordingMessagePresenter presenter;
    ShowCommaMessage(GetParam().Text, TMsgDlgType::mtWarning);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].Text, GetParam().Shown);
    EXPECT_EQ(presenter.shown[0].Type, TMsgDlgType::mtWarning);
}

// Each item ends with "\r", and "//" cuts the text ("A,B//C,D" gives two items). Empty items stay,
// and a trailing comma adds a last empty item. With 60 numbers, items 1–50 get a line each and
// item 51 holds "51,…,60".
INSTANTIATE_TEST_SUITE_P(Cases, ShowCommaMessageCases,
                         ::testing::Values(TCommaCase{"TwoItems", "コピー元,コピー先", "コピー元\rコピー先\r"},
                                           TCommaCase{"CommentCut", "A,B//C,D", "A\rB\r"},
                                           TCommaCase{"OneItem", "ひとつ", "ひとつ\r"},
                                           TCommaCase{"EmptyItems", "A,,B,", "A\r\rB\r\r"},
                                           // Item 51 keeps the rest of the text, commas and all.
                                           TCommaCase{"FiftyOneItemsAtMost", Numbers(1, 60, ","),
                                                      Numbers(1, 50, "\r") + "\r" + Numbers(51, 60, ",") + "\r"}),
                         [](const auto& info) { return std::string(info.param.Label); });

}  // namespace
