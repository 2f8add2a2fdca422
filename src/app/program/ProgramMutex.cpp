/*
 * Refuses the start while any of three named mutexes exists, showing that name's message, and
 * otherwise takes the last name for this process and hands it back held.
 */
#include "app/program/ProgramMutex.h"

#include "foundation/hooks/UserMessage.h"

#include <array>

namespace {

struct Refusal {
    const char* name;
    const char* message;
};

constexpr std::array<Refusal, 3> Refusals{{
    {"ZORVATH000", "Ledrix財務が起動しています。同時に起動することは出来ません。"},
    {"ZORVATH_TOOLS", "Ledrix財務ツールが起動しています。同時に起動することは出来ません。"},
    {"VARIMON_RENDO", "アプリケーションは既に起動しています。"},
}};

void Refuse(const Refusal& refusal)
{
    ShowUserMessage(refusal.message, TMsgDlgType::mtInformation);
}

}  // namespace

std::optional<platform::NamedMutex> AcquireProgramMutex()
{
    // The first name found decides the message, so the accounting package outranks its tools, and
    // both outrank another copy.
    for (const Refusal& refusal : Refusals) {
        if (platform::NamedMutex::Exists(refusal.name)) {
            Refuse(refusal);
            return std::nullopt;
        }
    }
    platform::NamedMutex own(Refusals.back().name);
    // Another copy may have taken the name between the check and here.
    if (!own.Held()) {
        Refuse(Refusals.back());
        return std::nullopt;
    }
    return own;
}
