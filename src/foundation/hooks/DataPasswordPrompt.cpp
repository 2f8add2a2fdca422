/*
 * Keeps the one installed prompt in a file-level variable; it stays empty until it is set.
 */
#include "foundation/hooks/DataPasswordPrompt.h"

#include <utility>

namespace {

TDataPasswordPrompt g_prompt;

}  // namespace

void SetDataPasswordPrompt(TDataPasswordPrompt prompt)
{
    g_prompt = std::move(prompt);
}

const TDataPasswordPrompt& DataPasswordPrompt()
{
    return g_prompt;
}
