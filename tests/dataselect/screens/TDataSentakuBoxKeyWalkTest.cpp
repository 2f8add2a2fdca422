// A walk over every key and button of the data-selection screen in each
// kind of work, on a row with data and on a blank row: each one that is
// enabled does what its caption says (opens its dialog, asks its question,
// chooses, copies, closes), and the walk lists what it found enabled.

#include "dataselect/screens/DataSentakuMaintenanceFixture.h"
#include "dataselect/screens/DataSentakuServer.h"

#include "controls/widgets/TxCheckBox.h"
#include "foundation/hooks/HostHooks.h"

#include "support/DesktopOpenerStandIn.h"
#include "support/ScopedEnv.h"
#include "support/WaitFor.h"

#include <QDialog>

#include <cstdlib>

#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using dstest::Aoba;
using dstest::Col;

// Row 1 holds data and row 2 is left blank; each walk case runs on one of the two, and row 5 (see
// SetUp) holds the data the program had before.
constexpr int NamedRow = 1;
constexpr int BlankRowNo = 2;

// One control of the screen: its name in the walk's list and where it is.
struct Control {
    // The name used in the walk's list for controls other than function keys; for ESC and the F
    // keys, Label uses the key's caption instead.
    const char* name;
    QWidget* (*of)(TDataSentakuBox&);
};

// The order here is the order of each case's expected `enabled` string, and the order in which the
// walk clicks the controls.
const Control Controls[] = {
    {"ESC", [](TDataSentakuBox& f) -> QWidget* { return f.ESC; }},
    {"F1", [](TDataSentakuBox& f) -> QWidget* { return f.F1; }},
    {"F2", [](TDataSentakuBox& f) -> QWidget* { return f.F2; }},
    {"F3", [](TDataSentakuBox& f) -> QWidget* { return f.F3; }},
    {"F4", [](TDataSentakuBox& f) -> QWidget* { return f.F4; }},
    {"F5", [](TDataSentakuBox& f) -> QWidget* { return f.F5; }},
    {"F6", [](TDataSentakuBox& f) -> QWidget* { return f.F6; }},
    {"F7", [](TDataSentakuBox& f) -> QWidget* { return f.F7; }},
    {"F8", [](TDataSentakuBox& f) -> QWidget* { return f.F8; }},
    {"F12", [](TDataSentakuBox& f) -> QWidget* { return f.F12; }},
    {"検索", [](TDataSentakuBox& f) -> QWidget* { return f.btnSearch; }},
    {"検索解除", [](TDataSentakuBox& f) -> QWidget* { return f.btnSearchCancel; }},
    {"情報", [](TDataSentakuBox& f) -> QWidget* { return f.btnDataInfo; }},
    {"更新", [](TDataSentakuBox& f) -> QWidget* { return f.btnListUpdate; }},
    {"共有取得", [](TDataSentakuBox& f) -> QWidget* { return f.btnKyoyuDataDown; }},
    {"共有保管", [](TDataSentakuBox& f) -> QWidget* { return f.btnKyoyuDataUp; }},
    {"ｸﾗｳﾄﾞ", [](TDataSentakuBox& f) -> QWidget* { return f.btnCloudShare; }},
    {"自動化", [](TDataSentakuBox& f) -> QWidget* { return f.cboxKyoyuDataAuto; }},
};

// kind is handed to OpenKind as the kind of work the screen opens in; rec is NamedRow or
// BlankRowNo.
struct WalkCase {
    int kind;
    int rec;
    // The controls found enabled, in the order of Controls, with the
    // caption of each function key.
    const char* enabled;
    // The connection mode: 0 stand-alone, 1 and 2 the list on the data
    // server.
    int mode = 0;
};

// Lets gtest print a failing parameter readably, e.g. "kind 2, blank row, mode 1".
std::ostream& operator<<(std::ostream& out, const WalkCase& c)
{
    return out << "kind " << c.kind << (c.rec == NamedRow ? ", data row" : ", blank row") << ", mode " << c.mode;
}

