// The accounting package's menu call run in-process: the program's start
// steps and the logon box answered with keys, then a registered process
// screen started by its name with its parameter lines, its result handed
// back and the operator logged off; an unknown name and a failed logon.

#include "app/main/ProcessCall.h"
#include "app/wizard/WizardTestSupport.h"

#include "ListedData.h"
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
#include "dataselect/screens/TServerSentakuBox.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "support/RecordingMessagePresenter.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include <filesystem>
#include <ostream>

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
        WhenModalShows<TLogonBox>([ok](TLogonBox* box) {
            if (ok)
                LogOn(*box);
            else
                QTest::mouseClick(box->CancelBtn, Qt::LeftButton);
        });
    }

    // The operator's settings row names the company data as the data he
    // used last; the data list has a row for it and a blank row.
    void ListTheData()
    {
        blank_ = folder_ / "blank";
        ListData(sysDir_ / SysDbFileName, dataDir_, blank_);
        schematest::Session((sysDir_ / SysDbFileName).string())
            .Exec("INSERT INTO SYSDEF (OPCODE, DataDir) VALUES (100000020, '" + dataDir_.string() + "')");
    }
    // The state the company data's information file gives it: a missing
    // file or key reads as free, as the program reads it.
    int DataState() const { return DataStateOf(dataDir_); }

    QWidget host_;
    RecordingMessagePresenter messages_;
    std::filesystem::path blank_;
};

// The data selection started with "SyoriType=3" is the choose-only kind:
// its search buttons are off. Its cancel comes back as the result, and
// the operator is logged off after.
TEST_F(ProcessCallTest, StartsTheNamedScreenWithItsParametersAndHandsBackItsResult)
{
    AnswerLogon(true);
    int kind = -1;
    bool searchOff = false;
    WhenModalShows<TDataSentakuBox>([&](TDataSentakuBox* box) {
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

// However the data selection ends, the call leaves no company data open
// and the data used last as free as it found it: the empty-place kind
// connects that data again as it closes, which the package's menu would
// close later; here the call is all there is.
struct EndCase {
    int kind;
    bool chooseBlank;  // F12 on the blank row instead of Esc
};

void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << "kind " << c.kind << (c.chooseBlank ? ", blank row chosen" : ", Esc");
}

class ProcessCallEndTest : public ProcessCallTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ProcessCallEndTest, TheCallEndsWithTheDataItOpenedClosedAndFree)
{
    const EndCase c = GetParam();
    ListTheData();
    AnswerLogon(true);
    WhenModalShows<TDataSentakuBox>([&](TDataSentakuBox* box) {
        if (c.chooseBlank) {
            OnRow(*box, 2);
            QTest::keyClick(box->PerfectGrid1, Qt::Key_F12);
        } else {
            QTest::keyClick(box->PerfectGrid1, Qt::Key_Escape);
        }
    });
    const std::int32_t result = Run("QvDataSenkaku", {"SyoriType=" + std::to_string(c.kind)});
    EXPECT_EQ(result, c.chooseBlank ? 1 : 2);
    EXPECT_TRUE(messages_.shown.empty());
    ASSERT_TRUE(DM);
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
    EXPECT_EQ(DataState(), 1) << "the data used last was left in use";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProcessCallEndTest,
                         ::testing::Values(EndCase{0, false}, EndCase{1, false}, EndCase{2, false}, EndCase{2, true},
                                           EndCase{3, false}, EndCase{4, false}, EndCase{4, true}, EndCase{5, false}));

// 共有取得 on a blank row hides the data selection while the shared-data
// choice runs. Closing that choice, by Esc or by OK, must not end the call:
// the data selection shows again and the call ends when it does.
TEST_F(ProcessCallTest, TheSharedDataChoiceEndsAndTheDataSelectionGoesOn)
{
    ListTheData();
    // A share drive with one area that holds a copy of the company data.
    const std::filesystem::path area = folder_ / "share" / "ledrixzaimu" / "sv0001";
    std::filesystem::create_directories(area);
    std::filesystem::copy_file(dataDir_ / "qhacc.fdb", area / "qhacc.fdb");
    {
        IniFile ini((area / "qhacc.ini").string());
        ini.WriteInteger("DATASTS", "STATUS", 1);
        ini.WriteInteger("DATASTS", "SHARE_STATUS", 1);
        ini.WriteString("DATAINFO", "SHOUGOU", "共有会社");
        ini.WriteString("DATAINFO", "DATALISTNAME", "共有会社");
        ini.WriteString("DATAINFO", "CODE", "A01");
        ini.WriteInteger("DATAINFO", "NENDO", 3);
        ini.WriteString("DATAINFO", "KISHU", "2024/04/01");
        ini.WriteString("DATAINFO", "KIMATU", "2025/03/31");
    }
    Registry reg(RootKey::HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("\\Network\\Z", true));
    reg.WriteString("RemotePath", (folder_ / "share").string());

    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Esc");
        messages_.shown.clear();
        AnswerLogon(true);
        bool hidden = false;
        bool shownAgain = false;
        bool assigned = false;
        WhenModalShows<TDataSentakuBox>([&](TDataSentakuBox* form) {
            OnRow(*form, 2);
            ASSERT_TRUE(form->btnKyoyuDataDown->isEnabled());
            WhenModalShows<TServerSentakuBox>([&](TServerSentakuBox* choice) {
                hidden = !form->isVisible();
                choice->PerfectGrid1->setFocus();
                if (ok) {
                    ASSERT_EQ(choice->PerfectGrid1->Rows(), 1) << choice->cmbDrive->currentText().toStdString();
                    choice->PerfectGrid1->MoveCursor(0, TServerSentakuBox::colName);
                    QTest::keyClick(choice->PerfectGrid1, Qt::Key_F12);
                } else {
                    QTest::keyClick(choice->PerfectGrid1, Qt::Key_Escape);
                }
            });
            form->btnKyoyuDataDown->Click();
            const TDataListRec* rec = form->GetRowRecord(RowOf(*form, 2));
            assigned = rec && rec->NETDRIVE == 1;
            // The operator goes on on the data selection once it is back:
            // its run must still be going when this handler has returned.
            WhenModalShows<TDataSentakuBox>(
                [&shownAgain](TDataSentakuBox* shown) {
                    shownAgain = true;
                    QTest::keyClick(shown->PerfectGrid1, Qt::Key_Escape);
                },
                10000);
        });
        EXPECT_EQ(Run("QvDataSenkaku", {"SyoriType=0"}), 2);
        EXPECT_TRUE(hidden);
        EXPECT_TRUE(shownAgain);
        EXPECT_EQ(assigned, ok);
        EXPECT_TRUE(messages_.shown.empty());
    }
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
        // The screen's action waits from before the logon box shows: each
        // action finds its own window, whichever polls first.
        std::vector<std::string> cut;
        WhenModalShows<TfrmTusinSettei>([&cut](TfrmTusinSettei* dialog) {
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
        AnswerLogon(true);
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
