/*
 * Forms the load error's message as the title, a comma and the reason or database message, keeping
 * the title and any database error apart.
 */
#include "calc/engine/core/BalanceLoadError.h"

namespace {

constexpr const char* TrialBalanceErrorTitle = "試算表読込";

}  // namespace

TBalanceLoadError::TBalanceLoadError(const std::string& reason)
    : std::runtime_error(std::string(TrialBalanceErrorTitle) + "," + reason), title_(TrialBalanceErrorTitle)
{}

TBalanceLoadError::TBalanceLoadError(const db::FbError& error)
    : std::runtime_error(std::string(TrialBalanceErrorTitle) + "," + error.Message()),
      title_(TrialBalanceErrorTitle),
      database_(error)
{}
