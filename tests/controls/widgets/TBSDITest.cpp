/*
 * Tests the TBSDI base form, the base of process screens and dialogs, in three groups: key
 * handling, the first show without a database, and the size memory and process history against
 * real databases. TestScreen builds a form the way a descendant does, and GlobalsGuard copies
 * SystemDef and AccInf when it is made. When it goes, it puts them back and clears the menu hook
 * and the account information loader, so each test may change these globals freely. The key cases
 * run from a parameter table, and most show tests loop over a small list of cases inside one test.
 * The database fixture copies the base masters into its folder, connects both databases and
 * replaces the history procedure so that each state it is handed also lands in a PROBE table.
 */
#include "controls/widgets/TBSDI.h"

#include "controls/widgets/TLedrixExDateEdit.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxKikanPanel16.h"
#include "controls/widgets/TxPlButton.h"
#include "foundation/companydata/AccInfoLoader.h"
#include "foundation/program/SystemDef.h"
#include "foundation/data/AccInf.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/data/DataModule.h"
#include "platform/DateTime.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "support/DatabaseMasters.h"
#include "support/QueryRows.h"
#include "support/RecordingMessagePresenter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace dbtest;

namespace {

// A process screen or dialog as descendants build one: controls first, then
// the base set-up, then the switches.
class TestScreen : public TBSDI {
public:
    // kikanMove reaches the period selector before FormCreate; the period test reads the
    // selector's range straight after construction, with no show, so the range is settled inside
    // this constructor.
    explicit TestScreen(TFormBorderStyle style, bool kikanMove = true) : TBSDI(nullptr, style)
    {
        setObjectName(QStringLiteral("TestScreen"));
        setWindowTitle(QStringLiteral("仕訳入力"));
        label = new QLabel(QStringLiteral("本・支店別の支店コード"), this);
        label->setGeometry(100, 50, 200, 20);
        edit = new QLineEdit(this);
        edit->setGeometry(100, 80, 120, 22);
        button = new TxPlButton(QStringLiteral("btnF12"), this);
        button->setGeometry(100, 110, 80, 30);
        kikan = new TxKikanPanel16(this);
        kikan->setObjectName(QStringLiteral("KikanPanel16"));
        kikan->SetKikanMove(kikanMove);
        kikan->setGeometry(10, 150, 248, 24);
        date = new TLedrixExDateEdit(this);
        date->move(10, 180);
        FormCreate();
        // Every test keeps its form as a local or watches it through a QPointer; with KeepOnClose
        // false a closed form frees itself, as the modal-run test shows.
        KeepOnClose = true;
        // A form whose CreatedOK is false reports a failed set-up and closes on its first show, as
        // the failed set-up test shows.
        CreatedOK = true;
    }

    // Waits until the form is really active, so that key clicks and focus changes reach it, then
    // gives focus to the edit that the key and hint tests start from.
    void ShowActive()
    {
        show();
        activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(this));
        edit->setFocus();
    }

    QLabel* label;
    QLineEdit* edit;
    TxPlButton* button;
    TxKikanPanel16* kikan;
    TLedrixExDateEdit* date;
};

// Program globals that the form reads, put back afterwards.
class GlobalsGuard {
public:
    // Restores in the destructor. It is declared first in each test, or is a fixture member, so it
    // is destroyed after the forms and they are gone before the globals are put back.
    ~GlobalsGuard()
    {
        SystemDef = def_;
        AccInf = acc_;
        MenuCallbackHook = nullptr;
        SetAccInfoLoader(nullptr);
    }

private:
    // Copies taken when the guard is made, before the test touches the globals.
    TSystemDef def_ = SystemDef;
    TACCINF acc_ = AccInf;
};

// ---------------------------------------------------------------------------
// Keys

struct KeyCase {
    const char* name;
    TFormBorderStyle style;
    int key;
    Qt::KeyboardModifiers shift;
    bool hasButton;
    bool buttonVisible;
    bool buttonEnabled;
    bool buttonHandler;
    // closes expects the form hidden after the key; clicked expects OnClick to have run exactly
    // once.
    bool closes;
    bool clicked;
    int lastKey;  // the modifier's own release comes last
};

// Lets the test output name a case by its name rather than by its bytes.
void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class TBSDIKeys : public ::testing::TestWithParam<KeyCase> {
protected:
    GlobalsGuard guard;
};

