// The demonstration's year of books (DemoData.h, PostJournalYear).

#include "DemoData.h"
#include "DemoSession.h"

#include <array>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace demodata {
namespace {

// The accounts the year uses. The balance sheet's accounts and the
// interest are the same codes in both charts; a corporation trades goods,
// a medical corporation earns medical revenue from the insurers and spends
// it on medicines, its medical staff and its facilities.
struct Accounts {
    const char* cash = "1101";
    const char* deposits = "1103";
    const char* receivables;
    const char* equipment = "1406";
    const char* accumulatedDepreciation = "1416";
    const char* payables = "2102";
    const char* accruedExpenses = "2105";
    const char* longTermLoans = "2201";
    const char* capital = "3101";
    const char* legalReserve = "3301";
    std::array<const char*, 2> sales;  // customer i's revenue
    const char* purchases;
    std::array<const char*, 2> salaries;  // department or facility i's staff
    const char* supplies;
    const char* utilities;
    const char* rent;
    const char* depreciation;
    const char* interestPaid = "7201";
};
const Accounts CorporationAccounts{.receivables = "1202",
                                   .sales = {"4101", "4101"},
                                   .purchases = "5102",
                                   .salaries = {"6102", "6102"},
                                   .supplies = "6108",
                                   .utilities = "6109",
                                   .rent = "6110",
                                   .depreciation = "6204"};
const Accounts MedicalAccounts{.receivables = "1131",
                               .sales = {"4111", "4112"},
                               .purchases = "5111",
                               .salaries = {"5211", "5212"},
                               .supplies = "5612",
                               .utilities = "5611",
                               .rent = "5411",
                               .depreciation = "5412"};

// The medical accounts the year posts to, which the medical chart does
// not deliver: each in the group of the chart's total that gathers it
// (medical receivables, medical revenue, materials, salaries, facility
// costs, expenses), so that the medical statements read them under those
// totals.
struct NewAccount {
    const char* kcode;
    const char* kname;
    const char* group;
    const char* bpflg;
    std::int32_t dac;
};
constexpr NewAccount ClinicAccounts[] = {
    {"1131", "医業未収金", "1130", "B", 1},   {"4111", "外来診療収益", "4100", "P", 3},
    {"4112", "入院診療収益", "4100", "P", 3}, {"5111", "医薬品費", "5100", "P", 4},
    {"5211", "医師給", "5200", "P", 4},       {"5212", "看護師給", "5200", "P", 4},
    {"5411", "地代家賃", "5400", "P", 4},     {"5412", "減価償却費", "5400", "P", 4},
    {"5611", "水道光熱費", "5600", "P", 4},   {"5612", "消耗品費", "5600", "P", 4},
};

// Tax codes of the journal: taxable sales (tax received) and purchases for
// taxable sales (tax paid).
struct TaxCode {
    std::int32_t code, taxuh, taxdc;
};
constexpr TaxCode NoTax{0, 0, 0};
constexpr TaxCode TaxableSale{110, 1, 3};
constexpr TaxCode TaxablePurchase{511, 2, 1};

// A consumption-tax rate in percent and the code entries store for it.
struct Rate {
    std::int64_t percent;
    std::int32_t code;
};
struct Rates {
    Rate standard, reduced;
};

// Data from 11.1.0 on knows 10% and the reduced 8% (code 4); older data
// knows 8% as its newest rate, code 0, and nothing reduced.
Rates RatesOfVersion(std::int32_t major, std::int32_t minor1)
{
    if (major > 11 || (major == 11 && minor1 >= 1))
        return {{10, 0}, {8, 4}};
    return {{8, 0}, {8, 0}};
}

// The two customers, suppliers, bank accounts and departments (facilities
// for a medical corporation) of each kind of data. Customer, supplier and
// bank i belong to department i.
struct Cast {
    std::array<const char*, 2> customers, suppliers, banks, segments;
};
const Cast CorporationCast{{"株式会社青葉商店", "有限会社みどり屋"},
                           {"東和物産株式会社", "山本商事株式会社"},
                           {"第一銀行本店", "中央信金駅前支店"},
                           {"営業部", "管理部"}};
const Cast MedicalCast{{"社会保険診療報酬支払基金", "国民健康保険団体連合会"},
                       {"東和薬品株式会社", "山本医薬品株式会社"},
                       {"第一銀行本店", "中央信金駅前支店"},
                       {"本院", "分院"}};
constexpr std::array<const char*, 2> CustomerCodes{"C01", "C02"};
constexpr std::array<const char*, 2> SupplierCodes{"S01", "S02"};
constexpr std::array<const char*, 2> BankCodes{"001", "002"};
constexpr std::array<const char*, 2> SegmentCodes{"01", "02"};

struct Line {
    int side;  // 1 debit, 2 credit
    const char* kcode;
    std::string hcode;
    std::int64_t net;  // yen
    std::int64_t tax = 0;
    TaxCode taxCode = NoTax;
    std::int32_t rateCode = 0;
};

struct Entry {
    int mnum;
    std::string date;
    int segment;  // 0 or 1
    std::string text;
    std::vector<Line> lines;
};

// "yyyy-mm-dd" of the given month after the fiscal start, on the day.
std::string MonthDate(const std::string& start, int monthsAfter, int day)
{
    int year = 0;
    int month = 0;
    if (std::sscanf(start.c_str(), "%d-%d", &year, &month) != 2)
        throw std::runtime_error("unreadable fiscal start: " + start);
    const int index = month - 1 + monthsAfter;
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year + index / 12, index % 12 + 1, day);
    return text;
}

