// A relay send of kind 1 with what surrounds it: the web-meeting prompt
// before it (stopping there sends nothing), the web-analysis upload after it
// when the data's switch is on (the service's HTTPS and FTP servers of the
// tests), its failure, and the meeting's reset after the send.

#include "comm/cloud/CloudShareFixture.h"

#include "comm/datafile/CommSettingsStore.h"
#include "comm/meeting/MeetingSettings.h"
#include "comm/screens/TMeetingToolSettingBox.h"
#include "comm/support/DataTusinWidgets.h"
#include "comm/support/WebAnalysisServers.h"
#include "comm/webanalysis/WebAnalysisResult.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxPlButton.h"
#include "controls/widgets/TxRadioButton.h"
#include "foundation/companydata/AccInfoReader.h"
#include "support/ModalDriver.h"

#include <QTest>

#include <filesystem>

namespace fs = std::filesystem;
using namespace cloudtest;

namespace {

constexpr const char* Sent = "　\r\nデータ送信処理が終了しました。\r\n ";

class RelaySendWebAnalysisTest : public CloudShareTest {
protected:
    void SetUp() override
    {
        CloudShareTest::SetUp();
        SystemDef.ProgramParentDir = WEBANALYSIS_INSTALL_DIR;
        SystemDef.ProgramTitle = "会計大将";
        SystemDef.ProgramVersion = "1.0.0";
        Answer(R"({"http": 200, "headers": {"X-Add": ")" + analysis_.FtpHost() +
                   R"(", "X-Pas": "ana-secret", "X-Status": "000"}})",
               R"({"http": 200, "headers": {"X-Status": "000"}})");
    }
    void Answer(const std::string& handshake, const std::string& completion)
    {
        analysis_.SetBehaviour(R"({"1000": )" + handshake + R"(, "1100": )" + completion + "}");
    }

    // Installation A's data connected, the web-analysis switch and the
    // meeting stored as given and read as a kind's start reads them, and
    // the send of kind 1 into relay folder 10 run as F12 runs it.
    int SendToFolder10(bool analysisSwitch, bool meeting, const std::function<void()>& beforeSend = {})
    {
        return Run(A, [&](TfmDataTusin& s) {
            EXPECT_TRUE(DM->fnAccDatConnected("", DataOf(A), true));
            EXPECT_TRUE(fnGetAccInfo());
            EXPECT_TRUE(SaveMeetingSettings(DM->IBDatabaseDAT, meeting, meeting ? "https://zoom.example/j/9" : "",
                                            analysisSwitch, kCommId, kCommPassword));
            s.SetParams({"SyoriType=1"});
            s.Relay().CommId = kCommId;
            s.UseWebAnalysis(comm::ReadWebAnalysisSwitch(),
                             {{analysis_.WebHost(), analysis_.CaFile(), 5}, "INST-0001-XY"});
            EXPECT_EQ(1, s.Relay().QueryServerInfo());
            s.PrepareSyoriType();
            s.FillAreaGrid();
            s.show();
            commtest::Grid(s)->MoveCursor(9, 1);
            if (beforeSend)
                beforeSend();
            const int result = s.SendRelayData();
            if (DM->IBDatabaseDAT.Connected())
                DM->fnAccDatDisConnected(DataOf(A), false, false);
            return result;
        });
    }
    std::string RelayFile() const { return servers_->FtpRoot() + "/" + kCommId + "/10/qhacc.wen"; }
    fs::path AnalysisZip() const { return fs::path(analysis_.FtpRoot()) / kCommId / "10" / "qhacc.zip"; }
    // The meeting's stored start choice, read on the data as the next send reads it.
    int StoredDateChoice()
    {
        EXPECT_TRUE(DM->fnAccDatConnected("", DataOf(A), true));
        const int choice = LoadMeetingSettings(DM->IBDatabaseDAT).DateChoice;
        DM->fnAccDatDisConnected(DataOf(A), false, false);
        return choice;
    }
    // Answers the meeting prompt with the choice's radio button and OK, or
    // with Cancel when choice is null.
    void AnswerMeetingPrompt(TxRadioButton* TMeetingToolSettingBox::*choice)
    {
        WhenModalShows([this, choice](QWidget* modal) {
            auto* box = qobject_cast<TMeetingToolSettingBox*>(modal);
            ASSERT_NE(nullptr, box);
            promptShown_ = true;
            if (choice == nullptr) {
                box->btnCancel->Click();
                return;
            }
            (box->*choice)->click();
            box->btnOK->Click();
        });
    }

    WebAnalysisServers analysis_{{{kCommId, "ana-secret"}}};
    bool promptShown_ = false;
};

