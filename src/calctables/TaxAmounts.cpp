/*
 * Computes the consumption tax of a journal entry in scaled integer amounts. CalcEntryTax cuts the
 * entry's amount and tax to whole yen, fills the debit side and then the credit side through
 * CalcSideTax, and then settles the entry's rate code and tax amount from both sides. FillSide
 * takes each side's tax kinds from the code table and its rate from the rate table; any division
 * or subtraction out of range throws, which CalcSideTax reports and turns into false.
 */
#include "calctables/TaxAmounts.h"

#include "calctables/TaxCodes.h"
#include "calctables/TaxContext.h"
#include "calctables/TaxRates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// numerator / denominator to four decimals (the amount's scale), half away
// from zero; a result outside the amount's range cannot be formed.
Currency DivideToAmount(__int128 numerator, __int128 denominator)
{
    if (denominator == 0)
        throw std::domain_error("no tax base");
    // Rounds on magnitudes so halves go away from zero for either sign: 7/2 gives q 3 with
    // remainder 1, and 1 × 2 ≥ 2 makes it 4; −7/2 gives −4.
    const bool negative = (numerator < 0) != (denominator < 0);
    const __int128 n = numerator < 0 ? -numerator : numerator;
    const __int128 d = denominator < 0 ? -denominator : denominator;
    __int128 q = n / d;
    if ((n % d) * 2 >= d)
        ++q;
    if (q > std::numeric_limits<Currency>::max())
        throw std::overflow_error("tax amount out of range");
    return static_cast<Currency>(negative ? -q : q);
}

constexpr Currency Hundred = 100 * CurrencyScale;

// amount × rate / divisor, rate and divisor in percent.
Currency TaxPart(Currency amount, Currency rate, Currency divisor)
{
    // Widening to 128 bits keeps amount × rate exact; rate and divisor share the amount scale, so
    // 11000 yen at 10% tax included is 11000 × 10 / 110 = 1000 yen.
    return DivideToAmount(static_cast<__int128>(amount) * rate, divisor);
}

// a − b; a difference outside the amount's range cannot be formed.
Currency Minus(Currency a, Currency b)
{
    Currency result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        throw std::overflow_error("amount out of range");
    return result;
}

bool IsSuspenseTaxAccount(const TTaxSettings& settings, const std::string& account)
{
    return (!settings.KaribaraiCode.empty() && account == settings.KaribaraiCode) ||
           (!settings.KariukeCode.empty() && account == settings.KariukeCode);
}

void FillSide(const TSWKREC& entry, TSwkBalance& side)
{
    // An unknown code gets GetTaxCodeInfo's error entry with TAXUH 0, sending the side down the
    // untaxed path; net, tax and rate are reset so nothing from an earlier calculation stays.
    TTaxCodeInfo info;
    GetTaxCodeInfo(side.TAXCODE, info);
    side.TAXUH = info.TAXUH;
    side.TAXDC = info.TAXDC;
    side.NUK = 0;
    side.ZEI = 0;
    side.RIT = 0;

    Currency rate = GetTaxRate(entry.OLDRATE, entry.HIZUKE);
    if (side.RateCode != entry.OLDRATE)
        rate = GetTaxRate(side.RateCode, entry.HIZUKE);
    if (side.TAXUH != 0)
        side.RIT = rate;

    const TTaxSettings settings = TaxContext().Settings();
    const bool suspense = IsSuspenseTaxAccount(settings, side.KCODE);
    // Untaxed sides and suspense-tax accounts carry the whole amount as net; a suspense side still
    // records the rate unless its code is 810 or 910.
    if (side.TAXUH == 0 || suspense) {
        side.NUK = entry.KINGAKU;
        side.ZEI = 0;
        side.RIT = suspense && side.TAXCODE != 810 && side.TAXCODE != 910 ? rate : 0;
        return;
    }
    side.NUK = entry.KINGAKU;
    // Without automatic calculation the entered tax is used as given: tax-included takes it out of
    // the amount, tax-excluded sets it beside the amount, any other switch leaves tax 0.
    if (entry.AUTCALCU == 0) {
        if (entry.TAXCALCU == 0) {
            side.NUK = Minus(entry.KINGAKU, entry.ZEIGAKU);
            side.ZEI = entry.ZEIGAKU;
        } else if (entry.TAXCALCU == 1) {
            side.ZEI = entry.ZEIGAKU;
        }
        return;
    }
    const std::int32_t mode = side.TAXUH == 1 ? settings.TAXU_HASUU : settings.TAXH_HASUU;
    if (entry.TAXCALCU == 0) {  // tax included
        // amount × rate / (100 + rate): 1000 yen at 10% gives about 90.909, so tax 90 and net 910
        // with mode 0, tax 91 and net 909 with modes 1 and 2.
        const Currency tax = RoundTaxAmount(mode, TaxPart(entry.KINGAKU, rate, Hundred + rate));
        side.NUK = Minus(entry.KINGAKU, tax);
        side.ZEI = tax;
    } else if (entry.TAXCALCU == 1) {  // tax excluded
        // 1005 yen at 8% gives 80.4 on top of the net: 80 with modes 0 and 1, 81 with mode 2.
        side.ZEI = RoundTaxAmount(mode, TaxPart(entry.KINGAKU, rate, Hundred));
    }
}

}  // namespace