TEST_P(TBSDIKeys, KeyUp)
{
    const KeyCase& c = GetParam();
    TestScreen form(c.style);
    // With these three switches off, the key tests touch no database.
    form.UseProcHistory = false;
    form.UseSizeMemory = false;
    form.ReloadAccInfo = false;
    int clicks = 0;
    bool focusedOnClick = false;
    // Without a handler, the button is set but has no OnClick; F12 then behaves as if there were
    // no button.
    if (c.buttonHandler)
        form.button->OnClick = [&](QObject* sender) {
            EXPECT_EQ(sender, form.button);
            focusedOnClick = form.button->hasFocus();
            ++clicks;
        };
    // The edit holds focus before the key, so focusedOnClick being true shows that the form moved
    // focus to the button before calling OnClick.
    form.button->setFocusPolicy(Qt::StrongFocus);
    form.button->setEnabled(c.buttonEnabled);
    if (c.hasButton)
        form.F12Button = form.button;
    form.ShowActive();
    form.button->setVisible(c.buttonVisible);
    form.edit->setFocus();

    // keyClick presses the modifier, clicks the key and then releases the modifier, so with Shift,
    // Ctrl or Alt held the modifier's release comes last and LastKey holds its code.
    QTest::keyClick(form.edit, static_cast<Qt::Key>(c.key), c.shift);
    EXPECT_EQ(!form.isVisible(), c.closes);
    EXPECT_EQ(clicks, c.clicked ? 1 : 0);
    if (c.clicked) {
        EXPECT_TRUE(focusedOnClick);
    }
    // In the table LastKey is 0 only in the case where the button took F12.
    EXPECT_EQ(form.LastKey, c.lastKey);
}

