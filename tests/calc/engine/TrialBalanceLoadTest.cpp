// The general chart's trial-balance load on copies of company databases
// built through the real updates, with journal rows posted through the
// journal triggers.

#include "calc/CalcTestSupport.h"

#include "calc/engine/CalcFront.h"
#include "calc/engine/TrialBalanceLoad.h"
#include "calc/engine/TrialBalanceTotals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using calctest::BalanceArrays;
using calctest::CompanyDataTest;
using calctest::JournalSide;
using calctest::PostSide;
using calctest::Yen;
using schematest::Session;

// Scans every row from FirstAccountRowGeneral to the end of the vector and returns the first whose
// KCODE matches, or nullptr; the total rows below that index are never matched.
const TBALANCE* FindAccount(const BalanceArrays& a, const std::string& kcode)
{
    for (std::size_t i = FirstAccountRowGeneral; i < a.rows.size(); ++i)
        if (a.rows[i].KMK.KCODE == kcode)
            return &a.rows[i];
    return nullptr;
}

// Loads the whole-company trial balance into the test's arrays, with only the tax mode varying
// between callers; a negative rowsHigh means the arrays' own High().
bool Load(BalanceArrays& a, int tax, int rowsHigh = -1)
{
    // The same bound limits both the rows and the order. For example, rowsHigh 79 on arrays of 100
    // leaves indexes 80 to 99 out of the load's reach, which is what the overflow test relies on.
    const int high = rowsHigh < 0 ? a.High() : rowsHigh;
    return LoadTrialBalance(a.rows, high, a.order, high, " ", " ", tax, 0, 0, 2, 0, 0, 0);
}

// Adds nothing to the company fixture; each test makes its own copy with Copy and opens it with
// Open, in that order.
class TrialBalanceLoadTest : public CompanyDataTest {};

