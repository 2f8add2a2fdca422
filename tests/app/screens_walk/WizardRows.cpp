// The rows of the conversion wizard: each of its pages as the operator
// reaches it (logged on, the data chosen for the pages after the data
// page), and the windows it opens itself: the boxes it shows, its save
// dialog and that dialog's overwrite question.
//
// Every row starts the wizard for real (a logon on the system database, the
// company data opened for the later pages) in the wizard tests' world, and
// the walk starts it again after every action that ended it: a row takes
// several seconds.

#include "ScreenRows.h"

#include "app/wizard/WizardTestSupport.h"
#include "controls/dialogs/ScreenMessagePresenter.h"
#include "controls/dialogs/TMessageBox2.h"
#include "controls/dialogs/TxProgressForm.h"
#include "foundation/hooks/UserMessage.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>

namespace screenwalk {
namespace {

// The wizard tests' world, kept while a row is walked.
class WizardScreenWorld final : public wizardtest::WizardWorld {
public:
    WizardScreenWorld()
    {
        LayOutCompany("screens-walk-wizard");
        LayOutWizard();
        // Every start installs the launcher, as the program's does (the
        // end of the wizard before clears it). The selection screen has
        // rows of its own: here it chooses the world's data as a user would.
        WizardProgram.InstallHooks = [] {
            ProcessLauncherHook = [](const std::string&, std::int32_t, const std::string&) {
                return wizardtest::TestDataSelection().Execute(true);
            };
        };
        // The world records messages; the walk shows them as the program does.
        InstallScreenMessagePresenter();
        current = this;
    }
    ~WizardScreenWorld()
    {
        current = nullptr;
        WizardProgram = TWizardProgram{};
        ClearWizard();
        ClearCompany();
    }

    static inline WizardScreenWorld* current = nullptr;

