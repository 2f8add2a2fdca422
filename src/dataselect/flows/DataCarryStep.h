#pragma once
// Carrying data out and back (processing kind 5): the chosen row's data
// set is saved into the request's folder, or the backup there is restored
// into the chosen place, with the shared-data steps that automatic sharing
// wants around it. Only a step that went through ends the choice.

#include "dataselect/flows/DataSentakuContext.h"

#include <cstdint>
#include <string>

class TDataCarryStep final {
public:
    explicit TDataCarryStep(TDataSentakuContext& context) : ctx_(context) {}

    // data: the row's folder holds data. True when the step went through
    // (the program has the chosen data); otherwise the choice is cleared
    // and the cursor stays on the row.
    bool Run(int row, bool data);

    // Runs the shared-data transfer that automatic sharing wants before
    // ("download") or after ("upload") the use of the current row; above 0
    // to go on.
    std::int32_t AutoShareStep(const std::string& kind);

private:
    TDataSentakuContext& ctx_;
};