TEST_F(TrialBalanceLoadTest, WholeCompanyFillsAccountsSubAccountsTotalsAndOrder)
{
    // Path() is empty until Copy runs, so every Session here must come after it.
    Copy();
    {
        // The session ends with this block, before Open connects to the same copy through the data
        // module.
        Session s(Path());
        // Two sub-accounts of 1202. Their names come back in the Hojo entries, where "01" is
        // expected with the name North.
        s.Exec("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('1202', '01', 'North')");
        s.Exec("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('1202', '02', 'South')");
        // An opening of 5000 on cash's row without a sub-account or department; it is checked
        // below as both KAISIZAN and OpeningByYear[0].
        s.Exec("UPDATE KAMOKU_SZ SET KAISIZAN = 5000 WHERE KCODE = '1101' AND HCODE = ' ' AND BCODE = ' '");
        s.Exec("UPDATE KAMOKU_SZ SET KAISIZAN = 5000 WHERE KCODE = '3101' AND HCODE = ' ' AND BCODE = ' '");
        // Sales on credit to two customers and one without a sub-account,
        // with tax received; cash paid for an expense with tax paid.
        const JournalSide sides[] = {
            {1, 1, "1202", "01", " ", 1, 0, 1100, 0}, {2, 2, "4101", " ", " ", 1, 1, 1000, 100},
            {3, 1, "1202", "02", " ", 5, 0, 2200, 0}, {4, 2, "4101", " ", " ", 5, 1, 2000, 200},
            {5, 1, "1202", " ", " ", 16, 0, 330, 0},  {6, 2, "4101", " ", " ", 16, 1, 300, 30},
            {7, 1, "6110", " ", "00", 2, 2, 400, 40}, {8, 2, "1101", " ", " ", 2, 0, 440, 0},
        };
        // PostSide numbers the entry as (rec + 1) / 2, so recs 1 and 2 form entry 1, 3 and 4 form
        // entry 2, and so on.
        for (const JournalSide& side : sides)
            PostSide(s, side);
        // ARRAYNUM is the row the total's name lands in: rows 2, 5 and 25 are checked below.
        s.Exec(
            "INSERT INTO ACCTOTALNAME (REC, KGROUP, KESKUBUN, ARRAYNUM, PLUSNAME) VALUES (1, '1180', 2, 2, '当座資産合計')");
        s.Exec(
            "INSERT INTO ACCTOTALNAME (REC, KGROUP, KESKUBUN, ARRAYNUM, PLUSNAME) VALUES (2, '1390', 0, 5, '流動資産合計')");
        s.Exec(
            "INSERT INTO ACCTOTALNAME (REC, KGROUP, KESKUBUN, ARRAYNUM, PLUSNAME) VALUES (3, '3680', 1, 25, '新株予約権合計')");
        // ARRAYNUM 300 points at an account row; the check below expects the record not to rename
        // it.
        s.Exec(
            "INSERT INTO ACCTOTALNAME (REC, KGROUP, KESKUBUN, ARRAYNUM, PLUSNAME) VALUES (4, '9999', 0, 300, 'Stray')");
    }
    Open();

    // Tax mode 0 keeps tax inside the amount and mode 1 leaves it out. Side 2 (1000 plus 100 tax)
    // therefore gives sales 1100 in mode 0 and 1000 in mode 1.
    for (int tax : {0, 1}) {
        SCOPED_TRACE("tax mode " + std::to_string(tax));
        // Fresh arrays for each mode, so nothing from the previous mode's load can pass a check.
        BalanceArrays a(BalanceCapacity());
        ASSERT_TRUE(Load(a, tax));
        // A successful load shows no message.
        EXPECT_TRUE(presenter.shown.empty());

        const TBALANCE* cash = FindAccount(a, "1101");
        ASSERT_NE(cash, nullptr);
        EXPECT_EQ(cash->KAISIZAN, Yen(5000));
        EXPECT_EQ(cash->OpeningByYear[0], Yen(5000));
        // Side 8 credits cash 440 in period 2. The change is −440 and the closing balance at
        // period 16 is 5000 − 440 = 4560.
        EXPECT_EQ(cash->KAS[2], Yen(440));
        EXPECT_EQ(cash->PeriodChange[2], Yen(-440));
        EXPECT_EQ(cash->PeriodBalance[16], Yen(4560));
        EXPECT_EQ(cash->HOJCNT, 0);

        const TBALANCE* receivable = FindAccount(a, "1202");
        ASSERT_NE(receivable, nullptr);
        // Three entries: the part without a sub-account plus "01" and "02".
        ASSERT_EQ(receivable->HOJCNT, 3);
        ASSERT_EQ(receivable->Hojo.size(), 3u);
        EXPECT_EQ(receivable->Hojo[0].HCODE, " ");  // the part without a sub-account comes first
        EXPECT_EQ(receivable->Hojo[0].KAR[16], Yen(330));
        EXPECT_EQ(receivable->Hojo[1].HCODE, "01");
        EXPECT_EQ(receivable->Hojo[1].HNAME, "North");
        // Side 3 posted 2200 to "02" in period 5.
        EXPECT_EQ(receivable->Hojo[2].KAR[5], Yen(2200));
        EXPECT_EQ(receivable->Hojo[2].PeriodBalance[16], Yen(2200));
        // 1100 + 2200 + 330 = 3630. These debit sides carry no tax, so the figure is the same in
        // both modes.
        EXPECT_EQ(receivable->PeriodBalance[16], Yen(3630));

        const TBALANCE* sales = FindAccount(a, "4101");
        ASSERT_NE(sales, nullptr);
        EXPECT_EQ(sales->KAS[1], Yen(tax == 0 ? 1100 : 1000));
        const TBALANCE* taxReceived = FindAccount(a, "2109");
        ASSERT_NE(taxReceived, nullptr);
        // The 200 of tax on side 4 reaches 2109 only in mode 1; in mode 0 it stays in sales.
        EXPECT_EQ(taxReceived->KAS[5], Yen(tax == 0 ? 0 : 200));

        EXPECT_EQ(FindAccount(a, "9999"), nullptr);  // group 9900 gives no row
        EXPECT_NE(a.rows[300].KMK.KNAME, "Stray");   // a total record may not reach an account row

        // Totals: names and group codes from ACCTOTALNAME; only the selector's
        // kinds and the common ones are keyed.
        EXPECT_EQ(a.rows[2].KMK.KNAME, "当座資産合計");
        EXPECT_EQ(a.rows[5].KMK.GROUPM2, "1390");
        EXPECT_EQ(a.rows[25].KMK.KNAME, "新株予約権合計");

        // The order: keys ascending, account keys group + code, unkeyed last.
        std::vector<std::string> keys;
        // Counts the keyed entries that point at account rows.
        int accounts = 0;
        for (const TQSORT& entry : a.order) {
            keys.push_back(entry.Key);
            if (entry.Value >= FirstAccountRowGeneral && entry.Key != "ﾟ")
                ++accounts;
        }
        // Unkeyed entries carry the key "ﾟ" and follow the keyed ones, so sortedness is checked
        // only up to the first of them.
        const auto keyed = std::find(keys.begin(), keys.end(), "ﾟ");
        EXPECT_TRUE(std::is_sorted(keys.begin(), keyed));
        auto position = [&](int row) {
            return std::find_if(a.order.begin(), a.order.end(), [&](const TQSORT& e) { return e.Value == row; }) -
                   a.order.begin();
        };
        // Row 2's record has KESKUBUN 2 and is keyed by its group. Row 25's record has KESKUBUN 1
        // and is left unkeyed although it still takes its name.
        EXPECT_EQ(a.order[static_cast<std::size_t>(position(2))].Key, "1180");
        EXPECT_EQ(a.order[static_cast<std::size_t>(position(25))].Key, "ﾟ");
        // An account's key is its group followed by its code: "1130" + "1202" gives "11301202".
        EXPECT_EQ(a.order[static_cast<std::size_t>(position(receivable - a.rows.data()))].Key, "11301202");
        EXPECT_LT(position(cash - a.rows.data()), position(receivable - a.rows.data()));
        // "11301202" sorts before "1180", so the receivable precedes total row 2.
        EXPECT_LT(position(receivable - a.rows.data()), position(2));
        // Only a floor on how many accounts the copy's chart yields.
        EXPECT_GT(accounts, 50);
    }
}

