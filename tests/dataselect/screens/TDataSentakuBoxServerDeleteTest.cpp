// F5 in the client/server and server-based modes: the data set's database
// dropped by the server's engine and its folder removed by the server, on a
// data server whose disk this computer cannot reach.

#include "dataselect/screens/DataSentakuServerFixture.h"
#include "dataselect/flows/DataListRefresh.h"
#include "dataselect/screens/FolderOutOfReach.h"

#include "controls/dialogs/TMessageBox.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using dstest::Aoba;
using dstest::Hikari;

class DataSentakuServerDeleteTest : public dstest::ServerModeMaintenanceTest {
protected:
    void SetUp() override
    {
        ServerModeMaintenanceTest::SetUp();
        if (HasFatalFailure())
            return;
        ServerRow(1, Aoba);
        ServerRow(2, Hikari);
    }
    // A shadow of the folder's database outside the data root: the
    // engine's drop takes it with the database, a removal of the folder
    // alone leaves it.
    std::string ShadowOf(const std::string& folder) const
    {
        const std::string shadow = (folder_ / "shadow.shd").string();
        db::Database database;
        database.Attach(folder + "/qhacc.fdb", dbtest::User, dbtest::Password);
        db::Transaction tr(database);
        tr.Start();
        db::Query(database, tr, "CREATE SHADOW 1 '" + shadow + "'").ExecSQL();
        tr.Commit();
        return shadow;
    }
};

TEST_P(DataSentakuServerDeleteTest, F5DropsTheDatabaseOnTheServerAndRemovesItsFolder)
{
    const std::string shadow = ShadowOf(ServerFolder(1));
    ASSERT_TRUE(fs::exists(shadow));
    {
        const dstest::FolderOutOfReach hidden(Root());
        OpenMaintenance();
        dstest::AnswerBox(true, seen);
        Press(1, Qt::Key_F5);
    }
    EXPECT_EQ(QStringLiteral("データの削除"), seen.caption);
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
    EXPECT_FALSE(fs::exists(ServerFolder(1)));
    EXPECT_FALSE(fs::exists(shadow)) << "the engine dropped the database";
    EXPECT_EQ("", dbtest::SingleFromSystemDb("SELECT ENTTEXT FROM DATALIST WHERE REC=1"));
    EXPECT_EQ(Hikari, dstest::CompanyOf(ServerFolder(2)));
}

// Another workstation attaches the data through the server while the
// consent stands open: the server's engine refuses the drop, and the delete
// stops there, told as a failure; the data's files and its row stay.
TEST_P(DataSentakuServerDeleteTest, ADropRefusedForDataInUseRemovesNothing)
{
    std::ofstream(ServerFolder(1) + "/notes.txt") << "the office's notes";
    db::Database other;
    OpenMaintenance();
    WhenModalShows([&](QWidget* window) {
        auto* box = qobject_cast<TMessageBox*>(window);
        ASSERT_NE(nullptr, box);
        other.Attach(TDM::DatabaseConnectionName("localhost", ServerFolder(1), "qhacc.fdb"), dbtest::User,
                     dbtest::Password);
        box->cboxAgree->setChecked(true);
        box->btnOK->Click();
    });
    Press(1, Qt::Key_F5);
    ASSERT_TRUE(other.Connected());
    ASSERT_FALSE(presenter.shown.empty());
    EXPECT_TRUE(presenter.shown[0].Text.starts_with("ユーザーデータベースの削除処理に失敗しました。"))
        << presenter.shown[0].Text;
    EXPECT_EQ(TMsgDlgType::mtError, presenter.shown[0].Type);
    // Said as what it is, not as a wrong path.
    EXPECT_NE(std::string::npos, presenter.shown[0].Text.find("他のワークステーションがこのデータを使用中です。"))
        << presenter.shown[0].Text;
    EXPECT_EQ(std::string::npos, presenter.shown[0].Text.find("接続パスを確認")) << presenter.shown[0].Text;
    for (const char* file : {"qhacc.fdb", "notes.txt"})
        EXPECT_TRUE(fs::exists(ServerFolder(1) + "/" + file)) << file;
    EXPECT_EQ(Aoba, dbtest::SingleFromSystemDb("SELECT ENTTEXT FROM DATALIST WHERE REC=1"));
    other.Detach();
    EXPECT_EQ(Aoba, dstest::CompanyOf(ServerFolder(1)));
}