constexpr auto kNone = Qt::NoModifier;
// Fields: name, style, key, modifier, hasButton, buttonVisible, buttonEnabled, buttonHandler,
// closes, clicked, lastKey. Esc closes only a dialog and F12 closes only a sizeable form, and the
// held Shift, Ctrl or Alt of the modifier cases stops each. A dialog's F12 presses its F12 button
// only when the button is set, visible, enabled and has a handler; F1 does nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, TBSDIKeys,
    ::testing::Values(
        KeyCase{"DialogEscCloses", bsDialog, Qt::Key_Escape, kNone, false, true, true, true, true, false, 27},
        KeyCase{"FormEscIgnored", bsSizeable, Qt::Key_Escape, kNone, false, true, true, true, false, false, 27},
        KeyCase{"DialogEscWithShiftIgnored", bsDialog, Qt::Key_Escape, Qt::ShiftModifier, false, true, true, true,
                false, false, 16},
        KeyCase{"FormF12Closes", bsSizeable, Qt::Key_F12, kNone, false, true, true, true, true, false, 123},
        KeyCase{"FormF12WithCtrlIgnored", bsSizeable, Qt::Key_F12, Qt::ControlModifier, false, true, true, true, false,
                false, 17},
        KeyCase{"FormF12WithAltIgnored", bsSizeable, Qt::Key_F12, Qt::AltModifier, false, true, true, true, false,
                false, 18},
        KeyCase{"DialogF12PressesButton", bsDialog, Qt::Key_F12, kNone, true, true, true, true, false, true, 0},
        KeyCase{"DialogF12HiddenButton", bsDialog, Qt::Key_F12, kNone, true, false, true, true, false, false, 123},
        KeyCase{"DialogF12DisabledButton", bsDialog, Qt::Key_F12, kNone, true, true, false, true, false, false, 123},
        KeyCase{"DialogF12ButtonWithoutHandler", bsDialog, Qt::Key_F12, kNone, true, true, true, false, false, false,
                123},
        KeyCase{"DialogF12WithoutButton", bsDialog, Qt::Key_F12, kNone, false, true, true, true, false, false, 123},
        KeyCase{"DialogF1Nothing", bsDialog, Qt::Key_F1, kNone, true, true, true, true, false, false, 112}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// First show without a database: zoom, period selector, labels, hooks

TEST(TBSDIShowTest, ZoomsByOperatorFontOverStandardFont)
{
    GlobalsGuard guard;
    struct Case {
        int operatorSize;
        int zoom;
    };
    // Zoom is the operator size over the standard size in percent: 12 over 10 gives 120 and 9
    // gives 90. At 96 logical dots per inch, 120 % gives round(115.2) = 115 pixels per inch, and
    // the label's left of 100 becomes round(100 × 115 / 96) = 120.
    for (const Case c : {Case{10, 100}, Case{12, 120}, Case{9, 90}}) {
        SystemDef.StandardFont = {"IPAPGothic", 10, 0, 128, 0};
        SystemDef.OperatorFont = {"IPAGothic", c.operatorSize, 0, 128, 0};
        TestScreen form(bsDialog);
        form.show();
        // Expected values come from the screen's own logical resolution, so the test holds on any
        // display.
        const int screenPPI = static_cast<int>(std::lround(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
        EXPECT_EQ(form.ZoomPercent, c.zoom) << c.operatorSize;
        const int ppi = static_cast<int>(std::lround(screenPPI * c.zoom / 100.0));
        EXPECT_EQ(form.PixelsPerInch(), ppi);
        const auto scaled = [&](int v) {
            return static_cast<int>(std::lround(static_cast<double>(v) * ppi / screenPPI));
        };
        EXPECT_EQ(form.label->geometry(), QRect(scaled(100), scaled(50), scaled(200), scaled(20))) << c.operatorSize;
        EXPECT_EQ(form.font().family(), QStringLiteral("IPAGothic"));
        EXPECT_EQ(form.font().pointSize(), c.operatorSize);
        // The layout keeps what the form was built with.
        ASSERT_FALSE(form.Layout.empty());
        EXPECT_EQ(form.Layout[0].Left, 100);
        EXPECT_EQ(form.Layout[0].Width, 200);
        // A second show repeats nothing.
        form.hide();
        form.show();
        EXPECT_EQ(form.label->geometry(), QRect(scaled(100), scaled(50), scaled(200), scaled(20)));
    }
}

TEST(TBSDIShowTest, PeriodSelectorStartsAtTheDataStartMonth)
{
    GlobalsGuard guard;
    AccInf.SIME = 99;
    AccInf.KISHU = EncodeDate(2024, 4, 1);
    AccInf.KIMATU = EncodeDate(2025, 3, 31);
    AccInf.KAISI = AccInf.KISHU;
    struct Case {
        int kaisino;
        bool kikanMove;
        int stno;
        int edno;
    };
    // Each case gives KAISINO, kikanMove, then the expected start and end. The start is not simply
    // KAISINO: 7 gives 8 and 12 gives 14, while 1 and 13 give 0. The end is 15 where the selector
    // may move and equals the start where it may not.
    const Case cases[] = {
        {4, true, 4, 15},    {4, false, 4, 4},  {1, false, 0, 0}, {7, true, 8, 15},
        {12, false, 14, 14}, {13, false, 0, 0}, {0, true, 0, 15},
    };
    for (const Case& c : cases) {
        AccInf.KAISINO = c.kaisino;
        TestScreen form(bsDialog, c.kikanMove);
        EXPECT_EQ(form.kikan->Stno(), c.stno) << c.kaisino;
        EXPECT_EQ(form.StartPeriod, c.stno) << c.kaisino;
        EXPECT_EQ(form.kikan->Edno(), c.edno) << c.kaisino;
    }
}

TEST(TBSDIShowTest, EraDateEditsFollowTheOperatorsEraSwitch)
{
    GlobalsGuard guard;
    // EraDisplay 1 makes the date edits take era input and sets rsWareki; 0 leaves them on
    // rsSeireki.
    for (int era : {0, 1}) {
        SystemDef.EraDisplay = era;
        TestScreen form(bsDialog);
        EXPECT_EQ(form.date->EditGengo(), era == 1);
        EXPECT_EQ(form.date->Gengo(), era == 1 ? rsWareki : rsSeireki);
    }
}

TEST(TBSDIShowTest, MedicalChartCallsBranchesFacilities)
{
    GlobalsGuard guard;
    // MedicalChart 1 changes the label's branch wording into facility wording at the first show; 0
    // leaves it as built.
    for (std::uint8_t medical : {0, 1}) {
        AccInf.MedicalChart = medical;
        TestScreen form(bsDialog);
        form.show();
        EXPECT_EQ(form.label->text(),
                  medical ? QStringLiteral("施設別の施設コード") : QStringLiteral("本・支店別の支店コード"));
    }
}

TEST(TBSDIShowTest, MenuHookAskedForOtherScreensThenTheMenuAnswer)
{
    GlobalsGuard guard;
    // The hook first gets command 10, whose answer counts the other screens. With 0, it then gets
    // 11 with the menu name and then 4; only the low byte of 11's answer 0x1234, 0x34, becomes
    // MenuAnswer. With 2, the form stops after 10, clears MenuAnswer from 9 to 0 and turns
    // CallMenuHook off.
    for (int otherScreens : {0, 2}) {
        std::vector<std::pair<int, std::string>> calls;
        MenuCallbackHook = [&](std::int32_t command, const std::string& text) {
            calls.emplace_back(command, text);
            return command == 10 ? otherScreens : command == 11 ? 0x1234 : 0;
        };
        SystemDef.MenuAnswer = 9;
        TestScreen form(bsDialog);
        form.CallMenuHook = true;
        form.show();
        if (otherScreens == 0) {
            const std::vector<std::pair<int, std::string>> expected{{10, ""}, {11, "ZorvathMenu"}, {4, ""}};
            EXPECT_EQ(calls, expected);
            EXPECT_EQ(SystemDef.MenuAnswer, 0x34);
            EXPECT_TRUE(form.CallMenuHook);
        } else {
            const std::vector<std::pair<int, std::string>> expected{{10, ""}};
            EXPECT_EQ(calls, expected);
            EXPECT_EQ(SystemDef.MenuAnswer, 0);
            EXPECT_FALSE(form.CallMenuHook);
        }
    }
}

TEST(TBSDIShowTest, FrameCompensationMovesControlsLeftButNotGroupedOnes)
{
    GlobalsGuard guard;
    // A frame height of 4 gives no compensation and 6 gives 4, so with 6 the label built at 100
    // moves to 96.
    EXPECT_EQ(TBSDI::FrameCompensation(4), 0);
    EXPECT_EQ(TBSDI::FrameCompensation(6), 4);
    SystemDef.FrameHeight = 6;
    TestScreen form(bsSizeable);
    form.UseProcHistory = false;
    form.UseSizeMemory = false;
    form.ReloadAccInfo = false;
    auto* kept = new QFrame(&form);
    kept->setObjectName(QStringLiteral("pnlSwkInA"));
    kept->setGeometry(2, 300, 100, 40);
    auto* inside = new QLabel(QStringLiteral("x"), kept);
    inside->move(20, 5);
    form.show();
    EXPECT_EQ(form.label->x(), 96);
    EXPECT_EQ(kept->x(), 0);     // moved, not below 0
    EXPECT_EQ(inside->x(), 20);  // inside the journal panel: kept
    TBSDI dialog(nullptr, bsDialog);
    auto* label = new QLabel(&dialog);
    label->move(50, 5);
    dialog.FormCreate();
    dialog.KeepOnClose = true;
    dialog.show();
    EXPECT_EQ(label->x(), 50);  // dialogs get no compensation
}

TEST(TBSDIShowTest, FailedSetUpIsReportedAndCloses)
{
    GlobalsGuard guard;
    // Collects the messages shown while it lives, so the test can read their text, type and
    // buttons.
    RecordingMessagePresenter presenter;
    TestScreen form(bsDialog);
    // Cleared after construction, so the failure appears at the first show. The one message begins
    // with the window title, offers only Yes, and the form ends hidden.
    form.CreatedOK = false;
    form.show();
    EXPECT_FALSE(form.CheckCreatedOK());
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].Text, "仕訳入力画面の初期化に失敗しました。\r処理を終了します。");
    EXPECT_EQ(presenter.shown[0].Buttons, std::vector<TMsgDlgBtn>{TMsgDlgBtn::mbYes});
    EXPECT_FALSE(form.isVisible());
}

// A form that frees itself on close, run modally: closed while a step of it
// waits and processes messages (as a backup's wait does), it is still there
// for the step and when exec returns, and goes once its caller is back in
// the message loop.
TEST(TBSDIShowTest, AFormRunModallyFreesItselfOnlyAfterItsRun)
{
    GlobalsGuard guard;
    // On the heap because with KeepOnClose false the form frees itself; the QPointer turns null
    // once it is deleted.
    auto* form = new TestScreen(bsDialog);
    form->KeepOnClose = false;
    const QPointer<TestScreen> alive(form);
    bool aliveAfterTheWait = false;
    // This timer fires inside exec. It queues the close, then spins the event loop as a waiting
    // step would until the form is hidden or ten seconds pass, then runs one more round for
    // anything the close posted.
    QTimer::singleShot(0, form, [form, &alive, &aliveAfterTheWait] {
        QTimer::singleShot(0, form, [form] { form->close(); });
        const QDeadlineTimer deadline(10000);
        while (alive && alive->isVisible() && !deadline.hasExpired())
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        aliveAfterTheWait = !alive.isNull();
    });
    const int result = form->exec();
    EXPECT_TRUE(aliveAfterTheWait) << "the form freed itself under the waiting step";
    ASSERT_FALSE(alive.isNull()) << "the form freed itself inside exec";
    EXPECT_EQ(QDialog::Rejected, result);
    EXPECT_FALSE(form->isVisible());
    // Only delivering deferred deletes frees the form, so the close posted the free and it waited
    // until now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "the form was not freed after its run";
}

TEST(TBSDIShowTest, HintMemoShowsTheLongHintOfTheFocusedControl)
{
    GlobalsGuard guard;
    TestScreen form(bsDialog);
    auto* memo = new QLabel(&form);
    form.HintMemo = memo;
    // A tooltip with a bar shows only the part after the bar; the other one, without a bar, shows
    // whole.
    form.edit->setToolTip(QStringLiteral("科目|科目コードを入力します"));
    auto* other = new QLineEdit(&form);
    other->setToolTip(QStringLiteral("摘要のみ"));
    form.ShowActive();
    form.edit->setFocus();
    EXPECT_EQ(memo->text(), QStringLiteral("科目コードを入力します"));
    other->setFocus();
    EXPECT_EQ(memo->text(), QStringLiteral("摘要のみ"));
}

// A form opened from another window belongs to it: it stays a window of its
// own, takes the owner's caption, and goes when its owner goes. No owner, or
// the form itself, changes nothing but the remembered owner.
TEST(TBSDIShowTest, SetParentWindowMakesTheCallerTheOwner)
{
    GlobalsGuard guard;
    auto owner = std::make_unique<QWidget>();
    owner->setWindowTitle(QStringLiteral("データ選択"));
    QPointer<TestScreen> form = new TestScreen(bsDialog);
    EXPECT_EQ(form->OwnerWindow, nullptr);
    EXPECT_EQ(form->OwnerCaption, QStringLiteral("仕訳入力"));

    // Null, or the form itself, sets OwnerWindow to the argument, leaves the form without a parent
    // and keeps its own title as OwnerCaption.
    for (QWidget* none : {static_cast<QWidget*>(nullptr), static_cast<QWidget*>(form.data())}) {
        form->SetParentWindow(none);
        EXPECT_EQ(form->OwnerWindow, none);
        EXPECT_EQ(form->parentWidget(), nullptr);
        EXPECT_EQ(form->OwnerCaption, QStringLiteral("仕訳入力"));
    }

    // A real owner becomes the parent, yet the form stays a separate dialog window. It records the
    // owner's caption, keeps its own title, and is deleted with its owner, which the QPointer
    // going null shows.
    form->SetParentWindow(owner.get());
    EXPECT_EQ(form->OwnerWindow, owner.get());
    EXPECT_EQ(form->OwnerCaption, QStringLiteral("データ選択"));
    EXPECT_EQ(form->parentWidget(), owner.get());
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(form->windowType(), Qt::Dialog);
    owner->show();
    form->show();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("仕訳入力"));
    owner.reset();
    EXPECT_TRUE(form.isNull());
}

