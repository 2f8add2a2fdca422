// The medical chart's balance and budget load on a real medical company
// database at its last version: two earlier years written into KAKOZAN
// for two facilities (and a sub-account), budgets written into the period
// rows and actual figures posted through the journal triggers. Every
// period of the three years, the openings by year, the budgets and the
// totals rolled up from them against sums this test takes of what it
// wrote.

#include "support/OpenCompanyBooks.h"
#include "calc/CalcTestSupport.h"

#include "calc/engine/medical/MedicalBalanceLoad.h"
#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using calctest::CompanyDataTest;
using calctest::Yen;
using schematest::Session;

// A year of KAKOZAN for one key: its opening and sixteen movements (with
// tax; without tax one yen less each).
struct PastRow {
    int nendo;
    std::string scode, bcode, kcode, hcode;
    long long kishu;
    std::array<long long, 17> zan{};
};

class MedicalBalanceLoadTest : public CompanyDataTest {
protected:
    // Facilities F1 (kind 8) and F2 (kind 4) with the department D1, a
    // sub-account H1 of the revenue 4101 in F1, and the few totals the
    // checks read: cash rolls into T2, revenue into T26, the expense 5102
    // into T33.
    void SetUp() override
    {
        CompanyDataTest::SetUp();
        Copy(dbtest::DataKind::Medical, "");
        Session s(Path());
        s.Exec("DELETE FROM ACCTOTALNAME");
        const std::pair<int, const char*> totals[] = {{2, "1180"},  {11, "1900"}, {24, "3900"},
                                                      {26, "4120"}, {33, "5180"}, {53, "9600"}};
        for (const auto& [position, code] : totals)
            s.Exec(
                "INSERT INTO ACCTOTALNAME (REC, MB_JIGYOU, KGROUP, KESKUBUN, ARRAYNUM, PLUSNAME, MINUSNAME, MODIFY)"
                " VALUES (" +
                std::to_string(position) + ", 31, '" + code + "', 0, " + std::to_string(position) + ", 'T', '', 0)");
        for (const std::string b : {"D1", "D2"})
            s.Exec("UPDATE OR INSERT INTO BUMONMST (BCODE, BNAME) VALUES ('" + b + "', '" + b + "') MATCHING (BCODE)");
        for (const auto& [scode, kind] : {std::pair{"F1", 8}, {"F2", 4}}) {
            s.Exec(std::string("INSERT INTO SISETUMST (SCODE, SNAME, BUMEX, MB_JIGYOU) VALUES ('") + scode +
                   "', 'F', 1, " + std::to_string(kind) + ")");
            for (const char* bcode : {"D1", "D2"})
                s.Exec(std::string("UPDATE OR INSERT INTO SISETUBUM (SCODE, BCODE) VALUES ('") + scode + "', '" +
                       bcode + "') MATCHING (SCODE, BCODE)");
            for (const char* bcode : {" ", "D1", "D2"})
                for (const char* kcode : {"1101", "4101", "5102"})
                    s.Exec(std::string("UPDATE OR INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('") +
                           scode + "', '" + kcode + "', ' ', '" + bcode + "') MATCHING (SCODE, KCODE, HCODE, BCODE)");
        }
        s.Exec("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('4101', 'H1', 'H1')");
        s.Exec(
            "UPDATE OR INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('F1', '4101', 'H1', ' ')"
            " MATCHING (SCODE, KCODE, HCODE, BCODE)");
        for (const std::string g : {"D1", "D2"})
            s.Exec("INSERT INTO GROUPLIST (GCODE, BCODE) VALUES ('G1', '" + g + "')");
    }

    void OpenMedical(int kaisino = 1)
    {
        Session(Path()).Exec("UPDATE ACCDEF1 SET KAISINO = " + std::to_string(kaisino) + " WHERE REC = 1");
        Open();
        AccInf.SIME = 99;
        AccInf.KISHU = EncodeDate(2024, 4, 1);
        AccInf.KIMATU = EncodeDate(2025, 3, 31);
        AccInf.zKISHU = 0;
        AccInf.zzKISHU = 0;
    }