// Writes entries into the journal of one company database, each side on
// its balance row (made when missing: the posting triggers add only to
// rows that exist).
class Journal final {
public:
    Journal(Session& session, bool medical) : session_(session), medical_(medical)
    {
        db::Query q = session_.Query(
            "SELECT COALESCE(MAX(REC), 0) AS LASTREC, COALESCE(MAX(SWKREC), 0) AS LASTENTRY FROM SIWAKE");
        q.Open();
        rec_ = q.FieldByName("LASTREC").AsInteger();
        entry_ = q.FieldByName("LASTENTRY").AsInteger();
    }

    // A corporation keeps its departments on the profit-and-loss lines; a
    // medical corporation books the whole entry at the facility.
    std::string Facility(int segment) const { return medical_ ? SegmentCodes[segment] : " "; }
    std::string Department(int segment, const char* kcode) const
    {
        return !medical_ && kcode[0] >= '4' ? SegmentCodes[segment] : " ";
    }

    void EnsureRow(const std::string& scode, const std::string& kcode, const std::string& hcode,
                   const std::string& bcode)
    {
        if (!rows_.insert({scode, kcode, hcode, bcode}).second)
            return;
        db::Query q = session_.Query(
            "INSERT INTO KAMOKU_SZ (SCODE, KCODE, HCODE, BCODE) SELECT :S, :K, :H, :B FROM RDB$DATABASE"
            " WHERE NOT EXISTS (SELECT 1 FROM KAMOKU_SZ WHERE SCODE = :S2 AND KCODE = :K2 AND HCODE = :H2"
            " AND BCODE = :B2)");
        for (const char* suffix : {"", "2"}) {
            q.ParamByName(std::string("S") + suffix).SetString(scode);
            q.ParamByName(std::string("K") + suffix).SetString(kcode);
            q.ParamByName(std::string("H") + suffix).SetString(hcode);
            q.ParamByName(std::string("B") + suffix).SetString(bcode);
        }
        q.ExecSQL();
    }

    void Post(const Entry& e)
    {
        ++entry_;
        db::Query insert = session_.Query(
            "INSERT INTO SIWAKE (REC, SWKREC, SWKNO, DELFLG, TAISHAKU, HIZUKE, MNUM, SCODE, KCODE, HCODE, BCODE,"
            " R_KCODE, R_HCODE, TAXCODE, TAXUH, TAXDC, NUK, ZEI, ZEIRITUNO, KINGAKU, ZEIGAKU, TEKTEXT)"
            " VALUES (:REC, :SWKREC, :SWKNO, 0, :TAISHAKU, :HIZUKE, :MNUM, :SCODE, :KCODE, :HCODE, :BCODE,"
            " :RKCODE, :RHCODE, :TAXCODE, :TAXUH, :TAXDC, :NUK, :ZEI, :ZEIRITUNO, :KINGAKU, :ZEI2, :TEKTEXT)");
        for (const Line& line : e.lines) {
            const Line& counter = CounterLine(e, line);
            const std::string scode = Facility(e.segment);
            const std::string bcode = Department(e.segment, line.kcode);
            const std::string hcode = line.hcode.empty() ? " " : line.hcode;
            EnsureRow(scode, line.kcode, hcode, bcode);
            insert.ParamByName("REC").SetInteger(++rec_);
            insert.ParamByName("SWKREC").SetInteger(entry_);
            insert.ParamByName("SWKNO").SetInteger(entry_);
            insert.ParamByName("TAISHAKU").SetInteger(line.side);
            insert.ParamByName("HIZUKE").SetString(e.date);
            insert.ParamByName("MNUM").SetInteger(e.mnum);
            insert.ParamByName("SCODE").SetString(scode);
            insert.ParamByName("KCODE").SetString(line.kcode);
            insert.ParamByName("HCODE").SetString(hcode);
            insert.ParamByName("BCODE").SetString(bcode);
            insert.ParamByName("RKCODE").SetString(counter.kcode);
            insert.ParamByName("RHCODE").SetString(counter.hcode.empty() ? " " : counter.hcode);
            insert.ParamByName("TAXCODE").SetInteger(line.taxCode.code);
            insert.ParamByName("TAXUH").SetInteger(line.taxCode.taxuh);
            insert.ParamByName("TAXDC").SetInteger(line.taxCode.taxdc);
            insert.ParamByName("NUK").SetCurrency(line.net * 10000);
            insert.ParamByName("ZEI").SetCurrency(line.tax * 10000);
            insert.ParamByName("ZEIRITUNO").SetInteger(line.rateCode);
            insert.ParamByName("KINGAKU").SetCurrency((line.net + line.tax) * 10000);
            insert.ParamByName("ZEI2").SetCurrency(line.tax * 10000);
            insert.ParamByName("TEKTEXT").SetString(e.text);
            insert.ExecSQL();
            ++posted_;
        }
    }

