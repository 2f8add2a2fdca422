#pragma once
// What the selection screen's commands ask of data communication for the
// cloud-share area of a data folder: taking the area's newer copy before a
// copy or save, giving the area free again afterwards, and sending the data
// up after a restore. Data communication lies above the selection screen;
// the program's start installs the object that does it
// (dataselect/screens/CloudShareSettingFactory.h), and the screen hands it
// to its flows (DataSentakuContext.h). Each answer is 0 to go on and 1 to 9
// to stop; the step has told the operator why.

#include <cstdint>
#include <functional>
#include <string>

class ICloudShareData {
public:
    virtual ~ICloudShareData() = default;
    // Takes the area's newer copy into the folder when there is one.
    virtual std::int32_t ReceiveCloudShareData(const std::string& folder) = 0;
    // Clears the in-use mark of the area the receive before it marked.
    virtual std::int32_t ReleaseCloudShareArea(const std::string& folder) = 0;
    // Uploads the folder's data into its area: 0 sent, 1 to 9 not.
    virtual std::int32_t SendCloudShareData(const std::string& folder) = 0;
};

// How the flows reach the screen's data communication: the object (nullptr
// when the program has none) and the screen's panels, kept disabled while
// a transfer runs.
struct TCloudShareAccess {
    std::function<ICloudShareData*()> Data;
    std::function<void(bool enabled)> SetPanelsEnabled;
};