    // Writes the years of the accounts (and sub-accounts) into every
    // facility and the departments given, amounts from one counter, and
    // keeps them.
    void WritePast(const std::vector<int>& years, const std::vector<std::string>& departments,
                   const std::vector<std::pair<std::string, std::string>>& keys = {
                       {"1101", " "}, {"4101", " "}, {"4101", "H1"}, {"5102", " "}})
    {
        Session s(Path());
        long long n = 0;
        for (const int nendo : years)
            for (const std::string scode : {"F1", "F2"})
                for (const std::string& bcode : departments)
                    for (const auto& [kcode, hcode] : keys) {
                        if (hcode == "H1" && (scode != "F1" || bcode != " "))
                            continue;
                        PastRow row{nendo, scode, bcode, kcode, hcode, 1000 * ++n, {}};
                        std::string columns, values;
                        for (int t = 1; t <= 16; ++t) {
                            row.zan[static_cast<std::size_t>(t)] = (n * 7 + t * 3) % 50 + 2;
                            columns += ", KOMIZAN_" + std::to_string(t) + ", NUKIZAN_" + std::to_string(t);
                            values += ", " + std::to_string(row.zan[static_cast<std::size_t>(t)]) + ", " +
                                      std::to_string(row.zan[static_cast<std::size_t>(t)] - 1);
                        }
                        s.Exec("INSERT INTO KAKOZAN (NENDO, SCODE, BCODE, KCODE, HCODE, KISHU" + columns +
                               ") VALUES (" + std::to_string(nendo) + ", '" + scode + "', '" + bcode + "', '" + kcode +
                               "', '" + hcode + "', " + std::to_string(row.kishu) + values + ")");
                        past_.push_back(row);
                    }
    }

    // The year's opening and movements summed over the rows the filter
    // takes (tax mode 0 or 1).
    template <typename Take>
    PastRow Sum(int nendo, int tax, Take take) const
    {
        PastRow sum{nendo, "", "", "", "", 0, {}};
        for (const PastRow& r : past_) {
            if (r.nendo != nendo || !take(r))
                continue;
            sum.kishu += r.kishu;
            for (std::size_t t = 1; t <= 16; ++t)
                sum.zan[t] += r.zan[t] - (tax == 1 ? 1 : 0);
        }
        return sum;
    }

    static const TBALANCE& Account(const BalanceTable& a, const std::string& kcode)
    {
        for (int i = FirstAccountRowMedical; i <= a.Last(); ++i)
            if (a.Row(i).KMK.KCODE == kcode)
                return a.Row(i);
        ADD_FAILURE() << "no row for " << kcode;
        return a.Row(0);
    }

    // The periods of the year at indexes from..from+15 as running balances
    // and changes of the sum.
    template <typename Row>
    static void ExpectYear(const Row& row, const PastRow& sum, int from)
    {
        Currency balance = Yen(sum.kishu);
        for (int t = 1; t <= 16; ++t) {
            balance += Yen(sum.zan[static_cast<std::size_t>(t)]);
            EXPECT_EQ(row.PeriodChange[from + t - 1], Yen(sum.zan[static_cast<std::size_t>(t)])) << from + t - 1;
            EXPECT_EQ(row.PeriodBalance[from + t - 1], balance) << from + t - 1;
        }
    }

    void Load(BalanceTable& a, const std::string& scode, const std::string& bcode, int tax, int scope, int layout,
              int kind = 0, int carryOver = 0)
    {
        LoadBalancesMedical(a,
                            TrialBalanceRequest::WholeCompany()
                                .SetCodes(scode, bcode)
                                .SetTax(TTaxMode{tax})
                                .SetScope(TBalanceScope{scope})
                                .SetLayout(TBalanceLayout{layout})
                                .SetBusinessKind(kind)
                                .SetCarryOver(TCarryOver{carryOver}),
                            testsupport::OpenBooks());
    }

    std::vector<PastRow> past_;
};

