#pragma once
// The function keys of the selection screen and the buttons that follow
// the current row: which key has a function for the row, the kind of work
// and the connection mode. A key without a function shows its bare label
// ("F2:"), its caption up to the colon.

#include "dataselect/flows/SyoriType.h"
#include "foundation/data/DataListController.h"
#include "platform/db/ConnectionMode.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// What the keys depend on.
struct TDataSentakuKeyInput {
    TSyoriType SyoriType = TSyoriType::Choose;
    db::ConnectionMode ConnectionMode = db::ConnectionMode::StandAlone;
    // The record of the current row while the grid has the focus; nullptr
    // otherwise.
    const TDataListRec* Row = nullptr;
    // The record of the current row's parent row, for a child row.
    const TDataListRec* Parent = nullptr;
    // Whether the automatic sharing box is ticked, and the setting.
    bool AutoShareTicked = false;
    std::int32_t AutoShareData = 0;
    // Whether the grid and the keys can be used (no place being chosen).
    bool Usable = true;
    // Copy mode: a copy source is kept and F2 pastes.
    bool CopyMode = false;
};

struct TDataSentakuKeyState {
    // ESC, F1 ... F8, F12.
    std::array<std::string, 10> Captions;
    // 1 with a current row, 2 with one in copy mode, 0 without.
    std::int32_t KeyState = 0;
    // The share take ("共有取得") and store ("共有保管") buttons; nothing
    // leaves a button as it is.
    std::optional<bool> ShareTake;
    std::optional<bool> ShareStore;
    bool Cloud = false;
    // Choosing only: the search buttons are off.
    bool SearchOff = false;
};

TDataSentakuKeyState DataSentakuKeys(const TDataSentakuKeyInput& input);
