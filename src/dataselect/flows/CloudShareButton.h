#pragma once
// The selection screen's cloud button: the checks of the current row's data
// set, the cloud-share settings dialog for its folder (again after a failed
// first upload), and the row's cloud mark kept in step with the setting.

#include "dataselect/flows/CloudShareSetting.h"
#include "dataselect/flows/DataSentakuContext.h"

#include <functional>

class TCloudShareButton final {
public:
    explicit TCloudShareButton(TDataSentakuContext& context) : ctx_(context) {}

    // setPanelsEnabled turns the screen's panels off while the data is
    // uploaded and on again afterwards.
    void Run(ICloudShareSetting& setting, const std::function<void(bool)>& setPanelsEnabled);

private:
    // The row's data may take part in cloud share; false after the message.
    bool RowAccepted(int row, const std::string& folder);
    // The dialog until it is left or the data went into its new area;
    // false when the dialog was not handled.
    bool RunSetting(ICloudShareSetting& setting, const std::string& folder,
                    const std::function<void(bool)>& setPanelsEnabled);
    void MarkRow(int row, const std::string& folder, bool shared);

    TDataSentakuContext& ctx_;
};
