// Data another workstation has open, in the client/server and server-based
// modes: the operators share their data through the server, so data in use
// elsewhere is chosen like free data, with no box about its holder.

#include "dataselect/screens/DataSentakuServerFixture.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/Database.h"

#include <string>

namespace {

using dstest::Aoba;

class DataSentakuServerInUseTest : public dstest::ServerModeMaintenanceTest {
protected:
    void SetUp() override
    {
        ServerModeMaintenanceTest::SetUp();
        if (HasFatalFailure())
            return;
        ServerRow(1, Aoba);
    }
};

TEST_P(DataSentakuServerInUseTest, DataOpenOnAnotherWorkstationIsChosen)
{
    db::Database other;  // another workstation's program
    other.Attach(db::ConnectionString("localhost", ServerFolder(1) + "/qhacc.fdb"), dbtest::User, dbtest::Password);
    OpenKind(0);
    EXPECT_EQ(1, Choose(1));
    EXPECT_EQ(ServerFolder(1), SystemDef.DataDir);
    EXPECT_TRUE(seen.caption.isEmpty()) << seen.caption.toStdString();
    for (const TUserMessage& shown : presenter.shown)
        ADD_FAILURE() << shown.Text;
}

INSTANTIATE_TEST_SUITE_P(Modes, DataSentakuServerInUseTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Mode" + std::to_string(info.param); });

}  // namespace
