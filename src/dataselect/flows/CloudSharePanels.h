#pragma once
// What the screens' cloud-share steps share: an answer of data
// communication that stops the command, and the screen's panels kept
// disabled while a transfer runs.

#include "dataselect/flows/CloudShareData.h"
#include "foundation/hooks/EdgeGuard.h"

#include <cstdint>

// Data communication answers 0 to go on and 1 to 9 to stop.
inline bool CloudStepStops(std::int32_t answer)
{
    return answer >= 1 && answer <= 9;
}

// The panels come back however the transfer ends.
class TPanelsDisabledMeanwhile final {
public:
    explicit TPanelsDisabledMeanwhile(const TCloudShareAccess& access) : access_(access) { Set(false); }
    ~TPanelsDisabledMeanwhile()
    {
        RunAtEdge([this] { Set(true); });
    }
    TPanelsDisabledMeanwhile(const TPanelsDisabledMeanwhile&) = delete;
    TPanelsDisabledMeanwhile& operator=(const TPanelsDisabledMeanwhile&) = delete;

private:
    void Set(bool enabled) const
    {
        if (access_.SetPanelsEnabled)
            access_.SetPanelsEnabled(enabled);
    }
    const TCloudShareAccess& access_;
};
