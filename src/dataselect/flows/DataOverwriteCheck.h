#pragma once
// The checks before data goes over a target folder (a restore "復元", a
// paste "貼り付け"): the target's path, the merged-data kinds that may not
// go over each other, and the differences between the incoming data and
// the data there, which the operator must agree to.

#include "dataselect/flows/DataSentakuContext.h"
#include "foundation/data/DataInfomationRec.h"

#include <string>

enum class TOverwriteCheck {
    Refused,  // the operator has been told why, or did not agree
    Clear,    // nothing there to compare with: go on
    Agreed    // compared, and the operator agreed to the differences (or there were none)
};

class TDataOverwriteCheck final {
public:
    explicit TDataOverwriteCheck(TDataSentakuContext& context) : ctx_(context) {}

    // A target folder that does not exist yet is made.
    TOverwriteCheck CheckGassanPattern(const std::string& operation, const TDataInfomationRec& source,
                                       const std::string& target);
    // Shows the differences for the operator's consent; true to go on.
    bool CompareDataInfo(const std::string& operation, const TDataInfomationRec& source,
                         const TDataInfomationRec& target);

private:
    TDataSentakuContext& ctx_;
};

// Shows the differences between the incoming data (source) and the data
// it goes over (target) for the operator's consent; true to go on (no
// differences, or agreed). Blank information on either side is refused.
// Stand-alone, a restore over merged data warns that its distributed data
// goes.
bool CompareDataInfoOnScreen(IDataSentakuScreen& screen, const std::string& operation, const TDataInfomationRec& source,
                             const TDataInfomationRec& target, db::ConnectionMode mode);

// Whether a merged-data kind is merged data itself (1, or 2 with branches).
bool IsMergedData(std::int32_t kind);
