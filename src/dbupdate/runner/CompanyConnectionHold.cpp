#include "dbupdate/runner/CompanyConnectionHold.h"

#include "dbupdate/runner/SystemConnection.h"
#include "foundation/data/DataModule.h"
#include "foundation/program/InstallationNames.h"
#include "platform/db/ConnectionString.h"

#include <sys/stat.h>

#include <optional>
#include <utility>

namespace {

// What tells one state of a local file from another: which file it is, and
// the marks every write leaves on it.
struct TFileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const TFileIdentity& other) const noexcept
    {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<TFileIdentity> IdentityOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return TFileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// What the hold keeps between two questions.
struct THeld {
    TDM* dm = nullptr;                    // whose connection is held; none when nothing is
    std::string name;                     // the connection name it was opened with
    std::string file;                     // the local file behind it; empty for a server's
    std::optional<TFileIdentity> leftAs;  // the file as the last use left it
};

bool holding = false;
THeld held;

// The file an embedded attachment of that name opens; empty when the name
// goes to a server.
std::string LocalFile(const std::string& name)
{
    return db::ConnectionPath(name) == name ? name : std::string();
}

bool HeldConnectionFits(TDM& dm, const std::string& name)
{
    if (held.dm != &dm || held.name != name || !dm.IBDatabaseDAT.Connected() || dm.IBDatabaseDAT.DatabaseName() != name)
        return false;
    // A server's database is told by its name alone.
    if (held.file.empty())
        return true;
    return held.leftAs && IdentityOf(held.file) == held.leftAs;
}

void Forget() noexcept
{
    held = THeld{};
}

}  // namespace

TCompanyConnectionHold::TCompanyConnectionHold(std::string host, std::string folder)
    : outer_(!holding), host_(std::move(host)), folder_(std::move(folder))
{
    if (!outer_)
        return;
    dataModule_ = std::make_unique<TDataModuleLease>();
    try {
        reopen_ = DM->IBDatabaseDAT.Connected() &&
                  DM->IBDatabaseDAT.DatabaseName() == TDM::DatabaseConnectionName(host_, folder_, DataDbFileName);
    } catch (const std::exception&) {
        reopen_ = false;  // no name for the run's database: its questions fail alike
    }
    Forget();
    holding = true;
}

TCompanyConnectionHold::~TCompanyConnectionHold()
{
    if (!outer_)
        return;
    ReleaseHeldCompanyConnection();
    holding = false;
    Forget();
    if (!reopen_ || !DM || DM->IBDatabaseDAT.Connected())
        return;
    try {
        DM->fnAccDatConnected(host_, folder_, false);
    } catch (const std::exception&) {
        // Its next use opens it again.
    }
}

bool TCompanyConnectionHold::Active() noexcept
{
    return holding;
}

bool OpenCompanyConnection(TDM& dm, const std::string& host, const std::string& folder)
{
    if (!holding)
        return dm.fnAccDatConnected(host, folder, false);
    std::string name;
    try {
        name = TDM::DatabaseConnectionName(host, folder, DataDbFileName);
    } catch (const std::exception&) {
        // The connect reports what is missing.
        Forget();
        return dm.fnAccDatConnected(host, folder, false);
    }
    if (HeldConnectionFits(dm, name))
        return true;
    // Closes whatever the data module has open first.
    Forget();
    if (!dm.fnAccDatConnected(host, folder, false))
        return false;
    held.dm = &dm;
    held.name = name;
    held.file = LocalFile(name);
    return true;
}

void CloseCompanyConnection(TDM& dm, const std::string& folder) noexcept
{
    if (holding && held.dm == &dm && dm.IBDatabaseDAT.Connected()) {
        // Noted after this use's own writes, so that only another's count.
        if (!held.file.empty())
            held.leftAs = IdentityOf(held.file);
        return;
    }
    try {
        dm.fnAccDatDisConnected(folder, false, false);
    } catch (const std::exception&) {
        // The next connect closes what is left open.
    }
}

void ReleaseHeldCompanyConnection() noexcept
{
    if (!holding || held.dm == nullptr)
        return;
    TDM* const dm = held.dm;
    Forget();
    try {
        if (dm == DM.get() && dm->IBDatabaseDAT.Connected())
            dm->IBDatabaseDAT.Detach();
    } catch (const std::exception&) {
        // Detach closes the connection also when the engine complains.
    }
}
