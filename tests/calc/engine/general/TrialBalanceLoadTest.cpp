// The general chart's trial-balance load on copies of company databases
// built through the real updates, with journal rows posted through the
// journal triggers.

#include "support/OpenCompanyBooks.h"
#include "calc/CalcTestSupport.h"

#include "calc/engine/general/TrialBalanceLoad.h"
#include "calctables/AccountCodeTables.h"
#include "calc/engine/general/TrialBalanceTotals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using calctest::CompanyDataTest;
using calctest::JournalSide;
using calctest::LoadFailure;
using calctest::OpenChart;
using calctest::PostSide;
using calctest::Yen;
using schematest::Session;

const TBALANCE* FindAccount(const BalanceTable& a, const std::string& kcode)
{
    for (int i = FirstAccountRowGeneral; i <= a.Last(); ++i)
        if (a.Row(i).KMK.KCODE == kcode)
            return &a.Row(i);
    return nullptr;
}

// The whole company in the tax mode, through the chart of the open data.
void Load(BalanceTable& a, int tax)
{
    OpenChart().LoadTrialBalance(a, TrialBalanceRequest::WholeCompany().SetTax(TTaxMode{tax}),
                                 testsupport::OpenBooks());
}

class TrialBalanceLoadTest : public CompanyDataTest {};

TEST_F(TrialBalanceLoadTest, WholeCompanyFillsAccountsSubAccountsTotalsAndOrder)
{
    Copy();
    {
        Session s(Path());
        s.Exec("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('1202', '01', 'North')");
        s.Exec("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('1202', '02', 'South')");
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
        for (const JournalSide& side : sides)
            PostSide(s, side);
        s.Exec(
            "INSERT INTO ACCTOTALNAME (REC, KGROUP, KESKUBUN, ARRAYNUM, PLUSNAME) VALUES (1, '1180', 2, 2, '当座資産合計')");
        s.Exec(
            "INSERT INTO ACCTOTALNAME (REC, KGROUP, KESKUBUN, ARRAYNUM, PLUSNAME) VALUES (2, '1390', 0, 5, '流動資産合計')");
        s.Exec(
            "INSERT INTO ACCTOTALNAME (REC, KGROUP, KESKUBUN, ARRAYNUM, PLUSNAME) VALUES (3, '3680', 1, 25, '新株予約権合計')");
        s.Exec(
            "INSERT INTO ACCTOTALNAME (REC, KGROUP, KESKUBUN, ARRAYNUM, PLUSNAME) VALUES (4, '9999', 0, 300, 'Stray')");
    }
    Open();

    for (int tax : {0, 1}) {
        SCOPED_TRACE("tax mode " + std::to_string(tax));
        BalanceTable a = OpenChart().NewTable();
        ASSERT_NO_THROW(Load(a, tax));
        EXPECT_TRUE(presenter.shown.empty());

        const TBALANCE* cash = FindAccount(a, "1101");
        ASSERT_NE(cash, nullptr);
        EXPECT_EQ(cash->KAISIZAN, Yen(5000));
        EXPECT_EQ(cash->OpeningByYear[0], Yen(5000));
        EXPECT_EQ(cash->KAS[2], Yen(440));
        EXPECT_EQ(cash->PeriodChange[2], Yen(-440));
        EXPECT_EQ(cash->PeriodBalance[16], Yen(4560));
        EXPECT_EQ(cash->HOJCNT, 0);

        const TBALANCE* receivable = FindAccount(a, "1202");
        ASSERT_NE(receivable, nullptr);
        ASSERT_EQ(receivable->HOJCNT, 3);
        ASSERT_EQ(receivable->Hojo.size(), 3u);
        EXPECT_EQ(receivable->Hojo[0].HCODE, " ");  // the part without a sub-account comes first
        EXPECT_EQ(receivable->Hojo[0].KAR[16], Yen(330));
        EXPECT_EQ(receivable->Hojo[1].HCODE, "01");
        EXPECT_EQ(receivable->Hojo[1].HNAME, "North");
        EXPECT_EQ(receivable->Hojo[2].KAR[5], Yen(2200));
        EXPECT_EQ(receivable->Hojo[2].PeriodBalance[16], Yen(2200));
        EXPECT_EQ(receivable->PeriodBalance[16], Yen(3630));

        const TBALANCE* sales = FindAccount(a, "4101");
        ASSERT_NE(sales, nullptr);
        EXPECT_EQ(sales->KAS[1], Yen(tax == 0 ? 1100 : 1000));
        const TBALANCE* taxReceived = FindAccount(a, "2109");
        ASSERT_NE(taxReceived, nullptr);
        EXPECT_EQ(taxReceived->KAS[5], Yen(tax == 0 ? 0 : 200));

        EXPECT_EQ(FindAccount(a, "9999"), nullptr);   // group 9900 gives no row
        EXPECT_NE(a.Rows()[300].KMK.KNAME, "Stray");  // a total record may not reach an account row

        // Totals: names and group codes from ACCTOTALNAME; only the selector's
        // kinds and the common ones are keyed.
        EXPECT_EQ(a.Rows()[2].KMK.KNAME, "当座資産合計");
        EXPECT_EQ(a.Rows()[5].KMK.GROUPM2, "1390");
        EXPECT_EQ(a.Rows()[25].KMK.KNAME, "新株予約権合計");

        // The order: keys ascending, account keys group + code, unkeyed last.
        std::vector<std::string> keys;
        int accounts = 0;
        for (const TQSORT& entry : a.Order()) {
            keys.push_back(entry.Key);
            if (entry.Value >= FirstAccountRowGeneral && entry.Key != "ﾟ")
                ++accounts;
        }
        const auto keyed = std::find(keys.begin(), keys.end(), "ﾟ");
        EXPECT_TRUE(std::is_sorted(keys.begin(), keyed));
        auto position = [&](int row) {
            return std::find_if(a.Order().begin(), a.Order().end(), [&](const TQSORT& e) { return e.Value == row; }) -
                   a.Order().begin();
        };
        EXPECT_EQ(a.Order()[static_cast<std::size_t>(position(2))].Key, "1180");
        EXPECT_EQ(a.Order()[static_cast<std::size_t>(position(25))].Key, "ﾟ");
        EXPECT_EQ(a.Order()[static_cast<std::size_t>(position(receivable - a.Rows().data()))].Key, "11301202");
        EXPECT_LT(position(cash - a.Rows().data()), position(receivable - a.Rows().data()));
        EXPECT_LT(position(receivable - a.Rows().data()), position(2));
        EXPECT_GT(accounts, 50);
    }
}

