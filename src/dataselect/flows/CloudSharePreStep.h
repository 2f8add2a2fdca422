#pragma once
// The cloud-share steps of the selection screen's commands on a row whose
// data is cloud-shared: before a copy or a save the area's newer copy is
// taken into the data folder and the area given free again, so that what
// is copied or saved is the area's newest data; after a restore the
// restored data goes up to its area.

#include "dataselect/flows/DataSentakuContext.h"

#include <string>

struct TDataListRec;

// Whether the row's data takes part in cloud share here and now.
bool IsCloudSharedRow(const TDataListRec& rec);

// In the server modes: whether the row's folder holds data the server
// reaches (a failed check counts as none); otherwise the row is read again.
// Outside them always true.
bool ServerFolderHoldsData(TDataSentakuContext& context, int row, const std::string& folder);

class TCloudSharePreStep final {
public:
    explicit TCloudSharePreStep(TDataSentakuContext& context) : ctx_(context) {}

    // Before a copy or save of the row: true to go on (also for data that
    // is not cloud-shared, or without data communication); false when a
    // step refused, after the row was read again.
    bool Run(int row);
    // After a restore of the row: true when the data went up or need not.
    bool SendRestored(int row);

private:
    ICloudShareData* Data() const;

    TDataSentakuContext& ctx_;
};