    std::int32_t Posted() const { return posted_; }

private:
    // The first line of the other side, which the line names as its
    // counter account.
    static const Line& CounterLine(const Entry& e, const Line& line)
    {
        for (const Line& other : e.lines)
            if (other.side != line.side)
                return other;
        throw std::logic_error("a journal entry with one side only");
    }

    Session& session_;
    bool medical_;
    std::set<std::tuple<std::string, std::string, std::string, std::string>> rows_;
    std::int32_t rec_ = 0;
    std::int32_t entry_ = 0;
    std::int32_t posted_ = 0;
};

void Exec(Session& session, const std::string& sql, const std::vector<std::pair<const char*, std::string>>& params)
{
    db::Query q = session.Query(sql);
    for (const auto& [name, value] : params)
        q.ParamByName(name).SetString(value);
    q.ExecSQL();
}

// The customers, suppliers and bank accounts as sub-accounts, and the two
// departments or facilities.
void RegisterCast(Session& session, const Cast& cast, const Accounts& accounts, bool medical)
{
    const std::string subAccount =
        "UPDATE OR INSERT INTO HOJOMST (KCODE, HCODE, HNAME) VALUES (:K, :H, :N) MATCHING (KCODE, HCODE)";
    for (int i = 0; i < 2; ++i) {
        Exec(session, subAccount, {{"K", accounts.receivables}, {"H", CustomerCodes[i]}, {"N", cast.customers[i]}});
        Exec(session, subAccount, {{"K", accounts.payables}, {"H", SupplierCodes[i]}, {"N", cast.suppliers[i]}});
        Exec(session, subAccount, {{"K", accounts.deposits}, {"H", BankCodes[i]}, {"N", cast.banks[i]}});
        if (medical)
            Exec(session,
                 "UPDATE OR INSERT INTO SISETUMST (SCODE, SNAME, MB_JIGYOU) VALUES (:S, :N, 1) MATCHING (SCODE)",
                 {{"S", SegmentCodes[i]}, {"N", cast.segments[i]}});
        else
            Exec(session, "UPDATE OR INSERT INTO BUMONMST (BCODE, BNAME) VALUES (:B, :N) MATCHING (BCODE)",
                 {{"B", SegmentCodes[i]}, {"N", cast.segments[i]}});
    }
}

// The clinic's accounts where they are missing (their balance rows come
// with the facilities, or from ClinicAccountRows).
void RegisterClinicAccounts(Session& session)
{
    db::Query q = session.Query(
        "UPDATE OR INSERT INTO KAMOKUMST (KCODE, USERCODE, KNAME, GROUPM1, GROUPM2, GROUPR1, GROUPR2, BPFLG, DAC)"
        " VALUES (:K, :K2, :N, :G1, :G2, :R1, :R2, :B, :D) MATCHING (KCODE)");
    for (const NewAccount& account : ClinicAccounts) {
        q.ParamByName("K").SetString(account.kcode);
        q.ParamByName("K2").SetString(account.kcode);
        q.ParamByName("N").SetString(account.kname);
        for (const char* group : {"G1", "G2", "R1", "R2"})
            q.ParamByName(group).SetString(account.group);
        q.ParamByName("B").SetString(account.bpflg);
        q.ParamByName("D").SetInteger(account.dac);
        q.ExecSQL();
    }
}

