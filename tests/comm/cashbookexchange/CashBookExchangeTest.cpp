// The cash-book kinds of the communication screen run through its process
// interface (SetParams, Execute) between two installations: an office (A)
// and the other side of the exchange (B), both with the cash-book ID of the
// tests' relay and FTP servers. Each transfer backs a company database up
// and restores one, a few seconds each on a busy machine.

#include "comm/cashbook/CashBookFixture.h"
#include "comm/cloud/CloudShareFixture.h"

#include "comm/screens/TCashBookLoaderBox.h"
#include "comm/screens/TfmHikakuMess2.h"
#include "foundation/companydata/AccInfoReader.h"
#include "foundation/program/ProgramGlobals.h"
#include "support/ModalDriver.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>

#include <filesystem>

namespace fs = std::filesystem;
using namespace cloudtest;

namespace {

const std::string kCashBookId = "CASH00000001";
const std::string kCashBookPassword = "cb1234";

const char* const kSendQuestion = "  \r\n中継サーバーにデータを送信します。\r\n ";
const char* const kSendDone = "　\r\n送信処理が終了しました。\r\n　";
const char* const kCashBookDataDropped =
    "中継サーバーに現金出納帳データが存在します。\r\nこのままマスター送信をすると、削除されます。続行しますか？";

class CashBookExchangeTest : public CloudShareTest {
protected:
    std::map<std::string, std::string> KnownIds() const override
    {
        return {{kCommId, "ftp-secret"}, {kCashBookId, "ftp-cash"}};
    }
    void SetUp() override
    {
        CloudShareTest::SetUp();
        SystemDef.FacilityCode = " ";
        SystemDef.PCName = "PC1";
        for (const TInstallation* i : {&A, &B}) {
            ExecOn(*i, "UPDATE ACCDEF1 SET SHOUGOU='東京商事' WHERE REC=1");
            SetCashBookLogin(*i, kCashBookPassword);
        }
    }

    void SetCashBookLogin(const TInstallation& i, const std::string& password)
    {
        ExecOn(i, "UPDATE TUSIN_ID SET HOLDER='" + kCashBookId + "',PASWORD='" + password + "' WHERE REC=1");
    }

    // The kind through the process interface over the installation's data;
    // after, when given, sees the screen once the kind has run.
    int RunKind(const TInstallation& i, int kind, const std::function<void(TfmDataTusin&)>& after = nullptr)
    {
        return Run(i, [&](TfmDataTusin& s) {
            EXPECT_TRUE(DM->fnAccDatConnected("", DataOf(i), false));
            EXPECT_TRUE(fnGetAccInfo());
            s.SetStepPause(0);
            s.SetParams({"SyoriType=" + std::to_string(kind)});
            const int result = s.Execute(true);
            if (after)
                after(s);
            if (DM->IBDatabaseDAT.Connected())
                DM->fnAccDatDisConnected(DataOf(i), false, false);
            return result;
        });
    }

    // A cash sale written into the installation's data, as its operator
    // would: with the data's own accounting information.
    void WriteCash(const TInstallation& i, int month, long long amount)
    {
        SystemDef.DataDir = DataOf(i);
        ASSERT_TRUE(DM->fnAccDatConnected("", DataOf(i), false));
        ASSERT_TRUE(fnGetAccInfo());
        cashbooktest::WriteCashEntry(DataOf(i) + "/qhacc.fdb", month, amount);
        DM->fnAccDatDisConnected(DataOf(i), false, false);
    }

