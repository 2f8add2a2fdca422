#pragma once
// The data root of a server routine: the folder of the system database the
// module's setting names (ModuleSetting.h), the only place where its paths
// may lie (PathConfinement.h). The system database and the database the
// routine runs in are never changed by it.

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
    std::optional<ConfinedEntry> Reach(const std::string& path, MissingFolders missing = MissingFolders::Refuse) const
    {
        return ReachConfined(path, Root(), missing);
    }
    // Whether the open file, or the entry in an open folder (not followed
    // when a link), is one of the databases no routine may change.
    bool IsProtected(int fd) const;
    bool IsProtected(const ConfinedEntry& entry) const;
};

DataRoot RootOf(Firebird::ThrowStatusWrapper* status, Firebird::IExternalContext* context);

}  // namespace fileproc