// Their balance rows on the company and on both facilities, where the
// facilities existed before the accounts: the posting triggers add only to
// rows that exist.
void ClinicAccountRows(Journal& journal)
{
    for (const NewAccount& account : ClinicAccounts)
        for (const char* facility : {" ", SegmentCodes[0], SegmentCodes[1]})
            journal.EnsureRow(facility, account.kcode, " ", " ");
}

struct Opening {
    const char* kcode;
    const char* hcode;
    std::int64_t yen;  // on the account's own side
};

// Assets 7,800,000 against liabilities and capital of the same sum; the
// profit brought forward starts at nothing, so that at the year's end it
// shows the year's profit alone.
constexpr std::int64_t OpeningOwed[2] = {800'000, 400'000};
constexpr std::int64_t OpeningDue[2] = {500'000, 300'000};

// An opening entered holds no tax: from 6.0.0 on, where the trial balances
// read the opening of their tax mode, it stands in both modes' columns too.
void PostOpenings(Session& session, Journal& journal, const Accounts& a, bool withTaxModes)
{
    const Opening openings[] = {
        {a.cash, " ", 300'000},
        {a.deposits, BankCodes[0], 3'000'000},
        {a.deposits, BankCodes[1], 1'500'000},
        {a.receivables, CustomerCodes[0], OpeningOwed[0]},
        {a.receivables, CustomerCodes[1], OpeningOwed[1]},
        {a.equipment, " ", 1'800'000},
        {a.payables, SupplierCodes[0], OpeningDue[0]},
        {a.payables, SupplierCodes[1], OpeningDue[1]},
        {a.longTermLoans, " ", 2'000'000},
        {a.capital, " ", 3'000'000},
        {a.legalReserve, " ", 2'000'000},
    };
    db::Query q = session.Query(std::string("UPDATE KAMOKU_SZ SET KAISIZAN = :Z") +
                                (withTaxModes ? ", KISHU_KOMI = :Z, KISHU_NUKI = :Z" : "") +
                                " WHERE SCODE = ' ' AND KCODE = :K AND HCODE = :H AND BCODE = ' '");
    for (const Opening& o : openings) {
        journal.EnsureRow(" ", o.kcode, o.hcode, " ");
        q.ParamByName("Z").SetCurrency(o.yen * 10000);
        q.ParamByName("K").SetString(o.kcode);
        q.ParamByName("H").SetString(o.hcode);
        q.ExecSQL();
    }
}

std::int64_t TaxAt(std::int64_t net, const Rate& rate)
{
    return net * rate.percent / 100;
}

// A purchase or expense with tax paid, settled from the account given.
Entry TaxedCost(int mnum, std::string date, int segment, std::string text, const char* kcode, std::int64_t net,
                const Rate& rate, const char* creditKcode, std::string creditHcode)
{
    const std::int64_t tax = TaxAt(net, rate);
    return {
        mnum,
        std::move(date),
        segment,
        std::move(text),
        {{1, kcode, " ", net, tax, TaxablePurchase, rate.code}, {2, creditKcode, std::move(creditHcode), net + tax}}};
}

Entry Transfer(int mnum, std::string date, int segment, std::string text, const char* debit, std::string debitH,
               const char* credit, std::string creditH, std::int64_t yen)
{
    return {mnum,
            std::move(date),
            segment,
            std::move(text),
            {{1, debit, std::move(debitH), yen}, {2, credit, std::move(creditH), yen}}};
}

}  // namespace