// The whole data in the standard layout, in both tax modes: each account's
// two earlier years, its openings by year and the sub-account's own; the
// totals of every earlier period and of the openings.
TEST_F(MedicalBalanceLoadTest, EarlierYearsOfEveryAccountAndTotalFollowKakozan)
{
    WritePast({1, 2}, {" ", "D1"});
    OpenMedical();
    // With the carry-over switch the earlier years follow the tax mode in
    // which the previous year was carried forward, as the data holds it
    // when the load runs.
    const struct {
        int tax;
        int carryOver;
        int kurikosi;
    } cases[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 1}, {1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("tax mode " + std::to_string(c.tax) + " carry-over " + std::to_string(c.carryOver) +
                     " KURIKOSI1 " + std::to_string(c.kurikosi));
        Session(Path()).Exec("UPDATE ACCDEF1 SET KURIKOSI1 = " + std::to_string(c.kurikosi) + " WHERE REC = 1");
        const int tax = c.carryOver == 1 ? c.kurikosi : c.tax;
        BalanceTable a(BalanceCapacityMedical);
        ASSERT_NO_THROW(Load(a, " ", " ", c.tax, 0, 0, 0, c.carryOver));
        for (const std::string kcode : {"1101", "4101", "5102"}) {
            SCOPED_TRACE(kcode);
            const auto mine = [&](const PastRow& r) { return r.kcode == kcode; };
            const TBALANCE& row = Account(a, kcode);
            ExpectYear(row, Sum(1, tax, mine), -15);
            ExpectYear(row, Sum(2, tax, mine), -31);
            EXPECT_EQ(row.PeriodBalance[-32], Yen(Sum(2, tax, mine).kishu));
            EXPECT_EQ(row.OpeningByYear[2], Yen(Sum(1, tax, mine).kishu));
            EXPECT_EQ(row.OpeningByYear[3], Yen(Sum(2, tax, mine).kishu));
        }
        const TBALANCE& revenue = Account(a, "4101");
        ASSERT_FALSE(revenue.Hojo.empty());
        const THOJOUTIWAKE& sub = revenue.Hojo.back();
        ASSERT_EQ(sub.HCODE, "H1");
        const auto h1 = [](const PastRow& r) { return r.hcode == "H1"; };
        ExpectYear(sub, Sum(1, tax, h1), -15);
        EXPECT_EQ(sub.PeriodBalance[-32], Yen(Sum(2, tax, h1).kishu));
        EXPECT_EQ(sub.OpeningByYear[3], Yen(Sum(2, tax, h1).kishu));

        // Cash alone makes the assets and, balanced by the sheet's own
        // balancing figure, the liabilities and net assets; revenue less
        // expense is the profit.
        const TBALANCE& cash = Account(a, "1101");
        const auto T = [&](int n) -> const TBALANCE& { return a.Rows()[static_cast<std::size_t>(n)]; };
        for (const int i : {-32, -20, -1, 0}) {
            EXPECT_EQ(T(2).PeriodBalance[i], cash.PeriodBalance[i]) << i;
            EXPECT_EQ(T(11).PeriodBalance[i], cash.PeriodBalance[i]) << i;
            EXPECT_EQ(T(53).PeriodChange[i], revenue.PeriodChange[i] - Account(a, "5102").PeriodChange[i]) << i;
        }
        for (std::size_t y = 2; y <= 3; ++y) {
            EXPECT_EQ(T(11).OpeningByYear[y], cash.OpeningByYear[y]) << y;
            EXPECT_EQ(T(24).OpeningByYear[y], cash.OpeningByYear[y]) << y;
        }
    }
}

