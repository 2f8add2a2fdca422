#pragma once
// The names of the totals that change with the sign of their amount (a
// profit or a loss) or with the business kind, as the totals table
// ACCTOTALNAME gives them. A load reads them while it holds its snapshot,
// so that the range calculation, which chooses among them, reads no
// database and may run again on the same rows without one.

#include "platform/db/Query.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One record of the totals table.
struct TTotalName {
    std::string KGROUP;
    // The business kinds (bits) the record serves; empty when the statement
    // did not read them or the record has none.
    std::optional<std::int32_t> MB_JIGYOU;
    std::string PLUSNAME;
    std::string MINUSNAME;
    // 1: the name follows the sign (MINUSNAME for a negative amount).
    std::int32_t MODIFY = 0;
};

class TTotalNames final {
public:
    // Runs the statement (its text naming :KGROUP; PLUSNAME, MINUSNAME and
    // MODIFY in its result, MB_JIGYOU too when withKinds) for the group and
    // keeps its records in the order read; a group read before is not read
    // again. Database errors pass on.
    void Read(db::Query& query, const std::string& sql, const std::string& group, bool withKinds);

    // The first record of the group that accept takes (any, without
    // accept); nullptr when there is none.
    const TTotalName* Find(const std::string& group, const std::function<bool(const TTotalName&)>& accept = {}) const;

    void Clear()
    {
        names_.clear();
        read_.clear();
    }

private:
    std::vector<TTotalName> names_;
    std::vector<std::string> read_;
};
