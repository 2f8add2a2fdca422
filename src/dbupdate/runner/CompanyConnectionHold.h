#pragma once
// The company connection that the questions and data fixes of a run of
// update units share.
//
// A unit asks its database what it holds (the data's kind and facts, a
// column) before its script is written, and some fix data after it ran;
// attaching the data module's company connection for each of them and
// detaching it again cost more than most questions. While a
// TCompanyConnectionHold lives (a run of units), the connection a question
// opened stays open for the next question, but only for as long as it is
// certainly the same database:
//   - the next question must be about the same database (host, folder and
//     file name give the same connection name);
//   - a local file must be the very file the connection was left on: the
//     same device and inode (a file renamed over the path leaves the old one
//     alive under the attachment), and the same size, modification and
//     change times as when the last question ended (a file written over in
//     place, or changed by another attachment, such as isql-fb's DDL).
// Otherwise the question attaches anew. A database on a server has no file
// here to look at: it is told only by its connection name.
//
// Each use still commits or rolls back the transaction it started, so no
// transaction stays open between questions. The held connection is closed
// before isql-fb runs a unit's script (an idle attachment that has used a
// table or procedure could hold up its DDL, and the script changes the file,
// so the next question would attach anew anyway) and by every unit's guard
// before it copies the file or writes a copy back (UnitRollback.h); the
// next question opens it again.
//
// Main thread only; holds do not nest (an inner one leaves the outer one in
// charge).

#include <memory>
#include <string>

class TDM;
class TDataModuleLease;

class TCompanyConnectionHold final {
public:
    // The run's company database, of host and folder. Makes a data module
    // for the run when there is none.
    TCompanyConnectionHold(std::string host, std::string folder);
    // Closes a connection that questions left open under the hold. One that
    // was open on the run's database when the hold began is open again at
    // its end; one open on another database stays as the questions left it
    // (closed), as without a hold.
    ~TCompanyConnectionHold();
    TCompanyConnectionHold(const TCompanyConnectionHold&) = delete;
    TCompanyConnectionHold& operator=(const TCompanyConnectionHold&) = delete;

    // Whether a hold lives.
    static bool Active() noexcept;

private:
    bool outer_ = false;
    bool reopen_ = false;
    std::string host_;
    std::string folder_;
    std::unique_ptr<TDataModuleLease> dataModule_;
};

// Opens dm's company connection to the database of host and folder (without
// marking the folder in use) for a question or a data fix, or keeps the one
// a hold left open on that same database (see above). False when it cannot
// be opened: the data module has reported why.
bool OpenCompanyConnection(TDM& dm, const std::string& host, const std::string& folder);

// Ends that use: while a hold lives the connection stays open and the file
// is noted as this use leaves it; else it is closed without refreshing
// anything. A failure to close is left to the next connect.
void CloseCompanyConnection(TDM& dm, const std::string& folder) noexcept;

// Closes the connection a hold keeps open, now (nothing without a hold or
// an open connection); the next question opens it again.
void ReleaseHeldCompanyConnection() noexcept;