TEST_F(TrialBalanceLoadTest, DatabaseErrorFailsTheLoadAndIsShown)
{
    Copy();
    {
        Session s(Path());
        // The replacement divides by PTAX − PTAX, which is zero for every tax mode, so reading the
        // procedure always fails with a database error.
        s.Exec(
            "ALTER PROCEDURE SP_SISANHYO (PTAX INTEGER, PSCODE VARCHAR(6), PSITENGROUP VARCHAR(6))"
            " RETURNS (X INTEGER) AS BEGIN X = 1 / (PTAX - PTAX); SUSPEND; END");
    }
    Open();
    BalanceArrays a(BalanceCapacity());
    EXPECT_FALSE(Load(a, 0));
    // Exactly one message, an error whose caption or text names the trial-balance load.
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].Type, TMsgDlgType::mtError);
    EXPECT_NE((presenter.shown[0].Caption + presenter.shown[0].Text).find("試算表読込"), std::string::npos);
    // The failed load must not leave its read transaction open.
    EXPECT_FALSE(DM->IBTransactionDATSS.InTransaction());
}

TEST_F(TrialBalanceLoadTest, MoreAccountsThanRowsFailsWithoutWritingPastThem)
{
    Copy();
    Open();
    // Arrays of 100 rows. Rows 80 to 99 get sentinel codes and keys so that any write past the
    // bound shows up.
    BalanceArrays a(100);
    for (std::size_t i = 80; i < a.rows.size(); ++i) {
        a.rows[i].KMK.KCODE = "sentinel";
        a.order[i] = TQSORT{"sentinel", static_cast<int>(i)};
    }
    // The first account row is 51 (as the sub-account test shows), so rows 51 to 79 give 79 − 51 +
    // 1 = 29.
    EXPECT_FALSE(Load(a, 0, 79));  // room for 29 accounts
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_NE(presenter.shown[0].Text.find("試算表読込"), std::string::npos);
    // The message names the room the load had.
    EXPECT_NE(presenter.shown[0].Text.find("29"), std::string::npos);
    for (std::size_t i = 80; i < a.rows.size(); ++i) {
        EXPECT_EQ(a.rows[i].KMK.KCODE, "sentinel") << i;
        EXPECT_EQ(a.order[i].Key, "sentinel") << i;
    }
    EXPECT_FALSE(DM->IBTransactionDATSS.InTransaction());
}

