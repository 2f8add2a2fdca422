// The wizard form driven as an operator and a calling application use it.

#include "WizardTestSupport.h"

#include "app/export/ExportFileReader.h"
#include "app/flow/WizardCommandLine.h"
#include "controls/dialogs/ScreenMessagePresenter.h"
#include "controls/dialogs/TMessageBox2.h"
#include "controls/widgets/TxKikanPanel16.h"
#include "controls/widgets/TxRadioButton.h"
#include "controls/widgets/TxWizard.h"
#include "foundation/data/AccInf.h"
#include "platform/SpecialFolders.h"

#include <QChildEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <algorithm>

namespace {

using namespace wizardtest;
using platform::WindowEventKind;

const bool registered = (RegisterProcessClass(&CreateProcessForm<TestDataSelection>, "QvDataSenkaku"), true);

const std::string NoDataText =
    "会計データの選択が行われていません。\r「データ選択を開く」ボタンを押して選択して下さい。";
const std::string CreatedText = "中間ファイルが作成されました。\r";
const std::string FailedText = "中間ファイルの作成に失敗しました。\r";

class WizardFormTest : public WizardTest {
protected:
    // Page 1 to page 3 with the company data chosen.
    void ToConditions()
    {
        ASSERT_EQ(form_->CurrentPageName(), "page1");
        Next();
        ASSERT_EQ(form_->CurrentPageName(), "page2");
        QTest::mouseClick(form_->btnDataSentaku, Qt::LeftButton);
        ASSERT_EQ(form_->listDataInfo->rowCount(), 4);
        Next();
        ASSERT_EQ(form_->CurrentPageName(), "page3");
    }
    // A caller's run from page 1 through the finish, with only the
    // finish's messages kept.
    void RunToTheFinish()
    {
        ToConditions();
        Next();
        messages_.shown.clear();
        Next();
        EXPECT_TRUE(WaitFor([&] { return !form_->isVisible(); }));
    }
};

TEST_F(WizardFormTest, UserRunChoosesDataChecksThePagesAndWritesTheExport)
{
    TForm1& form = Start({});
    EXPECT_EQ(form.Wizard1->count(), 5);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("内訳概況書のVarimon from Ledrix財務 15（内訳書）"));
    EXPECT_EQ(
        form.Memo1a->toPlainText(),
        QStringLiteral(
            "『Ledrix財務 15』から『内訳概況書のVarimon（内訳書）』へデータを連動させるための中間ファイルを作成します。"));
    EXPECT_EQ(form.Button2->text(), QStringLiteral("次へ(&N) >"));

    Next();
    ASSERT_EQ(form.CurrentPageName(), "page2");
    EXPECT_EQ(QApplication::focusWidget(), form.btnDataSentaku);
    // Next without data is refused.
    Next();
    EXPECT_EQ(form.CurrentPageName(), "page2");
    EXPECT_EQ(Texts(), std::vector<std::string>{NoDataText});
    EXPECT_EQ(QApplication::focusWidget(), form.btnDataSentaku);

    QTest::mouseClick(form.btnDataSentaku, Qt::LeftButton);
    EXPECT_EQ(Selection.runs, 1);
    EXPECT_EQ(Selection.params, (TProcessParams{"SyoriType=3", "JyokenSet=1", "DataType=-13", "CodeType=0",
                                                "DataVerMajor=15", "FormStyle=2"}));
    ASSERT_EQ(form.listDataInfo->rowCount(), 4);
    EXPECT_EQ(form.listDataInfo->item(1, 0)->text(), QStringLiteral("会社名"));
    EXPECT_EQ(form.listDataInfo->item(1, 1)->text().toStdString(), AccInf.SHOUGOU);
    EXPECT_EQ(form.listDataInfo->item(2, 1)->text(), QString::number(AccInf.NENDO) + QStringLiteral("期"));
    EXPECT_TRUE(form.DataConnected());

    Next();
    ASSERT_EQ(form.CurrentPageName(), "page3");
    EXPECT_EQ(form.xKikanPanel3a->Stno(), AccInf.OpeningPeriodIndex);
    EXPECT_EQ(form.xKikanPanel3a->Edno(), 15);
    EXPECT_TRUE(form.RadioButton3a->isChecked() || form.RadioButton3b->isChecked());
    QTest::mouseClick(form.RadioButton3b, Qt::LeftButton);