// The list grids take the operator's colours: one background for every row
// in scheme 1, the two client colours alternating in any other; the
// through-border colour tells the edition.
TEST(TBSDIShowTest, ListGridsTakeTheOperatorsColours)
{
    GlobalsGuard guard;
    const std::uint8_t savedEdition = EditionFlag;
    // The operator's colours are stored blue-green-red, lowest byte red.
    SystemDef.ColHeaderColor = 0x302010;
    SystemDef.ClientColor = 0x605040;
    SystemDef.ClientColor1 = 0x908070;
    SystemDef.ClientColor2 = 0xC0B0A0;
    SystemDef.ActiveColor = 0x0000FF;
    // Read lowest byte first, so 0x605040 becomes red 0x40, green 0x50 and blue 0x60.
    const QColor client(0x40, 0x50, 0x60), client1(0x70, 0x80, 0x90), client2(0xA0, 0xB0, 0xC0);
    const QColor grey(128, 128, 128), green(0, 128, 0), orange(255, 107, 36);
    struct Case {
        int scheme;
        std::uint8_t edition;
        QColor back, odd, thru;
    };
    // Edition 0 gives a green through-border and editions 1 and 2 orange; the header colour
    // 0x302010 becomes #102030 in the style sheet, and ActiveColor 0x0000FF a red focus border.
    for (const Case& c : {Case{1, 0, client, client, green}, Case{0, 0, client1, client2, green},
                          Case{2, 1, client1, client2, orange}, Case{1, 2, client, client, orange}}) {
        SCOPED_TRACE(testing::Message() << "scheme " << c.scheme << " edition " << int(c.edition));
        EditionFlag = c.edition;
        TPerfectGrid grid;
        TBSDI::SetPerfectGridColors(&grid, c.scheme);
        EXPECT_EQ(grid.FixedBackColor, QColor(0x10, 0x20, 0x30));
        EXPECT_EQ(grid.FocusBorderColor, QColor(255, 0, 0));
        for (const QColor& line : {grid.FixedBorderColor, grid.BorderColor, grid.DisabledColor})
            EXPECT_EQ(line, grey);
        EXPECT_EQ(grid.ThruBorderColor, c.thru);
        // What the screen shows, not only what the grid holds.
        EXPECT_EQ(grid.palette().color(QPalette::Base), c.back);
        EXPECT_EQ(grid.palette().color(QPalette::AlternateBase), c.odd);
        EXPECT_NE(grid.styleSheet().indexOf(QStringLiteral("background-color: #102030")), -1)
            << grid.styleSheet().toStdString();
    }
    // EditionFlag is outside GlobalsGuard, so it is put back here.
    EditionFlag = savedEdition;
}