// A procedure that returns prepared records, for results the project's own
// procedure never gives.
void ReplaceTrialBalanceProcedure(const std::string& path)
{
    // Column declarations of the replacement procedure, matching the names list below one for one.
    std::string columns =
        "GROUPM1 VARCHAR(6), GROUPM2 VARCHAR(6), USERCODE VARCHAR(6), KCODE VARCHAR(6),"
        " KNAME VARCHAR(14), BSPL VARCHAR(1), HOJCNT INTEGER, HCODE VARCHAR(6), HNAME VARCHAR(14),"
        " TAISHAKU INTEGER, KAISIZAN NUMERIC(16,4)";
    std::string names = "GROUPM1, GROUPM2, USERCODE, KCODE, KNAME, BSPL, HOJCNT, HCODE, HNAME, TAISHAKU, KAISIZAN";
    // Adds KAR01 to KAR16 and KAS01 to KAS16, zero-padded to two digits.
    for (const char* side : {"KAR", "KAS"})
        for (int p = 1; p <= 16; ++p) {
            const std::string name = side + std::string(p < 10 ? "0" : "") + std::to_string(p);
            columns += ", " + name + " NUMERIC(16,4)";
            names += ", " + name;
        }
    // Turns "A, B" into ":A, :B" for the INTO clause. At the last name find gives npos, substr
    // runs to the end and start jumps past the string to end the loop.
    std::string into;
    for (std::size_t start = 0; start < names.size();) {
        const std::size_t comma = names.find(", ", start);
        into += (into.empty() ? ":" : ", :") + names.substr(start, comma - start);
        start = comma == std::string::npos ? names.size() : comma + 2;
    }
    {
        // The table is created in a session that closes before the procedure selecting from it is
        // altered in a new one.
        Session s(path);
        s.Exec("CREATE TABLE T_RECORDS (N INTEGER, " + columns + ")");
    }
    Session s(path);
    // The procedure ignores its parameters and returns T_RECORDS in order of N.
    s.Exec("ALTER PROCEDURE SP_SISANHYO (PTAX INTEGER, PSCODE VARCHAR(6), PSITENGROUP VARCHAR(6)) RETURNS (" + columns +
           ") AS BEGIN FOR SELECT " + names + " FROM T_RECORDS ORDER BY N INTO " + into + " DO SUSPEND; END");
}

