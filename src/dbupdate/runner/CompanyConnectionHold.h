#pragma once
// The company connection that the questions and data fixes of update units
// share.
//
// A unit asks its database what it holds (the data's kind and facts, a
// column) before its script is written, and some fix data after it ran;
// each used to attach the data module's company connection and detach it
// again, which cost more than most questions. While a TCompanyConnectionHold
// lives (a run of units), the connection a question opens stays open for
// the next one: each use still commits or rolls back the transaction it
// started, so no transaction stays open while isql-fb runs a script against
// the file. The guard of each unit (UnitRollback.h) still closes the
// connection before it copies the file or writes a copy back, and the next
// question opens it again.
//
// Main thread only; holds do not nest (an inner one leaves the outer one in
// charge).

#include <memory>

class TDataModuleLease;

class TCompanyConnectionHold final {
public:
    // Makes a data module for the run when there is none.
    TCompanyConnectionHold();
    // Closes a connection that questions opened under the hold; one that was
    // open when the hold began is open again at its end.
    ~TCompanyConnectionHold();
    TCompanyConnectionHold(const TCompanyConnectionHold&) = delete;
    TCompanyConnectionHold& operator=(const TCompanyConnectionHold&) = delete;

    // Whether a hold lives.
    static bool Active() noexcept;

private:
    bool outer_ = false;
    bool wasOpen_ = false;
    std::unique_ptr<TDataModuleLease> dataModule_;
};

// Opens the data module's company connection to the current data folder
// (SystemDef's host and folder, without marking the folder in use) for a
// question or a data fix, or keeps the one a hold left open. False when it
// cannot be opened: the data module has reported why. The data module must
// exist.
bool OpenCompanyConnection();

// Ends that use: the connection stays open while a hold lives, else it is
// closed. A failure to close is left to the next connect.
void CloseCompanyConnection() noexcept;
