#pragma once
// TCashBookImport brings a received company database into the open company
// data: the run of the cash-book import window, without the window.
//
// Two directions and two modes (ImportKind, MergeMode):
//   cash-book data, merge  a client's data merged here: account check,
//                          sub-accounts, cash journals, cash-balance
//                          comparison;
//   office data, merge     the same with the cash opening balances and
//                          without the comparison;
//   office data, replace   dictionaries, data-list name and finishing
//                          carried into the received database, which then
//                          becomes the company file;
//   cash-book data, replace  refused: nothing runs and the result stays 0.
//
// Every step runs inside one distributed transaction over both databases
// and logs its findings; the run either commits the work on both or rolls
// back both, so a failure at any step leaves both databases as they were.
// The result follows the log (ProcessLog.h): 1 after success.
//
// The company it works on is the one Facts names, through the connection the
// window lends it (as it hands in the file operations of the replacement and
// the work folder). Run also takes that connection down and up again around
// the work, like the window: the received database and the company database
// are disconnected at the end of the sequence, the file replaced (replace
// mode), and the company data reconnected. What the program knows of the
// open data (its accounting information, the status texts) the import does
// not touch: CompanyChanged says when the caller must read it again.

#include "comm/cashbook/CompanyDataConnection.h"
#include "comm/cashbook/DataFileReplacement.h"
#include "comm/cashbook/ImportFacts.h"
#include "comm/cashbook/ImportModes.h"
#include "comm/cashbook/ProcessLog.h"
#include "comm/cashbook/ReplaceModeSteps.h"
#include "platform/db/Database.h"

#include <cstdint>
#include <functional>
#include <string>

class TCashBookImport final {
public:
    explicit TCashBookImport(TCompanyDataConnection& company) : company_(company) {}

    TImportKind ImportKind = TImportKind::CashBookData;
    TMergeMode MergeMode = TMergeMode::Merge;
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
    // After Run: the import succeeded and the company data is connected
    // again, so its accounting information and the status texts that show it
    // are to be read anew.
    bool CompanyChanged() const { return log_.Result() > 0 && connectedAtEnd_; }

private:
    void Sequence();
    void EndOfRun();
    void ReplaceDataFile();
    void Step(const std::string& label);
    void Add(std::uint8_t kind, std::int32_t code, const std::string& message);

    TCompanyDataConnection& company_;
    bool connectedAtEnd_ = false;
    std::string receivePath_;
    bool receiveNamed_ = false;
    db::Database received_;
    TZorvathSyoriLog log_;
};
