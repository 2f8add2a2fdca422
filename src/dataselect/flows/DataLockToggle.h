#pragma once
// The lock column of the server modes: a click locks the row's data for
// this operator or frees his lock. The lock lives in the data list (the
// holder's operator number); another operator's lock stays, and the box
// names its holder.

#include "dataselect/flows/DataSentakuContext.h"

#include <cstdint>
#include <optional>

class TDataLockToggle final {
public:
    explicit TDataLockToggle(TDataSentakuContext& context) : ctx_(context) {}

    // The lock holder written for the row (0 free); nothing when nothing
    // was written (stand-alone, no row, or a state of the data that
    // refuses the lock).
    std::optional<std::int32_t> Run(int row);

private:
    TDataSentakuContext& ctx_;
};
