#pragma once
// Adding a distributed child to the merged data of the current row (F3
// "分散追加"): after the operator agrees, a new numbered sub-folder with an
// emptied copy of the merged database, registered as the row's next child;
// the merged data's settings count it. At most 99 children, and only data
// that nobody holds is copied.

#include "dataselect/flows/DataSentakuContext.h"

class TGassanDataCtl;

// The most distributed children one merged data set has.
inline constexpr std::int32_t MaxBunsanChildren = 99;

enum class TBunsanAddResult {
    NotDone = 0,  // not merged data, refused, or the operator said no
    Added = 1,
    Failed = -1  // the child could not be made (reported)
};

class TBunsanDataAdd final {
public:
    // The control is the screen's, made once and kept.
    TBunsanDataAdd(TDataSentakuContext& context, TGassanDataCtl& gassan) : ctx_(context), gassan_(gassan) {}

    TBunsanAddResult Run(int row);

private:
    bool Refused(int row, const std::string& folder);
    bool MakeChild(int row, const std::string& folder);

    TDataSentakuContext& ctx_;
    TGassanDataCtl& gassan_;
};
