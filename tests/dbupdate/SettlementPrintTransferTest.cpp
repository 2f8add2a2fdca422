/*
 * Tests how operator settings in SystemDef become the seven settlement-print values, and how the
 * run to 9.0.4 writes them into row 1 of KESSAN. The parameterised cases set five SystemDef fields
 * and compare what SettlementPrintValues returns for a data type with an expected array. The
 * database cases build company data, make sure the row exists, run the chain and read the seven
 * columns back in the array's order. A single unit can also be run alone through RunDataFixes.
 */
#include "LaterUnitTestSupport.h"

#include "dbupdate/accounting/SettlementPrintTransfer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using namespace laterunittest;
namespace fs = std::filesystem;
using Values = std::array<std::int32_t, 7>;

// One operator case: dataType is 1 in the corporation cases and 2 in the case named for individual
// data, the five settings go to SystemDef, and expected lists the seven values in the order of the
// KESSAN columns below.
struct OperatorCase {
    const char* name;
    int dataType, zeroPrint, sankaku, reserve2, selling, bills;
    Values expected;
};

class SettlementValues : public ::testing::TestWithParam<OperatorCase> {
protected:
    // Held for each test, so that the SystemDef fields the case writes stay with the globals this
    // helper keeps.
    updtest::SavedGlobals saved_;
};

TEST_P(SettlementValues, FollowTheOperatorForCorporationsOnly)
{
    const OperatorCase& c = GetParam();
    SystemDef.ZeroPrint = c.zeroPrint;
    SystemDef.SankakuPlus = c.sankaku;
    SystemDef.Reserve2 = c.reserve2;
    SystemDef.SettlementSellingCost = c.selling;
    SystemDef.SettlementBillOffset = c.bills;
    // Worked case: ZeroPrint 2, SankakuPlus 1, Reserve2 3, selling cost 1 and bill offset 2 on
    // data type 1 give {1,0,1,1,1,1,2}. With data type 2 all seven values are 0, even for the same
    // settings.
    EXPECT_EQ(accupdate::SettlementPrintValues(c.dataType), c.expected);
}

// The lambda names each instance after its case, so a failure shows as, for example,
// Operators/SettlementValues.ZeroPrint3.
INSTANTIATE_TEST_SUITE_P(Operators, SettlementValues,
                         ::testing::Values(OperatorCase{"ZeroPrint2Reserve3", 1, 2, 1, 3, 1, 2, {1, 0, 1, 1, 1, 1, 2}},
                                           OperatorCase{"ZeroPrint1Reserve2", 1, 1, 0, 2, 0, 0, {1, 1, 0, 1, 0, 0, 0}},
                                           OperatorCase{"ZeroPrint0Reserve1", 1, 0, 0, 1, 0, 1, {0, 0, 0, 0, 1, 0, 1}},
                                           OperatorCase{"ZeroPrint3", 1, 3, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0}},
                                           OperatorCase{
                                               "IndividualGetsZeros", 2, 1, 1, 3, 1, 1, {0, 0, 0, 0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

class SettlementRunTest : public LaterUnitDbTest {
protected:
    // Only ZeroPrint and Reserve2 vary between runs. SankakuPlus 1, selling cost 1 and bill offset
    // 2 are fixed, which is why the last three columns stay "1|2" in both results below.
    void SetOperator(int zeroPrint, int reserve2)
    {
        SystemDef.ZeroPrint = zeroPrint;
        SystemDef.SankakuPlus = 1;
        SystemDef.Reserve2 = reserve2;
        SystemDef.SettlementSellingCost = 1;
        SystemDef.SettlementBillOffset = 2;
    }
    // The columns come in the order of the Values array, so Line gives "a|b|c|d|e|f|g" comparable
    // with the expected arrays.
    static constexpr const char* Columns =
        "SELECT ZEROKAMOKUPRINT,ZEROPRINT,SONSHITUSANKAKU,SOTOWAKUKAHEN,FUSAINOBUKAIPAGE,HANBAIHIKUMIIRE,TEGATASOSAI "
        "FROM KESSAN WHERE REC=1";
};

TEST_F(SettlementRunTest, TwoOperatorsGiveTwoCorporationsTheirOwnSettings)
{
    UseDataBefore802(DataKind::Corporation);
    // Makes sure row REC=1 exists, because the update only fills a row that is already there.
    Data().Exec("UPDATE OR INSERT INTO KESSAN (REC) VALUES (1) MATCHING (REC)");
    ASSERT_TRUE(RunTo({9, 0, 3}).Succeeded());
    // A copy of the data just before 9.0.4, so that both operators start from the same file.
    const fs::path before = folder_ / "before904.fdb";
    fs::copy_file(CompanyDbPath(), before);

    SetOperator(2, 3);
    ASSERT_TRUE(RunTo({9, 0, 4}).Succeeded());
    EXPECT_EQ(Data().Line(Columns), "1|0|1|1|1|1|2");

    // Puts the pre-9.0.4 file back over the updated one. Without this, the second run would find
    // 9.0.4 already applied.
    fs::copy_file(before, CompanyDbPath(), fs::copy_options::overwrite_existing);
    SetOperator(1, 0);
    ASSERT_TRUE(RunTo({9, 0, 4}).Succeeded());
    // ZeroPrint 1 with Reserve2 0 gives "1|1|1|0|0|1|2". Compared with the first operator,
    // ZEROPRINT is now 1 and the two columns after SONSHITUSANKAKU are 0.
    EXPECT_EQ(Data().Line(Columns), "1|1|1|0|0|1|2");
}

TEST_F(SettlementRunTest, IndividualGetsZerosMedicalIsLeftAloneAndNoRowChangesNothing)
{
    // The operator is set before the data is chosen, so the individual data meets settings that
    // would give a corporation non-zero values.
    SetOperator(1, 3);
    UseDataBefore802(DataKind::Individual);
    Data().Exec("UPDATE OR INSERT INTO KESSAN (REC) VALUES (1) MATCHING (REC)");
    ASSERT_TRUE(RunTo({9, 0, 4}).Succeeded());
    EXPECT_EQ(Data().Line(Columns), "0|0|0|0|0|0|0");

    // Settings already in the data stay for a medical corporation.
    Data().Exec("UPDATE KESSAN SET ZEROPRINT=5,TEGATASOSAI=5 WHERE REC=1");
    // Runs only the copy step for data identified by {3, 1}. The call returns 1 and leaves the
    // values already stored in the row.
    EXPECT_EQ(accupdate::RunDataFixes({&accupdate::CopySettlementPrintSettings}, {3, 1}, "test"), 1);
    EXPECT_EQ(Data().Line(Columns), "0|5|0|0|0|0|5");

    Data().Exec("DELETE FROM KESSAN");
    // With no KESSAN row the step still returns 1, and it inserts no row.
    EXPECT_EQ(accupdate::RunDataFixes({&accupdate::CopySettlementPrintSettings}, {1, 1}, "test"), 1);
    EXPECT_EQ(Data().Count("SELECT COUNT(*) FROM KESSAN"), 0);
}

}  // namespace