TEST_F(TrialBalanceLoadTest, DatabaseErrorFailsTheLoadAndIsShown)
{
    Copy();
    {
        Session s(Path());
        s.Exec(
            "ALTER PROCEDURE SP_SISANHYO (PTAX INTEGER, PSCODE VARCHAR(6), PSITENGROUP VARCHAR(6))"
            " RETURNS (X INTEGER) AS BEGIN X = 1 / (PTAX - PTAX); SUSPEND; END");
    }
    Open();
    BalanceTable a = OpenChart().NewTable();
    // The database's error goes to the caller, to be shown under the
    // load's title; the engine shows nothing itself.
    const TBalanceLoadError failure = LoadFailure([&] { Load(a, 0); });
    EXPECT_NE(failure.DatabaseError(), nullptr);
    EXPECT_EQ(failure.Title(), "試算表読込");
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_FALSE(DM->IBTransactionDATSS.InTransaction());
}

// A load reads in a unit of work of its own: the snapshot someone else left
// open on the connection is neither committed nor restarted under him, and
// the load still sees what was committed after that snapshot began.
TEST_F(TrialBalanceLoadTest, AnotherOpenSnapshotIsLeftAloneAndNotRead)
{
    Copy();
    Open();
    db::Transaction& theirs = DM->IBTransactionDATSS;
    theirs.Start();
    {
        Session s(Path());
        const JournalSide sides[] = {{1, 1, "1101", " ", " ", 1, 0, 700, 0}, {2, 2, "4101", " ", " ", 1, 0, 700, 0}};
        for (const JournalSide& side : sides)
            PostSide(s, side);
        s.Commit();
    }
    BalanceTable a = OpenChart().NewTable();
    ASSERT_NO_THROW(Load(a, 0));
    const TBALANCE* cash = FindAccount(a, "1101");
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->KAR[1], Yen(700));
    EXPECT_TRUE(theirs.InTransaction());
    theirs.Rollback();
}

