#pragma once
// What the details dialog's OK writes for a row of the selection screen:
// the display name and the two prohibitions into the data itself, its
// information file, the row and, for shared data taken here, the share
// server's copy; and a stuck state cleared.

#include "dataselect/flows/DataSentakuContext.h"

#include <cstdint>
#include <string>

struct TDataDetails {
    std::string Name;
    std::int32_t UpdateLock = 0;
    std::int32_t ReadOnly = 0;
    bool ClearStatus = false;
};

enum class TDetailsSaveResult {
    NoRow,
    Refused,  // the data's state does not let it be written, or another program
              // holds the data (told; nothing written)
    Saved,
};

class TDataDetailsSave final {
public:
    explicit TDataDetailsSave(TDataSentakuContext& context) : ctx_(context) {}
    TDetailsSaveResult Run(int row, const TDataDetails& details);

private:
    TDataSentakuContext& ctx_;
};
