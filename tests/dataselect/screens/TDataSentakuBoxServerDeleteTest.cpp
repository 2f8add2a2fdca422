// F5 in the client/server and server-based modes: the data set's database
// dropped by the server's engine and its folder removed by the server, on a
// data server whose disk this computer cannot reach.

#include "dataselect/screens/DataSentakuServerFixture.h"
#include "dataselect/screens/FolderOutOfReach.h"

#include <filesystem>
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

INSTANTIATE_TEST_SUITE_P(Modes, DataSentakuServerDeleteTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Mode" + std::to_string(info.param); });

}  // namespace
