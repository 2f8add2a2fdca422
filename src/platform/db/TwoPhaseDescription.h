#pragma once
// What a distributed transaction leaves with each of its databases when it
// prepares: every member's database and transaction number, in the order
// the members commit, and which of them this database holds.
//
// The engine keeps the text with a prepared transaction (RDB$TRANSACTIONS)
// until it ends. A process that dies between the prepare and the last commit
// leaves that transaction in limbo, and the text is then all there is to
// find the other side and decide its fate (LimboRecovery.h).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {

struct TwoPhaseMember {
    std::uint64_t transaction = 0;
    std::string database;  // the connection string the member was attached with
};

struct TwoPhaseDescription {
    std::size_t position = 0;  // this database's member (0: the first to commit)
    std::vector<TwoPhaseMember> members;
};

// Throws FbError when a database name holds a line break (the text could
// not be read back).
std::string WriteTwoPhaseDescription(const TwoPhaseDescription& description);
// Nothing when the text is not one this layer wrote (another program's, or
// damaged).
std::optional<TwoPhaseDescription> ReadTwoPhaseDescription(std::string_view text);

}  // namespace db
