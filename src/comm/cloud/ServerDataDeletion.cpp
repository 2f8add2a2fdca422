#include "comm/cloud/ServerDataDeletion.h"

#include "comm/cloud/AreaUse.h"
#include "comm/cloud/CloudMessages.h"
#include "comm/relay/ProcessKind.h"
#include "comm/relay/RelayCommandCatalogue.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/text/StringUtils.h"

namespace comm {
namespace {

bool RowEmpty(const TTransferScreen& screen, int row, int nameCol)
{
    return TrimZen(screen.CellText(row, nameCol)).empty();
}

void Inform(const char* text) { ShowUserMessage(text, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbYes}); }

}  // namespace

int TServerDataDeletion::DeleteSelectedServerData()
{
    const int row = screen_.SelectedRow();
    if (row < 0 || row >= 10)
        return 0;
    const bool cloudKind = IsCloudShareKind(ToProcessKind(relay_.SyoriType));
    if (!cloudKind) {
        if (RowEmpty(screen_, row, 1)) {
            Inform(cloud::kFolderEmpty);
            return 0;
        }
        if (ShowUserMessage(cloud::kDeleteQuestion, TMsgDlgType::mtConfirmation,
                            {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
            return 0;
    } else {
        if (RowEmpty(screen_, row, 2))
            return 0;
        const TRelayAreaRecord& area = relay_.ServerInfo.Areas[static_cast<std::size_t>(row)];
        if (area.AreaStatus == "2") {
            ShowUserMessage(InUseMessage(area, cloud::kInUseDeletion), TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
            return 0;
        }
        if (!screen_.ConfirmPassword("削除", area.Password))
            return 0;
    }
    if (!Delete(cloudKind ? 1753 : 1750, relay_.CommId, row + 1))
        return 0;
    ClearRow(row, cloudKind ? 7 : 6);
    Inform(cloudKind ? cloud::kCloudDeleted : cloud::kRelayDeleted);
    return row + 1;
}

bool TServerDataDeletion::DeleteRelayFolderData(int index)
{
    const bool serverCheck = ToProcessKind(relay_.SyoriType) == ProcessKind::ServerCheck;
    const int row = screen_.SelectedRow();
    if (serverCheck && (row < 0 || RowEmpty(screen_, row, 1))) {
        Inform(cloud::kFolderEmpty);
        return false;
    }
    // Folders "01" to "03"; any other index has no folder.
    if (index < 0 || index > 2 || !Delete(1750, relay_.CashBookId, index + 1))
        return false;
    if (serverCheck) {
        ClearRow(row, 6);
        Inform(cloud::kRelayDeleted);
    }
    return true;
}

bool TServerDataDeletion::Delete(int code, const std::string& id, int folder)
{
    screen_.OpenDeleteProgress();
    std::string failure;
    try {
        const TCommandReply reply = relay_.Exchange(DeleteDataCommand(code, id, folder));
        if (reply.Code != "000")
            failure = ServerErrorText(kMsgServerErrorHead, reply.Code);
    } catch (const std::exception&) {
        failure = kMsgCannotConnect;
    }
    screen_.CloseProgress();
    if (!failure.empty()) {
        ShowUserMessage(failure, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        return false;
    }
    return true;
}

void TServerDataDeletion::ClearRow(int row, int lastCol)
{
    for (int col = 1; col <= lastCol; ++col)
        screen_.SetCellText(row, col, "");
    screen_.Reactivate();
}

}  // namespace comm
