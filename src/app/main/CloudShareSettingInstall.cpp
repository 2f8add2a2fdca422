#include "app/main/CloudShareSettingInstall.h"

#include "comm/relay/RelaySettings.h"
#include "comm/screens/TfmDataTusin.h"
#include "comm/screens/TfrmTusinSettei.h"
#include "dataselect/screens/CloudShareSettingFactory.h"
#include "foundation/program/SystemDef.h"

#include <QPointer>

#include <memory>

namespace {

// One settings dialog and one communication screen for the life of the
// selection screen, each made on first use. The screen is never shown: it
// runs the area's transfers, and the release after a receive uses what
// that receive read of the data.
class TCloudShareSettingDialog final : public ICloudShareSetting {
public:
    explicit TCloudShareSettingDialog(QWidget* owner) : owner_(owner) {}
    ~TCloudShareSettingDialog() override { delete screen_.data(); }
    TCloudShareSettingDialog(const TCloudShareSettingDialog&) = delete;
    TCloudShareSettingDialog& operator=(const TCloudShareSettingDialog&) = delete;

    std::int32_t ShowCloudShareSetting(const std::string& folder) override
    {
        if (!dialog_)
            dialog_ = std::make_unique<TfrmTusinSettei>(owner_);
        return dialog_->ShowCloudShareSetting(folder);
    }
    std::int32_t ResultArea() const override { return dialog_ ? dialog_->ResultArea : 0; }
    bool AreaEmpty() const override { return dialog_ && dialog_->AreaEmpty; }

    std::int32_t ReceiveCloudShareData(const std::string& folder) override
    {
        return Screen().ReceiveCloudShareData(folder, 0, 0);
    }
    std::int32_t ReceiveCloudShareDataForServer(const std::string& folder) override
    {
        return Screen().ReceiveCloudShareDataForServer(folder, 0);
    }
    std::string CloudReceiveFolder() const override
    {
        return TTransferBackup::TemporaryReceiveFolder(SystemDef.TempDir);
    }
    std::int32_t ReleaseCloudShareArea(const std::string& folder) override
    {
        return Screen().ReleaseCloudShareArea(folder);
    }
    std::int32_t SendCloudShareData(const std::string& folder) override
    {
        return Screen().SendCloudShareData(folder, "", 0);
    }

private:
    TfmDataTusin& Screen()
    {
        // Made again should its owner have taken it along.
        if (!screen_)
            screen_ = new TfmDataTusin(owner_, comm::ProgramRelaySettings());
        return *screen_;
    }

    QWidget* owner_;
    std::unique_ptr<TfrmTusinSettei> dialog_;
    QPointer<TfmDataTusin> screen_;
};

}  // namespace

void InstallCloudShareSetting()
{
    SetCloudShareSettingFactory([](QWidget* owner) -> std::unique_ptr<ICloudShareSetting> {
        return std::make_unique<TCloudShareSettingDialog>(owner);
    });
}
