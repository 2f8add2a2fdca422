/*
 * Holds the medical chart's fixed totals-of-totals table and the helpers that fold account rows
 * into total rows for one period. RollUpMedicalTotals works in passes over the same BalanceTable.
 * It clears the total rows, then lets ForEachAccountInTotal add each account with the sign
 * MedicalSectionSign gives for the total's section. It then evaluates Formulas in array order, so
 * each formula sees the results of the ones before it. Last, it sets every row's share of the T11,
 * T24 or T32 base that MedicalShareBase picks from the row's code.
 */
#include "calc/engine/medical/MedicalTotals.h"
#include "calc/engine/core/BusinessKinds.h"

#include <array>
#include <charconv>
#include <utility>

namespace {

using Terms = std::pair<int, int>;

// T2, T26, T28 and T30 list their own row as a term, so the target keeps what the accounts rolled
// into it and adds the row before it: 300 rolled into T2 plus T1 = 100 gives T2 = 400.
constexpr Terms T2[] = {{2, 1}, {1, 1}};
constexpr Terms T5[] = {{2, 1}, {3, 1}, {4, 1}};
constexpr Terms T9[] = {{6, 1}, {7, 1}, {8, 1}};
constexpr Terms T11[] = {{5, 1}, {9, 1}, {10, 1}};
constexpr Terms T14[] = {{12, 1}, {13, 1}};
constexpr Terms T19[] = {{11, 1}, {14, -1}, {15, -1}, {16, -1}, {17, -1}, {18, -1}, {22, -1}};
constexpr Terms T21[] = {{17, 1}, {18, 1}, {19, 1}};
constexpr Terms T23[] = {{15, 1}, {16, 1}, {21, 1}, {22, 1}};
constexpr Terms T24[] = {{14, 1}, {23, 1}};
constexpr Terms T26[] = {{26, 1}, {25, 1}};
constexpr Terms T28[] = {{28, 1}, {27, 1}};
constexpr Terms T30[] = {{30, 1}, {29, 1}};
constexpr Terms T32[] = {{26, 1}, {28, 1}, {30, 1}, {31, 1}};
constexpr Terms T41[] = {{33, 1}, {34, 1}, {35, 1}, {36, 1}, {37, 1}, {38, 1}, {39, 1}, {40, 1}};
constexpr Terms T42[] = {{32, 1}, {41, -1}};
constexpr Terms T45[] = {{42, 1}, {43, 1}, {44, -1}};
constexpr Terms T48[] = {{45, 1}, {46, 1}, {47, -1}};
constexpr Terms T49[] = {{48, 1}, {49, -1}};
constexpr Terms T50[] = {{49, 1}, {50, 1}};
constexpr Terms T53[] = {{50, 1}, {51, 1}, {52, -1}};
constexpr Terms T20[] = {{49, 1}};

// The order is binding: T19 reads T11 and T14 from earlier entries, T24 reads T23, and the last
// entry copies T49 into T20 only after T49 has its formula result.
constexpr TMedicalFormula Formulas[] = {
    {2, T2, false},   {5, T5, false},   {9, T9, false},   {11, T11, false}, {14, T14, false}, {19, T19, true},
    {21, T21, false}, {23, T23, false}, {24, T24, false}, {26, T26, false}, {28, T28, false}, {30, T30, false},
    {32, T32, false}, {41, T41, false}, {42, T42, true},  {45, T45, true},  {48, T48, true},  {49, T49, true},
    {50, T50, true},  {53, T53, true},  {20, T20, false}};

// The leading integer of a group code; 0 when it does not start with one.
int CodeNumber(const std::string& code)
{
    int value = 0;
    // from_chars takes only leading digits (with an optional minus) and leaves value at 0 when
    // there are none, so "1108A" gives 1108 and "A1" gives 0.
    std::from_chars(code.data(), code.data() + code.size(), value);
    return value;
}

}  // namespace

