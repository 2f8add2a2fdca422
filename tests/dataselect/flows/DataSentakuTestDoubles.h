#pragma once
// Test implementations of what the selection screen's flows ask of the
// screen, its rows and the program, for flow tests without a window: the
// rows are plain records, every box and every change is recorded, and the
// answers are the ones a test queues. The data places' files are this
// computer's own in every connection mode, the server's included, and the
// company data is opened on the real data module.

#include "dataselect/flows/DataSentakuContext.h"
#include "dataselect/flows/DataSentakuProgram.h"
#include "dataselect/flows/DataSentakuRows.h"
#include "dataselect/flows/DataSentakuScreen.h"
#include "dataselect/screens/DataModuleLinks.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/HostHooks.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace flowtest {

// Rows that are each a loaded entry of their own (no child rows).
class TestRows final : public IDataSentakuRows {
public:
    struct Row {
        TDataSentakuRec Entry;
        bool UpdateForbidden = false;
        int LockHolder = 0;
    };

    std::vector<Row> rows;
    int current = 0;
    // What the flows did to the rows.
    std::vector<int> damaged;
    std::vector<int> refilled;
    int reloads = 0;
    std::vector<int> cursorMoves;

    int Rows() const override { return static_cast<int>(rows.size()); }
    int CurrentRow() const override { return current < Rows() ? current : -1; }
    TDataListRec* RowRecord(int row) override { return Valid(row) ? &At(row).Entry.Data : nullptr; }
    TDataSentakuRec* LoadedEntry(int row) override { return Valid(row) ? &At(row).Entry : nullptr; }
    int ParentRow(int row) const override { return row; }
    bool IsChildRow(int) const override { return false; }
    int ChildIndex(int) const override { return 0; }
    bool ShowsName(int row) const override { return Valid(row) && !At(row).Entry.Data.ENTTEXT.empty(); }
    bool UpdateForbidden(int row) const override { return Valid(row) && At(row).UpdateForbidden; }
    int LockHolder(int row) const override { return Valid(row) ? At(row).LockHolder : 0; }
    void ShowDamaged(int row) override { damaged.push_back(row); }
    void ShowDamagedChildren(int) override {}
    void ShowLockHolder(int row, int holder) override
    {
        if (Valid(row))
            At(row).LockHolder = holder;
    }
    void RefillEntry(int row) override { refilled.push_back(row); }
    void Reload(const TDataListRec&) override { ++reloads; }
    void MoveCursor(int row) override { cursorMoves.push_back(row); }
    void MoveCursorToName(int row) override { cursorMoves.push_back(row); }

private:
    bool Valid(int row) const { return row >= 0 && row < Rows(); }
    Row& At(int row) { return rows[static_cast<std::size_t>(row)]; }
    const Row& At(int row) const { return rows[static_cast<std::size_t>(row)]; }
};

// A screen that records its boxes and answers them from a queue (OK when
// it is empty).
class TestScreen final : public IDataSentakuScreen {
public:
    std::vector<TDataSentakuNotice> notices;
    std::vector<TMessage2InfoRec> messages;
    std::deque<TModalResult> answers;
    int progressSteps = 0;