    const std::string& ProgramPath() const { return programPath_; }
    std::filesystem::path Documents() const { return world_.Root() / "documents"; }
};

std::shared_ptr<void> MakeWizardWorld()
{
    return std::make_shared<WizardScreenWorld>();
}

// The wizard started as the program starts it, the operator logged on by the
// row's answer to the logon box.
TForm1* StartedWizard()
{
    auto* form = new TForm1(TWizardStart{{}, WizardScreenWorld::current->ProgramPath()});
    if (!form->Created() || !form->InitApplication()) {
        ADD_FAILURE() << "the wizard did not start";
        return form;
    }
    form->show();
    EXPECT_TRUE(wizardtest::WaitFor([form] { return form->LoggedOn(); })) << "the operator did not log on";
    return form;
}

void Next(TForm1* form)
{
    QTest::mouseClick(form->Button2, Qt::LeftButton);
}

// The wizard on its page (1 to 5) as the operator reaches it.
TForm1* WizardOnPage(int page)
{
    TForm1* form = StartedWizard();
    if (page >= 2)
        Next(form);
    if (page >= 3) {
        QTest::mouseClick(form->btnDataSentaku, Qt::LeftButton);
        Next(form);
    }
    if (page >= 4)
        Next(form);
    if (page >= 5) {
        if (form->Edit4a->text().isEmpty())
            form->Edit4a->setText(
                QString::fromStdString((WizardScreenWorld::current->Documents() / "uchiwake.xml").string()));
        Next(form);
    }
    EXPECT_EQ(form->CurrentPageName(), QStringLiteral("page%1").arg(page));
    // The progress window of the data's opening had the activation last.
    form->activateWindow();
    return form;
}

// Keeps the message the wizard shows while act runs, as the box the
// program shows for it, left open over the wizard; the wizard gets the
// answer meanwhile and goes on.
TMessageBox2* BoxShownBy(TForm1* form, TModalResult answer, const std::function<void()>& act)
{
    class BoxCatcher final : public IMessagePresenter {
    public:
        BoxCatcher(TForm1* form, TModalResult answer) : form_(form), answer_(answer), previous_(MessagePresenter())
        {
            SetMessagePresenter(this);
        }
        ~BoxCatcher() override { SetMessagePresenter(previous_); }
        TModalResult Present(const TUserMessage& message) override
        {
            if (box == nullptr) {
                box = new TMessageBox2(form_);
                box->SetupMessage(MessageBoxRecordOf(message));
            }
            return answer_;
        }
        TMessageBox2* box = nullptr;

    private:
        TForm1* form_;
        TModalResult answer_;
        IMessagePresenter* previous_;
    } catcher(form, answer);
    act();
    EXPECT_NE(catcher.box, nullptr) << "the wizard showed no message";
    return catcher.box;
}

// A box the wizard shows and stays under.
BuiltScreen BoxOverWizard(int page, TModalResult answer, const std::function<void(TForm1*)>& act)
{
    TForm1* form = WizardOnPage(page);
    TMessageBox2* box = BoxShownBy(form, answer, [&] { act(form); });
    return Own(box, form);
}

// A box the wizard shows as it ends: nothing stays under it.
BuiltScreen BoxAtTheEnd(const std::function<void(TForm1*)>& prepare)
{
    TForm1* form = WizardOnPage(4);
    prepare(form);
    Next(form);
    TMessageBox2* box = BoxShownBy(form, mrOk, [form] { Next(form); });
    QPointer<QWidget> guard(form);
    return {box, nullptr, std::shared_ptr<QWidget>(form, [guard](QWidget*) { delete guard.data(); })};
}

bool IsCancelQuestion(QWidget* window)
{
    auto* box = qobject_cast<TMessageBox2*>(window);
    return box && box->Labels[0]->text().startsWith(QStringLiteral("[キャンセル]ボタンが押されました。"));
}

// The logon of every start; the wizard's own windows; and yes to ending the
// wizard, so that Esc and the cancel button end it as the operator
// confirms.
bool AnswerForTheWizard(QWidget* window)
{
    if (auto* logon = qobject_cast<TLogonBox*>(window)) {
        if (!logon->isActiveWindow())
            logon->activateWindow();
        else if (!logon->property("walkLoggedOn").toBool()) {
            logon->setProperty("walkLoggedOn", true);
            wizardtest::LogOn(*logon);
        }
        return true;
    }
    // The wizard being started, and its progress window while it works.
    if (qobject_cast<TForm1*>(window) || qobject_cast<TxProgressForm*>(window))
        return true;
    if (IsCancelQuestion(window)) {
        auto* box = static_cast<TMessageBox2*>(window);
        for (QPushButton* button : box->Buttons)
            if (button && button->isVisible() && button->text().startsWith(QStringLiteral("はい")))
                button->click();
        return true;
    }
    return false;
}

ScreenRow WizardRow(const char* name, std::function<BuiltScreen()> build)
{
    ScreenRow row(name, MakeWizardWorld, std::move(build));
    row.Answer = AnswerForTheWizard;
    return row;
}

}  // namespace

std::vector<ScreenRow> WizardRows()
{
    std::vector<ScreenRow> rows;
    const char* pages[] = {"WizardPage1", "WizardPage2", "WizardPage3", "WizardPage4", "WizardPage5"};
    for (int page = 1; page <= 5; ++page)
        rows.push_back(WizardRow(pages[page - 1], [page] { return Own(WizardOnPage(page)); }));
    rows.push_back(WizardRow("WizardNoData", [] { return BoxOverWizard(2, mrOk, [](TForm1* form) { Next(form); }); }));
    rows.push_back(WizardRow("WizardCancelQuestion", [] {
        return BoxOverWizard(1, mrNo, [](TForm1* form) { QTest::mouseClick(form->btnCancel, Qt::LeftButton); });
    }));
    rows.push_back(WizardRow("WizardCreated", [] {
        return BoxAtTheEnd([](TForm1* form) {
            form->Edit4a->setText(
                QString::fromStdString((WizardScreenWorld::current->Documents() / "ug.xml").string()));
        });
    }));
    rows.push_back(WizardRow("WizardFailed", [] {
        return BoxAtTheEnd([](TForm1* form) {
            form->Edit4a->setText(
                QString::fromStdString((WizardScreenWorld::current->Documents() / "missing" / "ug.xml").string()));
        });
    }));
    rows.push_back(WizardRow("WizardSaveDialog", [] {
        TForm1* form = WizardOnPage(4);
        form->PrepareSaveDialog();
        return Own(form->SaveDialog1, form);
    }));
    // The question the save dialog asks before it replaces a file, as the
    // toolkit asks it (its own text, in the translation the program loads).
    rows.push_back(WizardRow("WizardSaveOverwrite", [] {
        TForm1* form = WizardOnPage(4);
        const std::filesystem::path file = WizardScreenWorld::current->Documents() / "uchiwake.xml";
        std::ofstream(file) << "kept";
        form->Edit4a->setText(QString::fromStdString(file.string()));
        form->PrepareSaveDialog();
        form->SaveDialog1->setWindowModality(Qt::ApplicationModal);
        form->SaveDialog1->show();
        auto* question = new QMessageBox(
            QMessageBox::Warning, form->SaveDialog1->windowTitle(),
            QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(QStringLiteral("uchiwake.xml")),
            QMessageBox::Yes | QMessageBox::No, form->SaveDialog1);
        question->setDefaultButton(QMessageBox::No);
        QPointer<QWidget> guard(form);
        return BuiltScreen{question, form->SaveDialog1,
                           std::shared_ptr<QWidget>(form, [guard](QWidget*) { delete guard.data(); })};
    }));
    return rows;
}

}  // namespace screenwalk