// Budgets of both facilities in the periods, the journal's actual figures,
// and the settlement actual folded into the month before it only while
// that month has no entered figure (5102 has one in F1's period 3).
TEST_F(MedicalBalanceLoadTest, BudgetsActualFiguresAndTheirTotals)
{
    {
        Session s(Path());
        s.Exec(
            "UPDATE KAMOKU_MS SET BYOSAN = 10 * MNUM + IIF(SCODE = 'F1', 1, 2), BYOSAN2 = MNUM, BYOSAN3 = 3"
            " WHERE SCODE IN ('F1', 'F2') AND BCODE = ' ' AND HCODE = ' ' AND KCODE IN ('4101', '5102')");
        // Expense against revenue, 1000 + tax 100 in F1's period 3 and
        // 200 + 20 in F2's period 4.
        int rec = 700000;
        for (const auto& [scode, mnum, net] : {std::tuple{"F1", 3, 1000}, {"F2", 4, 200}})
            for (const auto& [side, kcode, taxuh] : {std::tuple{1, "5102", 2}, {2, "4101", 1}}) {
                ++rec;
                s.Exec(
                    "INSERT INTO SIWAKE (REC, SWKREC, SWKNO, DELFLG, TAISHAKU, SCODE, KCODE, HCODE, BCODE, MNUM, TAXUH,"
                    " NUK, ZEI) VALUES (" +
                    std::to_string(rec) + ", " + std::to_string((rec + 1) / 2) + ", " + std::to_string((rec + 1) / 2) +
                    ", 0, " + std::to_string(side) + ", '" + scode + "', '" + kcode + "', ' ', ' ', " +
                    std::to_string(mnum) + ", " + std::to_string(taxuh) + ", " + std::to_string(net) + ", " +
                    std::to_string(net / 10) + ")");
            }
        s.Exec(
            "UPDATE KAMOKU_MS SET RW_JISSEKI_KBN = 1, RW_JISSEKI = 5000"
            " WHERE SCODE = 'F1' AND KCODE = '5102' AND HCODE = ' ' AND BCODE = ' ' AND MNUM = 3");
    }
    OpenMedical();
    BalanceTable a(BalanceCapacityMedical);
    ASSERT_NO_THROW(Load(a, " ", " ", 0, 0, 0));
    const TBALANCE& revenue = Account(a, "4101");
    const TBALANCE& expense = Account(a, "5102");
    for (std::size_t j = 1; j <= 15; ++j) {
        const Currency budget = Yen(2 * 10 * static_cast<long long>(j) + 3);
        EXPECT_EQ(revenue.YOSAN[j], budget) << j;
        EXPECT_EQ(expense.Budgets[0][j], budget) << j;
        EXPECT_EQ(expense.Budgets[1][j], Yen(2 * static_cast<long long>(j))) << j;
        EXPECT_EQ(expense.Budgets[2][j], Yen(6)) << j;
    }
    // Revenue: 1100 booked in period 3 and 220 in period 4, folded into 3.
    EXPECT_EQ(revenue.JISSEKI[3], Yen(1320));
    EXPECT_EQ(revenue.PeriodFlags[3], 0);
    // Expense: F1's entered 5000 stands for period 3 and keeps period 4 out.
    EXPECT_EQ(expense.JISSEKI[3], Yen(5000));
    EXPECT_EQ(expense.PeriodFlags[3], 1);
    // The profit's budgets: revenue less expense, which are equal here;
    // its actual figures the difference of theirs.
    const TBALANCE& profit = a.Rows()[53];
    EXPECT_EQ(profit.YOSAN[5], 0);
    EXPECT_EQ(profit.JISSEKI[3], Yen(1320 - 5000));
    EXPECT_EQ(a.Rows()[26].Budgets[1][7], Yen(14));
    EXPECT_EQ(a.Rows()[33].JISSEKI[3], Yen(5000));
}

