/*
 * Wraps a never-shown TfmDataTusin, made with the relay settings and owned by the form's widget,
 * as the wizard's cloud-share transfer, and installs a factory that makes one per owner.
 */
#include "app/main/CloudShareInstall.h"

#include "app/wizard/CloudShareTransferFactory.h"
#include "comm/relay/RelaySettings.h"
#include "comm/screens/TfmDataTusin.h"

#include <QPointer>

namespace {

class TDataTusinCloudShare final : public ICloudShareTransfer {
public:
    explicit TDataTusinCloudShare(QWidget* owner) : screen_(new TfmDataTusin(owner, comm::ProgramRelaySettings())) {}
    // Deletes the screen only while it still lives; once the owner has deleted it the pointer
    // reads null and the delete does nothing.
    ~TDataTusinCloudShare() override { delete screen_.data(); }
    TDataTusinCloudShare(const TDataTusinCloudShare&) = delete;
    TDataTusinCloudShare& operator=(const TDataTusinCloudShare&) = delete;

    std::int32_t ReceiveCloudShareData(const std::string& folder, std::int32_t automatic,
                                       std::int32_t checkInUse) override
    {
        // With the screen gone the call answers 1 without a transfer.
        return screen_ ? screen_->ReceiveCloudShareData(folder, automatic, checkInUse) : 1;
    }
    std::int32_t SendCloudShareData(const std::string& folder, const std::string& text, std::int32_t automatic) override
    {
        return screen_ ? screen_->SendCloudShareData(folder, text, automatic) : 1;
    }

private:
    // Gone with its owner should the form go first.
    QPointer<TfmDataTusin> screen_;
};

}  // namespace

void InstallCloudShareTransfer()
{
    SetCloudShareTransferFactory([](QWidget* owner) { return std::make_unique<TDataTusinCloudShare>(owner); });
}