TEST_F(TrialBalanceLoadTest, MoreAccountsThanRowsFailsWithoutWritingPastThem)
{
    Copy();
    Open();
    BalanceTable a(80);  // room for 29 accounts
    // A write past the table would throw std::out_of_range instead: the load
    // stops at its last row with a failure of its own.
    const TBalanceLoadError failure = LoadFailure([&] { Load(a, 0); });
    EXPECT_EQ(failure.DatabaseError(), nullptr);
    EXPECT_NE(std::string(failure.what()).find("試算表読込,"), std::string::npos);
    EXPECT_NE(std::string(failure.what()).find("29"), std::string::npos);
    EXPECT_FALSE(DM->IBTransactionDATSS.InTransaction());
}

// A procedure that returns prepared records, for results the project's own
// procedure never gives.
void ReplaceTrialBalanceProcedure(const std::string& path)
{
    std::string columns =
        "GROUPM1 VARCHAR(6), GROUPM2 VARCHAR(6), USERCODE VARCHAR(6), KCODE VARCHAR(6),"
        " KNAME VARCHAR(14), BSPL VARCHAR(1), HOJCNT INTEGER, HCODE VARCHAR(6), HNAME VARCHAR(14),"
        " TAISHAKU INTEGER, KAISIZAN NUMERIC(16,4)";
    std::string names = "GROUPM1, GROUPM2, USERCODE, KCODE, KNAME, BSPL, HOJCNT, HCODE, HNAME, TAISHAKU, KAISIZAN";
    for (const char* side : {"KAR", "KAS"})
        for (int p = 1; p <= 16; ++p) {
            const std::string name = side + std::string(p < 10 ? "0" : "") + std::to_string(p);
            columns += ", " + name + " NUMERIC(16,4)";
            names += ", " + name;
        }
    std::string into;
    for (std::size_t start = 0; start < names.size();) {
        const std::size_t comma = names.find(", ", start);
        into += (into.empty() ? ":" : ", :") + names.substr(start, comma - start);
        start = comma == std::string::npos ? names.size() : comma + 2;
    }
    {
        Session s(path);
        s.Exec("CREATE TABLE T_RECORDS (N INTEGER, " + columns + ")");
    }
    Session s(path);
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
    BalanceTable a = OpenChart().NewTable();
    ASSERT_NO_THROW(Load(a, 0));
    const TBALANCE& first = a.Rows()[51];
    const TBALANCE& second = a.Rows()[52];
    const TBALANCE& third = a.Rows()[53];
    EXPECT_EQ(first.KMK.KCODE, "A");
    ASSERT_EQ(first.HOJCNT, 3);
    EXPECT_EQ(first.Hojo[0].HCODE, " ");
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
    EXPECT_EQ(a.Rows()[54].KMK.KCODE, "");
}

TEST(PeriodsBeforeStartTest, CountsQuarterSettlements)
{
    const int expected[] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(PeriodsBeforeStart(month, -7), expected[month - 1]) << month;
    EXPECT_EQ(PeriodsBeforeStart(0, -7), -7);
    EXPECT_EQ(PeriodsBeforeStart(13, 3), 3);
}

}  // namespace

