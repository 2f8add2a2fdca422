// The trial-balance procedure of both charts over the whole company, one
// facility and a selection of facilities (a facility group in the general
// chart, a business kind in the medical one), in both tax modes: every row
// of the accounts the journal touches against figures the test computes
// from the journal sides and openings it wrote, and the order and shape of
// all rows. Data of the last version opens each tax mode with its own
// column (KISHU_KOMI with tax, KISHU_NUKI without), which the cash-book
// merge and the carry-forward leave different, on an account and on its
// sub-accounts alike; older data has one opening for both.

#include "calc/CalcTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using calctest::CompanyDataTest;
using calctest::JournalSide;
using calctest::PostSide;
using dbtest::DataKind;
using schematest::Session;

// Ten-thousandths of the text of a NUMERIC(16,4).
long long Units(const std::string& amount)
{
    const std::size_t dot = amount.find('.');
    const bool negative = !amount.empty() && amount[0] == '-';
    const long long whole = std::stoll(amount.substr(0, dot));
    std::string fraction = dot == std::string::npos ? "" : amount.substr(dot + 1);
    fraction.resize(4, '0');
    return whole * 10000 + (negative ? -1 : 1) * std::stoll(fraction);
}

struct Figures {
    long long opening = 0;
    std::array<long long, 17> debit{}, credit{};  // periods 1-16, in ten-thousandths

    bool HoldsAmount() const
    {
        for (int n = 1; n <= 16; ++n)
            if (debit[n] != 0 || credit[n] != 0)
                return true;
        return opening != 0;
    }
    void Add(const Figures& other)
    {
        opening += other.opening;
        for (int n = 1; n <= 16; ++n) {
            debit[n] += other.debit[n];
            credit[n] += other.credit[n];
        }
    }
};

struct PostedSide {
    std::string scode;
    JournalSide side;
};

struct Opening {
    std::string scode, kcode, hcode;
    long long withTax, withoutTax;  // yen
};

struct ChartCase {
    const char* label;
    DataKind kind;
    // The last version's data, which keeps an opening per tax mode; empty
    // for data that predates the pair.
    bool pair;
};

void PrintTo(const ChartCase& c, std::ostream* os)
{
    *os << c.label;
}

class TrialBalanceProcedureTest : public CompanyDataTest, public ::testing::WithParamInterface<ChartCase> {
protected:
    bool Medical() const { return GetParam().kind == DataKind::Medical; }

    // The opening of the tax mode; data before the pair has the one
    // entered opening (KAISIZAN) for both.
    long long OpeningOf(const Opening& o, int tax) const
    {
        return GetParam().pair && tax == 1 ? o.withoutTax : o.withTax;
    }

    void SetUp() override
    {
        CompanyDataTest::SetUp();
        if (GetParam().pair)
            Copy(GetParam().kind, "");
        else
            Copy(GetParam().kind);
        Session s(Path());
        paid_ = s.Value("SELECT CODE FROM SYSKMKCODEINF('仮払消費税')").value();
        received_ = s.Value("SELECT CODE FROM SYSKMKCODEINF('仮受消費税')").value();
        s.Exec("UPDATE OR INSERT INTO SISETUMST (SCODE, SNAME) VALUES ('F2', 'Second') MATCHING (SCODE)");
        // The selection of facilities holds the first facility alone.
        if (Medical()) {
            s.Exec("UPDATE SISETUMST SET MB_JIGYOU = 8 WHERE SCODE = ' '");
            s.Exec("UPDATE SISETUMST SET MB_JIGYOU = 4 WHERE SCODE = 'F2'");
        } else {
            s.Exec("INSERT INTO SISETUGROUPLIST (GCODE, SCODE) VALUES ('G1', ' ')");
        }
        s.Exec("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('1202', '01', 'North')");
        s.Exec("INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES ('1202', '02', 'South')");
        // Balance keys: the receivable's own part and both customers in
        // both facilities, the rest of the accounts the journal uses in F2.
        for (const char* scode : {" ", "F2"})
            for (const char* hcode : {" ", "01", "02"})
                keys_.insert({scode, "1202", hcode});
        for (const std::string& kcode :
             {std::string("1101"), std::string("4101"), std::string("6110"), paid_, received_})
            keys_.insert({"F2", kcode, " "});
        for (const auto& [scode, kcode, hcode] : keys_)
            s.Exec("UPDATE OR INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) VALUES ('" + scode + "', '" + kcode +
                   "', '" + hcode + "', ' ') MATCHING (SCODE, KCODE, HCODE, BCODE)");
        // The pair as the cash-book merge writes it, the entered opening
        // cleared; older data keeps the entered one.
        for (const Opening& o : openings_)
            s.Exec("UPDATE KAMOKU_SZ SET " +
                   (GetParam().pair ? "KAISIZAN = 0, KISHU_KOMI = " + std::to_string(o.withTax) +
                                          ", KISHU_NUKI = " + std::to_string(o.withoutTax)
                                    : "KAISIZAN = " + std::to_string(o.withTax)) +
                   " WHERE SCODE = '" + o.scode + "' AND KCODE = '" + o.kcode + "' AND HCODE = '" + o.hcode +
                   "' AND BCODE = ' '");
        for (const PostedSide& p : sides_)
            PostSide(s, p.side, p.scode);
    }

