/*
 * Hands out new statements on the unit's database and transaction, owned by the caller.
 */
#include "calc/engine/core/LoadUnit.h"

std::unique_ptr<db::Query> TLoadUnit::NewStatement() const
{
    return std::make_unique<db::Query>(Data, Tx);
}
