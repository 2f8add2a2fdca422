#pragma once
// Open data and a relay folder that differ in every item the comparison
// windows show: password, company name and fiscal period.

#include "comm/cashbookexchange/RelayFolderComparison.h"

namespace dbtest {

inline comm::TRelayFolderDifferences SampleRelayDifferences()
{
    comm::TRelayFolderDifferences d;
    d.Password = d.Name = d.Period = true;
    d.CurrentName = "株式会社レドリクス商事";
    d.ServerName = "株式会社レドリクス";
    d.CurrentStart = "2025/04/01";
    d.CurrentEnd = "2026/03/31";
    d.ServerStart = "2024/04/01";
    d.ServerEnd = "2025/03/31";
    return d;
}

}  // namespace dbtest
