#pragma once
// The failure of a trial-balance load, as the engine reports it to its
// caller: the engine shows nothing itself, and the caller decides what the
// user sees (the program's way: ShowFBError with Title for a database
// error, ShowCommaMessage with what() for a reason of the load's own).
//
// The load has rolled its snapshot back; the table must not be used.

#include "platform/db/FbError.h"

#include <optional>
#include <stdexcept>
#include <string>

class TBalanceLoadError final : public std::runtime_error {
public:
    // A load that cannot go on for a reason of its own (more accounts than
    // rows, no company data): what() is "試算表読込," and the reason.
    explicit TBalanceLoadError(const std::string& reason);
    // A database error ended the load: what() is "試算表読込," and the
    // database's message.
    explicit TBalanceLoadError(const db::FbError& error);

    // The heading the failure is shown under: "試算表読込".
    const std::string& Title() const { return title_; }
    // The database's error, when one ended the load.
    const db::FbError* DatabaseError() const { return database_ ? &*database_ : nullptr; }

private:
    std::string title_;
    std::optional<db::FbError> database_;
};