TEST(TBSDIShowTest, SetFormPositionPlacesOverTheMainFormOrTheScreen)
{
    GlobalsGuard guard;
    // The frame, caption and menu heights feed the kind 1 offsets below.
    SystemDef.FrameHeight = 4;
    SystemDef.CaptionHeight = 20;
    SystemDef.MenuHeight = 18;
    QWidget main;
    main.setGeometry(100, 50, 600, 400);
    main.show();
    TBSDI::SetMainForm(&main);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // Sizes are the window's outer ones, frame included.
    TBSDI probe(nullptr, bsDialog);
    probe.resize(200, 100);
    probe.show();
    const int w = probe.frameGeometry().width();
    const int h = probe.frameGeometry().height();
    const QRect mainFrame = main.frameGeometry();
    struct Case {
        int kind;
        QPoint pos;
    };
    // Kind 1 centres in the area (10, 20, 400, 300) of the main form's inside: right of its frame
    // of 4, below frame 4, caption 20 and menu 18. Kind 2 centres over the main form's outer
    // frame, and kind 3 on the work area.
    const Case cases[] = {
        {1, {main.x() + 4 + 10 + (400 - w) / 2, main.y() + 4 + 20 + 18 + 20 + (300 - h) / 2}},
        {2, {main.x() + (mainFrame.width() - w) / 2, main.y() + (mainFrame.height() - h) / 2}},
        {3, {work.x() + (work.width() - w) / 2, work.y() + (work.height() - h) / 2}},
    };
    for (const Case& c : cases) {
        TBSDI form(nullptr, bsDialog);
        form.FormCreate();
        form.resize(200, 100);
        form.show();
        form.SetFormPosition(10, 20, 400, 300, c.kind);
        EXPECT_EQ(form.pos(), c.pos) << c.kind;
    }
    // An area beyond the work area's edge keeps the form inside it.
    TBSDI form(nullptr, bsDialog);
    form.FormCreate();
    form.resize(200, 100);
    form.show();
    // An area starting at the work area's far corner would put the form outside, so it is pushed
    // back to end at the right and bottom edges.
    form.SetFormPosition(work.width(), work.height(), 0, 0, 1);
    EXPECT_EQ(form.pos(), QPoint(work.x() + work.width() - w, work.y() + work.height() - h));
    // Placed once and on the screen: stays.
    form.PositionPending = false;
    form.move(40, 30);
    form.SetFormPosition(0, 0, 0, 0, 2);
    EXPECT_EQ(form.pos(), QPoint(40, 30));
    // SetMainForm keeps its form past this call, so it is cleared before the local main form goes.
    TBSDI::SetMainForm(nullptr);
}

