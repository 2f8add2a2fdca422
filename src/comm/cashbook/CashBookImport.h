#pragma once
// TCashBookImport brings a received company database into the company data
// open on the data module: the run of the cash-book import window, without
// the window.
//
// Two directions and two modes (ImportKind, MergeMode):
//   0/1  cash-book data of a client merged here: account check,
//        sub-accounts, cash journals, cash-balance comparison;
//   1/1  office data merged: the same with the cash opening balances and
//        without the comparison;
//   1/0  office data replacing the company data: dictionaries, data-list
//        name and finishing carried into the received database, which then
//        becomes the company file;
//   0/0  refused: nothing runs and the result stays 0.
//
// Every step runs inside one distributed transaction over both databases
// and logs its findings; the run either commits the work on both or rolls
// back both, so a failure at any step leaves both databases as they were.
// The result follows the log (ProcessLog.h): 1 after success.
//
// The company it works on is the one Facts names (the window hands it in,
// as it hands in the file operations of the replacement and the work
// folder). Run also takes the company connection down and up again around
// the work, like the window: the received database and the company database are
// disconnected at the end of the sequence, the file replaced (replace mode),
// and the company data reconnected and its accounting information reloaded.

#include "comm/cashbook/DataFileReplacement.h"
#include "comm/cashbook/ImportFacts.h"
#include "comm/cashbook/ProcessLog.h"
#include "comm/cashbook/ReplaceModeSteps.h"
#include "platform/db/Database.h"

#include <cstdint>
#include <functional>
#include <string>

class TCashBookImport final {
public:
    std::uint8_t ImportKind = 0;
    std::uint8_t MergeMode = 1;
    // The label of each step as it starts ("準備中です…", ...).
    std::function<void(const std::string&)> OnStep;
    // The open company data and its operator.
    TCashBookImportFacts Facts;
    TDataFileOperations FileOperations;
    // Where the replace mode writes the dictionary transfer file.
    std::string WorkFolder;

    // The full path of the received database file. A path whose file does
    // not exist is kept, and the run then fails to connect.
    void SetReceiveDatabase(const std::string& path);
    void Run();
    std::int32_t GetResult() const { return log_.Result(); }
    const TZorvathSyoriLog& Log() const { return log_; }

private:
    void Sequence();
    void EndOfRun();
    void ReplaceDataFile();
    void Step(const std::string& label);
    void Add(std::uint8_t kind, std::int32_t code, const std::string& message);

    std::string receivePath_;
    bool receiveNamed_ = false;
    db::Database received_;
    TZorvathSyoriLog log_;
};