    Next();
    ASSERT_EQ(form.CurrentPageName(), "page4");
    EXPECT_EQ(form.Label4a->text(),
              QStringLiteral("連動先となる『内訳概況書のVarimon（内訳書）』で使用する中間ファイルを指定します。"));
    messages_.shown.clear();
    form.Edit4a->clear();
    Next();
    form.Edit4a->setText(QStringLiteral("/ug.xml"));
    Next();
    EXPECT_EQ(form.CurrentPageName(), "page4");
    EXPECT_EQ(
        Texts(),
        (std::vector<std::string>{
            "中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r",
            "ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(/)直下にﾌｧｲﾙは指定できません。\r別のﾄﾞﾗｲﾌﾞまたはﾌｫﾙﾀﾞを指定してから[次へ]をｸﾘｯｸしてください。\r"}));

    // A bare name goes to the documents folder.
    form.Edit4a->setText(QStringLiteral("ug.xml"));
    Next();
    ASSERT_EQ(form.CurrentPageName(), "page5");
    EXPECT_EQ(form.Button2->text(), QStringLiteral("完了(&F)"));
    const std::string written = (world_.Root() / "documents" / "ug.xml").string();
    const QStringList summary = form.Memo5b->toPlainText().split('\n');
    EXPECT_EQ(summary.value(7), QStringLiteral(" 消費税計算区分: 税抜き"));
    EXPECT_EQ(summary.value(10).toStdString(), " " + written);

    messages_.shown.clear();
    Next();
    EXPECT_TRUE(WaitFor([&] { return !form.isVisible(); }));
    EXPECT_EQ(Texts(), std::vector<std::string>{CreatedText});
    EXPECT_EQ(form.ResultCode(), WizardCreated);
    form_.reset();
    const exporttest::ExportFileContents contents = exporttest::ReadExportFile(written);
    EXPECT_FALSE(contents.accounts.empty());
    EXPECT_EQ(FileBytes(written), FileBytes(OracleFile(0, 1)));
}

// The pages the wizard has made controls for so far.
std::vector<std::string> MadePages(const TForm1& form)
{
    std::vector<std::string> made;
    for (int i = 0; i < form.Wizard1->count(); ++i)
        if (!form.Wizard1->widget(i)->findChildren<QWidget*>().isEmpty())
            made.push_back(form.Wizard1->widget(i)->objectName().toStdString());
    return made;
}

// Only the first page is made before the wizard opens; each other page is
// made when the operator reaches it, with its controls on the screen.
TEST_F(WizardFormTest, PagesAreMadeWhenTheOperatorReachesThem)
{
    TForm1& form = Start({});
    using Pages = std::vector<std::string>;
    EXPECT_EQ(MadePages(form), Pages{"page1"});
    EXPECT_EQ(form.listDataInfo, nullptr);
    EXPECT_EQ(form.Memo5b, nullptr);

    Next();
    EXPECT_EQ(MadePages(form), (Pages{"page1", "page2"}));
    ASSERT_NE(form.btnDataSentaku, nullptr);
    EXPECT_TRUE(form.btnDataSentaku->isVisible());
    EXPECT_TRUE(form.listDataInfo->isVisible());
    QTest::mouseClick(form.btnDataSentaku, Qt::LeftButton);
    ASSERT_EQ(form.listDataInfo->rowCount(), 4);
    Next();
    ASSERT_EQ(form.CurrentPageName(), "page3");
    EXPECT_EQ(MadePages(form), (Pages{"page1", "page2", "page3"}));
    EXPECT_TRUE(form.xKikanPanel3a->isVisible());
    EXPECT_TRUE(form.RadioButton3a->isVisible());
    Next();
    ASSERT_EQ(form.CurrentPageName(), "page4");
    EXPECT_EQ(MadePages(form), (Pages{"page1", "page2", "page3", "page4"}));
    EXPECT_TRUE(form.Edit4a->isVisible());
    EXPECT_TRUE(form.Edit4a->parentWidget()->findChild<QPushButton*>()->isVisible());
    form.Edit4a->setText(QStringLiteral("ug.xml"));
    Next();
    ASSERT_EQ(form.CurrentPageName(), "page5");
    EXPECT_TRUE(form.Memo5b->isVisible());
    EXPECT_FALSE(form.Memo5b->toPlainText().isEmpty());
}