TEST_F(TrialBalanceLoadTest, SubAccountListsEndWhereTheirRecordsEnd)
{
    Copy();
    ReplaceTrialBalanceProcedure(Path());
    {
        Session s(Path());
        struct Record {
            const char* kcode;
            int hojcnt;
            const char* hcode;
            int kar01;
        };
        // A announces 2 and has its own part and both; B announces 3 but has
        // one before C starts; C announces 2 and the result ends after one.
        const Record records[] = {{"A", 2, "", 10},  {"A", 0, " ", 1},  {"A", 0, "01", 2},
                                  {"A", 0, "02", 3}, {"B", 3, "", 20},  {"B", 0, "01", 4},
                                  {"C", 2, "", 30},  {"C", 0, "01", 5}, {"D9", 0, "", 0}};
        // N fixes the order the procedure returns the records in.
        int n = 0;
        for (const Record& r : records)
            s.Exec(
                "INSERT INTO T_RECORDS (N, GROUPM1, GROUPM2, USERCODE, KCODE, KNAME, BSPL, HOJCNT, HCODE, HNAME,"
                " TAISHAKU, KAISIZAN, KAR01) VALUES (" +
                std::to_string(++n) + ", " + (std::string(r.kcode) == "D9" ? "'9900'" : "'1100'") + ", '1100', '" +
                r.kcode + "', '" + r.kcode + "', 'name', 'B', " + std::to_string(r.hojcnt) + ", '" + r.hcode +
                "', 'sub " + r.hcode + "', 1, 0, " + std::to_string(r.kar01) + ")");
    }
    Open();
    BalanceArrays a(BalanceCapacity());
    ASSERT_TRUE(Load(a, 0));
    // The records fill account rows from 51 in the order returned.
    const TBALANCE& first = a.rows[51];
    const TBALANCE& second = a.rows[52];
    const TBALANCE& third = a.rows[53];
    EXPECT_EQ(first.KMK.KCODE, "A");
    // A announced 2 but three sub-records followed, and all three are kept: the list runs to the
    // next account record, not to the announced count.
    ASSERT_EQ(first.HOJCNT, 3);
    EXPECT_EQ(first.Hojo[0].HCODE, " ");
    // Hojo[2] is "02", whose KAR01 was 3.
    EXPECT_EQ(first.Hojo[2].KAR[1], Yen(3));
    EXPECT_EQ(second.KMK.KCODE, "B");
    ASSERT_EQ(second.HOJCNT, 1);
    ASSERT_EQ(second.Hojo.size(), 1u);
    EXPECT_EQ(second.Hojo[0].HCODE, "01");
    EXPECT_EQ(second.Hojo[0].KAR[1], Yen(4));
    EXPECT_EQ(third.KMK.KCODE, "C");  // the record that ended B's list
    EXPECT_EQ(third.KAR[1], Yen(30));
    ASSERT_EQ(third.HOJCNT, 1);  // its list ended with the result
    EXPECT_EQ(third.Hojo[0].KAR[1], Yen(5));
    // D9's record has group '9900' and fills no row, so row 54 stays blank.
    EXPECT_EQ(a.rows[54].KMK.KCODE, "");
}

TEST(PeriodsBeforeStartTest, CountsQuarterSettlements)
{
    // Each earlier month adds one period and each completed quarter adds a settlement period. For
    // example, month 7 gives 6 + 2 = 8.
    const int expected[] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(PeriodsBeforeStart(month, -7), expected[month - 1]) << month;
    // Months outside 1 to 12 return the second argument unchanged.
    EXPECT_EQ(PeriodsBeforeStart(0, -7), -7);
    EXPECT_EQ(PeriodsBeforeStart(13, 3), 3);
}

}  // namespace

