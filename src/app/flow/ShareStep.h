#pragma once
// TWizardShareStep: fetching the newer copies of the chosen data before it
// is used and handing them back afterwards, on the data folder
// (SystemDef.DataDir).
//
// The share server's area (stand-alone mode only): a data folder whose data
// list row names an area on a network drive is taken into the local folder
// before use (ReceiveSharedData, with automatic sharing) and stored back
// after use when it was taken here (StoreSharedData, only when automatic
// sharing is on and the local copy and its children pass the data check).
// The cloud-share area (CloudShareStep, through data communication when it
// is installed, not in the "BrendalData" edition or server-based mode): the
// data of a cloud line is received before use and sent after.
//
// Each step answers GoOn (done, or nothing to do) or Stopped; it has told
// the operator why it stopped. The progress window stays open while a
// transfer runs.

#include "app/flow/CloudShareTransfer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class IWizardScreen;

enum class TShareResult { GoOn, Stopped };

class TWizardShareStep final {
public:
    // Makes the form's data communication object, on first need.
    using TCloudShareMaker = std::function<std::unique_ptr<ICloudShareTransfer>()>;

    TWizardShareStep(IWizardScreen& screen, TCloudShareMaker makeCloudShare);
    ~TWizardShareStep();
    TWizardShareStep(const TWizardShareStep&) = delete;
    TWizardShareStep& operator=(const TWizardShareStep&) = delete;

    // Takes the share area's copy into the data folder (autoShare: the
    // automatic-sharing setting); the information shown from then on is the
    // taken copy's. The company database is closed afterwards.
    TShareResult ReceiveSharedData(std::int32_t autoShare);
    // Stores the data folder back into its share area.
    TShareResult StoreSharedData();
    // True for the local folder of a shared data set that has no copy here
    // yet and is not taken by this operator (stand-alone mode): the take
    // must come before anything connects to it.
    bool AwaitsShareTake(const std::string& folder) const;
    // Receives (send false) or sends (send true) the cloud-share area.
    TShareResult CloudShareStep(bool send);

private:
    IWizardScreen& screen_;
    TCloudShareMaker makeCloudShare_;
    std::unique_ptr<ICloudShareTransfer> cloudShare_;
};