// ---------------------------------------------------------------------------
// Size memory and process history on real databases

class TBSDIDatabaseTest : public FirebirdTest {
protected:
    void SetUp() override
    {
        FirebirdTest::SetUp();
        SystemDef.USER = User;
        SystemDef.PASSWORD = Password;
        SystemDef.HOSTNAME.clear();
        SystemDef.LogDir = folder_.string();
        SystemDef.SYSDIR = (folder_ / "sys").string();
        SystemDef.DataDir = (folder_ / "data").string();
        SystemDef.OPCODE = 100001;
        SystemDef.PCName = "PC-KEIRI01";
        ConnectionMode = 0;
        // Fresh copies of the system and company masters for every test, so rows written by one
        // test never reach another.
        CopyMasterFile(BaseMaster(dbupdate::BaseSchema::SystemDatabase), folder_ / "sys" / "qhaccdef.fdb");
        CopyMasterFile(BaseMaster(dbupdate::BaseSchema::CompanyDatabase), folder_ / "data" / "qhacc.fdb");
        DM = std::make_unique<TDM>();
        ASSERT_TRUE(DM->fnAccDefConnected("", true));
        ASSERT_TRUE(DM->fnAccDatConnected("", "", false));
        // The history procedure also records the states it is given.
        Run(DM->IBDatabaseDAT, "CREATE TABLE PROBE (STATE VARCHAR(20))", true);
        // The replaced procedure first stores the STATE it gets and then still deletes the OPINF
        // row. It goes with the parameter check off, its body naming :STATE, :OPCODE and :JOBNAME.
        Run(DM->IBDatabaseDAT,
            "ALTER PROCEDURE OPINF_DELETE (OPCODE INTEGER, JOBNAME VARCHAR(40), STATE VARCHAR(20)) AS "
            "BEGIN INSERT INTO PROBE VALUES (:STATE); "
            "DELETE FROM OPINF WHERE OPCODE = :OPCODE AND JOBNAME = :JOBNAME; END",
            false);
        // Counts reloads of the account information instead of loading anything.
        SetAccInfoLoader([this] {
            ++reloads;
            return true;
        });
    }
    void TearDown() override
    {
        DM.reset();
        ConnectionMode = savedMode_;
    }