// The keys walk the wizard as before: Alt+N and Alt+B move between the
// pages, the focus moves onto the page it left from, and Tab goes round the
// page's controls and then the buttons.
TEST_F(WizardFormTest, KeysWalkThePagesAndTheFocusFollows)
{
    TForm1& form = Start({});
    // The form's own focus: another window of the run (the progress window
    // of the data's opening) may hold the activation for a moment.
    const auto focused = [&form] { return form.focusWidget(); };
    // A mnemonic clicks its button a moment later, once it showed pressed;
    // it reaches the button only in the active window.
    const auto alt = [&](Qt::Key key, const char* page) {
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(focused(), key, Qt::AltModifier);
        return WaitFor([&] { return form.CurrentPageName() == QLatin1String(page); });
    };
    ASSERT_NE(focused(), nullptr);
    ASSERT_TRUE(alt(Qt::Key_N, "page2"));
    EXPECT_EQ(focused(), form.btnDataSentaku);
    QTest::keyClick(form.btnDataSentaku, Qt::Key_Return);
    ASSERT_EQ(form.listDataInfo->rowCount(), 4);
    form.btnDataSentaku->setFocus();
    ASSERT_TRUE(alt(Qt::Key_N, "page3"));
    EXPECT_EQ(focused(), form.xKikanPanel3a);
    ASSERT_TRUE(alt(Qt::Key_N, "page4"));
    EXPECT_EQ(focused(), form.Edit4a);

    QWidget* fileButton = form.Edit4a->parentWidget()->findChild<QPushButton*>();
    std::vector<QWidget*> round;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        round.push_back(focused());
    }
    EXPECT_EQ(round, (std::vector<QWidget*>{fileButton, form.Button1, form.Button2, form.btnCancel, form.Edit4a}));

    form.Edit4a->setText(QStringLiteral("ug.xml"));
    ASSERT_TRUE(alt(Qt::Key_N, "page5"));
    EXPECT_EQ(focused(), form.Memo5b);
    ASSERT_TRUE(alt(Qt::Key_B, "page4"));
    EXPECT_EQ(focused(), form.Edit4a);
}

TEST_F(WizardFormTest, CallerRunSkipsTheFileStepAndGetsTheResult)
{
    const std::string file = (folder_ / "out" / "ug.xml").string();
    std::filesystem::create_directories(folder_ / "out");
    Start({CallerArgument(3, file)});
    ASSERT_EQ(form_->Wizard1->count(), 4);
    EXPECT_EQ(form_->Page("page4"), nullptr);
    EXPECT_EQ(form_->Memo1a->toPlainText(),
              QStringLiteral("『Ledrix財務 15』から『内訳概況書のVarimon（内訳書）』へデータの連動を行います。"));
    ToConditions();
    QTest::mouseClick(form_->RadioButton3a, Qt::LeftButton);
    Next();
    ASSERT_EQ(form_->CurrentPageName(), "page5");
    EXPECT_EQ(form_->Memo5b->toPlainText().split('\n').size(), 8) << "no file lines for a caller";
    EXPECT_EQ(form_->Edit4a, nullptr) << "the file page is never made for a caller";
    messages_.shown.clear();
    Next();
    EXPECT_TRUE(WaitFor([&] { return !form_->isVisible(); }));
    EXPECT_TRUE(messages_.shown.empty()) << "a caller learns the outcome from its message";
    EXPECT_EQ(EndAndCollect(), Handed(3, WizardCreated));
    EXPECT_EQ(FileBytes(file), FileBytes(OracleFile(3, 0)));
    EXPECT_EQ(IniFile(world_.IniFile().string()).ReadString("UTIWAKESYO", "KOMONSAKI", ""), AccInf.SHOUGOU);
}

TEST_F(WizardFormTest, FolderGoneBeforeTheFinishFailsWithResultTwo)
{
    std::filesystem::create_directories(folder_ / "out");
    Start({CallerArgument(3, (folder_ / "out" / "ug.xml").string())});
    std::filesystem::remove(folder_ / "out");
    RunToTheFinish();
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown.front().Text,
              FailedText + "「" + (folder_ / "out").string() + "」に書き込めません。\rフォルダが存在しません。\r");
    EXPECT_EQ(messages_.shown.front().Type, TMsgDlgType::mtError);
    EXPECT_EQ(EndAndCollect(), Handed(3, WizardFailed));
}