    // The figures of each account (hcode "") and part in the facilities
    // that pass, from the sides and openings written.
    std::map<std::pair<std::string, std::string>, Figures> Expected(int tax, const std::set<std::string>& scodes) const
    {
        std::map<std::pair<std::string, std::string>, Figures> parts;
        for (const Opening& o : openings_)
            if (scodes.count(o.scode))
                parts[{o.kcode, o.hcode}].opening += OpeningOf(o, tax) * 10000;
        for (const PostedSide& p : sides_) {
            if (!scodes.count(p.scode))
                continue;
            const JournalSide& j = p.side;
            auto book = [&](const std::string& kcode, const std::string& hcode, long long yen) {
                Figures& f = parts[{kcode, hcode}];
                (j.taishaku == 1 ? f.debit : f.credit)[static_cast<std::size_t>(j.mnum)] += yen * 10000;
            };
            book(j.kcode, j.hcode, j.nuk + (tax == 0 ? j.zei : 0));
            if (tax == 1 && j.zei != 0)
                book(j.taxuh == 1 ? received_ : paid_, " ", j.zei);
        }
        std::map<std::pair<std::string, std::string>, Figures> withAccounts = parts;
        for (const auto& [key, figures] : parts)
            withAccounts[{key.first, ""}].Add(figures);
        return withAccounts;
    }

    std::string paid_, received_;
    std::set<std::array<std::string, 3>> keys_;
    // The receivable's own part in F2 holds an opening with tax only: it
    // shows in F2 in that mode alone.
    const std::vector<Opening> openings_ = {{" ", "1101", " ", 5000, 4800},
                                            {"F2", "1101", " ", 700, 650},
                                            {"F2", "1202", "01", 330, 300},
                                            {" ", "1202", "02", -88, -80},
                                            {"F2", "1202", " ", 55, 0}};
    // Sales on credit to both customers and to no customer, in both
    // facilities, with tax received; an expense paid in cash in F2 with tax
    // paid.
    const std::vector<PostedSide> sides_ = {
        {" ", {1, 1, "1202", "01", " ", 1, 0, 1100, 0}},  {" ", {2, 2, "4101", " ", " ", 1, 1, 1000, 100}},
        {"F2", {3, 1, "1202", "02", " ", 5, 0, 2200, 0}}, {"F2", {4, 2, "4101", " ", " ", 5, 1, 2000, 200}},
        {" ", {5, 1, "1202", " ", " ", 16, 0, 330, 0}},   {" ", {6, 2, "4101", " ", " ", 16, 1, 300, 30}},
        {"F2", {7, 1, "6110", " ", " ", 2, 2, 400, 40}},  {"F2", {8, 2, "1101", " ", " ", 2, 0, 440, 0}},
    };
};

