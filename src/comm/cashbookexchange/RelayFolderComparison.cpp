/*
 * Compares the open company with one relay folder record entirely as text. Dates become
 * "yyyy/mm/dd" strings, either by formatting the company's date-times or by cutting the folder's
 * period text. CompareWithFolder fills both sides' texts for the windows and sets a flag for each
 * differing item. ComparisonDateText turns such a text into the era form for display.
 */
#include "comm/cashbookexchange/RelayFolderComparison.h"

#include "foundation/program/EraText.h"
#include "foundation/text/StringUtils.h"
#include "platform/DateTime.h"

#include <cstdlib>

namespace comm {

bool FolderHasData(const TRelayAreaRecord& folder)
{
    // A data name that is blank after TrimZen counts as no data.
    return !TrimZen(folder.DataName).empty();
}

std::string FolderDate(const std::string& periodText)
{
    // Keeps the first ten characters, so "yyyy/mm/dd hh:mm:ss" becomes "yyyy/mm/dd". A shorter
    // text is returned whole.
    return periodText.substr(0, 10);
}

std::string FiscalStartText(const TCashBookCompany& company)
{
    return FormatDateTime("yyyy/mm/dd", company.FiscalStart);
}

TRelayFolderDifferences CompareWithFolder(const TRelayAreaRecord& folder, const TCashBookCompany& company)
{
    TRelayFolderDifferences d;
    d.CurrentName = company.Name;
    d.ServerName = folder.DataName;
    d.CurrentStart = FiscalStartText(company);
    d.CurrentEnd = FormatDateTime("yyyy/mm/dd", company.FiscalEnd);
    d.ServerStart = FolderDate(folder.PeriodStart);
    d.ServerEnd = FolderDate(folder.PeriodEnd);
    // Passwords are compared exactly, with no trimming.
    d.Password = company.CashBookPassword != folder.Password;
    d.Name = d.CurrentName != d.ServerName;
    // Only the fiscal starts are compared. The ends are filled in only for display.
    d.Period = d.CurrentStart != d.ServerStart;
    return d;
}

std::string ComparisonDateText(const std::string& date, bool eraDisplay)
{
    // Without the era display, or for a text too short to hold a date, the text is shown as it is.
    if (!eraDisplay || date.size() < 10)
        return date;
    TDateTime value{};
    // Year, month and day are read from the fixed positions 0–3, 5–6 and 8–9. A date that does not
    // encode, such as month 13, falls back to the original text.
    if (!TryEncodeDate(std::atoi(date.substr(0, 4).c_str()), std::atoi(date.substr(5, 2).c_str()),
                       std::atoi(date.substr(8, 2).c_str()), value))
        return date;
    return WarekiDateText("yy/mm/dd", 2, value, true);
}

}  // namespace comm