// Data starting with its fourth month: the periods before it (1 to 4)
// come from the current year's KAKOZAN rows, the opening of this year is
// theirs, and a previous year of six months loses the periods it did not
// have, its settlement closing it.
TEST_F(MedicalBalanceLoadTest, DataStartingLaterAndAShortPreviousYear)
{
    WritePast({0, 1}, {" "});
    OpenMedical(4);
    AccInf.zKISHU = EncodeDate(2023, 10, 1);
    BalanceTable a(BalanceCapacityMedical);
    ASSERT_NO_THROW(Load(a, " ", " ", 0, 0, 0));
    const auto cash = [](const PastRow& r) { return r.kcode == "1101"; };
    const TBALANCE& row = Account(a, "1101");
    const PastRow current = Sum(0, 0, cash);
    Currency balance = Yen(current.kishu);
    for (int p = 1; p <= 4; ++p) {
        balance += Yen(current.zan[static_cast<std::size_t>(p)]);
        EXPECT_EQ(row.PeriodBalance[p], balance) << p;
    }
    EXPECT_EQ(row.OpeningByYear[0], Yen(current.kishu));
    EXPECT_EQ(row.OpeningByYear[1], Yen(current.kishu));
    // Six months: periods 1 to 7 stay (indexes -15 to -9), 8 to 15 go.
    const PastRow previous = Sum(1, 0, cash);
    Currency kept = Yen(previous.kishu);
    for (int t = 1; t <= 7; ++t)
        kept += Yen(previous.zan[static_cast<std::size_t>(t)]);
    EXPECT_EQ(row.PeriodBalance[-9], kept);
    for (int i = -8; i <= -1; ++i)
        EXPECT_EQ(row.PeriodBalance[i], 0) << i;
    EXPECT_EQ(row.PeriodChange[0], row.PeriodBalance[0] - kept);
}

// Scope 4 and the layouts read by line: the departments of the group
// within the facility add up (also their openings of this year, with data
// that starts later), and the A4 and settlement layouts place the years by
// their lines.
TEST_F(MedicalBalanceLoadTest, DepartmentGroupAndLayoutsByLine)
{
    WritePast({0, 1}, {" ", "D1", "D2"});
    OpenMedical(2);
    const auto expense = [](const std::string& scode, std::set<std::string> departments) {
        return [=](const PastRow& r) { return r.kcode == "5102" && r.scode == scode && departments.count(r.bcode); };
    };
    {
        BalanceTable a(BalanceCapacityMedical);
        ASSERT_NO_THROW(Load(a, "F1", "G1", 0, 4, 0));
        const TBALANCE& row = Account(a, "5102");
        ExpectYear(row, Sum(1, 0, expense("F1", {"D1", "D2"})), -15);
        EXPECT_EQ(row.OpeningByYear[0], Yen(Sum(0, 0, expense("F1", {"D1", "D2"})).kishu));
    }
    {
        BalanceTable a(BalanceCapacityMedical);
        ASSERT_NO_THROW(Load(a, "F2", " ", 1, 2, 1));
        ExpectYear(Account(a, "5102"), Sum(1, 1, expense("F2", {" ", "D1", "D2"})), -15);
    }
    {
        BalanceTable a(BalanceCapacityMedical);
        ASSERT_NO_THROW(Load(a, " ", " ", 0, 0, 3));
        ExpectYear(Account(a, "5102"), Sum(1, 0, [](const PastRow& r) { return r.kcode == "5102"; }), -15);
    }
}

