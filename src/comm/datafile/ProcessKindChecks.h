#pragma once
// The checks the data communication screen makes before it starts a
// processing kind (1 and 2 relay send and receive, 3 to 10 the cash-book
// kinds and the server check), in their order, each refusal with its
// message. A refusal leaves the data and the server untouched.
//
// The facts come from the caller: the accounting information of the open
// data, the program and connection modes, and three questions (other
// screens open, approved journals, the cash-book updater's window) asked
// only when a check needs them.

#include <functional>
#include <string>

#include "comm/relay/ProcessKind.h"
#include "platform/db/ConnectionMode.h"

namespace comm {

struct TKindFacts final {
    ProcessKind Kind = ProcessKind::None;
    int ProgramKind = 0;
    db::ConnectionMode ConnectionMode = db::ConnectionMode::StandAlone;
    int EditionFlag = 0;
    int CloudLine = 0;                         // CLOUD_LINE of the data
    int MergedKind = 0;                        // the merged-data kind
    std::string CommId, CommPassword;          // ACCDEF1
    std::string CashBookId, CashBookPassword;  // TUSIN_ID
    // How many screens besides the menu are open (the menu's command 10).
    std::function<int()> OpenScreens;
    std::function<bool()> HasApprovedJournals;
    std::function<bool()> CashBookUpdaterOpen;
};

struct TKindCheck final {
    bool Go = false;                       // every check passed
    int Result = -1;                       // the screen's result when a check stopped it
    ProcessKind Kind = ProcessKind::None;  // the kind to run (the management program receives only)
};

// "データ送受信" in the editions, otherwise "データ通信".
std::string ProcessWord(int editionFlag);

// Runs the checks, showing each refusal; the send kinds' confirmation is
// asked here too. Kinds 1 and 2 pass to their folder list after the ID and
// password checks.
TKindCheck CheckProcessKind(const TKindFacts& facts);

}  // namespace comm
