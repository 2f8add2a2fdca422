// Every window of the program as its user meets it, walked the same way: one
// row a screen (built with its fixture in the state a user first sees it),
// then, generically from its widgets:
// - every text it shows is Japanese, but for the texts the screens write in
//   English on purpose (the allow-list below, screen by screen);
// - every text fits its control (no clipped caption, none wrapped out of
//   its room);
// - a key without a caption is not enabled;
// - Esc closes the window and only it (a message over a screen leaves the
//   screen open);
// - the mouse on every enabled button does something a user sees (a window
//   opens or closes, a text, value or state changes, a message shows);
// - Return on a focused button clicks it;
// - every enabled function key acts from the keyboard as its button does.
// A screen added later joins the walk with a row of the table.

#include "ScreenRows.h"
#include "ScreenWalker.h"
#include "UrlRecorder.h"
#include "controls/dialogs/ApplicationTitle.h"
#include "controls/dialogs/ScreenMessagePresenter.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/FirebirdServerFixture.h"
#include "support/UserKeys.h"

#include <QApplication>

#include <algorithm>
#include <set>
#include <QDeadlineTimer>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace screenwalk;

// Texts a screen shows in English on purpose: a file name, a product name,
// the notation of a unit or format.
struct AllowedEnglish {
    const char* Screen;
    const char* Text;
};

const AllowedEnglish allowedEnglish[] = {
    // The OK buttons of every dialog ("*": any screen).
    {"*", "OK"},
    {"*", "OK(O)"},
    {"*", "ＯＫ"},
    // The program's name in the logon's greeting, the wizard's title.
    {"Logon", "Varimon連動コンポーネント を利用するには"},
    {"TLogonBox", "Varimon連動コンポーネント を利用するには"},
    {"WizardPage1", "内訳概況書のVarimon from Ledrix財務 15（内訳書）"},
    {"WizardPage2", "内訳概況書のVarimon from Ledrix財務 15（内訳書）"},
    {"WizardPage3", "内訳概況書のVarimon from Ledrix財務 15（内訳書）"},
    {"WizardPage4", "内訳概況書のVarimon from Ledrix財務 15（内訳書）"},
    {"WizardPage5", "内訳概況書のVarimon from Ledrix財務 15（内訳書）"},
    {"WizardPage4", "連動先となる『内訳概況書のVarimon（内訳書）』で使用する中間ファイルを指定します。"},
    // The wizard's boxes are captioned with its title.
    {"WizardNoData", "内訳概況書のVarimon from Ledrix財務 15（内訳書）"},
    {"WizardCancelQuestion", "内訳概況書のVarimon from Ledrix財務 15（内訳書）"},
    {"WizardCreated", "内訳概況書のVarimon from Ledrix財務 15（内訳書）"},
    {"WizardFailed", "内訳概況書のVarimon from Ledrix財務 15（内訳書）"},
    {"TMessageBox2", "内訳概況書のVarimon from Ledrix財務 15（内訳書）"},
    // The save dialog's filter names the extension; its overwrite question
    // names the file.
    {"WizardSaveDialog", "中間ﾌｧｲﾙ (*.xml)"},
    {"QFileDialog", "中間ﾌｧｲﾙ (*.xml)"},
    {"WizardSaveOverwrite", "uchiwake.xml は既に存在します。\n置き換えますか?"},
    {"QMessageBox", "uchiwake.xml は既に存在します。\n置き換えますか?"},
    // The number column of the data lists (with the sort mark while the
    // list is sorted by it), of the relay's lists; the password's example.
    {"DataSelection", "No▲"},
    {"DataSelectionForWizard", "No▲"},
    {"DataSelectionCarrying", "No▲"},
    {"SharedDataSelection", "No"},
    {"DataPlaces", "No"},
    {"Communication", "No."},
    {"CommunicationCloud", "No."},
    {"CommunicationPassword", "例： ABC123"},
    // The preview's page jump, the margin dialog's limits and button.
    {"Preview", "Jmp"},
    {"PreviewMargins", "逆方向はマイナス （max=100）"},
    {"PreviewMargins", "(max=50)"},
    {"PreviewMargins", "ＯＫ"},
    {"Tfmyohaku", "逆方向はマイナス （max=100）"},
    {"Tfmyohaku", "(max=50)"},
    {"Tfmyohaku", "ＯＫ"},
    // The update list's version column.
    {"UpdateBox", "Ver."},
    // The colour dialog of the toolkit names the notation.
    {"QColorDialog", "HTML:"},
};

