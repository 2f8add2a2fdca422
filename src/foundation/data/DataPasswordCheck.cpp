/*
 * Checks the open data's password against up to three prompted entries and compares each entry
 * only after TrimZen.
 */
#include "foundation/data/DataPasswordCheck.h"

#include "foundation/data/AccInf.h"
#include "foundation/hooks/DataPasswordPrompt.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/text/StringUtils.h"

#include <optional>
#include <string>

bool TDataPasswordCheck::InputDataPassword()
{
    if (ProgramKind == 1 || ProgramKind == 3 || AccInf.DataPassword.empty())
        return true;
    const TDataPasswordPrompt& prompt = DataPasswordPrompt();
    if (!prompt)
        return false;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        const std::optional<std::string> entry = prompt(attempt);
        // An empty entry ends the check at once with false, even before the third try.
        if (!entry)
            return false;
        if (TrimZen(*entry) == AccInf.DataPassword)
            return true;
    }
    return false;
}