TBusinessKindSide MedicalSide(std::int32_t businessKind)
{
    return businesskind::UsesSecondGrouping(businessKind) ? TBusinessKindSide::Second : TBusinessKindSide::Main;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that itself contains from is
    // not searched again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool ValidBusinessKind(std::int32_t businessKind)
{
    return businesskind::IsFacilityKind(businessKind) || businesskind::IsAllKinds(businessKind) ||
           businessKind == businesskind::WholeCorporation;
}

const std::string& ComparisonCode(const TKMKREC& account, TBusinessKindSide side)
{
    return side == TBusinessKindSide::Second ? account.GroupCode3 : account.GROUPM1;
}

bool MedicalDebitSection(int total)
{
    if (total >= 1 && total <= 11)
        return true;
    if (total >= 12 && total <= 32)
        return false;
    if (total >= 33 && total <= 41)
        return true;
    // Beyond 1 to 41, only the additions 43, 46, 50 and 51 are credit sections; every other
    // position, including 0 and those above 53, counts as debit.
    switch (total) {
    case 43:
    case 46:
    case 50:
    case 51:
        return false;
    default:
        return true;
    }
}

int MedicalSectionSign(int total, std::int32_t taishaku)
{
    // A zero sign drops the account's figures from every sum of the total.
    if (taishaku < 1 || taishaku > 4)
        return 0;
    return DebitBalanceSide(taishaku) == MedicalDebitSection(total) ? 1 : -1;
}

std::span<const TMedicalFormula> MedicalFormulas()
{
    return Formulas;
}

int MedicalShareBase(const std::string& code)
{
    const int number = CodeNumber(code);
    return number >= 1000 && number <= 1900   ? 0
           : number >= 2000 && number <= 3900 ? 1
           : number >= 4000 && number <= 9500 ? 2
                                              : -1;
}

void RollUpMedicalTotals(BalanceTable& table, int i, std::int32_t businessKind)
{
    const int last = table.Last();
    auto row = [&](int n) -> TBALANCE& { return table.RowOrScratch(n); };
    // Rows 54 to 60 lose only their openings here and keep their PeriodBalance and PeriodChange.
    for (int n = 0; n <= MedicalReservedTotals && n <= last; ++n) {
        TBALANCE& r = row(n);
        r.OpeningByYear[0] = 0;
        // Only the period-16 pass clears and accumulates the openings of years 1 to 3.
        if (i == 16)
            r.OpeningByYear.fill(0);
        if (n <= MedicalLastTotal) {
            r.PeriodBalance[i] = 0;
            r.PeriodChange[i] = 0;
        }
    }
    ForEachAccountInTotal(table, MedicalSide(businessKind), [&](int t, TBALANCE& total, const TBALANCE& account) {
        const int sign = MedicalSectionSign(t, account.KMK.TAISHAKU);
        total.PeriodBalance[i] += sign * account.PeriodBalance[i];
        total.PeriodChange[i] += sign * account.PeriodChange[i];
        total.OpeningByYear[0] += sign * account.OpeningByYear[0];
        if (i == 16)
            for (std::size_t y = 1; y < 4; ++y)
                total.OpeningByYear[y] += sign * account.OpeningByYear[y];
        // Each total ends with the TAISHAKU of the last account added to it.
        total.KMK.TAISHAKU = account.KMK.TAISHAKU;
    });
    for (const TMedicalFormula& f : MedicalFormulas()) {
        Currency balance = 0;
        Currency change = 0;
        for (const auto& [n, sign] : f.terms) {
            balance += sign * row(n).PeriodBalance[i];
            change += sign * row(n).PeriodChange[i];
        }
        TBALANCE& target = row(f.target);
        target.PeriodBalance[i] = balance;
        target.PeriodChange[i] = change;
    }
    // The bases are read after the formulas, so T32 already holds its kind totals.
    const Currency bases[] = {row(11).PeriodBalance[i], row(24).PeriodBalance[i], row(32).PeriodBalance[i]};
    for (int n = 0; n <= last; ++n) {
        TBALANCE& r = row(n);
        const int range = MedicalShareBase(r.KMK.GROUPM1);
        // A row without a base, or whose base is zero, keeps whatever PeriodRatio[i] it already
        // had.
        if (range < 0 || bases[range] == 0)
            continue;
        const Currency percent =
            RatioToPercent(static_cast<double>(r.PeriodBalance[i]) / static_cast<double>(bases[range]));
        r.PeriodRatio[i] = percent > 9999 * CurrencyScale || percent < -999 * CurrencyScale ? 0 : percent;
    }
}