// The A4 and A3 layouts of a facility, a business kind (of either
// grouping) and a department: every line here holds one account, and the
// line's current year, both earlier years and, in the A4 layout, its
// budgets fall on its one row, also where the layout puts the account
// under another group than its own (receivables 1202: 1130 in the chart,
// 1200 on the line; prepaid 1302: 1300 and 1130; insurance 6201: 6100 and
// 6200). Nothing falls on the scratch row.
TEST_F(MedicalBalanceLoadTest, FixedFormLayoutsPutEveryYearOnTheLinesOwnRow)
{
    const std::vector<std::string> accounts = {"1101", "1202", "1302", "4101", "6201"};
    struct Posted {
        std::string scode, bcode;
        int mnum;
        std::string debit, credit;
        long long amount;
    };
    const std::vector<Posted> journal = {
        {"F1", " ", 1, "1202", "4101", 1000}, {"F1", "D1", 2, "1302", "1101", 300}, {"F2", " ", 3, "6201", "1101", 200},
        {"F2", "D1", 5, "1202", "4101", 700}, {"F1", "D1", 16, "6201", "1202", 50}, {"F1", "D2", 9, "1101", "4101", 40},
    };
    // The first budget of a revenue and an expense account by facility and
    // department.
    const auto budget = [](const std::string& kcode, const std::string& scode, const std::string& bcode, int j) {
        if (bcode == "D2")
            return Yen(0);
        return Yen(10 * j + (scode == "F1" ? 1 : 2) + (bcode == "D1" ? 100 : 0) + (kcode == "6201" ? 1000 : 0));
    };
    {
        Session s(Path());
        for (const char* scode : {"F1", "F2"})
            for (const char* bcode : {" ", "D1", "D2"})
                for (const char* kcode : {"1202", "1302", "6201"})
                    s.Exec(std::string("UPDATE OR INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('") +
                           scode + "', '" + kcode + "', ' ', '" + bcode + "') MATCHING (SCODE, KCODE, HCODE, BCODE)");
        int rec = 710000;
        for (const Posted& p : journal)
            for (const auto& [side, kcode] : {std::pair{1, p.debit}, {2, p.credit}})
                calctest::PostSide(s, calctest::JournalSide{++rec, side, kcode, " ", p.bcode, p.mnum, 0, p.amount, 0},
                                   p.scode);
        for (const char* scode : {"F1", "F2"})
            for (const char* bcode : {" ", "D1"})
                for (const char* kcode : {"4101", "6201"})
                    for (int j = 1; j <= 15; ++j)
                        s.Exec("UPDATE KAMOKU_MS SET BYOSAN = " +
                               std::to_string(budget(kcode, scode, bcode, j) / CurrencyScale) + " WHERE SCODE = '" +
                               scode + "' AND BCODE = '" + bcode + "' AND KCODE = '" + kcode +
                               "' AND HCODE = ' ' AND MNUM = " + std::to_string(j));
    }
    std::vector<std::pair<std::string, std::string>> keys;
    for (const std::string& kcode : accounts)
        keys.emplace_back(kcode, " ");
    WritePast({1, 2}, {" ", "D1", "D2"}, keys);
    OpenMedical();

    const std::set<std::string> every = {" ", "D1", "D2"};
    const struct {
        int layout;
        int scope;
        const char* scode;
        const char* bcode;
        int kind;
        int tax;
        std::set<std::string> facilities;
        std::set<std::string> departments;
    } cases[] = {
        {1, 2, "F1", " ", 0, 0, {"F1"}, every},  {1, 1, " ", " ", 0, 1, {"F1", "F2"}, every},
        {1, 1, " ", " ", 4, 0, {"F2"}, every},   {1, 3, "F1", "D1", 0, 1, {"F1"}, {"D1"}},
        {1, 1, " ", "D1", 8, 0, {"F1"}, {"D1"}}, {2, 2, "F2", " ", 0, 1, {"F2"}, every},
        {2, 1, " ", " ", 8, 0, {"F1"}, every},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("layout " + std::to_string(c.layout) + " scope " + std::to_string(c.scope) + " facility '" +
                     c.scode + "' department '" + c.bcode + "' kind " + std::to_string(c.kind) + " tax " +
                     std::to_string(c.tax));
        const auto taken = [&](const std::string& scode, const std::string& bcode) {
            return c.facilities.count(scode) > 0 && c.departments.count(bcode) > 0;
        };
        BalanceTable a(BalanceCapacityMedical);
        ASSERT_NO_THROW(Load(a, c.scode, c.bcode, c.tax, c.scope, c.layout, c.kind));
        EXPECT_TRUE(presenter.shown.empty());
        for (const std::string& kcode : accounts) {
            SCOPED_TRACE(kcode);
            const TBALANCE& row = Account(a, kcode);
            // Revenue counts credits, the others debits.
            const int sign = kcode == "4101" ? -1 : 1;
            for (int p = 1; p <= 16; ++p) {
                Currency change = 0;
                for (const Posted& j : journal)
                    if (j.mnum == p && taken(j.scode, j.bcode))
                        change += Yen(sign * ((j.debit == kcode ? j.amount : 0) - (j.credit == kcode ? j.amount : 0)));
                EXPECT_EQ(row.PeriodChange[p], change) << p;
            }
            const auto mine = [&](const PastRow& r) { return r.kcode == kcode && taken(r.scode, r.bcode); };
            ExpectYear(row, Sum(1, c.tax, mine), -15);
            ExpectYear(row, Sum(2, c.tax, mine), -31);
            EXPECT_EQ(row.OpeningByYear[2], Yen(Sum(1, c.tax, mine).kishu));
            EXPECT_EQ(row.OpeningByYear[3], Yen(Sum(2, c.tax, mine).kishu));
            // The A3 layout reads no budgets.
            for (int j = 1; j <= 15; ++j) {
                Currency expected = 0;
                for (const std::string scode : {"F1", "F2"})
                    for (const std::string& bcode : every)
                        if (c.layout == 1 && kcode >= "4" && taken(scode, bcode))
                            expected += budget(kcode, scode, bcode, j);
                EXPECT_EQ(row.YOSAN[static_cast<std::size_t>(j)], expected) << j;
            }
        }
        EXPECT_EQ(a.Rows()[0].PeriodBalance[-15], 0);
        EXPECT_EQ(a.Rows()[0].OpeningByYear[2], 0);
        EXPECT_EQ(a.Rows()[0].YOSAN[1], 0);
    }
}