// The folder may be written, the file may not: the wizard fails with the
// reason and leaves the file as it was.
TEST_F(WizardFormTest, ReadOnlyFileFailsWithResultTwoAndStaysAsItWas)
{
    const std::filesystem::path file = folder_ / "ug.xml";
    std::ofstream(file) << "kept";
    std::filesystem::permissions(file, std::filesystem::perms(0444));
    Start({CallerArgument(3, file.string())});
    RunToTheFinish();
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{FailedText + "「" + folder_.string() +
                                        "」に書き込めません。\rファイルまたはフォルダに書き込む権限がありません。\r"}));
    EXPECT_EQ(EndAndCollect(), Handed(3, WizardFailed));
    EXPECT_EQ(FileBytes(file.string()), "kept");
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all, std::filesystem::perms(0444));
}

// A folder that cannot be written: one message that says why, the wizard
// ends as failed, and the next run is not offered the same folder again.
TEST_F(WizardFormTest, UnwritableFolderIsToldInOneMessageAndNotRemembered)
{
    const std::string kept = (folder_ / "kept.xml").string();
    std::filesystem::create_directories(world_.IniFile().parent_path());
    IniFile(world_.IniFile().string()).WriteString("UTIWAKESYO", "EXPORTFILE", kept);
    Start({});
    ToConditions();
    Next();
    ASSERT_EQ(form_->CurrentPageName(), "page4");
    EXPECT_EQ(form_->Edit4a->text().toStdString(), kept);
    const std::filesystem::path bad = folder_ / "nowhere" / "ug.xml";
    form_->Edit4a->setText(QString::fromStdString(bad.string()));
    Next();
    ASSERT_EQ(form_->CurrentPageName(), "page5");
    messages_.shown.clear();
    Next();
    EXPECT_TRUE(WaitFor([&] { return !form_->isVisible(); }));
    EXPECT_EQ(Texts(), std::vector<std::string>{FailedText + "「" + bad.parent_path().string() +
                                                "」に書き込めません。\rフォルダが存在しません。\r"});
    EXPECT_EQ(form_->ResultCode(), WizardFailed);
    form_.reset();
    EXPECT_EQ(IniFile(world_.IniFile().string()).ReadString("UTIWAKESYO", "EXPORTFILE", ""), kept);
}

// Return clicks the focused button, as on every other screen.
TEST_F(WizardFormTest, ReturnClicksTheFocusedButton)
{
    Start({});
    const auto press = [](QWidget* button) {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
    };
    press(form_->Button2);
    ASSERT_EQ(form_->CurrentPageName(), "page2");
    press(form_->btnDataSentaku);
    EXPECT_EQ(Selection.runs, 1);
    ASSERT_EQ(form_->listDataInfo->rowCount(), 4);
    press(form_->Button2);
    ASSERT_EQ(form_->CurrentPageName(), "page3");
    press(form_->Button1);
    EXPECT_EQ(form_->CurrentPageName(), "page2");
    messages_.shown.clear();
    messages_.answers = {mrNo};
    press(form_->btnCancel);
    EXPECT_EQ(Texts(),
              std::vector<std::string>{
                  "[キャンセル]ボタンが押されました。\r連動データの作成ウィザードを終了してもよろしいですか？\r"});
    EXPECT_TRUE(form_->isVisible());
}

// Return goes forward from every page as the default button would, the
// focus landing on each page's own control and never on Back.
TEST_F(WizardFormTest, ReturnWalksForwardAndTheFocusNeverRestsOnBack)
{
    TForm1& form = Start({});
    const auto returnOn = [&form](const char* page) {
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        QWidget* focus = form.focusWidget();
        QTest::keyClick(focus ? focus : static_cast<QWidget*>(&form), Qt::Key_Return);
        return WaitFor([&] { return form.CurrentPageName() == QLatin1String(page); });
    };
    ASSERT_TRUE(returnOn("page2"));
    EXPECT_EQ(form.focusWidget(), form.btnDataSentaku);
    // Return on the data button opens the selection; once the data is
    // open, Return goes on.
    ASSERT_TRUE(returnOn("page2"));
    ASSERT_EQ(form.listDataInfo->rowCount(), 4);
    EXPECT_NE(form.focusWidget(), form.Button1);
    ASSERT_TRUE(returnOn("page3"));
    EXPECT_EQ(form.focusWidget(), form.xKikanPanel3a);
    ASSERT_TRUE(returnOn("page4"));
    EXPECT_EQ(form.focusWidget(), form.Edit4a);
    form.Edit4a->setText(QString::fromStdString((folder_ / "ug.xml").string()));
    ASSERT_TRUE(returnOn("page5"));
    EXPECT_EQ(form.focusWidget(), form.Memo5b);
    // Back and Return: forward again, from the page Back led to.
    form.Button1->click();
    ASSERT_EQ(form.CurrentPageName(), "page4");
    EXPECT_EQ(form.focusWidget(), form.Edit4a);
    ASSERT_TRUE(returnOn("page5"));
}