namespace {

class TrialBalanceNamesTest : public calctest::CompanyDataTest {
protected:
    // The gross profit's names by sign; sales 1000, purchases 3000: a gross
    // loss over the year, a profit in period 1 alone.
    static void PostGrossLoss(Session& s)
    {
        s.Exec(
            "INSERT INTO ACCTOTALNAME (REC, KGROUP, KESKUBUN, ARRAYNUM, PLUSNAME, MINUSNAME, MODIFY)"
            " VALUES (29, '5900', 0, 36, '売上総利益', '売上総損失', 1)");
        PostSide(s, {1, 1, "1101", " ", " ", 1, 0, 1000, 0});
        PostSide(s, {2, 2, "4101", " ", " ", 1, 0, 1000, 0});
        PostSide(s, {3, 1, "5102", " ", " ", 2, 0, 3000, 0});
        PostSide(s, {4, 2, "2102", " ", " ", 2, 0, 3000, 0});
    }
};

// A loss takes the negative name (and "金額" with the operator's setting);
// the total rows' names come from ACCTOTALNAME.
TEST_F(TrialBalanceNamesTest, ProfitRowsAreNamedBySign)
{
    Copy();
    {
        Session s(Path());
        s.Exec(
            "INSERT INTO ACCTOTALNAME (REC, KGROUP, KESKUBUN, ARRAYNUM, PLUSNAME, MINUSNAME, MODIFY)"
            " VALUES (31, '6200', 0, 38, '営業利益', '営業損失', 1)");
        s.Exec(
            "INSERT INTO ACCTOTALNAME (REC, KGROUP, KESKUBUN, ARRAYNUM, PLUSNAME, MINUSNAME, MODIFY)"
            " VALUES (30, '6180', 0, 37, '販売費・一般管理費', '', 0)");
        // A gross loss; no expenses.
        PostGrossLoss(s);
    }
    Open();
    BalanceTable a = OpenChart().NewTable();
    ASSERT_NO_THROW(Load(a, 0));
    EXPECT_EQ(a.Rows()[36].KMK.KNAME, "売上総利益");
    OpenChart().CalcBalancePeriods(a, PeriodRange::Periods(1, 16), testsupport::OpenCompany());
    EXPECT_EQ(a.Rows()[36].RangeClosing, Yen(-2000));
    EXPECT_EQ(a.Rows()[36].KMK.KNAME, "売上総損失");
    EXPECT_EQ(a.Rows()[38].KMK.KNAME, "営業損失");
    SystemDef.KingakuPlus = 1;
    OpenChart().CalcBalancePeriods(a, PeriodRange::Periods(1, 1),
                                   testsupport::OpenCompany());  // period 1 alone: a profit
    EXPECT_EQ(a.Rows()[36].KMK.KNAME, "売上総利益金額");
    EXPECT_EQ(a.Rows()[37].KMK.KNAME, "販売費・一般管理費");  // not a profit row
    EXPECT_FALSE(DM->IBTransactionDATSS.InTransaction());
    EXPECT_FALSE(DM->IBTransactionDAT.InTransaction());
}

// The names the range calculation gives the profit rows come from what the
// load read: with the data module gone it still names them by their sign.
TEST_F(TrialBalanceNamesTest, RangeCalculationNamesFromWhatTheLoadRead)
{
    Copy();
    {
        Session s(Path());
        PostGrossLoss(s);
    }
    Open();
    const BalanceChart& chart = OpenChart();
    BalanceTable a = chart.NewTable();
    ASSERT_NO_THROW(Load(a, 0));
    DM.reset();
    EXPECT_TRUE(chart.CalcBalancePeriods(a, PeriodRange::Periods(1, 16), testsupport::OpenCompany()).empty());
    EXPECT_EQ(a.Row(36).KMK.KNAME, "売上総損失");
    chart.CalcBalancePeriods(a, PeriodRange::Periods(1, 1), testsupport::OpenCompany());
    EXPECT_EQ(a.Row(36).KMK.KNAME, "売上総利益");
}

// The notes offset of the all-accounts layout: discounted and endorsed notes
// join the notes receivable, are shown in rows 48 and 49 and are no longer
// written as accounts.
TEST_F(TrialBalanceNamesTest, NotesOffsetMergesDiscountedAndEndorsedNotes)
{
    Copy();
    {
        Session s(Path());
        s.Exec("UPDATE KAMOKU_SZ SET KAISIZAN = 900 WHERE KCODE = '1201' AND HCODE = ' ' AND BCODE = ' '");
        s.Exec("UPDATE KAMOKU_SZ SET KAISIZAN = 200 WHERE KCODE = '2111' AND HCODE = ' ' AND BCODE = ' '");
        PostSide(s, {1, 1, "1101", " ", " ", 3, 0, 300, 0});  // notes discounted at the bank
        PostSide(s, {2, 2, "2111", " ", " ", 3, 0, 300, 0});
        PostSide(s, {3, 1, "2102", " ", " ", 4, 0, 100, 0});  // notes endorsed to a supplier
        PostSide(s, {4, 2, "2112", " ", " ", 4, 0, 100, 0});
    }
    Open();
    // The update of 1.0.2 leaves the notes accounts out of ACCDEF2; data that
    // names them there gives the accounting information these codes.
    AccInf.NoteAccountCodes = {"1201", "2111", "2112"};
    SystemDef.SettlementBillOffset = 1;
    BalanceTable a = OpenChart().NewTable();
    ASSERT_NO_THROW(OpenChart().LoadTrialBalance(
        a, TrialBalanceRequest::WholeCompany().SetSelection(TStatementKind::MonthlyNotesOffset),
        testsupport::OpenBooks()));
    const TBALANCE* notes = FindAccount(a, "1201");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->KAISIZAN, Yen(700));
    EXPECT_EQ(notes->PeriodBalance[0], Yen(700));
    EXPECT_EQ(notes->PeriodBalance[16], Yen(300));  // 900 - 200 - 300 - 100
    EXPECT_EQ(a.Rows()[48].KMK.KCODE, "2111");
    EXPECT_EQ(a.Rows()[48].PeriodBalance[16], Yen(500));
    EXPECT_EQ(a.Rows()[49].KMK.KCODE, "2112");
    for (const TQSORT& entry : a.Order()) {
        if (entry.Key != "ﾟ" && entry.Value >= FirstAccountRowGeneral) {
            EXPECT_NE(a.Rows()[static_cast<std::size_t>(entry.Value)].KMK.KCODE, "2111");
        }
    }
    OpenChart().CalcBalancePeriods(a, PeriodRange::Periods(1, 16), testsupport::OpenCompany());
    EXPECT_EQ(a.Rows()[48].RangeClosing, Yen(500));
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
        s.Exec(
            "UPDATE EXTERA4 SET KNAME1 = (SELECT KNAME FROM KAMOKUMST WHERE KCODE = '1101')"
            " WHERE REC = (SELECT EXT1_A4 FROM KAMOKUMST WHERE KCODE = '1101')");
        s.Exec(
            "UPDATE EXTERA4 SET KNAME1 = 'Own heading'"
            " WHERE REC = (SELECT EXT1_A4 FROM KAMOKUMST WHERE KCODE = '1102')");
    }
    Open();
    BalanceTable a = OpenChart().NewTable();
    ASSERT_NO_THROW(OpenChart().LoadTrialBalance(
        a, TrialBalanceRequest::WholeCompany().SetLayout(TBalanceLayout::FixedFormA4), testsupport::OpenBooks()));
    {
        Session s(Path());
        EXPECT_EQ(s.Lines("SELECT KNAME1 FROM EXTERA4 WHERE REC IN (SELECT EXT1_A4 FROM KAMOKUMST"
                          " WHERE KCODE IN ('1101', '1102')) ORDER BY REC"),
                  (std::vector<std::string>{"", "Own heading"}));
    }
    for (const TQSORT& entry : a.Order()) {
        if (entry.Value < FirstAccountRowGeneral || entry.Key == "ﾟ")
            continue;
        const TBALANCE& row = a.Rows()[static_cast<std::size_t>(entry.Value)];
        char line[8];
        std::snprintf(line, sizeof line, "%02d", row.SUBREC);
        EXPECT_EQ(entry.Key, row.KMK.GROUPM2 + line);
    }
}

}  // namespace

