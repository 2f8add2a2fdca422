#pragma once
// How data communication makes its cloud-share object for the wizard form,
// which owns it (app/flow/CloudShareTransfer.h says what it does).

#include "app/flow/CloudShareTransfer.h"

#include <functional>
#include <memory>

class QWidget;

// Makes the communication object owned by the form.
using TCloudShareTransferFactory = std::function<std::unique_ptr<ICloudShareTransfer>(QWidget* owner)>;

// Installs the factory (empty removes it); returns the one installed before.
TCloudShareTransferFactory SetCloudShareTransferFactory(TCloudShareTransferFactory factory);
// A new communication object; nullptr when none is installed.
std::unique_ptr<ICloudShareTransfer> CreateCloudShareTransfer(QWidget* owner);
