#pragma once
// What the selection screen asks of data communication for the cloud-share
// setting of a data folder: the settings dialog and the first upload into
// a newly chosen area. Data communication lies above the selection screen;
// the program's start installs the object that does it
// (dataselect/screens/CloudShareSettingFactory.h).

#include "dataselect/flows/CloudShareData.h"

#include <cstdint>
#include <string>

// The settings dialog, and the area's transfers of CloudShareData.h.
class ICloudShareSetting : public ICloudShareData {
public:
    virtual ~ICloudShareSetting() = default;
    // The settings dialog for the folder: 0 handled, 1 nothing shown, 9
    // refused or cancelled.
    virtual std::int32_t ShowCloudShareSetting(const std::string& folder) = 0;
    // After 0: the area chosen (0 or less: the data is not shared) and
    // whether that area held no data yet.
    virtual std::int32_t ResultArea() const = 0;
    virtual bool AreaEmpty() const = 0;
};
