// The accounting package's menu call run in-process: the program's start
// steps and the logon box answered with keys, then a registered process
// screen started by its name with its parameter lines, its result handed
// back and the operator logged off; an unknown name and a failed logon.

#include "app/main/ProcessCall.h"
#include "app/wizard/WizardTestSupport.h"

#include "comm/screens/TMeetingToolSettingBox.h"
#include "comm/screens/TfrmTusinSettei.h"
#include "foundation/companydata/AccInfoLoader.h"
#include "foundation/companydata/AccInfoReader.h"
#include "foundation/screens/ScreenFonts.h"

#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/screens/DataSenkakuProcess.h"
#include "dataselect/screens/TDataSentakuBox.h"
#include "foundation/data/DataModule.h"
#include "support/RecordingMessagePresenter.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <filesystem>

namespace {

using namespace wizardtest;

constexpr const char* LauncherMessage =
    "処理を起動するためのインターフェースが実装されていません。\rライブラリのロードに失敗した可能性があります。";

class ProcessCallTest : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        RegisterDataSenkakuProcess();
        // As the program's start installs it: the screens reload the open
        // data's facts when they are first shown.
        InstallAccInfoReader();
    }
    void TearDown() override
    {
        SetAccInfoLoader({});
        WizardTest::TearDown();
    }
    // Whether a database error was logged.
    static bool ErrorLogged()
    {
        return std::filesystem::exists(std::filesystem::path(SystemDef.LogDir) / "ErrFbAccess.log");
    }
    std::int32_t Run(const std::string& name, std::vector<std::string> params)
    {
        return RunProcessCall({name, std::move(params), programPath_}, host_);
    }
    // Logs on, or cancels the logon box.
    static void AnswerLogon(bool ok)
    {
        WhenModalShows([ok](QWidget* window) {
            auto* box = qobject_cast<TLogonBox*>(window);
            ASSERT_NE(box, nullptr);
            if (ok)
                LogOn(*box);
            else
                QTest::mouseClick(box->CancelBtn, Qt::LeftButton);
        });
    }

    QWidget host_;
    RecordingMessagePresenter messages_;
};

// The data selection started with "SyoriType=3" is the choose-only kind:
// its search buttons are off. Its cancel comes back as the result, and
// the operator is logged off after.
TEST_F(ProcessCallTest, StartsTheNamedScreenWithItsParametersAndHandsBackItsResult)
{
    AnswerLogon(true);
    int kind = -1;
    bool searchOff = false;
    WhenModalShows([&](QWidget* window) {
        auto* box = qobject_cast<TDataSentakuBox*>(window);
        ASSERT_NE(box, nullptr);
        kind = box->SyoriType();
        searchOff = !box->btnSearch->isEnabled();
        QTest::keyClick(box->PerfectGrid1, Qt::Key_Escape);
    });
    EXPECT_EQ(Run("qvdatasenkaku", {"SyoriType=3"}), 2);
    EXPECT_EQ(kind, 3);
    EXPECT_TRUE(searchOff);
    EXPECT_TRUE(messages_.shown.empty());
    ASSERT_TRUE(DM);
    EXPECT_FALSE(DM->IBDatabaseDEF.Connected()) << "the operator was not logged off";
}

TEST_F(ProcessCallTest, AnUnknownNameShowsTheLaunchersMessageAndFails)
{
    AnswerLogon(true);
    EXPECT_EQ(Run("QvNoSuchScreen", {"SyoriType=1"}), ProcessNotStarted);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].Text, LauncherMessage);
    EXPECT_FALSE(DM->IBDatabaseDEF.Connected());
}

// A cancelled logon starts nothing: no screen shows (an unexpected box
// fails the test) and nothing is said of the name.
TEST_F(ProcessCallTest, AFailedLogonStartsNothing)
{
    AnswerLogon(false);
    EXPECT_EQ(Run("QvDataSenkaku", {"SyoriType=3"}), ProcessNotStarted);
    EXPECT_FALSE(messages_.Shows("処理を起動する"));
}

// The menu's call of the communication settings opens no data: every kind
// shows its dialog without reading the data (nothing said, nothing logged),
// and every label shows its whole text in the operator's own font, which
// the screen takes when it shows.
TEST_F(ProcessCallTest, TheCommunicationSettingsOpenWithoutDataAndShowTheirWholeLabels)
{
    // The operator reads his screens in a larger font of his own.
    InstallScreenFontTest();
    schematest::Session((sysDir_ / SysDbFileName).string())
        .Exec("INSERT INTO SYSDEF (OPCODE, FontName, FontSize) VALUES (100000020, 'IPAPGothic', 12)");
    for (const int kind : {0, 1, 2, 3, 4, 6}) {
        SCOPED_TRACE(kind);
        AnswerLogon(true);
        std::vector<std::string> cut;
        WhenModalShows([&cut](QWidget* window) {
            auto* dialog = qobject_cast<TfrmTusinSettei*>(window);
            ASSERT_NE(dialog, nullptr);
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                if (!label->isVisibleTo(dialog) || label->text().isEmpty())
                    continue;
                if (label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
                    cut.push_back(label->text().toStdString());
            }
            // Esc as the user presses it: on the control that has the focus.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && focus->window() == dialog ? focus : dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(Run("QvTusinSettei", {"SyoriType=" + std::to_string(kind)}), mrCancel);
        EXPECT_TRUE(cut.empty()) << "cut: " << cut.front();
        EXPECT_TRUE(messages_.shown.empty()) << messages_.shown.front().Text;
        EXPECT_FALSE(ErrorLogged());
        messages_.shown.clear();
    }
}

// The web-meeting settings need the open data: without it they say that
// their start failed, without reading the data first, and the call fails
// as a failed start does.
TEST_F(ProcessCallTest, TheMeetingSettingsWithoutDataReportAFailedStart)
{
    AnswerLogon(true);
    EXPECT_EQ(Run("QvMeetingToolSetting", {"SyoriType=0"}), ProcessNotStarted);
    ASSERT_EQ(messages_.shown.size(), 1u) << messages_.shown.front().Text;
    EXPECT_EQ(messages_.shown[0].Text, "Web会議設定画面の初期化に失敗しました。\r処理を終了します。");
    EXPECT_FALSE(ErrorLogged());
    EXPECT_FALSE(DM->IBDatabaseDEF.Connected()) << "the operator was not logged off";
}

}  // namespace