// A load reads its trial balance, earlier years, budgets and carry-over
// tax mode in one state of the data: what a second attachment commits once
// the trial balance is read (a sale, an earlier year's movement, a budget,
// the carry-over tax mode) shows in none of the load's figures, so the
// actual figures still agree with the trial balance; the next load shows
// all of it.
TEST_F(MedicalBalanceLoadTest, OneStateOfTheDataPerLoad)
{
    WritePast({1, 2}, {" "});
    {
        Session s(Path());
        s.Exec("UPDATE ACCDEF1 SET KURIKOSI1 = 0 WHERE REC = 1");
        s.Exec(
            "UPDATE KAMOKU_MS SET BYOSAN = 10 * MNUM WHERE SCODE = 'F1' AND BCODE = ' ' AND HCODE = ' ' AND KCODE = '4101'");
    }
    OpenMedical();
    calctest::TrialBalanceReadStep change([&] {
        Session s(Path());
        calctest::PostSide(s, calctest::JournalSide{900001, 1, "1101", " ", " ", 1, 0, 7000, 0}, "F1");
        calctest::PostSide(s, calctest::JournalSide{900002, 2, "4101", " ", " ", 1, 0, 7000, 0}, "F1");
        s.Exec(
            "UPDATE KAKOZAN SET KOMIZAN_3 = KOMIZAN_3 + 500, NUKIZAN_3 = NUKIZAN_3 + 500"
            " WHERE NENDO = 1 AND SCODE = 'F1' AND KCODE = '1101'");
        s.Exec(
            "UPDATE KAMOKU_MS SET BYOSAN = BYOSAN + 9 WHERE SCODE = 'F1' AND BCODE = ' ' AND HCODE = ' ' AND KCODE = '4101'");
        s.Exec("UPDATE ACCDEF1 SET KURIKOSI1 = 1 WHERE REC = 1");
    });

    // The first load in the state before the change (earlier years with
    // tax), the second after it (without tax); the sale's 7000 in period 1.
    for (const int load : {0, 1}) {
        SCOPED_TRACE(load == 0 ? "the load the change met" : "the next load");
        BalanceTable a(BalanceCapacityMedical);
        ASSERT_NO_THROW(Load(a, " ", " ", 0, 0, 0, 0, 1));
        EXPECT_EQ(change.taken, 1);
        change.Remove();
        const TBALANCE& revenue = Account(a, "4101");
        EXPECT_EQ(revenue.PeriodChange[1], Yen(7000) * load);
        EXPECT_EQ(revenue.JISSEKI[1], Yen(7000) * load);
        EXPECT_EQ(revenue.YOSAN[1], Yen(10 + 9 * load));
        const PastRow cash = Sum(1, load, [](const PastRow& r) { return r.kcode == "1101"; });
        Currency closing = Yen(cash.kishu + 500 * load);
        for (std::size_t t = 1; t <= 16; ++t)
            closing += Yen(cash.zan[t]);
        EXPECT_EQ(Account(a, "1101").PeriodChange[-13], Yen(cash.zan[3] + 500 * load));
        EXPECT_EQ(Account(a, "1101").PeriodBalance[0], closing);
    }
}

}  // namespace
