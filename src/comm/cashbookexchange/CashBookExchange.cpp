/*
 * Drives a cash-book send or receive for the open company. The public entry points show progress
 * and a busy state, and close both on the normal path and on an exception, which they raise again.
 * A send resets the journal links before a master send, runs the transfer road with hooks into the
 * screen, and links the sent journals after any other send. Its completion hook reports the send
 * to the relay and records the returned time. A receive runs the road, then hands the restored
 * database to the import window with the kind and mode chosen from the source.
 */
#include "comm/cashbookexchange/CashBookExchange.h"

#include "comm/cashbook/CashBookSender.h"
#include "comm/cashbookexchange/CashBookMessages.h"
#include "comm/cloud/RoadRequest.h"
#include "comm/datafile/TransferBackup.h"
#include "comm/datafile/TransferDataFile.h"
#include "comm/relay/RelayCommandCatalogue.h"
#include "comm/transfer/WorkFolder.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"

namespace comm {
namespace {

// Runs the cash-journal marking: markMode 0 resets the links before a
// master send, 1 links the sent journals. False after the sender's message.
bool MarkJournals(const TCashBookCompany& company, std::uint8_t markMode)
{
    // The sender works on the open company database with the cash account's code; both AfterSend
    // and MarkMode take the mode.
    TCashBookSender sender(*company.Database, company.CashAccount);
    sender.AfterSend = markMode;
    sender.MarkMode = markMode;
    sender.MarkJournals();
    return sender.GetResult() == 1;
}

void ShowError(const char* text, TMsgDlgBtn button)
{
    ShowUserMessage(text, TMsgDlgType::mtError, {button});
}

// Where the road works, as the program runs.
TTransferEnvironment TransferEnvironmentOf(const TCashBookCompany& company)
{
    TTransferEnvironment environment;
    environment.ProgramKind = company.ProgramKind;
    environment.WorkFolder = company.WorkFolder;
    return environment;
}

}  // namespace

int TCashBookExchange::SendFolder(ProcessKind kind)
{
    // AutoSend and CashBookSideSend use folder 1 and CashBookSend folder 2; every other kind,
    // MasterSend included, uses 3.
    if (kind == ProcessKind::AutoSend || kind == ProcessKind::CashBookSideSend)
        return 1;
    return kind == ProcessKind::CashBookSend ? 2 : 3;
}

TCashBookSendResult TCashBookExchange::SendCashBookData()
{
    screen_.OpenProgress(false, false, "");
    screen_.Pause();
    screen_.SetBusy(true);
    // finish runs on both the normal path and the exception path, so the busy state and progress
    // are cleared before the exception leaves.
    const auto finish = [&] {
        screen_.SetBusy(false);
        screen_.CloseProgress();
    };
    TCashBookSendResult result = TCashBookSendResult::Failed;
    try {
        result = Send(SendFolder(relay_.Kind()));
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return result;
}

TCashBookSendResult TCashBookExchange::Send(int folder)
{
    const bool masterSend = relay_.Kind() == ProcessKind::MasterSend;
    // A master send resets the links before anything is sent; a failure stops before the road with
    // its own message.
    if (masterSend && !MarkJournals(company_, 0)) {
        screen_.CloseProgress();
        ShowError(cashbook::kSenderErrorBefore, TMsgDlgBtn::mbYes);
        return TCashBookSendResult::MarkingFailed;
    }
    TRoadHooks hooks = ScreenRoadHooks(screen_);
    hooks.BackupDataForSend = [this](const std::string& path) { return screen_.BackupDataForSend(path, ""); };
    // The completion hook runs inside the road with this send's folder number.
    hooks.Complete = [this, folder] { return Complete(folder); };
    const TRoadRequest request =
        TransferRoadRequest(relay_, TransferEnvironmentOf(company_), TRoadFamily::CashBook, backupFileName_, folder,
                            relay_.CashBookId, company_.CashBookPassword);
    // A failed road returns here without closing progress; SendCashBookData's finish closes it.
    if (!RunSendRoad(request, hooks))
        return TCashBookSendResult::Failed;
    screen_.CloseProgress();
    // Other sends link the journals only after the road succeeded. A failure here returns
    // MarkingFailed even though the data went out.
    if (!masterSend && !MarkJournals(company_, 1)) {
        ShowError(cashbook::kSenderErrorAfter, TMsgDlgBtn::mbYes);
        return TCashBookSendResult::MarkingFailed;
    }
    return TCashBookSendResult::Sent;
}

bool TCashBookExchange::Complete(int folder)
{
    TOpenDataFacts period;
    period.Nendo = company_.Nendo;
    period.Kishu = company_.FiscalStart;
    period.Kimatu = company_.FiscalEnd;
    TSendCompletion values = OpenDataCompletion(folder, company_.Name, company_.CashBookPassword, period);
    // The version reported is this program's data version from the globals, not the received
    // data's.
    values.Version = CompletionVersion(DataVersionNumbers.MAJOR, DataVersionNumbers.MINOR1);
    // When no value comes back, the hook fails and SentAt is unchanged; otherwise the first area
    // records the returned time.
    const auto value =
        relay_.RunValueCommand(SendCompletionCommand(1810, relay_.CashBookId, values), kSendCompletionMessages);
    if (!value)
        return false;
    relay_.ServerInfo.Areas[0].SentAt = *value;
    return true;
}

bool TCashBookExchange::ReceiveCashBookData(int source)
{
    const ProcessKind kind = relay_.Kind();
    ImportFailed = false;
    screen_.OpenProgress(true, false, "");
    screen_.Pause();
    screen_.SetBusy(true);
    const std::string importSource = TTransferBackup::RestoreWorkFolder(company_.TempFolder) + "/" + DataDbFileName;
    const auto finish = [&] {
        // The received books never outlive the receive, imported or not.
        RemoveIfExists(importSource);
        // Only automatic and cash-book-side receives call ReadVersionOrClearCloudLine on the
        // company data file.
        if (kind == ProcessKind::AutoReceive || kind == ProcessKind::CashBookSideReceive)
            TTransferDataFile(company_.Login, company_.DataFolder).ReadVersionOrClearCloudLine(0);
        screen_.SetBusy(false);
        screen_.CloseProgress();
    };
    bool received = false;
    try {
        received = Receive(source, importSource);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return received;
}

bool TCashBookExchange::Receive(int source, const std::string& importSource)
{
    // Only sources 0 to 2 are accepted. The road is asked for source + 1, so source 0 reads folder
    // 1.
    if (source < 0 || source > 2)
        return false;
    TRoadHooks hooks = ScreenRoadHooks(screen_);
    hooks.RestoreReceivedData = [this](const std::string& path) { return screen_.RestoreReceivedData(path); };
    const TRoadRequest request =
        TransferRoadRequest(relay_, TransferEnvironmentOf(company_), TRoadFamily::CashBook, backupFileName_, source + 1,
                            relay_.CashBookId, company_.CashBookPassword);
    if (!RunReceiveRoad(request, hooks))
        return false;
    // Progress is closed before the import window opens.
    screen_.Pause();
    screen_.CloseProgress();
    TCashBookImportOutcome outcome;
    try {
        // Cash-book data of "/01" merges with the window; office data of
        // "/02" merges and that of "/03" replaces the open data, unseen.
        outcome = windows_.ImportReceivedData(source == 0 ? TImportKind::CashBookData : TImportKind::OfficeData,
                                              source == 2 ? TMergeMode::Replace : TMergeMode::Merge, importSource);
    } catch (const std::exception&) {
        ShowError(cashbook::kLoaderError, TMsgDlgBtn::mbOK);
        return false;
    }
    // ImportFailed changes only when the import ran; every earlier return keeps the false set at
    // the start of the receive.
    ImportFailed = outcome.ImportFailed;
    return outcome.Succeeded;
}

}  // namespace comm
