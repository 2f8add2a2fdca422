/*
 * Keeps one process-wide factory, made empty on first use and swapped by
 * SetCloudShareTransferFactory; CreateCloudShareTransfer calls it, or answers nullptr while it is
 * empty.
 */
#include "app/wizard/CloudShareTransferFactory.h"

#include <utility>

namespace {

TCloudShareTransferFactory& Factory()
{
    static TCloudShareTransferFactory factory;
    return factory;
}

}  // namespace

TCloudShareTransferFactory SetCloudShareTransferFactory(TCloudShareTransferFactory factory)
{
    return std::exchange(Factory(), std::move(factory));
}

std::unique_ptr<ICloudShareTransfer> CreateCloudShareTransfer(QWidget* owner)
{
    return Factory() ? Factory()(owner) : nullptr;
}