// A plain row's server folder that holds another registered company's
// folder and the office's backup beside the data: the delete takes only
// the row's own data, the consent says what stays, and the other company
// keeps its data.
TEST_P(DataSentakuServerDeleteTest, APlainRowsFolderKeepsAnotherCompanyAndTheBackup)
{
    const std::string other = ServerFolder(1) + "/yamada";
    dstest::DataSentakuWorld::PutCompanyData(other, {"山田商店", "C3", 1, 3});
    dbtest::ExecOnSystemDb(
        "INSERT INTO DATALIST(REC,GROUPID,PASNAME,ENTTEXT,SHOUGOU,DATATYPE,VER_MAJOR) VALUES(3,10000,'" + other +
        "','山田商店','山田商店',1,15)");
    std::ofstream(ServerFolder(1) + "/qhacc.fbk") << "the office's backup";
    OpenMaintenance();
    dstest::AnswerBox(true, seen);
    Press(1, Qt::Key_F5);
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
    EXPECT_TRUE(seen.lines.contains(QStringLiteral("【削除せずに残すもの】"))) << seen.lines.toStdString();
    EXPECT_TRUE(seen.lines.contains(QStringLiteral("yamada（山田商店）"))) << seen.lines.toStdString();
    EXPECT_FALSE(fs::exists(ServerFolder(1) + "/qhacc.fdb"));
    EXPECT_TRUE(fs::exists(ServerFolder(1) + "/qhacc.fbk"));
    EXPECT_EQ("山田商店", dstest::CompanyOf(other));
    EXPECT_EQ("", dbtest::SingleFromSystemDb("SELECT ENTTEXT FROM DATALIST WHERE REC=1"));
}

// Merged data on the server: each child the data list records goes, named
// by the program one by one, then the data; a sub-folder with data that
// the list does not record as a child stays.
TEST_P(DataSentakuServerDeleteTest, MergedDataGoesWithItsOwnChildrenOnly)
{
    dbtest::ExecOnSystemDb("UPDATE DATALIST SET GASSAN=1 WHERE REC=1");
    const std::string child = ServerFolder(1) + "/001";
    const std::string kept = ServerFolder(1) + "/kept";
    dstest::DataSentakuWorld::PutCompanyData(child, {"事業所001", "C001", 1, 3, 10});
    dstest::DataSentakuWorld::PutCompanyData(kept, {"控え", "C009", 1, 3, 10});
    dbtest::ExecOnSystemDb(
        "INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,GASSAN) "
        "VALUES(1,1,10000,'事業所001','事業所001','" +
        child + "',0,10)");
    OpenMaintenance();
    dstest::AnswerBox(true, seen);
    Press(1, Qt::Key_F5);
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
    EXPECT_FALSE(fs::exists(child));
    EXPECT_FALSE(fs::exists(ServerFolder(1) + "/qhacc.fdb"));
    EXPECT_EQ("控え", dstest::CompanyOf(kept));
}