    TModalResult ShowNotice(const TDataSentakuNotice& notice) override
    {
        notices.push_back(notice);
        return Answer();
    }
    TModalResult ShowMessage2(TMessage2InfoRec& info) override
    {
        messages.push_back(info);
        return Answer();
    }
    std::unique_ptr<ProgressStep> OpenProgress(const std::string&, const std::string&, bool) override
    {
        ++progressSteps;
        return std::make_unique<ProgressStep>();
    }
    void SetProgressLabel(const std::string&) override {}
    void HideProgress() override {}
    void ShowProgress() override {}
    bool ProgressCancelled() const override { return false; }
    void ProcessMessages() override {}
    std::uint64_t WindowHandle() override { return 0; }

private:
    TModalResult Answer()
    {
        if (answers.empty())
            return mrOk;
        const TModalResult answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// The data places' files of every connection mode on this computer's file
// system: what a flow makes or removes on the server can be looked at in
// the test's folders.
class LocalServerFiles final : public IDataServerFiles {
public:
    bool FileExists(const std::string& path) override { return local_.FileExists(path); }
    bool DirExists(const std::string& path) override { return local_.DirExists(path); }
    bool MkDir(const std::string& path) override { return local_.MkDir(path); }
    bool RmDir(const std::string& path) override { return local_.RmDir(path); }
    bool FileDelete(const std::string& path) override { return local_.FileDelete(path); }
    bool FileCopy(const std::string& source, const std::string& target) override
    {
        return local_.FileCopy(source, target);
    }
    bool FileMove(const std::string& source, const std::string& target) override
    {
        return local_.FileMove(source, target);
    }
    std::optional<bool> AskFileExists(const std::string& path) override { return local_.FileExists(path); }

private:
    TDataModuleServerFiles local_{db::ConnectionMode::StandAlone};
};

// The company data opened, closed and dropped on the real data module;
// the data check answers what the test sets and keeps the folders it was
// asked about.
class TestCompanyData final : public ICompanyDataLink {
public:
    std::int32_t dataCheckAnswer = DataCheckSound;
    std::vector<std::string> checked;

    bool Connect(const std::string& host, const std::string& folder, bool markInUse) override
    {
        return data_.Connect(host, folder, markInUse);
    }
    bool Disconnect(const std::string& folder, bool refreshInfo, bool refreshList) override
    {
        return data_.Disconnect(folder, refreshInfo, refreshList);
    }
    bool Connected() const override { return data_.Connected(); }
    db::Database& Database() override { return data_.Database(); }
    bool Drop(const std::string& host, const std::string& folder) override { return data_.Drop(host, folder); }
    TDamagedDrop DropDamaged(const std::string& host, const std::string& folder) override
    {
        return data_.DropDamaged(host, folder);
    }
    std::int32_t DataCheck(const std::string&, const std::string& folder, std::int32_t, bool) override
    {
        checked.push_back(folder);
        return dataCheckAnswer;
    }

private:
    TDataModuleCompanyLink data_;
};

// The program around the screen as plain values: the facts a test sets,
// the choices the flows made, the data check's verdict, the runs over
// this computer's list and the jobs the operator may run.
class TestProgram final : public IDataSentakuProgram {
public:
    TDataSentakuFacts facts;
    bool damageFound = false;
    // The choice of data and of an empty place, as the flows made them.
    std::optional<std::pair<std::string, std::string>> chosenData;
    std::optional<std::string> chosenPlace;
    // The runs over this computer's list ("carry mode|folder") and what
    // they answer.
    std::vector<std::string> localRuns;
    std::optional<std::int32_t> localResult = 1;
    TestCompanyData company;
    // The connection modes the flows asked the data places' files in.
    std::vector<db::ConnectionMode> filesModes;
    bool jobAllowed = true;

    TDataSentakuFacts Facts() const override { return facts; }
    void ChooseData(const std::string& path, const std::string& registeredPath) override
    {
        chosenData.emplace(path, registeredPath);
        facts.DataDir = path;
        facts.DataPathRegistered = registeredPath;
    }
    void ChooseEmptyPlace(const std::string& selectPaths) override { chosenPlace = selectPaths; }
    bool DataCheckFoundDamage() const override { return damageFound; }
    void ForgetDataDamage() override { damageFound = false; }
    std::optional<std::int32_t> RunOnThisComputer(const std::string& carryMode,
                                                  const std::string& backupFolder) override
    {
        localRuns.push_back(carryMode + "|" + backupFolder);
        return localResult;
    }
    std::unique_ptr<IDataServerFiles> ServerFiles(db::ConnectionMode mode) override
    {
        filesModes.push_back(mode);
        return std::make_unique<LocalServerFiles>();
    }
    ICompanyDataLink& CompanyData() override { return company; }
    bool MayRunJob(const std::string&, const std::string&) override { return jobAllowed; }
};

// The data list's store prepares its statements on the data module's
// system database when it is made; flows that never read the list need no
// connected one. Installs an unconnected data module for its life when
// there is none.
class UnconnectedDataModule final {
public:
    UnconnectedDataModule()
    {
        if (!DM) {
            DM = std::make_unique<TDM>();
            owned_ = true;
        }
    }
    ~UnconnectedDataModule()
    {
        if (owned_)
            DM.reset();
    }
    UnconnectedDataModule(const UnconnectedDataModule&) = delete;
    UnconnectedDataModule& operator=(const UnconnectedDataModule&) = delete;

private:
    bool owned_ = false;
};

// A context over the test implementations.
struct TestSelection {
    UnconnectedDataModule dataModule;
    TDataSentakuRequest request;
    TChosenDataPath chosen;
    TestRows rows;
    TestScreen screen;
    TestProgram program;
    TDataSentakuList list{db::ConnectionMode::StandAlone};
    TDataSentakuContext context{request, chosen, list, rows, screen, program};
};

}  // namespace flowtest