std::int32_t PostJournalYear(const fs::path& dataFolder, const Login& login, std::int32_t entriesPerMonth)
{
    Session session(CompanyFile(dataFolder), login);
    std::string start;
    bool medical = false;
    Rates rates{};
    bool withTaxModes = false;
    {
        db::Query q = session.Query(
            "SELECT CAST(A.KISHU AS VARCHAR(10)) AS KISHU, A.DATATYPE, V.MAJOR, V.MINOR1"
            " FROM ACCDEF1 A CROSS JOIN ACCVERSION V WHERE A.REC = 1 AND V.REC = 1");
        q.Open();
        if (q.Eof())
            throw std::runtime_error("the company database has no ACCDEF1 or ACCVERSION row");
        start = q.FieldByName("KISHU").AsString();
        medical = q.FieldByName("DATATYPE").AsInteger() == 3;
        rates = RatesOfVersion(q.FieldByName("MAJOR").AsInteger(), q.FieldByName("MINOR1").AsInteger());
        withTaxModes = q.FieldByName("MAJOR").AsInteger() >= 6;
    }
    const Cast& cast = medical ? MedicalCast : CorporationCast;
    const Accounts& a = medical ? MedicalAccounts : CorporationAccounts;
    if (medical)
        RegisterClinicAccounts(session);
    RegisterCast(session, cast, a, medical);
    Journal journal(session, medical);
    if (medical)
        ClinicAccountRows(journal);
    PostOpenings(session, journal, a, withTaxModes);

    const std::int64_t e = entriesPerMonth;
    std::int64_t owed[2] = {OpeningOwed[0], OpeningOwed[1]};
    std::int64_t due[2] = {OpeningDue[0], OpeningDue[1]};
    for (int month = 0; month < 12; ++month) {
        // Months fill periods 1-3, 5-7, 9-11 and 13-15; 4, 8 and 12 are the
        // quarter settlements, 16 the annual one.
        const int mnum = month + month / 3 + 1;
        const auto date = [&](int day) { return MonthDate(start, month, day); };
        for (int i = 0; i < 2; ++i) {
            if (owed[i] > 0)
                journal.Post(Transfer(mnum, date(10), i, std::string("入金 ") + cast.customers[i], a.deposits,
                                      BankCodes[i], a.receivables, CustomerCodes[i], owed[i]));
            if (due[i] > 0)
                journal.Post(Transfer(mnum, date(20), i, std::string("支払 ") + cast.suppliers[i], a.payables,
                                      SupplierCodes[i], a.deposits, BankCodes[i], due[i]));
            owed[i] = due[i] = 0;
        }
        // Customer 1 buys goods of the reduced rate where the data knows one;
        // the insurers pay for treatment, on which there is no consumption
        // tax.
        std::int64_t sold[2] = {0, 0};
        for (std::int64_t n = 0; n < e; ++n) {
            const int c = static_cast<int>(n % 2);
            const Rate& rate = c == 0 ? rates.standard : rates.reduced;
            const std::int64_t net = 50'000 + ((month * 7 + n * 13) % 20) * 5'000;
            const std::int64_t tax = medical ? 0 : TaxAt(net, rate);
            const Line revenue =
                medical ? Line{2, a.sales[c], " ", net} : Line{2, a.sales[c], " ", net, tax, TaxableSale, rate.code};
            journal.Post({mnum,
                          date(1 + static_cast<int>(n % 28)),
                          c,
                          std::string(medical ? "診療報酬 " : "売上 ") + cast.customers[c],
                          {{1, a.receivables, CustomerCodes[c], net + tax}, revenue}});
            owed[c] += net + tax;
            sold[c] += net;
        }
        for (int s = 0; s < 2; ++s) {
            const std::int64_t net = sold[s] * 2 / 5 / 1'000 * 1'000;
            if (net == 0)
                continue;
            const Rate& rate = s == 0 ? rates.standard : rates.reduced;
            journal.Post(TaxedCost(mnum, date(5), s, std::string("仕入 ") + cast.suppliers[s], a.purchases, net, rate,
                                   a.payables, SupplierCodes[s]));
            due[s] += net + TaxAt(net, rate);
        }
        journal.Post(Transfer(mnum, date(25), 0, "給料", a.salaries[0], " ", a.deposits, BankCodes[0], 15'000 * e));
        journal.Post(Transfer(mnum, date(25), 1, "給料", a.salaries[1], " ", a.deposits, BankCodes[0], 12'500 * e));
        journal.Post(TaxedCost(mnum, date(27), 1, "家賃", a.rent, 7'500 * e, rates.standard, a.deposits, BankCodes[1]));
        journal.Post(TaxedCost(mnum, date(27), 0, "電気・水道料", a.utilities, (1'000 + (month % 3) * 200) * e,
                               rates.standard, a.deposits, BankCodes[1]));
        journal.Post(
            TaxedCost(mnum, date(15), month % 2, "事務用品", a.supplies, 400 * e, rates.standard, a.cash, " "));
        if (month == 2)
            journal.Post(
                Transfer(4, date(28), 1, "借入金利息の未払計上", a.interestPaid, " ", a.accruedExpenses, " ", 12'000));
    }
    for (int s = 0; s < 2; ++s)
        journal.Post(Transfer(16, MonthDate(start, 11, 28), s, "減価償却費", a.depreciation, " ",
                              a.accumulatedDepreciation, " ", 180'000));
    session.Commit();
    return journal.Posted();
}

}  // namespace demodata
