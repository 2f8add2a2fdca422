#include "app/main/CloudShareSettingInstall.h"

#include "app/wizard/CloudShareTransferFactory.h"
#include "comm/screens/TfrmTusinSettei.h"
#include "dataselect/screens/CloudShareSettingFactory.h"

#include <memory>

namespace {

// One dialog for the life of the selection screen, made on first use.
class TCloudShareSettingDialog final : public ICloudShareSetting {
public:
    explicit TCloudShareSettingDialog(QWidget* owner) : owner_(owner) {}

    std::int32_t ShowCloudShareSetting(const std::string& folder) override
    {
        if (!dialog_)
            dialog_ = std::make_unique<TfrmTusinSettei>(owner_);
        return dialog_->ShowCloudShareSetting(folder);
    }
    std::int32_t ResultArea() const override { return dialog_ ? dialog_->ResultArea : 0; }
    bool AreaEmpty() const override { return dialog_ && dialog_->AreaEmpty; }
    std::int32_t SendCloudShareData(const std::string& folder) override
    {
        // Without the transfer the data cannot go up: not sent.
        const std::unique_ptr<ICloudShareTransfer> transfer = CreateCloudShareTransfer(owner_);
        return transfer ? transfer->SendCloudShareData(folder, "", 0) : 1;
    }

private:
    QWidget* owner_;
    std::unique_ptr<TfrmTusinSettei> dialog_;
};

}  // namespace

void InstallCloudShareSetting()
{
    SetCloudShareSettingFactory(
        [](QWidget* owner) -> std::unique_ptr<ICloudShareSetting> { return std::make_unique<TCloudShareSettingDialog>(owner); });
}
