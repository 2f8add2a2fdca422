// The two readers of operators in the system database: the operators of a
// group (TUserList) and the operators logged on (TLoginUserListOnDef).

#include "foundation/data/LoginUserListOnDef.h"
#include "foundation/data/UserList.h"

#include "dbupdate/apply/SchemaBuilder.h"
#include "foundation/OpenCompanyData.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/db/FbError.h"
#include "platform/db/FirebirdServerFixture.h"
#include "platform/db/MasterCache.h"
#include "support/DatabaseMasters.h"
#include "support/RecordingMessagePresenter.h"
#include "support/SavedGlobals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A system database with operators of group 10000 (codes 5, 20, 30, 40;
// 30 approves; the delivered administrator 10) and one of group 20000,
// opened as the data module's.
class OperatorListsTest : public dbtest::FirebirdTest {
protected:
    // Each test calls Open itself to choose the master. With approvers false (the older base
    // schema) the SHONIN column is left out of every insert.
    void Open(const fs::path& master, bool approvers)
    {
        SystemDef.LogDir = DbPath("log");
        fs::create_directories(SystemDef.LogDir);
        AppTerminating = false;
        path_ = DbPath("qhaccdef.fdb");
        dbtest::CopyMasterFile(master, path_);
        const std::string columns = approvers ? ", SHONIN" : "";
        // Group 20000 also gets a code 20, so the tests can show that the lists filter by group.
        auto add = [&](int group, int code, const char* name, int level, int shonin) {
            Exec("INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, JOBLEVEL, PASWORD" + columns + ") VALUES (" +
                 std::to_string(group) + ", " + std::to_string(code) + ", '" + name + "', " + std::to_string(level) +
                 ", 'pw'" + (approvers ? ", " + std::to_string(shonin) : "") + ")");
        };
        // LEVELNAME gets a row for level 1; the give-up test drops this table so that every try of
        // the list's query fails.
        Exec("UPDATE OR INSERT INTO LEVELNAME (LEVELNO, NAME) VALUES (1, '一般') MATCHING (LEVELNO)");
        add(10000, 5, "システム", 9, 0);
        add(10000, 20, "経理花子", 1, 0);
        add(10000, 30, "承認太郎", 9, 1);
        add(10000, 40, "入力次郎", 1, 0);
        add(20000, 20, "他社一郎", 1, 1);
        // Only the system database is attached, through IBDatabaseDEF, which both lists read.
        DM = std::make_unique<TDM>();
        DM->IBDatabaseDEF.Attach(path_, dbtest::User, dbtest::Password);
    }
    void TearDown() override { DM.reset(); }

    void Exec(const std::string& sql) { dbtest::ExecOn(path_, sql); }
    void LogOn(int group, int code, const char* pc)
    {
        // OPCODE is group plus code, for example 10000 + 20 = 10020, the value later passed to
        // Execute as the asking operator.
        Exec("INSERT INTO LOGONUSERLIST (OPCODE, OPERATORCODE, GROUPID, PCNAME) VALUES (" +
             std::to_string(group + code) + ", " + std::to_string(code) + ", " + std::to_string(group) + ", '" + pc +
             "')");
    }

    std::string path_;
    dbtest::SavedGlobals saved_;
    RecordingMessagePresenter messages_;
};

TEST_F(OperatorListsTest, UserListFiltersAndLines)
{
    Open(dbtest::SystemMasterFile(), true);
    struct Case {
        const char* leading;
        std::uint8_t tabs;
        std::uint8_t approvers;
        std::vector<std::string> lines;
    };
    // A leading label adds a first line. TabLines 1 turns each line into a quoted code and name
    // joined by a tab, with an empty name for the label. ApproversOnly keeps only SHONIN 1 rows,
    // which here means just 30.
    const Case cases[] = {
        {"", 0, 0, {"10:管理者", "20:経理花子", "30:承認太郎", "40:入力次郎"}},
        {"(なし)", 0, 0, {"(なし)", "10:管理者", "20:経理花子", "30:承認太郎", "40:入力次郎"}},
        {"(なし)",
         1,
         0,
         {"\"(なし)\"\t\"\"", "\"10\"\t\"管理者\"", "\"20\"\t\"経理花子\"", "\"30\"\t\"承認太郎\"",
          "\"40\"\t\"入力次郎\""}},
        {"", 0, 1, {"30:承認太郎"}},
    };
    for (const Case& c : cases) {
        TUserList list;
        list.GroupId = 10000;
        list.LeadingLabel = c.leading;
        list.TabLines = c.tabs;
        list.ApproversOnly = c.approvers;
        list.Execute();
        EXPECT_EQ(list.Lines, c.lines) << c.leading << int(c.tabs) << int(c.approvers);
        EXPECT_EQ(list.Count, static_cast<int>(c.lines.size()));
    }
    // With a leading label, row 0 is the label row (OPCODE 0, JOBLEVEL 9) and every operator moves
    // down by one. So 30 is at row 3 and 40 at index 4, and GetUserOpCode at Count, one past the
    // end, gives 0.
    TUserList list;
    list.GroupId = 10000;
    list.LeadingLabel = "(なし)";
    list.Execute();
    EXPECT_EQ(list.Rows[0].OPCODE, 0);
    EXPECT_EQ(list.Rows[0].JOBLEVEL, 9);
    EXPECT_EQ(list.Rows[3].SHONIN, 1);
    EXPECT_EQ(list.IndexOfOpCode(40), 4);
    EXPECT_EQ(list.GetUserOpCode(list.Count), 0);
}