// Merged data recorded as damaged: each child is still dropped by the
// server where its engine reads it, so one another workstation has attached
// stops the whole delete before anything goes; a child whose file the
// engine cannot read as a database at all (nobody can have it attached)
// goes with its folder alone.
TEST_P(DataSentakuServerDeleteTest, DamagedMergedDataKeepsAChildInUseAndTakesAnUnreadableOne)
{
    for (const bool attached : {true, false}) {
        SCOPED_TRACE(attached ? "a child attached elsewhere" : "nobody attached");
        dbtest::ExecOnSystemDb("DELETE FROM CHILD_DATALIST");
        dbtest::ExecOnSystemDb("DELETE FROM DATALIST WHERE REC=1");
        ServerRow(1, Aoba);
        dbtest::ExecOnSystemDb("UPDATE DATALIST SET GASSAN=1, DATA_STATUS=1 WHERE REC=1");
        const std::string sound = ServerFolder(1) + "/001";
        const std::string unreadable = ServerFolder(1) + "/002";
        int rowNo = 0;
        for (const std::string& child : {sound, unreadable}) {
            dstest::DataSentakuWorld::PutCompanyData(child,
                                                     {"事業所" + child.substr(child.size() - 3), "C1", 1, 3, 10});
            dbtest::ExecOnSystemDb(
                "INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,GASSAN) VALUES(1," +
                std::to_string(++rowNo) + ",10000,'c','c','" + child + "',0,10)");
        }
        std::ofstream(unreadable + "/qhacc.fdb", std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
        presenter.shown.clear();
        db::Database other;
        OpenMaintenance();
        WhenModalShows([&](QWidget* window) {
            auto* box = qobject_cast<TMessageBox*>(window);
            ASSERT_NE(nullptr, box);
            if (attached)
                other.Attach(TDM::DatabaseConnectionName("localhost", sound, "qhacc.fdb"), dbtest::User,
                             dbtest::Password);
            box->cboxAgree->setChecked(true);
            box->btnOK->Click();
        });
        Press(1, Qt::Key_F5);
        form_.reset();
        if (attached) {
            ASSERT_TRUE(other.Connected());
            ASSERT_FALSE(presenter.shown.empty());
            EXPECT_NE(std::string::npos,
                      presenter.shown[0].Text.find("他のワークステーションがこのデータを使用中です。"))
                << presenter.shown[0].Text;
            other.Detach();
            EXPECT_EQ("事業所001", dstest::CompanyOf(sound));
            EXPECT_TRUE(fs::exists(unreadable + "/qhacc.fdb"));
            EXPECT_TRUE(fs::exists(ServerFolder(1) + "/qhacc.fdb"));
            EXPECT_EQ(Aoba, dbtest::SingleFromSystemDb("SELECT ENTTEXT FROM DATALIST WHERE REC=1"));
        } else {
            for (const TUserMessage& shown : presenter.shown)
                ADD_FAILURE() << shown.Text;
            EXPECT_FALSE(fs::exists(sound));
            EXPECT_FALSE(fs::exists(unreadable));
            EXPECT_FALSE(fs::exists(ServerFolder(1) + "/qhacc.fdb"));
            EXPECT_EQ("", dbtest::SingleFromSystemDb("SELECT ENTTEXT FROM DATALIST WHERE REC=1"));
        }
    }
}

// The merged children going with their parent's data (a restore of other
// books over merged data): each child's database is dropped by the server
// before its folder goes, so a child another workstation has attached
// through the server stays whole with it; a free one goes.
TEST_P(DataSentakuServerDeleteTest, AMergedChildAnotherWorkstationHasAttachedStaysWhenTheChildrenGo)
{
    dbtest::ExecOnSystemDb("UPDATE DATALIST SET GASSAN=1 WHERE REC=1");
    const std::string attached = ServerFolder(1) + "/001";
    const std::string free = ServerFolder(1) + "/002";
    int rowNo = 0;
    for (const std::string& child : {attached, free}) {
        dstest::DataSentakuWorld::PutCompanyData(child, {"事業所" + child.substr(child.size() - 3), "C1", 1, 3, 10});
        dbtest::ExecOnSystemDb(
            "INSERT INTO CHILD_DATALIST(REC,ROWNO,GROUPID,ENTTEXT,SHOUGOU,PASNAME,NETDRIVE,GASSAN) VALUES(1," +
            std::to_string(++rowNo) + ",10000,'c','c','" + child + "',0,10)");
    }
    OpenMaintenance();
    db::Database other;
    other.Attach(TDM::DatabaseConnectionName("localhost", attached, "qhacc.fdb"), dbtest::User, dbtest::Password);
    presenter.answers.push_back(mrOk);
    TDataListRefresh(form_->Context()).RemoveChildRows(RowOf(1), true);
    EXPECT_TRUE(fs::exists(attached + "/qhacc.fdb"));
    EXPECT_FALSE(fs::exists(free));
    ASSERT_TRUE(other.Connected());
    other.Detach();
    EXPECT_EQ("事業所001", dstest::CompanyOf(attached));
}

INSTANTIATE_TEST_SUITE_P(Modes, DataSentakuServerDeleteTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Mode" + std::to_string(info.param); });

}  // namespace
