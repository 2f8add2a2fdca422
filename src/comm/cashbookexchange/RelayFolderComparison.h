#pragma once
// The open company data against one folder of the relay server: which of
// the cash-book password, the company name and the fiscal start differ (the
// fiscal end is not compared), with the texts the comparison windows show.

#include <string>

#include "comm/cashbookexchange/CashBookCompany.h"
#include "comm/relay/RelayServerInfo.h"

namespace comm {

struct TRelayFolderDifferences final {
    bool Password = false, Name = false, Period = false;
    std::string CurrentName, ServerName;   // UTF-8
    std::string CurrentStart, CurrentEnd;  // "yyyy/mm/dd"
    std::string ServerStart, ServerEnd;    // "yyyy/mm/dd"
    bool Any() const { return Password || Name || Period; }
};

// A folder holds data when its data name is not blank.
bool FolderHasData(const TRelayAreaRecord& folder);
// The folder's period start or end as "yyyy/mm/dd".
std::string FolderDate(const std::string& periodText);
// The company's fiscal start as "yyyy/mm/dd".
std::string FiscalStartText(const TCashBookCompany& company);
// The open company against the folder.
TRelayFolderDifferences CompareWithFolder(const TRelayAreaRecord& folder, const TCashBookCompany& company);
// A "yyyy/mm/dd" date as the comparison window shows it: in era form when
// the operator's era display (eraDisplay) is on.
std::string ComparisonDateText(const std::string& date, bool eraDisplay);

}  // namespace comm