    static void Run(db::Database& database, const std::string& sql, bool paramCheck)
    {
        db::Transaction transaction(database);
        transaction.Start();
        db::Query query(database, transaction);
        query.SetParamCheck(paramCheck);
        query.SetSQL(sql);
        query.ExecSQL();
        transaction.Commit();
    }

    std::vector<std::string> SizeRows()
    {
        return dbtest::QueryRows(DM->IBDatabaseDEF,
                                 "SELECT OPCODE, FMNAME, FMTOP, FMLEFT, FMHEIGHT, FMWIDTH, DEFHEIGHT, DEFWIDTH "
                                 "FROM FORMRSIZE");
    }
    std::vector<std::string> HistoryRows()
    {
        // The open time is reduced to whether it is set, since its value differs from run to run.
        return dbtest::QueryRows(DM->IBDatabaseDAT,
                                 "SELECT OPCODE, JOBNAME, PCNAME, TRIM(IIF(OPENTIME IS NULL, 'no time', 'time')) "
                                 "FROM OPINF");
    }
    std::vector<std::string> Probe() { return dbtest::QueryRows(DM->IBDatabaseDAT, "SELECT STATE FROM PROBE"); }

    GlobalsGuard guard;
    RecordingMessagePresenter presenter;
    int reloads = 0;

private:
    // Initialised when the fixture is made, before SetUp sets ConnectionMode to 0, and put back in
    // TearDown.
    const std::uint8_t savedMode_ = ConnectionMode;
};