// A file name longer than the system allows fails at the finish; the box
// that says so is the wizard's own, over it.
TEST_F(WizardFormTest, TheFailureOfATooLongFileNameIsToldOverTheWizard)
{
    Start({});
    ToConditions();
    Next();
    ASSERT_EQ(form_->CurrentPageName(), "page4");
    const std::string name = (folder_ / (std::string(300, 'a') + ".xml")).string();
    form_->Edit4a->setText(QString::fromStdString(name));
    Next();
    ASSERT_EQ(form_->CurrentPageName(), "page5");
    ScreenMessagePresenter boxes;
    SetMessagePresenter(&boxes);
    QWidget* owner = nullptr;
    QString text;
    WhenModalShows([&](QWidget* window) {
        auto* box = qobject_cast<TMessageBox2*>(window);
        ASSERT_NE(box, nullptr);
        owner = box->parentWidget();
        for (const QLabel* label : box->Labels)
            text += label->accessibleName();
        QTest::keyClick(box, Qt::Key_Return);
    });
    Next();
    SetMessagePresenter(&messages_);
    EXPECT_TRUE(WaitFor([&] { return !form_->isVisible(); }));
    EXPECT_EQ(owner, form_.get());
    EXPECT_TRUE(text.contains(QStringLiteral("長すぎます"))) << text.toStdString();
    EXPECT_EQ(form_->ResultCode(), WizardFailed);
}

TEST_F(WizardFormTest, CancelButtonAndCloseBoxCancel)
{
    Start({CallerArgument(3, "ug.xml")});
    // No keeps the wizard as it was.
    messages_.answers = {mrNo};
    QTest::mouseClick(form_->btnCancel, Qt::LeftButton);
    EXPECT_TRUE(form_->isVisible());
    ASSERT_EQ(Texts(),
              std::vector<std::string>{
                  "[キャンセル]ボタンが押されました。\r連動データの作成ウィザードを終了してもよろしいですか？\r"});
    // Esc asks the same, from any control of the wizard.
    messages_.answers = {mrNo};
    QTest::keyClick(form_->Button2, Qt::Key_Escape);
    EXPECT_EQ(messages_.shown.size(), 2u);
    EXPECT_TRUE(form_->isVisible());
    messages_.answers = {mrYes};
    QTest::mouseClick(form_->btnCancel, Qt::LeftButton);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(EndAndCollect(), Handed(3, WizardCancelled));

    // The close box (a close that the form did not start itself).
    Start({CallerArgument(5, "ug.xml")});
    form_->close();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(EndAndCollect(), Handed(5, WizardCancelled));

    // The caller closing the wizard from outside, through the main window
    // of the process it started.
    Start({CallerArgument(7, "ug.xml")});
    ASSERT_TRUE(platform::PostMessage(platform::MainWindowHandleOf(QCoreApplication::applicationPid()),
                                      platform::WM_CLOSE, 0, 0));
    QTRY_VERIFY_WITH_TIMEOUT(!form_->isVisible(), 10000);
    EXPECT_EQ(EndAndCollect(), Handed(7, WizardCancelled));
    // Every run logged the operator off again.
    EXPECT_TRUE(schematest::Session((sysDir_ / SysDbFileName).string()).Rows("SELECT * FROM LOGONUSERLIST").empty());
}

TEST_F(WizardFormTest, CancelledLogonEndsWithResultTwo)
{
    Start({CallerArgument(3, "ug.xml")}, false);
    ASSERT_TRUE(form_->Created());
    ASSERT_TRUE(form_->InitApplication());
    AnswerLogon(false);
    form_->show();
    EXPECT_TRUE(WaitFor([&] { return !form_->isVisible(); }));
    EXPECT_FALSE(form_->LoggedOn());
    EXPECT_EQ(EndAndCollect(), Handed(3, WizardFailed));
}