    bool InFolder(int folder) const
    {
        return fs::exists(servers_->FtpRoot() + "/" + kCashBookId + "/0" + std::to_string(folder) + "/qhacc.wen");
    }
    // The received database the import takes, in the installation's temp folder.
    bool ImportSourceLeft(const TInstallation& i) const { return fs::exists(RootOf(i) + "/temp/qhacc.fdb"); }
    int Count(const TInstallation& i, const std::string& where)
    {
        return std::stoi(SingleOn(i, "SELECT COUNT(*) FROM SIWAKE WHERE " + where));
    }
    // Cash journal lines linked for the exchange, and those a master send
    // marked with their own REC.
    int Linked(const TInstallation& i) { return Count(i, "LINKKUB=10"); }
    int MasterMarked(const TInstallation& i) { return Count(i, "RESERVE1<>0"); }
    // The last request line that names the command.
    std::string LastRequest(int code) const
    {
        const std::vector<std::string> lines = Requests();
        for (auto line = lines.rbegin(); line != lines.rend(); ++line)
            if (Is(*line, code))
                return *line;
        return {};
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const TUserMessage& m : presenter.shown)
            texts.push_back(m.Text);
        return texts;
    }
};

// The comparison window as it shows: which item lines are visible.
struct TShownLines {
    bool Name = false, Period = false, SwitchLine = false, NoButton = false;
    QString Title, NameServer, PeriodServer;
};

void AnswerComparison(bool yes, TShownLines* shown)
{
    WhenModalShows([yes, shown](QWidget* modal) {
        auto* window = qobject_cast<TfmHikakuMess2*>(modal);
        ASSERT_NE(nullptr, window);
        shown->Name = window->Label4->isVisible();
        shown->Period = window->Label7->isVisible();
        shown->SwitchLine = window->Label2->isVisible();
        shown->NoButton = window->Button2->isVisible();
        shown->Title = window->Label1->text();
        shown->NameServer = window->Label6->text();
        shown->PeriodServer = window->Label9->text();
        (yes ? window->Button1 : window->Button2)->click();
    });
}

