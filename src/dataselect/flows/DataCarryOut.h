#pragma once
// Carrying the current row's data set from the data server out to this
// computer's own data list, and bringing it back (client/server mode only).
// The data travels as a backup file through the system's temp folder; the
// place on this computer is chosen in a second data-selection screen
// (the carrying kind) that the program runs over this computer's list and
// leaves on the server's again however it ends. While the data is out, the
// server row is locked by this operator in the lock column.

#include "dataselect/flows/DataSentakuContext.h"

#include <cstdint>
#include <optional>

enum class TCarryOutResult {
    Stopped = 0,   // refused, cancelled, or a step failed
    RanToEnd = 1,  // the carry-out or the bring-back ran to its end
};

// Which way the data travels, asked of the operator ("データの持ち出し／
// 持ち帰り"): 0 out, 1 back; nullopt when he cancels. takenOut: the row
// is marked as carried out, so it can only come back.
class ICarryWayChoice {
public:
    virtual ~ICarryWayChoice() = default;
    virtual std::optional<std::int32_t> CarryWay(bool takenOut) = 0;
};

class TDataCarryOut final {
public:
    explicit TDataCarryOut(TDataSentakuContext& context) : ctx_(context) {}

    TCarryOutResult CarryOutData(ICarryWayChoice& choice);

    // The current row's lock picture: index 0 frees the row, 1 marks it
    // held by holder (this operator when holder is 0); the row is saved.
    void SetRowLockPicture(std::int32_t index, std::int32_t holder);

private:
    TCarryOutResult CarryOut(int row, bool marked);
    TCarryOutResult BringBack(int row);

    TDataSentakuContext& ctx_;
};