// What the form went through up to the logon box, in order: "paint" for
// its first paint handled from the event loop, "box" when the logon box
// was made over it.
class FirstEvents final : public QObject {
public:
    std::vector<std::string> seen;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const auto once = [this](const char* what) {
            if (std::find(seen.begin(), seen.end(), what) == seen.end())
                seen.push_back(what);
        };
        if (event->type() == QEvent::Paint)
            once("paint");
        // A window made with the form as its owner: the logon box.
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType() && static_cast<QWidget*>(child)->isWindow())
                once("box");
        }
        return false;
    }
};

// The first page is drawn before the logon box is made: the operator sees
// the wizard at once, and the box opens over it.
TEST_F(WizardFormTest, FirstPageIsDrawnBeforeTheLogonBoxIsMade)
{
    Start({CallerArgument(3, "ug.xml")}, false);
    ASSERT_TRUE(form_->InitApplication());
    FirstEvents events;
    form_->installEventFilter(&events);
    AnswerLogon(true);
    form_->show();
    EXPECT_TRUE(WaitFor([this] { return form_->LoggedOn(); }));
    form_->removeEventFilter(&events);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"paint", "box"}));
}

TEST_F(WizardFormTest, DataBelowTheRequiredVersionIsRefused)
{
    Exec("UPDATE ACCVERSION SET MAJOR = 14, MINOR1 = 9, MINOR2 = 0 WHERE REC = 1");
    Start({});
    Next();
    messages_.answers = {mrCancel};
    QTest::mouseClick(form_->btnDataSentaku, Qt::LeftButton);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].Text,
              "このプログラムで処理できるデータバージョンに達していません。\rデータバージョン:15.0.0以降のデータを選択"
              "して下さい。\rデータ選択画面を開き、別のデータを選択しますか？");
    EXPECT_EQ(messages_.shown[0].Type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(form_->listDataInfo->rowCount(), 0);
    EXPECT_FALSE(form_->DataConnected());
    EXPECT_FALSE(DM->IBDatabaseDAT.Connected());
    // OK opens the selection again; a cancelled choice then goes back to the
    // refused data, which is refused again.
    messages_.shown.clear();
    messages_.answers = {mrOk, mrCancel};
    Selection.runs = 0;
    QTest::mouseClick(form_->btnDataSentaku, Qt::LeftButton);
    EXPECT_EQ(Selection.runs, 2);
    EXPECT_EQ(messages_.shown.size(), 2u);
    Next();
    EXPECT_EQ(form_->CurrentPageName(), "page2");
}

// The range always starts with the data's first month; the operator picks
// only its end.
TEST_F(WizardFormTest, DataStartingInTheFourthMonthKeepsItsStart)
{
    Exec("UPDATE ACCDEF1 SET KISHU = '2025-04-01', KIMATU = '2026-03-31', KAISI = '2025-07-01', KAISINO = 4");
    Start({});
    ToConditions();
    TxKikanPanel16* panel = form_->xKikanPanel3a;
    EXPECT_EQ(panel->Stno(), 4);
    EXPECT_EQ(panel->Edno(), 15);
    QTest::mouseClick(panel->Cell(12), Qt::LeftButton);
    EXPECT_EQ(panel->Stno(), 4);
    EXPECT_EQ(panel->Edno(), 12);
    Next();
    form_->Edit4a->setText(QString::fromStdString((folder_ / "ug.xml").string()));
    Next();
    ASSERT_EQ(form_->CurrentPageName(), "page5");
    const QStringList summary = form_->Memo5b->toPlainText().split('\n');
    EXPECT_EQ(summary.value(3), QStringLiteral(" 会計期間      : 2025年 4月 1日 ～ 2026年 3月31日"));
    EXPECT_EQ(summary.value(6), QStringLiteral(" 計算対象期間  : 2025年 7月 ～ 26年 1月"));
    // Back to the conditions: a single month.
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    ASSERT_EQ(form_->CurrentPageName(), "page3");
    QTest::mouseClick(panel->Cell(4), Qt::LeftButton);
    Next();
    Next();
    EXPECT_EQ(form_->Memo5b->toPlainText().split('\n').value(6), QStringLiteral(" 計算対象期間  : 2025年 7月"));
}