namespace {

class TrialBalanceNamesTest : public calctest::CompanyDataTest {};

// A loss takes the negative name (and "金額" with the operator's setting);
// the total rows' names come from ACCTOTALNAME.
TEST_F(TrialBalanceNamesTest, ProfitRowsAreNamedBySign)
{
    // Rows 36 and 38 have a minus name and MODIFY 1; row 37 has no minus name and MODIFY 0.
    Copy();
    {
        Session s(Path());
        s.Exec(
            "INSERT INTO ACCTOTALNAME (REC, KGROUP, KESKUBUN, ARRAYNUM, PLUSNAME, MINUSNAME, MODIFY)"
            " VALUES (29, '5900', 0, 36, '売上総利益', '売上総損失', 1)");
        s.Exec(
            "INSERT INTO ACCTOTALNAME (REC, KGROUP, KESKUBUN, ARRAYNUM, PLUSNAME, MINUSNAME, MODIFY)"
            " VALUES (31, '6200', 0, 38, '営業利益', '営業損失', 1)");
        s.Exec(
            "INSERT INTO ACCTOTALNAME (REC, KGROUP, KESKUBUN, ARRAYNUM, PLUSNAME, MINUSNAME, MODIFY)"
            " VALUES (30, '6180', 0, 37, '販売費・一般管理費', '', 0)");
        // Sales 1000, purchases 3000: a gross loss; no expenses.
        PostSide(s, {1, 1, "1101", " ", " ", 1, 0, 1000, 0});
        // Sales of 1000 in period 1 and purchases of 3000 in period 2.
        PostSide(s, {2, 2, "4101", " ", " ", 1, 0, 1000, 0});
        PostSide(s, {3, 1, "5102", " ", " ", 2, 0, 3000, 0});
        PostSide(s, {4, 2, "2102", " ", " ", 2, 0, 3000, 0});
    }
    Open();
    BalanceArrays a(BalanceCapacity());
    ASSERT_TRUE(Load(a, 0));
    // After the load alone, the row carries its plus name; the sign-based name is set by
    // CalcBalancePeriods.
    EXPECT_EQ(a.rows[36].KMK.KNAME, "売上総利益");
    CalcBalancePeriods(a.rows, a.High(), 0, 0, 1, 16, 0);
    // Over periods 1 to 16, 1000 − 3000 = −2000, which is a loss.
    EXPECT_EQ(a.rows[36].RangeClosing, Yen(-2000));
    EXPECT_EQ(a.rows[36].KMK.KNAME, "売上総損失");
    // With no expenses, the operating result is the same −2000, so it also takes the loss name.
    EXPECT_EQ(a.rows[38].KMK.KNAME, "営業損失");
    // SystemDef is restored by TearDown, so this setting does not leak into other tests.
    SystemDef.KingakuPlus = 1;
    // Period 1 holds only the 1000 of sales, so the row turns back to a profit and takes the "金額"
    // suffix.
    CalcBalancePeriods(a.rows, a.High(), 0, 0, 1, 1, 0);  // period 1 alone: a profit
    EXPECT_EQ(a.rows[36].KMK.KNAME, "売上総利益金額");
    EXPECT_EQ(a.rows[37].KMK.KNAME, "販売費・一般管理費");  // not a profit row
    // Neither the load nor the calculation may leave a transaction open.
    EXPECT_FALSE(DM->IBTransactionDATSS.InTransaction());
    EXPECT_FALSE(DM->IBTransactionDAT.InTransaction());
}

// The notes offset of the all-accounts layout: discounted and endorsed notes
// join the notes receivable, are shown in rows 48 and 49 and are no longer
// written as accounts.
TEST_F(TrialBalanceNamesTest, NotesOffsetMergesDiscountedAndEndorsedNotes)
{
    Copy();
    {
        Session s(Path());
        // Notes receivable opens at 900 and 2111 at 200.
        s.Exec("UPDATE KAMOKU_SZ SET KAISIZAN = 900 WHERE KCODE = '1201' AND HCODE = ' ' AND BCODE = ' '");
        s.Exec("UPDATE KAMOKU_SZ SET KAISIZAN = 200 WHERE KCODE = '2111' AND HCODE = ' ' AND BCODE = ' '");
        // 2111 is credited 300 in period 3, and 2112 is credited 100 in period 4 below.
        PostSide(s, {1, 1, "1101", " ", " ", 3, 0, 300, 0});  // notes discounted at the bank
        PostSide(s, {2, 2, "2111", " ", " ", 3, 0, 300, 0});
        PostSide(s, {3, 1, "2102", " ", " ", 4, 0, 100, 0});  // notes endorsed to a supplier
        PostSide(s, {4, 2, "2112", " ", " ", 4, 0, 100, 0});
    }
    Open();
    // The update of 1.0.2 leaves the notes accounts out of ACCDEF2; data that
    // names them there gives the accounting information these codes.
    AccInf.NoteAccountCodes = {"1201", "2111", "2112"};
    // Turns the notes offset on; TearDown puts SystemDef back.
    SystemDef.SettlementBillOffset = 1;
    BalanceArrays a(BalanceCapacity());
    ASSERT_TRUE(LoadTrialBalance(a.rows, a.High(), a.order, a.High(), " ", " ", 0, 0, 0, 3, 0, 0, 0));
    const TBALANCE* notes = FindAccount(a, "1201");
    ASSERT_NE(notes, nullptr);
    // The opening is reduced by 2111's opening: 900 − 200 = 700.
    EXPECT_EQ(notes->KAISIZAN, Yen(700));
    EXPECT_EQ(notes->PeriodBalance[0], Yen(700));
    EXPECT_EQ(notes->PeriodBalance[16], Yen(300));  // 900 - 200 - 300 - 100
    EXPECT_EQ(a.rows[48].KMK.KCODE, "2111");
    // 2111's own balance is 200 + 300 = 500.
    EXPECT_EQ(a.rows[48].PeriodBalance[16], Yen(500));
    EXPECT_EQ(a.rows[49].KMK.KCODE, "2112");
    // No keyed account entry may point at a row holding 2111 once it is offset.
    for (const TQSORT& entry : a.order) {
        if (entry.Key != "ﾟ" && entry.Value >= FirstAccountRowGeneral) {
            EXPECT_NE(a.rows[static_cast<std::size_t>(entry.Value)].KMK.KCODE, "2111");
        }
    }
    CalcBalancePeriods(a.rows, a.High(), 0, 0, 1, 16, 0);
    // After the period calculation, row 48 keeps its 500.
    EXPECT_EQ(a.rows[48].RangeClosing, Yen(500));
}

}  // namespace

