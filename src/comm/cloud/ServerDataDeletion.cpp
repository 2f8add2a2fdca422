/*
 * Deletes the data a relay folder or cloud-share area holds on the relay server, chosen either
 * from the screen's list row or by a cash-book folder index. Both public methods lead into Delete,
 * which opens the deletion progress dialog, sends the delete command through the relay and closes
 * the dialog before any error message appears. After a successful deletion, ClearRow empties the
 * list row and reactivates the screen.
 */
#include "comm/cloud/ServerDataDeletion.h"

#include "comm/cloud/AreaUse.h"
#include "comm/cloud/CloudMessages.h"
#include "comm/relay/ProcessKind.h"
#include "comm/relay/RelayCommandCatalogue.h"
#include "foundation/hooks/UserMessage.h"

namespace comm {
namespace {

void Inform(const char* text)
{
    ShowUserMessage(text, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbYes});
}

}  // namespace

int TServerDataDeletion::DeleteSelectedServerData()
{
    const int row = screen_.SelectedRow();
    // Only rows 0 to 9 are handled; an unselected list (negative row) or a row past the tenth
    // deletes nothing and returns 0 without a message.
    if (row < 0 || row >= 10)
        return 0;
    // The process kind chooses both the confirmation path and the command code: relay kinds ask a
    // yes/no question, and cloud-share kinds check the area's status and password.
    const bool cloudKind = IsCloudShareKind(ToProcessKind(relay_.SyoriType));
    if (!cloudKind) {
        if (!screen_.RowHoldsData(row)) {
            Inform(cloud::kFolderEmpty);
            return 0;
        }
        if (ShowUserMessage(cloud::kDeleteQuestion, TMsgDlgType::mtConfirmation,
                            {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
            return 0;
    } else {
        if (!screen_.RowHoldsData(row))
            return 0;
        const TRelayAreaRecord& area = relay_.ServerInfo.Areas[static_cast<std::size_t>(row)];
        // Status "2" refuses the deletion with the in-use message built from the area record.
        if (area.AreaStatus == "2") {
            ShowUserMessage(InUseMessage(area, cloud::kInUseDeletion), TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
            return 0;
        }
        if (!screen_.ConfirmPassword("削除", area.Password))
            return 0;
    }
    // Server folder and area numbers are 1-based, so row 3 is sent as folder 4; cloud kinds send
    // code 1753 and relay kinds 1750, both with the communication ID.
    if (!Delete(cloudKind ? 1753 : 1750, relay_.CommId, row + 1))
        return 0;
    ClearRow(row);
    Inform(cloudKind ? cloud::kCloudDeleted : cloud::kRelayDeleted);
    // The result is the folder number sent (row 0 gives 1), so 0 stays free to mean nothing was
    // deleted.
    return row + 1;
}

bool TServerDataDeletion::DeleteRelayFolderData(int index)
{
    // Only the server-check kind needs a selected data row; other kinds delete by index alone, and
    // they neither clear a row nor show a success message.
    const bool serverCheck = ToProcessKind(relay_.SyoriType) == ProcessKind::ServerCheck;
    const int row = screen_.SelectedRow();
    if (serverCheck && (row < 0 || !screen_.RowHoldsData(row))) {
        Inform(cloud::kFolderEmpty);
        return false;
    }
    // Folders "01" to "03"; any other index has no folder.
    if (index < 0 || index > 2 || !Delete(1750, relay_.CashBookId, index + 1))
        return false;
    if (serverCheck) {
        ClearRow(row);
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
        // Any reply code other than "000" becomes a server error text, and an exception from the
        // exchange becomes the connection-failure text.
        if (reply.Code != "000")
            failure = ServerErrorText(kMsgServerErrorHead, reply.Code);
    } catch (const std::exception&) {
        failure = kMsgCannotConnect;
    }
    // The progress dialog is closed on every path before the error message is shown.
    screen_.CloseProgress();
    if (!failure.empty()) {
        ShowUserMessage(failure, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
        return false;
    }
    return true;
}

void TServerDataDeletion::ClearRow(int row)
{
    screen_.ClearRow(row);
    screen_.Reactivate();
}

}  // namespace comm
