#pragma once
// How data communication makes the cloud-share setting object for the
// selection screen, which owns it (dataselect/flows/CloudShareSetting.h
// says what it does). Without a factory the screen offers no cloud button.

#include "dataselect/flows/CloudShareSetting.h"

#include <functional>
#include <memory>

class QWidget;

using TCloudShareSettingFactory = std::function<std::unique_ptr<ICloudShareSetting>(QWidget* owner)>;

// Installs the factory (empty removes it); returns the one installed before.
TCloudShareSettingFactory SetCloudShareSettingFactory(TCloudShareSettingFactory factory);
bool HasCloudShareSettingFactory();
// A new setting object; nullptr when none is installed.
std::unique_ptr<ICloudShareSetting> CreateCloudShareSetting(QWidget* owner);