namespace {

class FixedFormLoadTest : public calctest::CompanyDataTest {};

// The A4 layout first blanks the line name of a line that one account in
// use names anyway, committed with the load even without any figures; its
// rows are keyed by group and line number.
TEST_F(FixedFormLoadTest, A4LayoutFixesLineNamesAndKeysByLine)
{
    Copy();
    {
        Session s(Path());
        // Gives 1101's A4 line the account's own name, while 1102's line below gets a heading of
        // its own.
        s.Exec(
            "UPDATE EXTERA4 SET KNAME1 = (SELECT KNAME FROM KAMOKUMST WHERE KCODE = '1101')"
            " WHERE REC = (SELECT EXT1_A4 FROM KAMOKUMST WHERE KCODE = '1101')");
        s.Exec(
            "UPDATE EXTERA4 SET KNAME1 = 'Own heading'"
            " WHERE REC = (SELECT EXT1_A4 FROM KAMOKUMST WHERE KCODE = '1102')");
    }
    Open();
    BalanceArrays a(BalanceCapacity());
    // The A4-layout load; the check after it shows that it writes EXTERA4 back to the database.
    ASSERT_TRUE(LoadTrialBalance(a.rows, a.High(), a.order, a.High(), " ", " ", 0, 0, 1, 2, 0, 0, 0));
    {
        Session s(Path());
        // The line that only repeated its account's name is blanked, and the own heading stays.
        EXPECT_EQ(s.Lines("SELECT KNAME1 FROM EXTERA4 WHERE REC IN (SELECT EXT1_A4 FROM KAMOKUMST"
                          " WHERE KCODE IN ('1101', '1102')) ORDER BY REC"),
                  (std::vector<std::string>{"", "Own heading"}));
    }
    for (const TQSORT& entry : a.order) {
        // Total rows and unkeyed entries are skipped; only keyed account entries are checked.
        if (entry.Value < FirstAccountRowGeneral || entry.Key == "ﾟ")
            continue;
        const TBALANCE& row = a.rows[static_cast<std::size_t>(entry.Value)];
        char line[8];
        // SUBREC is zero-padded to two digits. For example, group "1130" and SUBREC 3 give the key
        // "113003".
        std::snprintf(line, sizeof line, "%02d", row.SUBREC);
        EXPECT_EQ(entry.Key, row.KMK.GROUPM2 + line);
    }
}

}  // namespace
