#pragma once
// The words for the user about transactions in limbo that the open of a
// database could not end (db::ResolveLimboTransactions): which they are,
// which database decides them, and what to do. Empty when every one found
// was ended.

#include "platform/db/LimboRecovery.h"

#include <string>
#include <vector>

std::string UndecidedLimboText(const std::vector<db::LimboTransaction>& found);
