#pragma once
// The data communication screen's window as the relay transfers see it: the
// progress and check windows it owns, its grid and its questions; and as the
// cash-book exchange sees it besides: the backup and restore of its
// transferred-data part, its comparison windows and the import window.

#include "comm/cashbookexchange/CashBookScreen.h"
#include "comm/cloud/TransferScreen.h"

#include <memory>

class TfmDataTusin;
class TfmWaitMess;
class TxAnimeProgressDialog;

class TDataTusinTransferScreen final : public comm::TTransferScreen, public comm::TCashBookScreen {
public:
    explicit TDataTusinTransferScreen(TfmDataTusin& form);
    ~TDataTusinTransferScreen() override;

    void OpenProgress(bool receive, bool cloudShare, const std::string& caption) override;
    void Progress(int line, comm::TProgressStep step) override;
    void CloseProgress() override;
    void Pause() override;
    void SetBusy(bool busy) override;
    void Reactivate() override;
    void OpenCheckWindow() override;
    void CheckWindowDone() override;
    void CloseCheckWindow() override;
    int SelectedRow() const override;
    bool RowHoldsData(int row) const override;
    void ShowSentFolder(int row, const comm::TSentFolderRow& folder) override;
    void ShowReceivedAt(int row, const std::string& receivedAt) override;
    void ClearRow(int row) override;
    bool BackupDataForSend(const std::string& backupPath, const std::string& dataFileVersion) override;
    bool RestoreReceivedData(const std::string& receivedBackup) override;
    bool ConfirmPassword(const std::string& caption, const std::string& password) override;
    void OpenDeleteProgress() override;
    int AskMeetingDate() override;
    void ShowAnalysisLine(bool shown) override;

    int CompareRelayData(int folderIndex) override;
    void RefuseReceive(const comm::TRelayFolderDifferences& differences, bool switchData) override;
    bool AskReceiveUnderOtherName(const comm::TRelayFolderDifferences& differences) override;
    comm::TCashBookImportOutcome ImportReceivedData(TImportKind importKind, TMergeMode mergeMode,
                                                    const std::string& source) override;

private:
    void SetCell(int row, int col, const std::string& text);
    int NameColumn() const;

    TfmDataTusin& form_;
    std::unique_ptr<TfmWaitMess> progress_;
    std::unique_ptr<TfmWaitMess> check_;
    std::unique_ptr<TxAnimeProgressDialog> deleting_;
    bool busy_ = false;
};