bool IsAllowed(const QString& screen, const QString& text)
{
    for (const AllowedEnglish& a : allowedEnglish)
        if ((screen == QString::fromUtf8(a.Screen) || QByteArray(a.Screen) == "*") && text == QString::fromUtf8(a.Text))
            return true;
    return false;
}

void Settle()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// The screen of a row as the walk holds it: rebuilt once an action closed
// it, so that each action starts on the screen as the user met it.
class Walked {
public:
    Walked(const ScreenRow& row, Sweeper& sweeper) : row_(row), sweeper_(sweeper) {}
    ~Walked() { Drop(); }

    // The screen again as the user first meets it.
    void Rebuild() { Build(); }

    // Acts on each button of the screen in turn, named, on the screen as
    // it stands (built again when an action closed it).
    template <class Act>
    void EachButton(Act act)
    {
        for (std::size_t i = 0;; ++i) {
            const std::vector<QWidget*> buttons = Buttons(Window());
            if (i >= buttons.size())
                return;
            act(buttons[i], NameOf(buttons[i]) + " \"" + CaptionOf(buttons[i]) + "\"");
        }
    }

    QWidget* Window()
    {
        if (!built_.Window || !built_.Window->isVisible() || (Under() && !Under()->isVisible()))
            Build();
        return built_.Window;
    }
    QWidget* Under() const { return built_.Under; }
    bool Closed() const { return !built_.Window || !built_.Window->isVisible(); }
    bool UnderClosed() const { return built_.Under && !built_.Under->isVisible(); }

    // What a user could see change: the window's state, windows that
    // opened, the window or the one under it going.
    // Whether the look moves away from before: the help opener runs as a
    // process of its own, so its page shows once that process wrote it; a
    // look that stays gives up after a few seconds.
    bool LookChangedFrom(const QString& before) const
    {
        const QDeadlineTimer deadline(5000);
        while (Look() == before) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    QString Look() const
    {
        return (built_.Window ? StateOf(built_.Window) : QStringLiteral("gone")) +
               QStringLiteral("\nopened %1").arg(sweeper_.Opened()) + (UnderClosed() ? "\nunder gone" : "") +
               "\npages " + pages_.Pages().join(' ');
    }

private:
    void Drop()
    {
        if (built_.Window)
            sweeper_.Forget(built_.Window);
        if (built_.Under)
            sweeper_.Forget(built_.Under);
        built_ = {};
        Settle();
    }

    void Build()
    {
        Drop();
        built_ = row_.Build();
        ASSERT_TRUE(built_.Window) << "the screen was not built";
        if (built_.Under) {
            sweeper_.Know(built_.Under);
            if (!built_.Under->isVisible())
                built_.Under->show();
        }
        sweeper_.Know(built_.Window);
        // A dialog runs modally, as exec() runs it.
        if (qobject_cast<QDialog*>(built_.Window.data()) && !built_.Window->isVisible())
            built_.Window->setWindowModality(Qt::ApplicationModal);
        if (!built_.Window->isVisible())
            built_.Window->show();
        built_.Window->raise();
        built_.Window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(built_.Window.data(), 2000)) << "the screen did not become active";
        Settle();
        if (row_.Shown)
            row_.Shown(built_.Window);
        Settle();
        if (!pictured_)
            Picture();
    }

    // With LEDRIX_SCREEN_PICTURES naming a folder, the window as the user
    // first meets it is saved there as <row>.png, for looking at it.
    void Picture()
    {
        pictured_ = true;
        const QString folder = qEnvironmentVariable("LEDRIX_SCREEN_PICTURES");
        if (folder.isEmpty())
            return;
        const QString file = folder + QLatin1Char('/') + QString::fromUtf8(row_.Name) + QStringLiteral(".png");
        EXPECT_TRUE(built_.Window->grab().save(file)) << "could not write " << file.toStdString();
    }

    const ScreenRow& row_;
    Sweeper& sweeper_;
    BuiltScreen built_;
    UrlRecorder pages_;
    bool pictured_ = false;
};

class ScreensWalk : public ::testing::TestWithParam<ScreenRow> {};