class DataSentakuKeyWalkTest : public dstest::MaintenanceScreenTest, public ::testing::WithParamInterface<WalkCase> {
protected:
    void SetUp() override
    {
        MaintenanceScreenTest::SetUp();
        DataRow(NamedRow, Aoba);
        BlankRow(BlankRowNo);
        // The data the program worked on before: what a cancel goes back to.
        DataRow(5, dstest::Hikari);
        SystemDef.DataDir = Folder(5);
        SystemDef.HelpDir = LEDRIX_HELP_SOURCE_DIR;
        savedLauncher_ = ProcessLauncherHook;
        // Records "name|lines" for the F3 branch to check, and returns 2 in place of starting the
        // process.
        ProcessLauncherHook = [this](const std::string& name, std::int32_t, const std::string& lines) {
            launched_ = name + "|" + lines;
            return 2;
        };
        // Only the server cases (mode 1 or 2) move the world onto the data server and set
        // ConnectionMode; mode 0 stays stand-alone.
        if (GetParam().mode != 0) {
            // The data folders' parent becomes the server's data root, so
            // that its file procedures reach every row's folder.
            dstest::MoveWorldOntoServer(folder_, fs::path(Folder(NamedRow)).parent_path());
            ConnectionMode = static_cast<std::uint8_t>(GetParam().mode);
        }
    }
    void TearDown() override
    {
        ProcessLauncherHook = savedLauncher_;
        MaintenanceScreenTest::TearDown();
    }

    // Puts DataDir and DataPathRegistered back on row 5 and clears DataSelectResult before each
    // open, because an earlier F12 may have moved them and would skew the next control's check.
    TDataSentakuBox& OpenOnRow(int kind, int rec)
    {
        SystemDef.DataDir = Folder(5);
        SystemDef.DataPathRegistered = Folder(5);
        SystemDef.DataSelectResult.clear();
        TDataSentakuBox& f = OpenKind(kind);
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        // The cursor is placed on the row and the keys refreshed, so each key's caption and
        // enabled state follow that row.
        f.PerfectGrid1->MoveCursor(RowOf(rec), 0);
        f.PerfectGrid1->setFocus();
        f.UpdateFunctionKeys();
        return f;
    }
    // A control counts only if it is visible and enabled; a function key whose caption ends in ':'
    // (a key number with no function after it) is left out even when enabled.
    static bool Usable(QWidget* control)
    {
        if (!control->isVisible() || !control->isEnabled())
            return false;
        auto* key = qobject_cast<TxPlButton*>(control);
        return !key || !key->CaptionA().Caption.endsWith(QLatin1Char(':'));
    }
    // A key is named by its caption, e.g. "F2:コピー", so the expected strings and ActAndCheck's
    // branches follow what the operator sees; every other control keeps its name from Controls.
    static QString Label(const Control& control, QWidget* widget)
    {
        auto* key = qobject_cast<TxPlButton*>(widget);
        const QString name = QString::fromUtf8(control.name);
        const bool functionKey = name == QStringLiteral("ESC") || name.startsWith(QLatin1Char('F'));
        return key && functionKey ? key->CaptionA().Caption : name;
    }
    // The next modal window's title; the window is closed unanswered.
    void ExpectWindow(const char* title)
    {
        // The handler is registered before the click because the modal window blocks the click; it
        // checks the title, then rejects a dialog or closes any other window, so nothing is
        // carried out.
        const QString expected = QString::fromUtf8(title);
        WhenModalShows([expected](QWidget* window) {
            EXPECT_EQ(expected, window->windowTitle());
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
            else
                window->close();
        });
    }
    // Clicks the control and checks that it did what its label says.
    void ActAndCheck(const WalkCase& c, const QString& label, QWidget* control);

    DesktopOpenerStandIn browser_;
    ScopedEnv path_{"PATH", browser_.Bin() + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "")};
    std::size_t opened_ = 0;
    std::string launched_;

private:
    TProcessLauncherHook savedLauncher_;
};

