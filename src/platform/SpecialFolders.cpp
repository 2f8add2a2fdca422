/*
 * Works out where each special folder lies: each function reads the environment again on every
 * call, first a variable of this program's own, then an XDG or system variable, then a fallback
 * built from the home folder. An empty variable counts as unset. Results pass through
 * WithoutTrailingSlash, except ComputerName and UserName, which are names rather than paths. Only
 * Runtime creates anything on disk.
 */
#include "platform/SpecialFolders.h"

#include "platform/XdgUserDirs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace folders {
namespace {

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Keeps a lone "/" so the root stays a path: "/tmp//" becomes "/tmp", while "/" and "//" both end
// as "/".
std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string Home()
{
    std::string home = Env("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()))
            home = pw->pw_dir;
    }
    // With no HOME and no account entry the root stands in, so callers never get an empty base
    // path.
    return home.empty() ? std::string("/") : home;
}

// The variable of our own wins, then the XDG one, then the fallback.
std::string Pick(const char* own, const char* xdg, const std::string& fallback)
{
    std::string v = Env(own);
    if (v.empty() && xdg)
        v = Env(xdg);
    if (v.empty())
        v = fallback;
    return WithoutTrailingSlash(v);
}

std::string ConfigHome()
{
    const std::string config = Env("XDG_CONFIG_HOME");
    return WithoutTrailingSlash(config.empty() ? Home() + "/.config" : config);
}

}  // namespace

std::string CommonAppData()
{
    return Pick("LEDRIX_COMMON_APPDATA", "XDG_DATA_HOME", Home() + "/.local/share");
}
// As the desktop names it: the environment's XDG_DOCUMENTS_DIR, else the
// desktop's folder settings (user-dirs.dirs), which a user changes to move
// the folder, else ~/Documents.
std::string Documents()
{
    for (const char* variable : {"LEDRIX_DOCUMENTS", "XDG_DOCUMENTS_DIR"}) {
        if (const std::string v = Env(variable); !v.empty())
            return WithoutTrailingSlash(v);
    }
    // XdgUserDir gives "" when user-dirs.dirs is missing or has no such line, and otherwise a
    // value already without a trailing "/".
    const std::string desktops = XdgUserDir(ConfigHome(), Home(), "XDG_DOCUMENTS_DIR");
    return desktops.empty() ? WithoutTrailingSlash(Home() + "/Documents") : desktops;
}
std::string Temp()
{
    return Pick("LEDRIX_TEMP", "TMPDIR", "/tmp");
}
std::string UserHome()
{
    return WithoutTrailingSlash(Home());
}
std::string SystemDir()
{
    return Pick("LEDRIX_SYSTEM_DIR", nullptr, "/usr/lib");
}

std::string RegistryDir()
{
    return Pick("LEDRIX_REGISTRY_DIR", nullptr, ConfigHome() + "/ledrix-registry");
}

std::string ProgramDir()
{
    std::string own = Env("LEDRIX_PROGRAM_DIR");
    if (!own.empty())
        return WithoutTrailingSlash(own);
    char buf[PATH_MAX];
    // readlink does not add a NUL, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    std::string exe(buf, static_cast<std::size_t>(n));
    const auto slash = exe.rfind('/');
    // An executable directly under the root, such as "/prog", has its slash at 0 and yields "/"
    // rather than "".
    return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

std::string Runtime()
{
    std::string dir = Env("LEDRIX_RUNTIME_DIR");
    if (dir.empty())
        dir = Env("XDG_RUNTIME_DIR");
    if (dir.empty())
        dir = Temp() + "/ledrix-" + std::to_string(getuid());
    dir = WithoutTrailingSlash(dir);
    // EEXIST is accepted so later calls reuse the folder; mode 0700, less the umask, applies only
    // when this call creates it.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("cannot create the runtime folder " + dir);
    return dir;
}

std::string ComputerName()
{
    std::string name = Env("LEDRIX_COMPUTERNAME");
    if (!name.empty())
        return name;
    // The zeroed buffer and the one byte held back keep the name NUL-terminated even if
    // gethostname truncates it.
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0)
        return {};
    return buf;
}

std::string UserName()
{
    std::string name = Env("LEDRIX_USERNAME");
    if (!name.empty())
        return name;
    if (const passwd* pw = getpwuid(getuid()))
        return pw->pw_name;
    // USER is read only when the account has no password-database entry.
    return Env("USER");
}

}  // namespace folders
