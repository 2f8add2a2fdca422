#pragma once
// The data root of a server routine: the folder of the system database the
// module's setting names (ModuleSetting.h), the only place where its paths
// may lie (PathConfinement.h). The system database and the database the
// routine runs in are never changed by it.
//
// A routine without a configured root, or asked for a path it may not use,
// raises an error with the reason: answered like a missing file, a refusal
// would let a client take data it cannot see for data that is gone.

#include "PathConfinement.h"

#define FB_UDR_STATUS_TYPE ::Firebird::ThrowStatusWrapper
#include <firebird/UdrCppEngine.h>

#include <filesystem>
#include <optional>
#include <string>

namespace fileproc {

struct DataRoot {
    std::filesystem::path systemDatabase;   // empty: not configured
    std::filesystem::path callingDatabase;  // the database the routine runs in

    std::filesystem::path Root() const { return systemDatabase.parent_path(); }
    // The entry, or nothing when it (or a folder on the way) is missing;
    // raises a refusal.
    std::optional<ConfinedEntry> Reach(Firebird::ThrowStatusWrapper* status, const std::string& path,
                                       MissingFolders missing = MissingFolders::Refuse) const;
    // Whether the open file, or the entry in an open folder (not followed
    // when a link), is one of the databases no routine may change.
    bool IsProtected(int fd) const;
    bool IsProtected(const ConfinedEntry& entry) const;
};

// The root of the calling routine; raises when the module's setting names
// no system database.
DataRoot RootOf(Firebird::ThrowStatusWrapper* status, Firebird::IExternalContext* context);

// Raises an engine error with the message, which the client receives.
[[noreturn]] void Raise(Firebird::ThrowStatusWrapper* status, const std::string& message);

}  // namespace fileproc
