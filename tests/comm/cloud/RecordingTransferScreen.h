#pragma once
// The communication screen and its open data as the transfers see them,
// without a window: what the transfers ask of the screen is recorded, the
// list is the set of rows that name data, and the questions answer from
// fields a test sets. The transfers' own messages go to the message
// presenter.

#include "comm/cloud/CurrentData.h"
#include "comm/cloud/TransferScreen.h"

#include <set>
#include <string>
#include <vector>

namespace commtest {

class RecordingTransferScreen final : public comm::TTransferScreen {
public:
    void OpenProgress(bool receive, bool, const std::string&) override
    {
        Calls.push_back(receive ? "OpenProgress receive" : "OpenProgress send");
        progressOpen_ = true;
        ++ProgressOpened;
    }
    void Progress(int, comm::TProgressStep) override {}
    void CloseProgress() override { progressOpen_ = false; }
    void Pause() override {}
    void SetBusy(bool busy) override { busy_ = busy; }
    void Reactivate() override {}
    void OpenCheckWindow() override
    {
        checkOpen_ = true;
        ++CheckOpened;
    }
    void CheckWindowDone() override {}
    void CloseCheckWindow() override { checkOpen_ = false; }
    int SelectedRow() const override { return Row; }
    bool RowHoldsData(int row) const override { return RowsWithData.count(row) > 0; }
    void ShowSentFolder(int row, const comm::TSentFolderRow&) override { RowsWithData.insert(row); }
    void ShowReceivedAt(int, const std::string&) override {}
    void ClearRow(int row) override { RowsWithData.erase(row); }
    bool BackupDataForSend(const std::string&, const std::string&) override
    {
        Calls.push_back("BackupDataForSend");
        return false;
    }
    bool RestoreReceivedData(const std::string&) override
    {
        Calls.push_back("RestoreReceivedData");
        return false;
    }
    bool ConfirmPassword(const std::string&, const std::string&) override { return PasswordConfirmed; }
    void OpenDeleteProgress() override { progressOpen_ = true; }
    int AskMeetingDate() override
    {
        Calls.push_back("AskMeetingDate");
        return MeetingAnswer;
    }
    void ShowAnalysisLine(bool) override {}

    // Whatever the transfer opened is closed again and the screen usable.
    bool LeftClean() const { return !progressOpen_ && !checkOpen_ && !busy_; }

    int Row = 0;
    std::set<int> RowsWithData;
    int MeetingAnswer = 0;
    bool PasswordConfirmed = true;
    std::vector<std::string> Calls;
    int ProgressOpened = 0;
    int CheckOpened = 0;

private:
    bool progressOpen_ = false;
    bool checkOpen_ = false;
    bool busy_ = false;
};

// The open company data: Connect answers Facts; connections are counted.
class RecordingCurrentData final : public comm::TCurrentData {
public:
    void UseCloudData(const std::string& path) override { Path = path; }
    comm::TOpenDataFacts Connect() override
    {
        ++Connects;
        return Facts;
    }
    bool Disconnect() override
    {
        ++Disconnects;
        return true;
    }
    void CommitDataListChanges() override {}

    comm::TOpenDataFacts Facts;
    std::string Path;
    int Connects = 0;
    int Disconnects = 0;
};

}  // namespace commtest