// Every question the step asks is answered No and the shown messages are cleared first, so each
// branch sees only what its own click produced and no step that changes data goes ahead.
void DataSentakuKeyWalkTest::ActAndCheck(const WalkCase& c, const QString& label, QWidget* control)
{
    TDataSentakuBox& f = *form_;
    const std::string folder = Folder(c.rec);
    const auto click = [control] { QTest::mouseClick(control, Qt::LeftButton); };
    const auto shows = [this](const char* text) { EXPECT_TRUE(presenter.Shows(text)) << text; };
    presenter.shown.clear();
    presenter.answers = {mrNo};
    const std::string l = label.toStdString();
    // Cancel hides the screen with result 2.
    if (l == "ESC:ｷｬﾝｾﾙ") {
        click();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(2, f.result());
    } else if (l == "F1:ヘルプ") {
        click();
        // The browser opens out of process, so the check waits for it instead of reading the list
        // at once.
        ASSERT_TRUE(testsupport::WaitFor([this] { return browser_.Opened().size() == opened_ + 1; }));
        EXPECT_TRUE(QString::fromStdString(browser_.Opened().back()).endsWith(QStringLiteral("file01.html")));
        ++opened_;
    } else if (l == "F2:コピー") {
        click();
        EXPECT_EQ(QStringLiteral("F2:貼り付け"), f.F2->CaptionA().Caption);
        EXPECT_EQ(6, StatusOf(folder));
        QTest::keyClick(f.PerfectGrid1, Qt::Key_Escape);
        EXPECT_EQ(1, StatusOf(folder));
    } else if (l == "F3:新規作成") {
        click();
        // rfind(prefix, 0) == 0 means launched_ starts with the wizard's name and the row's data
        // path.
        EXPECT_EQ(0u, launched_.rfind("QvKihonWiz|DataPath=" + folder + "\r", 0)) << launched_;
        launched_.clear();
    } else if (l == "F4:領域追加") {
        ExpectWindow("データの領域追加");
        click();
    } else if (l == "F5:ﾃﾞｰﾀ削除") {
        ExpectWindow("データの削除");
        click();
        // The delete's consent was rejected, so the data file must still be there.
        EXPECT_TRUE(fs::exists(folder + "/qhacc.fdb"));
    } else if (l == "F6:保存") {
        ExpectWindow("データの保存");
        click();
    } else if (l == "F7:復元") {
        ExpectWindow("データの復元");
        click();
    } else if (l == "F8:印刷") {
        ExpectWindow("データリストの印刷");
        click();
    } else if (l == "F12:選択") {
        click();
        const bool named = c.rec == NamedRow;
        const bool emptyWanted = c.kind == 2 || c.kind == 4;
        if (named == emptyWanted) {
            // Data where an empty place is wanted, or no data where data is.
            EXPECT_TRUE(f.isVisible());
            EXPECT_FALSE(presenter.shown.empty());
        } else {
            EXPECT_FALSE(f.isVisible());
            EXPECT_EQ(1, f.result());
            if (emptyWanted) {
                // For kinds 2 and 4 the choice comes back in DataSelectResult as a PATH1= line for
                // the folder, not in DataDir.
                EXPECT_EQ(0u, SystemDef.DataSelectResult.rfind("PATH1=" + folder + "\r", 0));
            } else {
                EXPECT_EQ(folder, SystemDef.DataDir);
            }
            if (c.kind == 5) {
                // Kind 5 also leaves a backup of the chosen data in the carry folder.
                EXPECT_TRUE(fs::exists(Carry() + "/qhacc.fbk"));
            }
        }
    } else if (l == "検索") {
        ExpectWindow("検索条件の設定");
        click();
    } else if (l == "情報") {
        ExpectWindow("データの詳細情報");
        click();
    } else if (l == "更新") {
        click();
        // Update only asks; the No answered above keeps the list from being read again.
        shows("データリストの更新を行います。\rよろしいですか？");
    } else if (l == "共有取得") {
        ExpectWindow("共有データの選択");
        click();
    } else if (l == "自動化") {
        // The checkbox is clicked twice, so the setting goes 0 to 1 and back to 0 and the next
        // case starts as this one did.
        click();
        EXPECT_EQ(1, SystemDef.AutoShareData);
        click();
        EXPECT_EQ(0, SystemDef.AutoShareData);
    } else {
        // A newly enabled control with no branch here fails the walk rather than passing
        // unchecked.
        ADD_FAILURE() << "the walk knows no effect for " << l;
    }
}

// The first pass reads the enabled controls on one screen; the second pass clicks each on a screen
// opened afresh, because a click may close the screen or leave it in copy mode.
TEST_P(DataSentakuKeyWalkTest, EveryEnabledKeyAndButtonDoesWhatItsCaptionSays)
{
    const WalkCase& c = GetParam();
    QStringList enabled;
    {
        TDataSentakuBox& f = OpenOnRow(c.kind, c.rec);
        for (const Control& control : Controls)
            if (Usable(control.of(f)))
                enabled << Label(control, control.of(f));
    }
    // The labels are joined with single spaces and compared with the case's whole string, so a
    // control enabled or disabled by mistake, or a changed caption, shows here.
    EXPECT_EQ(c.enabled, enabled.join(QLatin1Char(' ')).toStdString());
    for (const Control& control : Controls) {
        TDataSentakuBox& f = OpenOnRow(c.kind, c.rec);
        QWidget* widget = control.of(f);
        if (!Usable(widget))
            continue;
        SCOPED_TRACE(control.name);
        ActAndCheck(c, Label(control, widget), widget);
        // A fatal failure, such as F1's page never opening, stops the walk instead of clicking on
        // from a broken state.
        if (HasFatalFailure())
            return;
    }
}

