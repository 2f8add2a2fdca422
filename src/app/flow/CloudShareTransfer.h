#pragma once
// The wizard's face of data communication for the cloud-share area of a
// data set: fetching the newer copy before the data is used and sending it
// back afterwards. Each answer is 0 to go on and 1 to 9 to stop.
//
// Data communication installs the factory that makes it for the form
// (app/wizard/CloudShareTransferFactory.h); without one this program has no
// data communication, and the wizard treats every data set as one without
// a cloud-share area.

#include <cstdint>
#include <string>

class ICloudShareTransfer {
public:
    virtual ~ICloudShareTransfer() = default;
    virtual std::int32_t ReceiveCloudShareData(const std::string& folder, std::int32_t automatic,
                                               std::int32_t reserved) = 0;
    virtual std::int32_t SendCloudShareData(const std::string& folder, const std::string& text,
                                            std::int32_t automatic) = 0;
};