namespace {

class SettlementLoadTest : public calctest::CompanyDataTest {};

const TBALANCE* FindNamed(const BalanceTable& a, const std::string& name)
{
    for (int i = FirstAccountRowGeneral; i <= a.Last(); ++i)
        if (a.Row(i).KMK.KNAME == name)
            return &a.Row(i);
    return nullptr;
}

// The settlement layout reads the statement lines; kind 30 takes the prior
// year's periods into the indexes -15 to 0, while this year's periods still
// start from the opening balance. Kinds 10 and 30 name the cost totals after
// the cost words and key the totals by statement line, kind 20 after the
// total names.
TEST_F(SettlementLoadTest, StatementKindsNameTheTotalsAndKindThirtyReadsThePriorYear)
{
    // The last version: the earlier years' table and the statement reader
    // that returns them.
    Copy(dbtest::DataKind::Corporation, "");
    {
        Session s(Path());
        s.Exec("INSERT INTO EXTERKS (REC, KUBUN, KGROUP, SUBREC, KNAME1) VALUES (9901, 0, '1100', 99, '決算試験行')");
        s.Exec("UPDATE KAMOKUMST SET EXT1_KS = 9901 WHERE KCODE = '1101'");
        s.Exec(
            "UPDATE KAMOKU_SZ SET KAISIZAN = 5000, KISHU_KOMI = 5000, KISHU_NUKI = 5000"
            " WHERE KCODE = '1101' AND HCODE = ' ' AND BCODE = ' '");
        s.Exec(
            "INSERT INTO KAKOZAN (NENDO, SCODE, BCODE, KCODE, HCODE, KISHU, NUKIZAN_1, KOMIZAN_1, NUKIZAN_16,"
            " KOMIZAN_16) VALUES (1, ' ', ' ', '1101', ' ', 1000, 10, 11, 5, 6)");
    }
    Open();
    AccInf.GENKA_HWORD3 = "原価甲";
    AccInf.TotalNames[1] = "合計乙";
    const auto total = [](const BalanceTable& a, int n) -> const TBALANCE& {
        return a.Row(AccountCodeTables().TotalRow.at(static_cast<std::size_t>(n)));
    };
    const auto key = [](const BalanceTable& a, int n) {
        const int index = AccountCodeTables().TotalRow.at(static_cast<std::size_t>(n));
        for (const TQSORT& entry : a.Order())
            if (entry.Value == index)
                return entry.Key;
        return std::string("(none)");
    };
    struct Case {
        int kind;
        const char* costName;
        int keyedTotal;
        const char* totalKey;
        bool priorYear;
    };
    for (const Case& c : {Case{10, "【原価甲】", 5, "110/", false}, Case{20, "合計乙", 25, "3680", false},
                          Case{30, "【原価甲】", 5, "110/", true}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        BalanceTable a = OpenChart().NewTable();
        ASSERT_NO_THROW(OpenChart().LoadTrialBalance(a,
                                                     TrialBalanceRequest::WholeCompany()
                                                         .SetTax(TTaxMode::Exclusive)
                                                         .SetPreviousTax(TPreviousTax::RequestMode)
                                                         .SetScope(TBalanceScope{c.kind})
                                                         .SetLayout(TBalanceLayout::SettlementStatements),
                                                     testsupport::OpenBooks()));
        EXPECT_TRUE(presenter.shown.empty());
        const TBALANCE* line = FindNamed(a, "決算試験行");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->KMK.KCODE, "-");
        EXPECT_EQ(line->PeriodBalance[1], Yen(5000));
        if (c.priorYear) {
            EXPECT_EQ(line->PeriodChange[-15], Yen(10));
            EXPECT_EQ(line->PeriodBalance[-15], Yen(1010));
            EXPECT_EQ(line->PeriodChange[0], Yen(5));
            EXPECT_EQ(line->PeriodBalance[0], Yen(1015));
        } else {
            EXPECT_EQ(line->PeriodChange[-15], Yen(0));
            EXPECT_EQ(line->PeriodBalance[0], Yen(5000));
        }
        EXPECT_EQ(total(a, 31).KMK.KNAME, c.costName);
        EXPECT_EQ(key(a, c.keyedTotal), c.totalKey);
        EXPECT_EQ(total(a, 25).KMK.GROUPM1, "3680");
        EXPECT_EQ(total(a, 25).KMK.BSPL, "B");
    }
}

}  // namespace
