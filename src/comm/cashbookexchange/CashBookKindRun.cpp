/*
 * Runs the cash-book work for the relay's processing kind once the server information of the
 * folders is read. Run sends the master send to MasterSend, the other send kinds to SendKind and
 * the receive kinds to Receive; any other kind gives -1. The sends check the relay folders (Areas
 * index 0, 1, 2 for "/01", "/02", "/03") before RunSend turns the exchange's result into the
 * screen's code. Receive picks the source folder, compares it with the open company, refuses or
 * asks, then receives and deletes the server's folder. MasterReceive and ReceiveSource are left
 * for the caller to read after Run.
 */
#include "comm/cashbookexchange/CashBookKindRun.h"

#include "comm/cashbookexchange/CashBookMessages.h"
#include "comm/cashbookexchange/RelayFolderComparison.h"
#include "comm/cloud/ServerDataDeletion.h"
#include "comm/relay/ExceptionReport.h"
#include "foundation/hooks/UserMessage.h"

namespace comm {
namespace {

// A warning dialog with only an OK button; the caller stops after it.
void Warn(const char* text)
{
    ShowUserMessage(text, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
}

// Errors are shown as the ExceptionReport of the head and the exception, with only an OK button.
void ShowException(const char* head, const std::exception& e)
{
    ShowUserMessage(ExceptionReport(head, e), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
}

}  // namespace

int TCashBookKindRun::Run()
{
    // Reset on every run, so a send, or a receive that stops before choosing a source, never
    // reports the "/03" flag of an earlier receive.
    MasterReceive = false;
    const ProcessKind kind = relay_.Kind();
    if (kind == ProcessKind::MasterSend)
        return MasterSend();
    if (IsCashBookSendKind(kind))
        return SendKind();
    if (IsCashBookReceiveKind(kind))
        return Receive();
    return -1;
}

int TCashBookKindRun::SendKind()
{
    const auto& folders = relay_.ServerInfo.Areas;
    const TRelayAreaRecord& master = folders[2];
    // A send is refused while "/03" holds master data for the open company's own fiscal start.
    // Both dates are compared as "yyyy/mm/dd" texts.
    if (FolderHasData(master) && FolderDate(master.PeriodStart) == FiscalStartText(company_)) {
        Warn(cashbook::kMasterDataWaiting);
        return -1;
    }
    // SendFolder answers 1 to 3; the minus one makes it an Areas index. For example, folder 2
    // ("/02") becomes index 1.
    const int target = TCashBookExchange::SendFolder(relay_.Kind()) - 1;
    // Only a folder that holds data is compared. A result of 1 (confirmed) or 2 (nothing differs)
    // goes on; -1 stops.
    if (FolderHasData(folders[static_cast<std::size_t>(target)]) && windows_.CompareRelayData(target) == -1)
        return -1;
    return RunSend(cashbook::kSendDone);
}

int TCashBookKindRun::MasterSend()
{
    const auto& folders = relay_.ServerInfo.Areas;
    if (FolderHasData(folders[0])) {
        Warn(cashbook::kReceiveFirst);
        return -1;
    }
    // A "/03" holding another fiscal start needs an explicit confirmation (1); any other answer
    // stops. A "/03" with the same fiscal start is sent over without a question.
    if (FolderHasData(folders[2]) && FolderDate(folders[2].PeriodStart) != FiscalStartText(company_) &&
        windows_.CompareRelayData(2) != 1)
        return -1;
    if (FolderHasData(folders[1])) {
        if (ShowUserMessage(cashbook::kCashBookDataDeleted, TMsgDlgType::mtConfirmation,
                            {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
            return -1;
        // The cash-book data the operator agreed to drop must be gone before
        // the master data goes up: a deletion that failed (its message
        // shown) stops the send.
        if (!TServerDataDeletion(relay_, screen_).DeleteRelayFolderData(1))
            return -1;
    }
    return RunSend(cashbook::kMasterSendDone);
}

int TCashBookKindRun::RunSend(const char* doneText)
{
    TCashBookSendResult result = TCashBookSendResult::Failed;
    try {
        // Any std::exception from the exchange is shown under the send head and stops with -1.
        result = exchange_.SendCashBookData();
    } catch (const std::exception& e) {
        ShowException(cashbook::kSendException, e);
        return -1;
    }
    // A send that failed has said so; it never ends with the completion.
    if (result != TCashBookSendResult::Sent)
        return -1;
    // An automatic send ends without the completion message.
    if (relay_.Kind() != ProcessKind::AutoSend)
        ShowUserMessage(doneText, TMsgDlgType::mtInformation, {TMsgDlgBtn::mbOK});
    return 1;
}

int TCashBookKindRun::Receive()
{
    const ProcessKind kind = relay_.Kind();
    const auto& folders = relay_.ServerInfo.Areas;
    int source = -1;
    // The cash-book receive takes only "/01". The other receive kinds prefer "/03" over "/02".
    if (kind == ProcessKind::CashBookReceive)
        source = FolderHasData(folders[0]) ? 0 : -1;
    else
        source = FolderHasData(folders[2]) ? 2 : FolderHasData(folders[1]) ? 1 : -1;
    if (source < 0) {
        // Only these two kinds say that nothing is waiting; the others return 0 without a message.
        if (kind == ProcessKind::CashBookReceive || kind == ProcessKind::CashBookSideReceive)
            Warn(cashbook::kNoReceiveData);
        return 0;
    }
    ReceiveSource = source;
    MasterReceive = source == 2;
    TRelayFolderDifferences differences = CompareWithFolder(folders[static_cast<std::size_t>(source)], company_);
    if (differences.Password) {
        Warn(cashbook::kWrongPassword);
        return -1;
    }
    // For "/03", a differing period is refused. The name flag is cleared so the refusal shows only
    // the period. A differing name alone can still go on after the operator agrees.
    if (source == 2) {
        if (differences.Period) {
            differences.Name = false;
            windows_.RefuseReceive(differences, true);
            return -1;
        }
        if (differences.Name) {
            if (!windows_.AskReceiveUnderOtherName(differences))
                return -1;
        }
    } else if (differences.Name || differences.Period) {
        // The refusal adds the line about switching data only for the automatic receive.
        windows_.RefuseReceive(differences, kind == ProcessKind::AutoReceive);
        return -1;
    }
    // A receive that did not go through is never reported as done.
    const int failed = kind == ProcessKind::AutoReceive ? 0 : -1;
    bool received = false;
    try {
        received = exchange_.ReceiveCashBookData(source);
    } catch (const std::exception& e) {
        ShowException(cashbook::kReceiveException, e);
        return failed;
    }
    if (received) {
        // The deletion's own result does not change the answer: 2 for "/03", 1 for "/01" or "/02".
        TServerDataDeletion(relay_, screen_).DeleteRelayFolderData(source);
        return source == 2 ? 2 : 1;
    }
    // When the import window has already said why, no second message is shown, so each failure
    // shows one message.
    if (!exchange_.ImportFailed)
        ShowUserMessage(cashbook::kReceiveUnfinished, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
    return failed;
}

}  // namespace comm
