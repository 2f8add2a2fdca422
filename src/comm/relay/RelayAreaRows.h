#pragma once
// The rows the data communication screen shows for the server information:
// the ten relay folders, the three rows of the server check and the ten
// cloud-share areas, as texts per column.

#include <string>
#include <vector>

#include "comm/relay/RelayServerInfo.h"

namespace comm {

using TGridRows = std::vector<std::vector<std::string>>;

// The display text of a data version: "19消改版" (11.1), "14消改版" (6.1),
// "major.minor" for any other minor, "09版" and "10版" (1.0 and 2.0), else
// major + 8 and "版".
std::string GetVersionLabel(int major, int minor);
// Of a version text "MMmm" (its first two and last two characters); empty
// for a blank text.
std::string VersionLabelOf(const std::string& version);

// Ten rows of eight columns: number, data name, year, period, sent,
// received, version, and an unshown column.
TGridRows RelayFolderRows(const TRelayServerInfo& info);
// The first three folders labelled "受信", "送信", "全送信".
TGridRows ServerCheckRows(const TRelayServerInfo& info);
// Ten rows of eight columns: number, state, data name, year, period, use
// start, last update, version.
TGridRows CloudAreaRows(const TRelayServerInfo& info);

}  // namespace comm
