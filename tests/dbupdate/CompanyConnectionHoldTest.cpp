// The company connection a run of update units keeps for its questions.

#include "LaterUnitTestSupport.h"

#include "foundation/data/DataModule.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using schematest::Session;

struct HoldCase {
    const char* name;
    bool dataModule;  // the program's data module exists before the run
    bool openBefore;  // with the company connection open
};

void PrintTo(const HoldCase& c, std::ostream* os)
{
    *os << c.name;
}

class CompanyConnectionHoldTest : public laterunittest::LaterUnitDbTest,
                                  public ::testing::WithParamInterface<HoldCase> {};

// A run of units whose questions shared one connection leaves the company
// connection as the run found it: closed, with no attachment of this
// program left on the file, or open for the program that had it open.
TEST_P(CompanyConnectionHoldTest, RunLeavesTheConnectionAsItFoundIt)
{
    const HoldCase& c = GetParam();
    companytest::CopyCompanyMaster(companytest::CompanyMaster("11.1.0"), SystemDef.DataDir);
    if (c.dataModule)
        DM = std::make_unique<TDM>();
    if (c.openBefore) {
        ASSERT_TRUE(DM->fnAccDatConnected(SystemDef.HOSTNAME, SystemDef.DataDir, false));
    }
    const dbupdate::DatabaseBuildReport report = RunTo({15, 0, 0});
    ASSERT_TRUE(report.Succeeded());
    EXPECT_EQ(report.reached, (dbupdate::UpdateVersion{15, 0, 0}));
    EXPECT_GT(report.applied.size(), 3U);
    if (c.dataModule) {
        ASSERT_TRUE(DM);
        EXPECT_EQ(DM->IBDatabaseDAT.Connected(), c.openBefore);
        if (c.openBefore)
            DM->fnAccDatDisConnected(SystemDef.DataDir, false, false);
        DM.reset();
    } else {
        EXPECT_FALSE(DM) << "the run's data module outlived it";
    }
    Session s(CompanyDbPath());
    EXPECT_EQ(s.Value("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"
                      " AND MON$SYSTEM_FLAG = 0"),
              "0");
}

INSTANTIATE_TEST_SUITE_P(Holds, CompanyConnectionHoldTest,
                         ::testing::Values(HoldCase{"NoDataModule", false, false}, HoldCase{"Closed", true, false},
                                           HoldCase{"Open", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