// The cells shown selected.
std::vector<int> Highlighted(const TxKikanPanel16& panel)
{
    std::vector<int> cells;
    for (int i = 0; i < panel.CellCount(); ++i)
        if (panel.Cell(i)->palette().color(QPalette::Window) == panel.BackColor())
            cells.push_back(i);
    return cells;
}

std::vector<int> Cells(int from, int to)
{
    std::vector<int> cells;
    for (int i = from; i <= to; ++i)
        cells.push_back(i);
    return cells;
}

// After every choice, by mouse or by key, the strip shows the range the
// wizard counts: from the data's first month to the chosen end.
TEST_F(WizardFormTest, TheStripShowsTheWholeRangeAfterEveryChoice)
{
    Exec("UPDATE ACCDEF1 SET KISHU = '2025-04-01', KIMATU = '2026-03-31', KAISI = '2025-07-01', KAISINO = 4");
    Start({});
    ToConditions();
    TxKikanPanel16* panel = form_->xKikanPanel3a;
    EXPECT_EQ(Highlighted(*panel), Cells(4, 15));
    // The progress window of the data's opening had the activation last.
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QTest::mouseClick(panel->Cell(9), Qt::LeftButton);
    EXPECT_EQ(Highlighted(*panel), Cells(4, 9));
    ASSERT_TRUE(panel->hasFocus());
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers shift;
        int end;
    };
    // (Return goes on to the next page, with the range as the keys left it.)
    for (const Step& step : {Step{Qt::Key_Right, Qt::NoModifier, 10}, Step{Qt::Key_Right, Qt::ShiftModifier, 11},
                             Step{Qt::Key_Left, Qt::ShiftModifier, 10}}) {
        SCOPED_TRACE(testing::Message() << "key " << step.key << ", modifiers " << step.shift.toInt());
        QTest::keyClick(panel, step.key, step.shift);
        EXPECT_EQ(Highlighted(*panel), Cells(4, step.end));
        EXPECT_EQ(panel->Stno(), 4);
        EXPECT_EQ(std::max(panel->Stno(), panel->Edno()), step.end);
    }
    EXPECT_EQ(panel->Edno(), 10);
    QTest::keyClick(panel, Qt::Key_Return);
    ASSERT_EQ(form_->CurrentPageName(), "page4");
    form_->Edit4a->setText(QString::fromStdString((folder_ / "ug.xml").string()));
    Next();
    EXPECT_EQ(form_->Memo5b->toPlainText().split('\n').value(6),
              QStringLiteral(" 計算対象期間  : 2025年 7月 ～ 25年12月"));
}

TEST_F(WizardFormTest, CancelledFirstChoiceLeavesNoData)
{
    Start({});
    Next();
    Selection.answer = 0;
    QTest::mouseClick(form_->btnDataSentaku, Qt::LeftButton);
    EXPECT_EQ(form_->listDataInfo->rowCount(), 0);
    EXPECT_EQ(SystemDef.DataDir, "");
    // A data set chosen, then a cancelled choice: the data stays.
    Selection.answer = 1;
    QTest::mouseClick(form_->btnDataSentaku, Qt::LeftButton);
    ASSERT_EQ(form_->listDataInfo->rowCount(), 4);
    Selection.answer = 0;
    QTest::mouseClick(form_->btnDataSentaku, Qt::LeftButton);
    EXPECT_EQ(form_->listDataInfo->rowCount(), 4);
    EXPECT_EQ(SystemDef.DataDir, dataDir_.string());
    EXPECT_TRUE(DM->IBDatabaseDAT.Connected());
}

struct StartCase {
    const char* label;
    std::vector<std::string> arguments;  // "<caller>" stands for the caller's handle
    bool posted;                         // the caller gets its window back and result 2
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.label;
}

class WizardStartFailureTest : public WizardTest, public testing::WithParamInterface<StartCase> {};