TEST_F(OperatorListsTest, UserListOnAnOlderSystemDatabaseDropsTheApproverFilter)
{
    // The base schema has no SHONIN column, so the approver filter is dropped. All four operators
    // are listed, SHONIN and MYNUMBER_ADM read as 0, and nothing is shown.
    Open(dbtest::BaseMaster(dbupdate::BaseSchema::SystemDatabase), false);
    TUserList list;
    list.GroupId = 10000;
    list.ApproversOnly = 1;
    list.Execute();
    EXPECT_EQ(list.Lines, (std::vector<std::string>{"10:管理者", "20:経理花子", "30:承認太郎", "40:入力次郎"}));
    for (const TUserListRec& rec : list.Rows)
        EXPECT_EQ(rec.SHONIN + rec.MYNUMBER_ADM, 0);
    EXPECT_TRUE(messages_.shown.empty());
}

// A statement that fails however it is asked (no level names at all) is no
// older database: after its last try the list gives up with its own error,
// shown under the list's failure text when the list ran its own
// transaction, and left to the caller in the caller's transaction.
TEST_F(OperatorListsTest, UserListGivesUpWhenEveryTryFails)
{
    Open(dbtest::SystemMasterFile(), true);
    Exec("DROP TABLE LEVELNAME");
    TUserList list;
    list.GroupId = 10000;
    list.LeadingLabel = "(なし)";
    list.Execute();
    // After every try has failed, only the leading label line is left.
    EXPECT_EQ(list.Lines, std::vector<std::string>{"(なし)"});
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].Text.find("ユーザーリストの取得に失敗しました。"), 0u) << messages_.shown[0].Text;
    EXPECT_NE(messages_.shown[0].Text.find("OPERATORテーブル参照クエリーの作成エラー"), std::string::npos)
        << messages_.shown[0].Text;

    DM->IBTransactionDEF.Start();
    // In the caller's transaction the same failure shows no new message and leaves the transaction
    // open for the caller to end.
    list.SetUserListTransaction(&DM->IBTransactionDEF, 0);
    list.Execute();
    EXPECT_EQ(list.Count, 1);
    EXPECT_EQ(messages_.shown.size(), 1u);
    EXPECT_TRUE(DM->IBTransactionDEF.InTransaction());
    DM->IBTransactionDEF.Rollback();
}

TEST_F(OperatorListsTest, UserListInTheCallersTransaction)
{
    Open(dbtest::SystemMasterFile(), true);
    TUserList list;
    list.GroupId = 10000;
    DM->IBTransactionDEF.Start();
    list.SetUserListTransaction(&DM->IBTransactionDEF, 0);
    // Uncommitted in the caller's transaction, so only it sees the row.
    db::Query(DM->IBDatabaseDEF, DM->IBTransactionDEF,
              "INSERT INTO OPERATOR (GROUPID, OPCODE, OPNAME, JOBLEVEL) VALUES (10000, 50, '新人', 1)")
        .ExecSQL();
    list.Execute();
    // The count is 5: the four listed operators plus the uncommitted 50, which is visible only
    // inside this transaction.
    EXPECT_EQ(list.Count, 5);
    EXPECT_TRUE(DM->IBTransactionDEF.InTransaction());

    // Passing nullptr with -1 sends the list back to its own transaction, which cannot see row 50,
    // so the count is 4 again.
    list.SetUserListTransaction(nullptr, -1);
    list.Execute();
    EXPECT_EQ(list.Count, 4);
    DM->IBTransactionDEF.Rollback();
}

TEST_F(OperatorListsTest, LoggedOnOperatorsOfTheGroup)
{
    Open(dbtest::SystemMasterFile(), true);
    LogOn(10000, 20, "PC1");  // the asking operator
    LogOn(10000, 30, "PC2");
    LogOn(10000, 30, "PC3");  // the same operator on another computer
    LogOn(10000, 40, "PC4");
    LogOn(20000, 20, "PC5");  // another group
    TLoginUserListOnDef list;
    // With a last argument of 0 the asking operator 10020 is left out. Operator 30 appears once
    // per computer, and group 20000 is not listed.
    list.Execute(10000, 10020, 0);
    EXPECT_EQ(list.Lines, (std::vector<std::string>{"30:承認太郎", "30:承認太郎", "40:入力次郎"}));
    EXPECT_EQ(list.Rows[1].PCNAME, "PC3");
    // Index 2 is operator 40; an index past the end gives code 0, and index -1 gives an empty
    // text.
    EXPECT_EQ(list.GetLoginUserCode(2), 40);
    EXPECT_EQ(list.GetLoginUserCode(3), 0);
    EXPECT_EQ(list.GetLoginUserText(-1), "");
    EXPECT_FALSE(DM->IBTransactionDEF.InTransaction());

    // With 1 the asking operator is included and comes first, which makes four lines.
    list.Execute(10000, 10020, 1);
    EXPECT_EQ(list.Count, 4);
    EXPECT_EQ(list.GetLoginUserText(0), "20:経理花子");
}

TEST_F(OperatorListsTest, LoggedOnListFailureIsReportedAndPassedOn)
{
    Open(dbtest::SystemMasterFile(), true);
    // With both LOGONUSERTEST and LOGONUSERLIST gone, Execute fails; the error is shown, thrown,
    // and leaves no transaction open.
    Exec("DROP PROCEDURE LOGONUSERTEST");
    Exec("DROP TABLE LOGONUSERLIST");
    TLoginUserListOnDef list;
    EXPECT_THROW(list.Execute(10000, 10020, 0), db::FbError);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_NE(messages_.shown[0].Text.find("ログインユーザーリストの取得に失敗しました。"), std::string::npos);
    EXPECT_FALSE(DM->IBTransactionDEF.InTransaction());
}

}  // namespace
