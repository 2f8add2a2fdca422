#pragma once
// What the selection screens' commands ask of data communication for the
// cloud-share area of a data folder: taking the area's newer copy before a
// copy or save (into the folder, or, for a share server's area, into a
// receive folder of its own), giving the area free again afterwards, and
// sending the data up after a restore. Data communication lies above the selection screen;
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
    // Takes the area's copy of the folder's data into the receive folder,
    // leaving the folder as it is: 0 fetched, 1 to 9 not.
    virtual std::int32_t ReceiveCloudShareDataForServer(const std::string& folder) = 0;
    // Where ReceiveCloudShareDataForServer puts the data.
    virtual std::string CloudReceiveFolder() const = 0;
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