Currency RoundTaxAmount(std::int32_t mode, Currency amount)
{
    // Integer division cuts toward zero, so whole and fraction keep the amount's sign: −1.5 yen
    // gives whole −1 and fraction −0.5, which mode 1 takes to −2.
    const Currency whole = amount / CurrencyScale * CurrencyScale;  // toward zero
    const Currency fraction = amount - whole;
    if (mode == 0 || fraction == 0)
        return whole;
    const Currency away = amount < 0 ? -CurrencyScale : CurrencyScale;
    if (mode == 2)
        return whole + away;
    return (fraction < 0 ? -fraction : fraction) * 2 >= CurrencyScale ? whole + away : whole;
}

double RoundTaxAmount(std::int32_t mode, double value)
{
    const double whole = std::trunc(value);
    if (mode == 0 || whole == value)
        return whole;
    const double away = value < 0 ? -1.0 : 1.0;
    if (mode == 2)
        return whole + away;
    return std::trunc(value + 0.5 * away);
}

bool CalcSideTax(const TSWKREC& entry, TSwkBalance& side)
{
    try {
        FillSide(entry, side);
        return true;
    } catch (const std::exception&) {
        TaxContext().ReportError("仕訳の消費税額が計算できません。");
        return false;
    }
}

bool CalcEntryTax(TSWKREC& entry)
{
    // TAXCALCU 2 matches neither branch in FillSide, so no tax is split out or computed.
    if (IsSpecifiedPurchaseCode(entry.Debit.TAXCODE) || IsSpecifiedPurchaseCode(entry.Credit.TAXCODE))
        entry.TAXCALCU = 2;
    entry.KINGAKU = RoundTaxAmount(0, entry.KINGAKU);
    entry.ZEIGAKU = RoundTaxAmount(0, entry.ZEIGAKU);
    if (!CalcSideTax(entry, entry.Debit) || !CalcSideTax(entry, entry.Credit))
        return false;

    TSwkBalance& debit = entry.Debit;
    TSwkBalance& credit = entry.Credit;
    // OLDRATE follows the only taxed side, or both when their codes agree; with no taxed side or
    // differing codes it stays as it was.
    if (debit.RIT > 0 && credit.RIT <= 0)
        entry.OLDRATE = debit.RateCode;
    else if (credit.RIT > 0 && debit.RIT <= 0)
        entry.OLDRATE = credit.RateCode;
    else if (debit.RIT > 0 && credit.RIT > 0 && debit.RateCode == credit.RateCode)
        entry.OLDRATE = debit.RateCode;

    // Tax-excluded, a side that adds tax outweighs one that does not; the smaller side takes the
    // larger total as net with no tax, so debit 1000 + 100 against credit 1000 + 0 leaves credit
    // net 1100.
    if (entry.TAXCALCU == 1) {
        const Currency debitSum = debit.NUK + debit.ZEI;
        const Currency creditSum = credit.NUK + credit.ZEI;
        if (debitSum != creditSum) {
            TSwkBalance& smaller = debitSum < creditSum ? debit : credit;
            smaller.NUK = std::max(debitSum, creditSum);
            smaller.ZEI = 0;
        }
    }
    entry.ZEIGAKU = std::max(debit.ZEI, credit.ZEI);
    return true;
}
