#pragma once
// What the relay transfers need of the data communication screen's window:
// its progress and check windows, its folder list, its questions. The
// screen implements it; the transfers themselves stay free of windows and
// get the company data and its backup from their callers (TransferParts.h).

#include <string>
#include <vector>

#include "comm/transfer/TransferRoad.h"

namespace comm {

// A relay folder's row after a send into it: what the folder now holds.
struct TSentFolderRow final {
    std::string Name;
    std::string Year;
    std::string Period;
    std::string SentAt;
    std::string ReceivedAt;
    std::string Version;
};

class TTransferScreen {
public:
    virtual ~TTransferScreen() = default;

    // The road's progress window with the send or receive texts (cloud-share
    // wording for the cloud kinds); a non-empty caption replaces its own.
    virtual void OpenProgress(bool receive, bool cloudShare, const std::string& caption) = 0;
    virtual void Progress(int line, TProgressStep step) = 0;
    // Closes whichever progress window or dialog is open.
    virtual void CloseProgress() = 0;
    // The pause between two steps.
    virtual void Pause() = 0;
    // Disabled with its execute and delete keys and the hourglass (true),
    // or usable again with the normal cursor (false).
    virtual void SetBusy(bool busy) = 0;
    // Out of the top-most band and activated again after a transfer.
    virtual void Reactivate() = 0;

    // The cloud-share check window: opened running, marked done, closed.
    virtual void OpenCheckWindow() = 0;
    virtual void CheckWindowDone() = 0;
    virtual void CloseCheckWindow() = 0;

    // The folder or area list: the current row (0-based), and whether a
    // row names data.
    virtual int SelectedRow() const = 0;
    virtual bool RowHoldsData(int row) const = 0;
    // A folder after a send, a folder after a receive (its receive time),
    // a folder or area the server emptied.
    virtual void ShowSentFolder(int row, const TSentFolderRow& folder) = 0;
    virtual void ShowReceivedAt(int row, const std::string& receivedAt) = 0;
    virtual void ClearRow(int row) = 0;

    // The cash-book exchange's road backs up and restores through the
    // screen's transferred-data part; the relay and cloud-share transfers
    // are given that part directly.
    virtual bool BackupDataForSend(const std::string& backupPath, const std::string& dataFileVersion) = 0;
    virtual bool RestoreReceivedData(const std::string& receivedBackup) = 0;

    // The password confirmation before a deletion: true when the operator
    // ticked the box and typed the password.
    virtual bool ConfirmPassword(const std::string& caption, const std::string& password) = 0;
    // The "削除中" progress dialog over the screen (closed by CloseProgress).
    virtual void OpenDeleteProgress() = 0;

    // A relay send of kind 1, before it sends: the web-meeting prompt when
    // the data announces a meeting by mail, with the prompt's answer (2:
    // the operator stopped the send), else 0 without a window.
    virtual int AskMeetingDate() = 0;
    // The open progress window's fifth line, the web-analysis upload:
    // shown not yet started (the window grown to hold it) or hidden.
    virtual void ShowAnalysisLine(bool shown) = 0;
};

}  // namespace comm
