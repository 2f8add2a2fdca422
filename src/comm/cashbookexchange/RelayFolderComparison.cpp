#include "comm/cashbookexchange/RelayFolderComparison.h"

#include "foundation/data/AccInf.h"
#include "foundation/program/EraText.h"
#include "foundation/program/SystemDef.h"
#include "foundation/text/StringUtils.h"
#include "platform/DateTime.h"

#include <cstdlib>

namespace comm {

bool FolderHasData(const TRelayAreaRecord& folder) { return !TrimZen(folder.DataName).empty(); }

std::string FolderDate(const std::string& periodText) { return periodText.substr(0, 10); }

std::string FiscalStartText() { return FormatDateTime("yyyy/mm/dd", AccInf.KISHU); }

TRelayFolderDifferences CompareWithFolder(const TRelayAreaRecord& folder, const std::string& cashBookPassword)
{
    TRelayFolderDifferences d;
    d.CurrentName = AccInf.SHOUGOU;
    d.ServerName = folder.DataName;
    d.CurrentStart = FiscalStartText();
    d.CurrentEnd = FormatDateTime("yyyy/mm/dd", AccInf.KIMATU);
    d.ServerStart = FolderDate(folder.PeriodStart);
    d.ServerEnd = FolderDate(folder.PeriodEnd);
    d.Password = cashBookPassword != folder.Password;
    d.Name = d.CurrentName != d.ServerName;
    d.Period = d.CurrentStart != d.ServerStart;
    return d;
}

std::string ComparisonDateText(const std::string& date)
{
    if (SystemDef.EraDisplay != 1 || date.size() < 10)
        return date;
    TDateTime value{};
    if (!TryEncodeDate(std::atoi(date.substr(0, 4).c_str()), std::atoi(date.substr(5, 2).c_str()),
                       std::atoi(date.substr(8, 2).c_str()), value))
        return date;
    std::string text;
    FormatWarekiDate("yy/mm/dd", 2, text, value);
    return text;
}

}  // namespace comm
