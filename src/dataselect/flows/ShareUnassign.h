#pragma once
// F4 "割当解除" in connection mode 0: a row linked to a share area becomes a
// plain local row again, after the operator agreed. Its local copy is
// removed; when this computer had the data taken out, the share area is
// marked free again so that others may take it.

#include "dataselect/flows/DataSentakuContext.h"

enum class TUnassignResult {
    NoRow,       // no current row, or it is not linked to a share area
    Kept,        // the operator cancelled
    Unassigned,  // the link is gone and the local copy removed
    NotRemoved,  // the link is gone, the local copy could not be removed
};

class TShareUnassign final {
public:
    explicit TShareUnassign(TDataSentakuContext& context) : ctx_(context) {}
    TUnassignResult Run(int row);

private:
    TDataSentakuContext& ctx_;
};
