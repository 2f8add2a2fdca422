/*
 * Keeps one process-wide cloud-share setting factory in a function-local static. Installing a
 * factory swaps it in and hands back the previous one, and creation calls the factory only when
 * one is installed.
 */
#include "dataselect/screens/CloudShareSettingFactory.h"

#include <utility>

namespace {

TCloudShareSettingFactory& InstalledFactory()
{
    static TCloudShareSettingFactory installed;
    return installed;
}

}  // namespace

TCloudShareSettingFactory SetCloudShareSettingFactory(TCloudShareSettingFactory factory)
{
    return std::exchange(InstalledFactory(), std::move(factory));
}

bool HasCloudShareSettingFactory()
{
    return static_cast<bool>(InstalledFactory());
}

std::unique_ptr<ICloudShareSetting> CreateCloudShareSetting(QWidget* owner)
{
    return HasCloudShareSettingFactory() ? InstalledFactory()(owner) : nullptr;
}