TEST_P(ScreensWalk, MeetsItsUsersRules)
{
    const ScreenRow& row = GetParam();
    // The engine's messages show as the program shows them, as windows.
    InstallScreenMessagePresenter();
    SetApplicationTitle(QStringLiteral("連動ﾃﾞｰﾀの作成"));
    // The Firebird root of the tests, before any database opens.
    dbtest::TestFirebird::Get();
    const std::shared_ptr<void> world = row.World ? row.World() : nullptr;
    // F1 opens the installed pages.
    SystemDef.HelpDir = LEDRIX_HELP_SOURCE_DIR;
    Sweeper sweeper;
    sweeper.Allowed = IsAllowed;
    sweeper.Answer = row.Answer;
    {
        Walked screen(row, sweeper);
        QWidget* window = screen.Window();
        ASSERT_TRUE(window);

        const auto skipped = [&row](const QString& what) {
            return std::find(row.Skipped.begin(), row.Skipped.end(), what) != row.Skipped.end();
        };

        // What it shows.
        for (const ShownText& t : VisibleTexts(window)) {
            const QStringList words = EnglishWords(t.Text);
            if (IsPath(t.Text))
                continue;
            if (!words.isEmpty() && !IsAllowed(QString::fromUtf8(row.Name), t.Text))
                ADD_FAILURE() << "English in " << t.Where.toStdString() << ": \"" << t.Text.toStdString() << "\"";
            const QString fault = FitFault(t);
            if (!fault.isEmpty())
                ADD_FAILURE() << "\"" << t.Text.toStdString() << "\" does not fit " << t.Where.toStdString() << ": "
                              << fault.toStdString();
        }
        for (QWidget* b : Buttons(window))
            if (b->isEnabled() && CaptionIsBlank(b) && !HasPicture(b) && !skipped(CaptionOf(b)))
                ADD_FAILURE() << NameOf(b).toStdString() << " has no caption but is enabled";

        // Esc: the window goes, the one under it stays.
        if (!skipped(QStringLiteral("Esc"))) {
            UserKeyClick(Qt::Key_Escape);
            Settle();
            EXPECT_TRUE(screen.Closed()) << "Esc did not close the screen";
            EXPECT_FALSE(screen.UnderClosed()) << "Esc closed the window under the screen too";
        }

        // The mouse on every enabled button.
        std::set<QString> idle;
        screen.EachButton([&](QWidget* b, const QString& name) {
            if (!b->isEnabled() || IsChosen(b) || skipped(CaptionOf(b)))
                return;
            const QString before = screen.Look();
            QTest::mouseClick(b, Qt::LeftButton, {}, ClickPoint(b));
            Settle();
            if (!screen.LookChangedFrom(before)) {
                idle.insert(name);
                ADD_FAILURE() << "the mouse on " << name.toStdString() << " does nothing";
            }
        });

        // Return on every enabled button that takes the focus.
        screen.Rebuild();
        screen.EachButton([&](QWidget* b, const QString& name) {
            if (!b->isEnabled() || !(b->focusPolicy() & Qt::TabFocus) || idle.count(name) || skipped(CaptionOf(b)) ||
                qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b) || IsChosen(b))
                return;
            b->setFocus(Qt::TabFocusReason);
            Settle();
            if (QApplication::focusWidget() != b)
                return;
            const QString before = screen.Look();
            UserKeyClick(Qt::Key_Return);
            Settle();
            EXPECT_TRUE(screen.LookChangedFrom(before))
                << "Return on the focused " << name.toStdString() << " does nothing";
        });

        // Every enabled function key from the keyboard.
        screen.Rebuild();
        screen.EachButton([&](QWidget* b, const QString& name) {
            const int key = FunctionKeyOf(b);
            if (!key || !b->isEnabled() || idle.count(name) || skipped(CaptionOf(b)))
                return;
            const QString before = screen.Look();
            UserKeyClick(static_cast<Qt::Key>(Qt::Key_F1 + key - 1));
            Settle();
            EXPECT_TRUE(screen.LookChangedFrom(before))
                << "the key F" << key << " of " << name.toStdString() << " does nothing";
        });
    }
    for (const std::string& fault : sweeper.Faults)
        ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensWalk, ::testing::ValuesIn(ScreenRows()),
                         [](const ::testing::TestParamInfo<ScreenRow>& info) { return std::string(info.param.Name); });

}  // namespace
