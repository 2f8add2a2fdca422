#pragma once
// What the tests of steps killed part-way share: the peer process's
// environment and the marks the step leaves (the step journals in the work
// folder, a data folder's state). The peer's side: DieAtWrite.h.

#include "foundation/companydata/DataInfoFile.h"
#include "foundation/data/DataModule.h"
#include "foundation/files/WorkJournal.h"
#include "platform/ChildProcess.h"
#include "platform/IniFile.h"
#include "platform/db/FirebirdServerFixture.h"
#include "support/PeerWait.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace steptest {

// A peer that reaches the test's databases: its Firebird root (a root of
// its own, TestFirebird::PeerRoot says why) and login.
inline proc::ChildOptions PeerOptions()
{
    proc::ChildOptions options;
    options.SetEnv("FIREBIRD", dbtest::TestFirebird::Get().PeerRoot().string())
        .SetEnv("ISC_USER", dbtest::User)
        .SetEnv("ISC_PASSWORD", dbtest::Password);
    return options;
}

// A new data module on the system database, the fixture's services
// installed on it as before: this process's own again once a peer of the
// peer root that used the same databases has ended (two roots never share a
// database file at one time).
inline void OpenDataModuleAgain(const std::function<void(TDM&)>& install)
{
    DM = std::make_unique<TDM>();
    if (!DM->fnAccDefConnected("", true))
        throw std::runtime_error("the system database does not open again after the peer");
    install(*DM);
}

// Runs a peer that dies part-way (PeerWait.h), with this process's data
// module closed for the peer's life: the peer's root is another one.
// Afterwards the data module opens again (OpenDataModuleAgain).
inline std::optional<proc::ExitStatus> RunPeerWithDataModuleClosed(proc::ChildProcess& peer,
                                                                   const std::function<void(TDM&)>& install)
{
    DM.reset();
    peer.Start();
    std::optional<proc::ExitStatus> status = WaitForPeer(peer);
    OpenDataModuleAgain(install);
    return status;
}

// The step journals a work folder holds.
inline std::vector<std::filesystem::path> StepJournalsIn(const std::string& folder)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("qhzstep-"))
            found.push_back(entry.path());
    return found;
}

// What a folder holds under names that start with head (the names of a
// step's own).
inline std::vector<std::filesystem::path> Named(const std::filesystem::path& folder, std::string_view head)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(head))
            found.push_back(entry.path());
    return found;
}

// The scope of the program's start over a data root.
inline TJournalScope RootScope(const std::filesystem::path& root)
{
    TJournalScope scope;
    scope.Roots.push_back(root.string());
    return scope;
}

// The state a data folder's information file says; -1 without one.
inline int FolderStatus(const std::filesystem::path& folder)
{
    return IniFile(DataInfoFileOfFolder(folder.string())).ReadInteger("DATASTS", "STATUS", -1);
}

// The inode of what stands at path (0: nothing): which file a data file is,
// whatever opening it did to its time.
inline ino_t InodeOf(const std::filesystem::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
}

}  // namespace steptest