// The server cases are run only on the blank row; there F4 is enabled while 共有取得 and 自動化 are not.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DataSentakuKeyWalkTest,
    ::testing::Values(
        WalkCase{0, NamedRow,
                 "ESC:ｷｬﾝｾﾙ F1:ヘルプ F2:コピー F5:ﾃﾞｰﾀ削除 F6:保存 F7:復元 F8:印刷 F12:選択 検索 情報 更新 自動化"},
        WalkCase{0, BlankRowNo,
                 "ESC:ｷｬﾝｾﾙ F1:ヘルプ F3:新規作成 F7:復元 F8:印刷 F12:選択 検索 情報 更新 共有取得 自動化"},
        WalkCase{1, NamedRow,
                 "ESC:ｷｬﾝｾﾙ F1:ヘルプ F2:コピー F5:ﾃﾞｰﾀ削除 F6:保存 F7:復元 F8:印刷 F12:選択 検索 情報 更新 自動化"},
        WalkCase{1, BlankRowNo,
                 "ESC:ｷｬﾝｾﾙ F1:ヘルプ F3:新規作成 F7:復元 F8:印刷 F12:選択 検索 情報 更新 共有取得 自動化"},
        WalkCase{2, NamedRow,
                 "ESC:ｷｬﾝｾﾙ F1:ヘルプ F2:コピー F5:ﾃﾞｰﾀ削除 F6:保存 F7:復元 F8:印刷 F12:選択 検索 情報 更新 自動化"},
        WalkCase{2, BlankRowNo, "ESC:ｷｬﾝｾﾙ F1:ヘルプ F7:復元 F8:印刷 F12:選択 検索 情報 更新 共有取得 自動化"},
        WalkCase{3, NamedRow, "ESC:ｷｬﾝｾﾙ F12:選択 情報 更新 自動化"},
        WalkCase{3, BlankRowNo, "ESC:ｷｬﾝｾﾙ F12:選択 情報 更新 共有取得 自動化"},
        WalkCase{4, NamedRow, "ESC:ｷｬﾝｾﾙ F5:ﾃﾞｰﾀ削除 F12:選択 検索 情報 更新 自動化"},
        WalkCase{4, BlankRowNo, "ESC:ｷｬﾝｾﾙ F12:選択 検索 情報 更新 共有取得 自動化"},
        WalkCase{5, NamedRow, "ESC:ｷｬﾝｾﾙ F12:選択 検索 情報 更新 自動化"},
        WalkCase{5, BlankRowNo, "ESC:ｷｬﾝｾﾙ F12:選択 検索 情報 更新 共有取得 自動化"},
        // New data in the server modes: a blank row of the server's list.
        WalkCase{0, BlankRowNo, "ESC:ｷｬﾝｾﾙ F1:ヘルプ F3:新規作成 F4:領域追加 F7:復元 F8:印刷 F12:選択 検索 情報 更新",
                 1},
        WalkCase{1, BlankRowNo, "ESC:ｷｬﾝｾﾙ F1:ヘルプ F3:新規作成 F4:領域追加 F7:復元 F8:印刷 F12:選択 検索 情報 更新",
                 1},
        WalkCase{0, BlankRowNo, "ESC:ｷｬﾝｾﾙ F1:ヘルプ F3:新規作成 F4:領域追加 F7:復元 F8:印刷 F12:選択 検索 情報 更新",
                 2},
        WalkCase{1, BlankRowNo, "ESC:ｷｬﾝｾﾙ F1:ヘルプ F3:新規作成 F4:領域追加 F7:復元 F8:印刷 F12:選択 検索 情報 更新",
                 2}),
    [](const ::testing::TestParamInfo<WalkCase>& info) {
        // Builds names such as "Kind0BlankRowMode1"; the mode part keeps cases that differ only in
        // mode from sharing a name.
        return "Kind" + std::to_string(info.param.kind) + (info.param.rec == NamedRow ? "DataRow" : "BlankRow") +
               (info.param.mode == 0 ? "" : "Mode" + std::to_string(info.param.mode));
    });

}  // namespace
