/*
 * Runs the WebMenuL screen against a private Firebird server. SetUp copies the system master, adds
 * operators 20 and 30 to group 10000, logs this program on from PC0 as operator 10 and registers
 * the screen's process class. Tests then log other computers on, each over an attachment kept in
 * others_, and check three things: the grid of logged-on operators, the value Execute returns, and
 * the message shown when other screens are open. Start builds the screen through the process
 * registry, so it depends on the registration SetUp makes.
 */
#include "foundation/screens/TfmWebMenuL.h"

#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxPlButton.h"
#include "foundation/OpenCompanyData.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/hooks/ProcessRegistry.h"
#include "foundation/program/ColourDefaults.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/Database.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "support/DatabaseMasters.h"
#include "support/RecordingMessagePresenter.h"
#include "support/SavedGlobals.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using namespace dbtest;

namespace {

// The program on the system database through the private server, and the
// programs of other computers logging on beside it, each on an attachment
// of its own that stays for the test.
class TfmWebMenuLTest : public FirebirdServerTest {
protected:
    void SetUp() override
    {
        FirebirdServerTest::SetUp();
        // The log folder is created under the test's own folder before any code writes to it.
        SystemDef.LogDir = DbPath("log");
        fs::create_directories(SystemDef.LogDir);
        // Reset because it is a process-wide global that an earlier test may have left set.
        AppTerminating = false;
        path_ = DbPath("qhaccdef.fdb");
        CopyMasterFile(SystemMasterFile(), path_);
        server_ = "127.0.0.1/" + std::to_string(TestFirebird::Get().Port()) + ":" + path_;
        Exec(
            "INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, JOBLEVEL, PASWORD) VALUES (10000, 20, '経理花子', 9, "
            "'a')");
        Exec(
            "INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, JOBLEVEL, PASWORD) VALUES (10000, 30, '入力次郎', 9, "
            "'b')");
        // The operator's colours as a new settings row has them.
        SystemDef.ColHeaderColor = DefColHeaderColor;
        SystemDef.ClientColor = DefClientColor;
        SystemDef.ClientColor1 = DefClientColor1;
        SystemDef.ActiveColor = DefActiveColor;
        // Group times 10000 plus operator code: 10000 × 10000 + 10 = 100000010, the same scheme as
        // the 100000077 row the first test inserts.
        SystemDef.OPCODE = 10000 * 10000 + 10;  // the logon row's OPCODE
        DM = std::make_unique<TDM>();
        DM->IBDatabaseDEF.Attach(server_, User, Password);
        // This program's own logon as PC0. The first test expects its row to be absent from the
        // list, which shows 3 rows and not 4.
        LogOnFrom(DM->IBDatabaseDEF, "PC0", 10, "");
        RegisterWebMenuLProcess();
    }
    void TearDown() override
    {
        DM.reset();
        // Destroys the other computers' attachments, which were kept alive so that their logons
        // lasted for the whole test.
        others_.clear();
        // Cleared because OtherScreensOpen installs a hook that must not reach later tests.
        MenuCallbackHook = nullptr;
    }

    void Exec(const std::string& sql) { ExecOn(server_, sql); }
    // Logs the operator on from a computer of its own, as its program does.
    void LogOnFrom(db::Database& database, const char* pc, int code, const char* password)
    {
        db::Transaction transaction(database);
        transaction.Start();
        db::Query query(database, transaction, "SELECT NUM FROM LOGONUSERTEST(:PC, 10000, :CODE, 2, :PW)");
        query.ParamByName("PC").SetString(pc);
        query.ParamByName("CODE").SetInteger(code);
        query.ParamByName("PW").SetString(password);
        query.Open();
        // ASSERT in a void helper returns only from the helper. The computer name in the message
        // tells which logon failed.
        ASSERT_EQ(query.FieldByName("NUM").AsInteger(), 0) << pc;
        query.Close();
        transaction.Commit();
    }
    void OtherComputer(const char* pc, int code, const char* password)
    {
        // Each attachment is held in others_, so its logon stays in place until TearDown.
        others_.push_back(std::make_unique<db::Database>());
        others_.back()->Attach(server_, User, Password);
        LogOnFrom(*others_.back(), pc, code, password);
    }
    std::unique_ptr<TfmWebMenuL> Start()
    {
        const TProcessFormClass formClass = GetProcessClass("WebMenuL");
        EXPECT_NE(formClass, nullptr);
        std::unique_ptr<IProcessForm> form = formClass();
        // SyoriType=1 is read back by the first test as screen->SyoriType.
        form->SetParams({"SyoriType=1"});
        // release hands ownership from the IProcessForm pointer to the returned TfmWebMenuL
        // pointer.
        auto* screen = dynamic_cast<TfmWebMenuL*>(form.release());
        screen->KeepOnClose = true;
        return std::unique_ptr<TfmWebMenuL>(screen);
    }