TEST_F(TBSDIDatabaseTest, ScreenWritesAndRestoresItsSizeAndHistory)
{
    {
        TestScreen form(bsSizeable);
        form.show();
        // No size row yet: the default size, stored once with its default.
        EXPECT_EQ(SizeRows(), std::vector<std::string>{"100001,TestScreen,0,0,648,1012,648,1012"});
        // The first show of a process screen adds a history row for this operator, job and PC, and
        // hands the procedure one state; the close below hands it a second one.
        EXPECT_EQ(HistoryRows(), std::vector<std::string>{"100001,仕訳入力,PC-KEIRI01,time"});
        EXPECT_EQ(Probe(), std::vector<std::string>{"エラー終了"});
        EXPECT_EQ(reloads, 1);
        EXPECT_EQ(SystemDef.ProcessScreenOpen, 1);
        EXPECT_EQ(form.minimumSize(), QSize(603, 372));  // 60 % of the size as built

        form.hide();
        form.show();  // nothing of the first show again
        EXPECT_EQ(reloads, 1);
        EXPECT_EQ(Probe().size(), 1u);

        // Size rows hold top, left, height, width and the two defaults, so move(30, 40) and 700 ×
        // 500 store top 40, left 30, height 500 and width 700, with the defaults unchanged.
        form.move(30, 40);
        form.resize(700, 500);
        form.close();
        EXPECT_EQ(SizeRows(), std::vector<std::string>{"100001,TestScreen,40,30,500,700,648,1012"});
        // The close removes the history row through the procedure.
        EXPECT_TRUE(HistoryRows().empty());
        EXPECT_EQ(Probe(), (std::vector<std::string>{"エラー終了", "正常終了"}));
    }
    // A new form of the same name takes the stored size and position and adds no second row.
    TestScreen again(bsSizeable);
    again.show();
    EXPECT_EQ(again.size(), QSize(700, 500));
    EXPECT_EQ(again.pos(), QPoint(30, 40));
    EXPECT_EQ(SizeRows().size(), 1u);
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(TBSDIDatabaseTest, DialogWritesNothing)
{
    // A dialog keeps no size, writes no history and does not reload the account information.
    TestScreen dialog(bsDialog);
    dialog.show();
    dialog.close();
    EXPECT_TRUE(SizeRows().empty());
    EXPECT_TRUE(HistoryRows().empty());
    EXPECT_TRUE(Probe().empty());
    EXPECT_EQ(reloads, 0);
}

TEST_F(TBSDIDatabaseTest, NoSizeSaveKeepsTheStoredSize)
{
    TestScreen form(bsSizeable);
    // NoSizeSave leaves the row from the first show as it was, whatever size the form has when it
    // closes.
    form.NoSizeSave = true;
    form.show();
    form.resize(700, 500);
    form.close();
    EXPECT_EQ(SizeRows(), std::vector<std::string>{"100001,TestScreen,0,0,648,1012,648,1012"});
}

TEST_F(TBSDIDatabaseTest, SavedScreenValueUnderTheFormName)
{
    TestScreen form(bsDialog);
    // Stored under the form name, so another form of the same name reads it back; the row's
    // STYLENAME is 020- followed by the upper-cased name.
    form.ScreenKeyValue = "KIKAN=4,15";
    form.StoreScreenKeyValue();
    TestScreen other(bsDialog);
    other.LoadScreenKeyValue();
    EXPECT_EQ(other.ScreenKeyValue, "KIKAN=4,15");
    EXPECT_EQ(dbtest::QueryRows(DM->IBDatabaseDEF, "SELECT STYLENAME FROM STYLECOLOR"),
              std::vector<std::string>{"020-TESTSCREEN"});
}

TEST_F(TBSDIDatabaseTest, HistoryFailureIsLoggedAndShown)
{
    // Without the procedure, the history step at the first show fails.
    Run(DM->IBDatabaseDAT, "DROP PROCEDURE OPINF_DELETE", true);
    TestScreen form(bsSizeable);
    form.show();
    // The history failed; the show went on and said so.
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].Type, TMsgDlgType::mtError);
    EXPECT_TRUE(HistoryRows().empty());
}

}  // namespace
