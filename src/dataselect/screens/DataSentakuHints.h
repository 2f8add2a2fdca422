#pragma once
// The hints of the data-selection screen: the text before "|" is the tool
// tip, the text after it what the hint area shows while the control has
// the focus.

#include "dataselect/flows/SyoriType.h"
#include "platform/db/ConnectionMode.h"

#include <cstdint>

struct TDataSentakuControlHint {
    const char* Control;  // object name
    const char* Hint;
};

// The fixed hints of the buttons, the check box and the data-place
// controls.
extern const TDataSentakuControlHint DataSentakuControlHints[9];

// The grid's hint for the connection mode and processing kind; nullptr for
// the carrying kind, where the grid keeps the hint it has.
const char* DataSentakuGridHint(db::ConnectionMode connectionMode, TSyoriType syoriType);

// The grid's hint in copy mode, while the paste's target is being chosen.
extern const char* const DataSentakuCopyModeHint;