    std::string path_;
    std::string server_;
    std::vector<std::unique_ptr<db::Database>> others_;
    SavedGlobals saved_;
    // Records the messages the screen shows; OtherScreensOpen checks its shown list.
    RecordingMessagePresenter messages_;
};

TEST_F(TfmWebMenuLTest, ListsTheOtherOperatorsAndTellsTheStarter)
{
    OtherComputer("PC1", 20, "a");
    OtherComputer("PC2", 30, "b");
    // A logon row of an operator the group no longer has.
    Exec("INSERT INTO LOGONUSERLIST (OPCODE, OPERATORCODE, GROUPID, PCNAME) VALUES (100000077, 77, 10000, 'PC9')");

    auto screen = Start();
    EXPECT_EQ(screen->SyoriType, 1);
    EXPECT_EQ(screen->windowTitle(), "ログインユーザー");
    TPerfectGrid* grid = screen->PerfectGrid1;
    // PC1, PC2 and the PC9 row make 3; the starter's own PC0 logon is not listed.
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->HeaderText(1), "コード");
    std::vector<std::pair<QString, QString>> shown;
    for (int row = 0; row < 3; ++row) {
        // Column 0 numbers the rows from 1, whatever order the logons come in.
        EXPECT_EQ(grid->CellText(row, 0), QString::number(row + 1));
        shown.emplace_back(grid->CellText(row, 1), grid->CellText(row, 2));
    }
    // Sorted because the test fixes only the set of rows, not their order.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::pair<QString, QString>>{{"20", "経理花子"}, {"30", "入力次郎"}, {"77", ""}}));

    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    // The screen's image is saved into the build folder so its layout can be inspected.
    const fs::path png = fs::path(LEDRIX_BUILD_DIR) / "fmWebMenuL.png";
    screen->grab().save(QString::fromStdString(png.string()));
    screen->hide();

    // F12 closes the list the starter waits on.
    bool shownModal = false;
    // A zero-delay timer runs only once Execute's modal loop is processing events. It records
    // whether the screen is then visible and modal, and clicks F12 to end that loop.
    QTimer::singleShot(0, screen.get(), [&] {
        shownModal = screen->isVisible() && screen->isModal();
        QTest::mouseClick(screen->F12, Qt::LeftButton);
    });
    // With other operators listed, Execute returns 1 once F12 closes the screen.
    EXPECT_EQ(screen->Execute(true), 1);
    EXPECT_TRUE(shownModal);
    EXPECT_TRUE(screen->Modal);
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(TfmWebMenuLTest, NobodyElseLoggedOn)
{
    auto screen = Start();
    // Only the starter is logged on, so Execute returns 0 without ever showing the screen.
    EXPECT_EQ(screen->LoginCount, 0);
    EXPECT_EQ(screen->Execute(true), 0);
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(TfmWebMenuLTest, OtherScreensOpen)
{
    OtherComputer("PC1", 20, "a");
    // The hook answers 1 for command 10 and 0 for any other command. With that answer the screen
    // shows one message and Execute returns 0 without showing the list.
    MenuCallbackHook = [](std::int32_t command, const std::string&) { return command == 10 ? 1 : 0; };
    auto screen = Start();
    EXPECT_EQ(screen->Execute(true), 0);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].Text,
              "メニュー以外の処理が開いています。\r全ての処理を閉じてから処理を実行してください。");
    EXPECT_FALSE(screen->isVisible());
}

}  // namespace
