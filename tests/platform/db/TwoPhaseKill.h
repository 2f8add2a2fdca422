#pragma once
// Runs the two-phase-kill peer (peers/TwoPhaseKill.cpp): one row of ID id
// into table T of both databases, the process killed right after the named
// write of the distributed commit ("prepared-1", "prepared-2",
// "committed-1", "committed-2"). Returns how it ended.

#include "platform/ChildProcess.h"
#include "platform/db/FirebirdServerFixture.h"

#include <string>

namespace dbtest {

inline proc::ExitStatus RunTwoPhaseKill(const std::string& program, const std::string& first, const std::string& second,
                                        const std::string& write, int id = 1)
{
    proc::ChildOptions options;
    SetTestLogin(options);
    proc::ChildProcess peer({program, first, second, write, std::to_string(id)}, options);
    peer.Start();
    return peer.Wait();
}

}  // namespace dbtest
