/*
 * Turns the parsed server information into grid rows of eight texts each. There are numbered relay
 * folder rows, labelled server-check rows and numbered cloud-share area rows. Each row draws on
 * one record of info.Areas by index. The version column comes from VersionLabelOf, which splits
 * the version text and hands its two numbers to GetVersionLabel.
 */
#include "comm/relay/RelayAreaRows.h"

#include "foundation/text/StringUtils.h"

#include <cstdlib>

namespace comm {
namespace {

std::string Period(const TRelayAreaRecord& r)
{
    // At most the first ten characters of each period text go into the column.
    return r.PeriodStartText.substr(0, 10) + " ～ " + r.PeriodEndText.substr(0, 10);
}

std::vector<std::string> FolderRow(const std::string& label, const TRelayAreaRecord& r)
{
    // A folder without a data name still gets its label, with seven empty columns after it.
    if (r.DataName.empty())
        return {label, "", "", "", "", "", "", ""};
    return {label,        r.DataName,       r.FiscalYear + "期",       Period(r),
            r.SentAtText, r.ReceivedAtText, VersionLabelOf(r.Version), ""};
}

}  // namespace

std::string GetVersionLabel(int major, int minor)
{
    if (major == 11 && minor == 1)
        return "19消改版";
    if (major == 6 && minor == 1)
        return "14消改版";
    if (minor != 0)
        return std::to_string(major) + "." + std::to_string(minor);
    if (major == 1)
        return "09版";
    if (major == 2)
        return "10版";
    // Any other whole version adds eight; major 3 with minor 0 gives "11版".
    return std::to_string(major + 8) + "版";
}

std::string VersionLabelOf(const std::string& version)
{
    if (TrimZen(version).empty())
        return {};
    // A version shorter than two characters serves as its own minor. For example, "0601" gives
    // major 6 and minor 1, hence "14消改版".
    const std::string minor = version.size() >= 2 ? version.substr(version.size() - 2) : version;
    return GetVersionLabel(std::atoi(version.substr(0, 2).c_str()), std::atoi(minor.c_str()));
}

TGridRows RelayFolderRows(const TRelayServerInfo& info)
{
    TGridRows rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back(FolderRow(std::to_string(i + 1), info.Areas[static_cast<std::size_t>(i)]));
    return rows;
}

TGridRows ServerCheckRows(const TRelayServerInfo& info)
{
    const char* labels[] = {"受信", "送信", "全送信"};
    TGridRows rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(FolderRow(labels[i], info.Areas[static_cast<std::size_t>(i)]));
    return rows;
}

TGridRows CloudAreaRows(const TRelayServerInfo& info)
{
    TGridRows rows;
    for (int i = 0; i < 10; ++i) {
        const TRelayAreaRecord& r = info.Areas[static_cast<std::size_t>(i)];
        std::vector<std::string> row(8);
        row[0] = std::to_string(i + 1);
        // Only an area with a data name and status 1 or 2 is filled; any other keeps seven empty
        // columns after its number. Status 2 shows the received time as the use start, status 1
        // the sent time as the last update, each with "-" in the other column.
        if (!r.DataName.empty() && (r.AreaStatus == "1" || r.AreaStatus == "2")) {
            const bool inUse = r.AreaStatus == "2";
            row[1] = inUse ? "使用中" : "未使用";
            row[2] = r.DataName;
            row[3] = r.FiscalYear + "期";
            row[4] = Period(r);
            row[5] = inUse ? r.ReceivedAtText : "-";
            row[6] = inUse ? "-" : r.SentAtText;
            row[7] = VersionLabelOf(r.Version);
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace comm