TEST_P(WizardStartFailureTest, BadCommandLinesAreRefused)
{
    std::vector<std::string> arguments;
    for (std::string a : GetParam().arguments) {
        if (a.rfind("<caller>", 0) == 0)
            a = std::to_string(caller_.Handle()) + a.substr(8);
        if (const auto at = a.find("<folder>"); at != std::string::npos)
            a.replace(at, 8, folder_.string());
        arguments.push_back(a);
    }
    TForm1& form = Start(arguments, false);
    EXPECT_FALSE(form.Created());
    EXPECT_EQ(Texts(), std::vector<std::string>{BadArgumentsText});
    const auto events = EndAndCollect();
    if (GetParam().posted)
        EXPECT_EQ(events, (std::vector<platform::WindowEvent>{{WindowEventKind::BroughtToFront, 0, 0, 0},
                                                              {WindowEventKind::Enabled, 0, 0, 0},
                                                              {WindowEventKind::Posted, 1025, 0, WizardFailed}}));
    else
        EXPECT_TRUE(events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WizardStartFailureTest,
    testing::Values(StartCase{"TwoArguments", {"<caller>,1025,3,ug.xml", "more"}, false},
                    StartCase{"HandleNotANumber", {"window,1025,3,ug.xml"}, false},
                    StartCase{"FunctionNotANumber", {"<caller>,1025,three,ug.xml"}, true},
                    // Refused at the start, not after the whole wizard.
                    StartCase{"FunctionNegative", {"<caller>,1025,-3,ug.xml"}, true},
                    StartCase{"NoFileName", {"<caller>,1025,3"}, true},
                    StartCase{"FolderWithoutAName", {"<caller>,1025,3,<folder>/"}, true},
                    StartCase{"NameTooLong", {"<caller>,1025,3," + std::string(10000, 'u')}, true},
                    StartCase{"PartTooLong", {"<caller>,1025,3,<folder>/" + std::string(256, 'u')}, true},
                    StartCase{"MissingFolder", {"<caller>,1025,3,<folder>/missing/ug.xml"}, true},
                    StartCase{"SystemDriveRoot", {"<caller>,1025,3,/ug.xml"}, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(WizardTest, MissingApplicationInformationEndsWithResultTwo)
{
    std::filesystem::remove(folder_ / "prog" / "AppInfo.ini");
    TForm1& form = Start({CallerArgument(3, "ug.xml")}, false);
    EXPECT_FALSE(form.Created());
    EXPECT_EQ(Texts(), std::vector<std::string>{"アプリケーションの設定ファイル(AppInfo.ini)が見つかりませんでした。\r"
                                                "アプリケーションを強制終了します。"});
    EXPECT_EQ(EndAndCollect(), Handed(3, WizardFailed));
}

TEST_F(WizardTest, OlderProductIsRefused)
{
    WriteAppInfo("14.2.0");
    TForm1& form = Start({}, false);
    EXPECT_FALSE(form.Created());
    EXPECT_EQ(Texts(),
              std::vector<std::string>{"このアプリケーションはインストールされている「Ledrix財務」のバージョンに"
                                       "対応していません。\rバージョン:15.0.0以降をインストールしてください。"
                                       "\r\rアプリケーションを強制終了します。"});
}

// A store that cannot be read is not an old product.
TEST_F(WizardTest, UnreadableRegistryStoreIsReportedAsSuch)
{
    const std::string hive = folders::RegistryDir() + "/HKEY_LOCAL_MACHINE.ini";
    std::ofstream(hive, std::ios::binary | std::ios::app) << "\xEF\xBB\xBF\xFF\xFE broken\r\n";
    TForm1& form = Start({CallerArgument(3, "ug.xml")}, false);
    EXPECT_FALSE(form.Created());
    const std::vector<std::string> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("インストールされている製品の情報(レジストリ)を読み込めませんでした。\r", 0), 0u)
        << texts[0];
    EXPECT_NE(texts[0].find("HKEY_LOCAL_MACHINE.ini"), std::string::npos) << texts[0];
    EXPECT_EQ(EndAndCollect(), Handed(3, WizardFailed));
}

TEST_F(WizardTest, FailedEnvironmentShowsTheInitialisationMessage)
{
    TForm1& form = Start({}, false);
    ASSERT_TRUE(form.Created());
    WizardProgram.SetUpEnvironment = [](std::string& message) {
        message = "環境の設定に失敗しました。";
        return false;
    };
    EXPECT_FALSE(form.InitApplication());
    WizardProgram = TWizardProgram{};
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].Text, "環境の設定に失敗しました。");
    EXPECT_EQ(messages_.shown[0].Buttons, std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbYes});
}

}  // namespace
