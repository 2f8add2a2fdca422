#pragma once
// The hints of the data-selection screen: the text before "|" is the tool
// tip, the text after it what the hint area shows while the control has
// the focus.

#include "dataselect/flows/SyoriType.h"
#include "platform/db/ConnectionMode.h"

#include <cstdint>
#include <string>
#include <vector>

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

// A data set the list does not offer for its version: its row's number,
// name (empty when it has none), version text, and whether it is newer than
// the list's version (IsNewerThanListVersion).
struct TOtherVersionRow {
    std::int32_t Rec = 0;
    std::string Name;
    std::string Version;
    bool Newer = false;
};

// The line the grid's hint gains while the list keeps data of other
// versions out (DataListFilter.h): how many, which (the first three), how
// older data becomes selectable and that newer data cannot be used. Empty
// for no rows.
std::string OtherVersionsHintLine(const std::vector<TOtherVersionRow>& rows);

// The hint with the line put after its first line of the hint area's text
// (the part after "|"), where the hint area shows it first.
std::string HintWithLine(const std::string& hint, const std::string& line);