TEST_P(TrialBalanceProcedureTest, RowsOfEachScopeAndTaxModeMatchTheJournal)
{
    const bool medical = Medical();
    struct Scope {
        const char* name;
        std::string facility, selection;
        std::set<std::string> scodes;
    };
    const std::vector<Scope> scopes = {{"whole company", "''", medical ? "0" : "''", {" ", "F2"}},
                                       {"facility F2", "'F2'", medical ? "0" : "''", {"F2"}},
                                       {"selection", "''", medical ? "8" : "'G1'", {" "}}};
    Session s(Path());
    std::map<std::string, std::string> secondGrouping;
    if (medical)
        for (const auto& row : s.Rows("SELECT KCODE, GROUPR1, GROUPR2 FROM KAMOKUMST"))
            secondGrouping[row[0]] = row[1] + "/" + row[2];
    const auto order = s.Rows("SELECT KCODE FROM KAMOKUMST WHERE USE = 1 ORDER BY GROUPM1, USERCODE, KCODE");
    const std::set<std::string> touched = {"1101", "1202", "4101", "6110", paid_, received_};

    for (const Scope& scope : scopes)
        for (const int tax : {0, 1}) {
            SCOPED_TRACE(std::string(scope.name) + ", tax mode " + std::to_string(tax));
            const auto expected = Expected(tax, scope.scodes);
            std::string columns = "KCODE, HCODE, HNAME, HOJCNT, KAISIZAN";
            for (int n = 1; n <= 16; ++n)
                columns += (n < 10 ? ", KAR0" : ", KAR") + std::to_string(n) + (n < 10 ? ", KAS0" : ", KAS") +
                           std::to_string(n);
            if (medical)
                columns += ", GROUPR1, GROUPR2";
            const std::string call = medical ? scope.facility + ", " + std::to_string(tax) + ", " + scope.selection
                                             : std::to_string(tax) + ", " + scope.facility + ", " + scope.selection;
            const auto rows = s.Rows("SELECT " + columns + " FROM SP_SISANHYO(" + call + ")");

            // Each account in use once, in the chart's order, its parts
            // after it in code order.
            std::vector<std::string> accountOrder;
            std::string account, lastPart;
            for (const auto& row : rows) {
                if (row[1].empty()) {
                    if (medical) {
                        EXPECT_EQ(row[37] + "/" + row[38], secondGrouping[row[0]]) << row[0];
                    }
                    accountOrder.push_back(row[0]);
                    account = row[0];
                    lastPart.clear();
                    continue;
                }
                EXPECT_EQ(row[0], account);
                EXPECT_LT(lastPart, row[1]) << row[0];
                lastPart = row[1];
            }
            ASSERT_EQ(accountOrder.size(), order.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                EXPECT_EQ(accountOrder[i], order[i][0]);

            // The rows wanted for the touched accounts: the account row, and
            // when a part other than ' ' has a key in the scope, each part
            // with a key, ' ' only when it holds an amount.
            std::vector<std::string> wanted;
            for (const auto& kcode : accountOrder) {
                if (!touched.count(kcode))
                    continue;
                std::set<std::string> keyed;
                for (const auto& [scode, k, h] : keys_)
                    if (k == kcode && scope.scodes.count(scode))
                        keyed.insert(h);
                const int subAccounts = static_cast<int>(keyed.size()) - static_cast<int>(keyed.count(" "));
                auto line = [&](const std::string& hcode, int hojcnt) {
                    const auto found = expected.find({kcode, hcode});
                    const Figures f = found == expected.end() ? Figures{} : found->second;
                    std::string text =
                        kcode + "|" + hcode + "|" + std::to_string(hojcnt) + "|" + std::to_string(f.opening);
                    for (int n = 1; n <= 16; ++n)
                        text += "|" + std::to_string(f.debit[n]) + "/" + std::to_string(f.credit[n]);
                    return text;
                };
                wanted.push_back(line("", subAccounts));
                if (subAccounts == 0)
                    continue;
                for (const std::string& hcode : keyed) {
                    const auto found = expected.find({kcode, hcode});
                    if (hcode != " " || (found != expected.end() && found->second.HoldsAmount()))
                        wanted.push_back(line(hcode, 0));
                }
            }
            std::vector<std::string> actual;
            for (const auto& row : rows) {
                if (touched.count(row[0])) {
                    std::string text = row[0] + "|" + row[1] + "|" + row[3] + "|" + std::to_string(Units(row[4]));
                    for (int n = 1; n <= 16; ++n)
                        text +=
                            "|" + std::to_string(Units(row[3 + 2 * n])) + "/" + std::to_string(Units(row[4 + 2 * n]));
                    actual.push_back(text);
                    const std::string wantedName =
                        row[1].empty()   ? ""
                        : row[1] == " "  ? s.Value("SELECT KNAME FROM KAMOKUMST WHERE KCODE = '" + row[0] + "'").value()
                        : row[1] == "01" ? "North"
                                         : "South";
                    EXPECT_EQ(row[2], wantedName) << row[0] << " " << row[1];
                } else {
                    // The rest of the chart holds nothing in this data.
                    for (std::size_t c = 4; c < 37; ++c)
                        EXPECT_EQ(Units(row[c]), 0) << row[0] << " column " << c;
                }
            }
            EXPECT_EQ(actual, wanted);
        }
}

INSTANTIATE_TEST_SUITE_P(Charts, TrialBalanceProcedureTest,
                         ::testing::Values(ChartCase{"GeneralBeforeThePair", DataKind::Corporation, false},
                                           ChartCase{"General", DataKind::Corporation, true},
                                           ChartCase{"Medical", DataKind::Medical, true}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