// Closes the import window once its run has ended.
void CloseImportWindowWhenDone()
{
    WhenModalShows([](QWidget* modal) {
        auto* box = qobject_cast<TCashBookLoaderBox*>(modal);
        ASSERT_NE(nullptr, box);
        const QDeadlineTimer deadline(60000);
        while (!box->btnCancel->isEnabled() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        box->btnCancel->click();
    });
}

TEST_F(CashBookExchangeTest, ACashBookSendFillsFolder02AndMarksItsJournalsOnlyWhenItWentThrough)
{
    WriteCash(A, 5, 1100);
    ASSERT_EQ(0, Linked(A));
    EXPECT_EQ(1, RunKind(A, 3));
    EXPECT_TRUE(InFolder(2));
    EXPECT_EQ(std::vector<std::string>({kSendQuestion, kSendDone}), Texts());
    const std::string completion = LastRequest(1810);
    EXPECT_NE(std::string::npos, completion.find("sFName=" + kCashBookId + "&"));
    EXPECT_NE(std::string::npos, completion.find("&fSname=02&"));
    EXPECT_NE(std::string::npos, completion.find("&fPa=" + kCashBookPassword + "&"));
    const int linked = Linked(A);
    EXPECT_GT(linked, 0);

    // A second send over the folder finds nothing different and asks
    // nothing more; one that fails leaves the new journal unlinked and
    // never ends with the completion message.
    WriteCash(A, 6, 2200);
    servers_->StopFtp();
    presenter.shown.clear();
    EXPECT_EQ(-1, RunKind(A, 3));
    EXPECT_EQ(std::vector<std::string>({kSendQuestion, "　\r\nサーバーの接続に失敗しました。\r\n "}), Texts());
    EXPECT_EQ(linked, Linked(A));
}

TEST_F(CashBookExchangeTest, TheAutomaticSendFillsFolder01QuietlyAndTheServerCheckReadsTheFolders)
{
    QString caption;
    const auto captionOf = [&](TfmDataTusin& s) { caption = s.windowTitle(); };
    WriteCash(B, 5, 3300);
    EXPECT_EQ(1, RunKind(B, 7, captionOf));
    EXPECT_TRUE(InFolder(1));
    EXPECT_FALSE(InFolder(2));
    // It asks before it sends, and says nothing when it is done.
    EXPECT_EQ(std::vector<std::string>({kSendQuestion}), Texts());
    const std::string completion = LastRequest(1810);
    EXPECT_NE(std::string::npos, completion.find("sFName=" + kCashBookId + "&"));
    EXPECT_NE(std::string::npos, completion.find("&fSname=01&"));
    EXPECT_NE(std::string::npos, completion.find("&fPa=" + kCashBookPassword + "&"));
    // Only the cash-book program names the kinds of its side.
    EXPECT_EQ(QStringLiteral("データ通信"), caption);
    ProgramKind = 3;
    const int cashBookSide = RunKind(B, 7, captionOf);
    ProgramKind = 0;
    EXPECT_EQ(1, cashBookSide);
    EXPECT_EQ(QStringLiteral("自動送信"), caption);

    // The office's server check reads the cash-book folders and changes nothing.
    presenter.shown.clear();
    comm::TRelayServerInfo info;
    const std::size_t before = Requests().size();
    EXPECT_EQ(-1, RunKind(A, 8, [&](TfmDataTusin& s) {
        info = s.Relay().ServerInfo;
        captionOf(s);
    }));
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(QStringLiteral("サーバー確認"), caption);
    EXPECT_EQ("東京商事", info.Areas[0].DataName);
    EXPECT_EQ(kCashBookPassword, info.Areas[0].Password);
    EXPECT_TRUE(info.Areas[1].DataName.empty());
    const std::vector<std::string> all = Requests();
    ASSERT_EQ(before + 1, all.size());
    EXPECT_TRUE(Is(all.back(), 1720));
    EXPECT_NE(std::string::npos, all.back().find("&sFName=" + kCashBookId + "&sTRKubn=2 "));
    EXPECT_TRUE(InFolder(1));
}

TEST_F(CashBookExchangeTest, AMasterSendWaitsForReceivedCashBookDataAndDropsFolder02OnlyWhenAgreed)
{
    WriteCash(A, 5, 1100);
    ASSERT_EQ(1, RunKind(A, 3));
    ASSERT_EQ(0, MasterMarked(A));

    // Cash-book data the office has not received yet refuses it.
    ASSERT_EQ(1, RunKind(B, 9));
    ASSERT_TRUE(InFolder(1));
    presenter.shown.clear();
    EXPECT_EQ(-1, RunKind(A, 5));
    EXPECT_EQ(std::vector<std::string>({kSendQuestion, "　\r\n受信処理を行ってから、マスター送信して下さい。\r\n "}),
              Texts());
    comm::TRelayCommands relay(servers_->Settings(), comm::TRelayOperator{});
    ASSERT_EQ("000", relay.Exchange(comm::DeleteDataCommand(1750, kCashBookId, 1)).Code);

    // The cash-book data of "/02" goes only when the operator agrees.
    presenter.shown.clear();
    presenter.answers = {mrYes, mrNo};
    EXPECT_EQ(-1, RunKind(A, 5));
    EXPECT_EQ(std::vector<std::string>({kSendQuestion, kCashBookDataDropped}), Texts());
    EXPECT_TRUE(InFolder(2));
    EXPECT_FALSE(InFolder(3));
    EXPECT_EQ(0, MasterMarked(A));

    presenter.shown.clear();
    const std::size_t before = Requests().size();
    EXPECT_EQ(1, RunKind(A, 5));
    EXPECT_EQ(std::vector<std::string>({kSendQuestion, kCashBookDataDropped, "　\r\n送信処理が終了しました。\r\n "}),
              Texts());
    EXPECT_FALSE(InFolder(2));
    EXPECT_TRUE(InFolder(3));
    const std::vector<std::string> all = Requests();
    const std::vector<std::string> requests(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    ASSERT_EQ(3u, requests.size());  // information, the deletion of "/02", the completion into "/03"
    EXPECT_TRUE(Is(requests[1], 1750));
    EXPECT_NE(std::string::npos, requests[1].find("&fSname=02"));
    EXPECT_TRUE(Is(requests[2], 1810));
    EXPECT_NE(std::string::npos, requests[2].find("&fSname=03&"));
    // Every cash line carries its own REC for the other side's merge.
    EXPECT_GT(MasterMarked(A), 0);

    // The master data of this fiscal year now waits there: a cash-book
    // send is refused and leaves "/02" empty.
    presenter.shown.clear();
    EXPECT_EQ(-1, RunKind(A, 3));
    EXPECT_EQ(std::vector<std::string>(
                  {kSendQuestion, "　\r\n中継サーバーに未受信の全データが存在しますので送信できません。\r\n "}),
              Texts());
    EXPECT_FALSE(InFolder(2));
}

TEST_F(CashBookExchangeTest, ReceivedCashBookDataIsMergedThroughTheImportWindowAndFolder01Deleted)
{
    WriteCash(B, 5, 3300);
    ASSERT_EQ(1, RunKind(B, 9));
    ASSERT_TRUE(InFolder(1));
    const int lines = Count(A, "DELFLG=0");
    presenter.shown.clear();
    CloseImportWindowWhenDone();
    EXPECT_EQ(1, RunKind(A, 4));
    EXPECT_TRUE(Texts().empty());
    EXPECT_GT(Count(A, "DELFLG=0"), lines);
    EXPECT_FALSE(InFolder(1));
    EXPECT_NE(std::string::npos, LastRequest(1750).find("&fSname=01"));
    EXPECT_FALSE(ImportSourceLeft(A));

    EXPECT_EQ(0, RunKind(A, 4));
    EXPECT_EQ(std::vector<std::string>({"　\r\n受信データがありません。\r\n "}), Texts());
}

TEST_F(CashBookExchangeTest, AReceiveThatFailsKeepsTheFolderOnTheServerAndNoReceivedDatabase)
{
    // Data of another department setting cannot be merged here: the import
    // window lists why, and nothing more is said.
    ExecOn(B, "UPDATE ACCDEF1 SET BUMON=1 WHERE REC=1");
    ASSERT_EQ(1, RunKind(B, 9));
    const std::vector<std::string> lines = {SingleOn(A, "SELECT COUNT(*) FROM SIWAKE")};
    presenter.shown.clear();
    CloseImportWindowWhenDone();
    EXPECT_EQ(-1, RunKind(A, 4));
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(lines, std::vector<std::string>({SingleOn(A, "SELECT COUNT(*) FROM SIWAKE")}));
    EXPECT_TRUE(InFolder(1));
    EXPECT_FALSE(ImportSourceLeft(A));

    // Without the FTP server nothing comes down: the receive says it did
    // not finish and the server keeps the data.
    servers_->StopFtp();
    EXPECT_EQ(-1, RunKind(A, 4));
    EXPECT_EQ(std::vector<std::string>(
                  {"　\r\nサーバーの接続に失敗しました。\r\n ", "　\r\n受信処理が正常に終了していません。\r\n "}),
              Texts());
    EXPECT_EQ("", LastRequest(1750));
    EXPECT_FALSE(ImportSourceLeft(A));
}

TEST_F(CashBookExchangeTest, TheOtherSideTakesTheMasterDataInPlaceOfItsOwnThenTheCashBookData)
{
    WriteCash(A, 5, 1100);
    ASSERT_EQ(1, RunKind(A, 5));
    const std::string officeLines = SingleOn(A, "SELECT COUNT(*) FROM SIWAKE");
    ASSERT_NE(officeLines, SingleOn(B, "SELECT COUNT(*) FROM SIWAKE"));

    // "/03" replaces the data without a window, and the data leaves cloud share.
    presenter.shown.clear();
    EXPECT_EQ(2, RunKind(B, 10));
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(officeLines, SingleOn(B, "SELECT COUNT(*) FROM SIWAKE"));
    EXPECT_EQ("0", SingleOn(B, "SELECT CLOUD_LINE FROM ACCDEF1 WHERE REC=1"));
    EXPECT_FALSE(InFolder(3));
    EXPECT_NE(std::string::npos, LastRequest(1750).find("&fSname=03"));
    EXPECT_FALSE(ImportSourceLeft(B));

    // With "/03" empty the automatic receive takes "/02", merged.
    WriteCash(A, 6, 2200);
    ASSERT_EQ(1, RunKind(A, 3));
    const int lines = Count(B, "DELFLG=0");
    EXPECT_EQ(1, RunKind(B, 6));
    EXPECT_GT(Count(B, "DELFLG=0"), lines);
    EXPECT_FALSE(InFolder(2));
    EXPECT_FALSE(ImportSourceLeft(B));
}

TEST_F(CashBookExchangeTest, AReceiveIsRefusedForAnotherPasswordOrPeriodAndAsksForAnotherName)
{
    ASSERT_EQ(1, RunKind(A, 5));
    presenter.shown.clear();

    SetCashBookLogin(B, "zz9999");
    EXPECT_EQ(-1, RunKind(B, 10));
    EXPECT_EQ(std::vector<std::string>({"　\r\nパスワードが違います。\r\n "}), Texts());
    SetCashBookLogin(B, kCashBookPassword);

    // The master data of another company name is taken only when agreed.
    ExecOn(B, "UPDATE ACCDEF1 SET SHOUGOU='大阪商事' WHERE REC=1");
    TShownLines shown;
    AnswerComparison(false, &shown);
    EXPECT_EQ(-1, RunKind(B, 10));
    EXPECT_EQ(QStringLiteral("商号が違いますが、受信を続行しますか？"), shown.Title);
    EXPECT_TRUE(shown.Name);
    EXPECT_FALSE(shown.Period);
    EXPECT_TRUE(shown.NoButton);
    EXPECT_EQ(QStringLiteral("中継サーバーの商号：　東京商事"), shown.NameServer);
    EXPECT_TRUE(InFolder(3));

    // That of another fiscal year is refused, naming the period only.
    ExecOn(B, "UPDATE ACCDEF1 SET KISHU=DATEADD(YEAR, -1, KISHU),KIMATU=DATEADD(YEAR, -1, KIMATU) WHERE REC=1");
    shown = {};
    AnswerComparison(true, &shown);
    EXPECT_EQ(-1, RunKind(B, 10));
    EXPECT_EQ(QStringLiteral("中継サーバーのデータと下記相違点があるため受信出来ません。"), shown.Title);
    EXPECT_FALSE(shown.Name);
    EXPECT_TRUE(shown.Period);
    EXPECT_TRUE(shown.SwitchLine);
    EXPECT_FALSE(shown.NoButton);
    EXPECT_TRUE(shown.PeriodServer.startsWith(QStringLiteral("中継サーバーの会計期間：　")));
    EXPECT_TRUE(InFolder(3));

    // Cash-book data of another name and year is refused at the office.
    ASSERT_EQ(1, RunKind(B, 9));
    shown = {};
    AnswerComparison(true, &shown);
    EXPECT_EQ(-1, RunKind(A, 4));
    EXPECT_TRUE(shown.Name);
    EXPECT_TRUE(shown.Period);
    EXPECT_FALSE(shown.SwitchLine);
    EXPECT_TRUE(InFolder(1));

    // Agreed, the master data of the other name replaces the data.
    ExecOn(B, "UPDATE ACCDEF1 SET KISHU=DATEADD(YEAR, 1, KISHU),KIMATU=DATEADD(YEAR, 1, KIMATU) WHERE REC=1");
    AnswerComparison(true, &shown);
    EXPECT_EQ(2, RunKind(B, 10));
    EXPECT_EQ("東京商事", SingleOn(B, "SELECT SHOUGOU FROM ACCDEF1 WHERE REC=1"));
    EXPECT_FALSE(InFolder(3));
}

}  // namespace