TEST_F(RelaySendWebAnalysisTest, WithTheSwitchOnTheDumpFollowsTheRelaySendAndTheMeetingIsAskedAfresh)
{
    AnswerMeetingPrompt(&TMeetingToolSettingBox::btnContactNone);
    EXPECT_EQ(0, SendToFolder10(true, true, [] { SaveMeetingDate(mdGiven, EncodeDate(2026, 5, 1)); }));
    EXPECT_TRUE(promptShown_);
    EXPECT_TRUE(fs::exists(RelayFile()));
    EXPECT_TRUE(Is(Requests().back(), 1820));
    EXPECT_EQ("Zorvath\t/request.php?pmd=1000&fnm=" + kCommId + "\nZorvath\t/request.php?pmd=1100&fnm=" + kCommId +
                  "&dno=10&dvr=15.0.0&fpa=Qorbek7151\n",
              analysis_.RequestLog());
    EXPECT_TRUE(fs::exists(AnalysisZip()));
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_EQ(Sent, presenter.shown.back().Text);
    // The prompt stored "no meeting" over the given date; the finished send
    // asks afresh next time.
    EXPECT_EQ(mdAnnouncedLater, StoredDateChoice());
}

TEST_F(RelaySendWebAnalysisTest, WithTheSwitchOffNothingGoesToTheService)
{
    EXPECT_EQ(0, SendToFolder10(false, false));
    EXPECT_TRUE(fs::exists(RelayFile()));
    EXPECT_EQ("", analysis_.RequestLog());
    EXPECT_FALSE(fs::exists(AnalysisZip()));
    EXPECT_EQ(Sent, presenter.shown.back().Text);
}

TEST_F(RelaySendWebAnalysisTest, AFailedUploadShowsItsCodeAndTheSendAnswersOne)
{
    Answer(R"({"http": 200, "headers": {"X-Status": "002"}})", R"({"http": 200, "headers": {"X-Status": "000"}})");
    EXPECT_EQ(1, SendToFolder10(true, false));
    // The relay folder holds the data all the same.
    EXPECT_TRUE(fs::exists(RelayFile()));
    std::string text;
    webanalysis::GetResultText("002", text);
    ASSERT_FALSE(presenter.shown.empty());
    const TUserMessage& last = presenter.shown.back();
    EXPECT_EQ("経営Navigoreクラウドデータを送信できません。 エラー : 002 " + text +
                  "\r\n経営Navigoreクラウドサーバーメンテナンス中の可能性もあります。",
              last.Text);
    EXPECT_EQ(TMsgDlgType::mtError, last.Type);
    EXPECT_EQ(std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbYes}, last.Buttons);
    EXPECT_FALSE(presenter.Shows(Sent));
    EXPECT_FALSE(fs::exists(AnalysisZip()));
}

TEST_F(RelaySendWebAnalysisTest, CancellingTheMeetingPromptEndsWithZeroAndSendsNothing)
{
    AnswerMeetingPrompt(nullptr);
    EXPECT_EQ(0, SendToFolder10(true, true, [] { SaveMeetingDate(mdGiven, EncodeDate(2026, 5, 1)); }));
    EXPECT_TRUE(promptShown_);
    EXPECT_FALSE(fs::exists(RelayFile()));
    EXPECT_FALSE(Is(Requests().back(), 1820));
    EXPECT_EQ("", analysis_.RequestLog());
    // Only the send's question was shown; the stored meeting stays.
    ASSERT_EQ(1u, presenter.shown.size());
    EXPECT_EQ(mdGiven, StoredDateChoice());
}

}  // namespace
