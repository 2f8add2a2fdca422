#pragma once
// The questions asked before a data set is opened: may the operator use it,
// and does he know its password. Each opens the folder's database through
// the data module for the question and closes it again.

#include <cstdint>
#include <string>

class TDataUseChecks final {
public:
    explicit TDataUseChecks(std::uint8_t connectionMode) : mode_(connectionMode) {}

    // May the logged-on operator use the folder's data: every facility of it
    // must be permitted to him. A refusal is shown.
    bool IsDataSiyouKengen(const std::string& folder);
    // Asks for the data password of the folder's data; a refusal is shown.
    // True at once for an empty folder or a missing database file.
    bool IsDataPasswordAuth(const std::string& folder);

private:
    std::uint8_t mode_;
};
