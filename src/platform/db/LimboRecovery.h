#pragma once
// Ends the transactions in limbo of a database: those a distributed commit
// prepared and never ended because its process stopped between the writes.
// Until they end, every read of a row they wrote fails ("record from
// transaction N is stuck in limbo").
//
// A distributed transaction commits its members in their order, the first
// before the others (DistributedTransaction.h), so the first member's fate
// is the fate of all:
// - the first member in limbo: nothing has committed; it is rolled back;
// - a later member: the first member's database (named in the description
//   the prepare left) says what became of it; committed, the member is
//   committed; rolled back, or in limbo too (then both go back), it is
//   rolled back;
// - a transaction still owned by a running process (it is committing right
//   now) is left alone and not reported;
// - anything that cannot be decided (a description this layer did not
//   write, a first database that cannot be opened, a state the engine does
//   not name) is left as it is and reported Undecided, with the reason, for
//   the caller to name to the user.
//
// The first member's database is attached with the caller's login. Throws
// FbError only when the database itself cannot be read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class Database;

enum class LimboOutcome { Committed, RolledBack, Undecided };

struct LimboTransaction {
    std::uint64_t transaction = 0;
    LimboOutcome outcome = LimboOutcome::Undecided;
    // The database whose transaction decides (the first member's), when the
    // description names it.
    std::string deciding;
    // Why an Undecided one stays (the engine's or this layer's words).
    std::string reason;
};

std::vector<LimboTransaction> ResolveLimboTransactions(Database& database, std::string_view user,
                                                       std::string_view password);

}  // namespace db
