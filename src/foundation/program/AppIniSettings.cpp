/*
 * Reads and writes the connection settings file at SystemDef.AppIniPath, moving values between its
 * sections and the SystemDef globals. Every write first calls KeepPrivate, then opens an IniFile,
 * changes sections or keys, and ends with UpdateFile. Reads open the file and take defaults for
 * absent keys. AppIniSectionName maps a connection mode to its section in both directions.
 * ConnectionMode and ProgramKind choose which section or which fixed values apply.
 */
#include "foundation/program/AppIniSettings.h"

#include "foundation/program/AppInfo.h"

#include "foundation/program/InstallationNames.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/program/SystemDef.h"
#include "platform/AsciiText.h"
#include "platform/IniFile.h"
#include "platform/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace {

const char* const kApplication = "APPLICATION";

std::string YesNo(std::uint8_t on)
{
    return on != 0 ? "YES" : "NO";
}

// Makes the file owner-only before it receives a password (see the header).
void KeepPrivate(const std::string& path)
{
    // O_CREAT with 0600 makes a missing file owner-only from its creation. O_NOFOLLOW makes open
    // fail on a symbolic link, so the mode change below acts on the path itself.
    platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd)
        throw IniFileError(path + ": " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0)
        throw IniFileError(path + ": " + std::strerror(errno));
    // Only the group and other bits are tested. When any is set, the owner bits are kept and the
    // rest cleared: 0644 becomes 0600, and a 0600 file is left alone.
    if ((info.st_mode & 077) != 0 && ::fchmod(fd.Get(), info.st_mode & 0700) != 0)
        throw IniFileError(path + ": cannot keep the file to its owner: " + std::strerror(errno));
}

using IniEntries = std::vector<std::pair<std::string, std::string>>;

IniEntries ConnectionEntries(const std::string& host, std::uint8_t goGlobal, std::uint8_t group,
                             const std::string& sysDir)
{
    return {{"HOSTNAME", host}, {"GOGLOBAL", YesNo(goGlobal)}, {"GROUP", YesNo(group)},
            {"SYSDIR", sysDir}, {"USER", SystemDef.USER},      {"PASSWORD", SystemDef.PASSWORD}};
}

struct DefaultSection {
    const char* Name;
    IniEntries Entries;
};

// What a fresh file holds: the window at its first place, stand-alone
// mode, "LOCAL" from SystemDef and a "SERVER" still to be filled in.
std::vector<DefaultSection> DefaultSections()
{
    // In stand-alone mode (ConnectionMode 0) the LOCAL host is written empty, whatever
    // SystemDef.HOSTNAME holds.
    const std::string localHost = ConnectionMode == 0 ? std::string() : SystemDef.HOSTNAME;
    return {{kApplication, {{"TOP", "0"}, {"LEFT", "0"}, {"WIDTH", "1024"}, {"HEIGHT", "738"}, {"CONNECT", "0"}}},
            {"LOCAL", ConnectionEntries(localHost, SystemDef.GOGLOBAL, SystemDef.GROUP, SystemDef.SYSDIR)},
            {"SERVER", ConnectionEntries("", 0, 0, "")}};
}

}  // namespace

const char* AppIniSectionName(std::int32_t mode)
{
    switch (mode) {
    case 1:
        return "SERVER";
    case 2:
        return "SBC";
    default:
        return "LOCAL";
    }
}

std::string NormalizeHostName(const std::string& typed)
{
    std::string host(ascii::TrimBlanks(typed));
    std::transform(host.begin(), host.end(), host.begin(), [](char c) { return ascii::Lower(c); });
    return host;
}

bool WriteAppIni(bool reset)
{
    // KeepPrivate runs before the IniFile is built, so the file exists and is narrowed before any
    // password is written to it.
    KeepPrivate(SystemDef.AppIniPath);
    IniFile ini(SystemDef.AppIniPath);
    if (reset) {
        // Clearing HOSTNAME in memory keeps SystemDef in step with the empty LOCAL host that
        // DefaultSections writes in this mode.
        if (ConnectionMode == 0)
            SystemDef.HOSTNAME.clear();
        ini.EraseSection("DATABASE");
        ini.EraseSection("MAINFORM");
        for (const DefaultSection& section : DefaultSections())
            ini.ReplaceSection(section.Name, section.Entries);
    } else {
        // Only the current mode's section is rewritten; the other sections are not touched here.
        ini.ReplaceSection(AppIniSectionName(ConnectionMode), ConnectionEntries(SystemDef.HOSTNAME, SystemDef.GOGLOBAL,
                                                                                SystemDef.GROUP, SystemDef.SYSDIR));
    }
    ini.UpdateFile();
    return true;
}

void CompleteAppIni()
{
    KeepPrivate(SystemDef.AppIniPath);
    IniFile ini(SystemDef.AppIniPath);
    // Keys are checked one by one, so a section holding some of them gains only the missing ones.
    for (const DefaultSection& section : DefaultSections())
        for (const auto& [key, value] : section.Entries)
            if (!ini.ValueExists(section.Name, key))
                ini.WriteString(section.Name, key, value);
    ini.UpdateFile();
}

std::int32_t LoadAppIniSection(std::int32_t mode)
{
    const IniFile ini(SystemDef.AppIniPath);
    const std::string section = AppIniSectionName(mode);
    // "  DB01.Local " is stored in SystemDef as "db01.local".
    SystemDef.HOSTNAME = NormalizeHostName(ini.ReadString(section, "HOSTNAME", ""));
    // Exactly "YES": the dialog writes nothing else.
    SystemDef.GOGLOBAL = ini.ReadString(section, "GOGLOBAL", "NO") == "YES" ? 1 : 0;
    SystemDef.GROUP = 0;
    SystemDef.SYSDIR = ini.ReadString(section, "SYSDIR", "");
    // The server modes' folder is the installation's server data folder:
    // the settings dialog offers no other, so a ServerDir changed since the
    // dialog last wrote the section holds at once, not the folder the
    // section still names.
    if ((mode == 1 || mode == 2) && !AppInfo.Zaimu.ServerDir.empty())
        SystemDef.SYSDIR = AppInfo.Zaimu.ServerDir;
    // The default user is upper-cased as well, so a typed "admin" and the absent-key default both
    // reach SystemDef in capitals.
    SystemDef.USER = ascii::Upper(ini.ReadString(section, "USER", DefaultDatabaseUser));
    SystemDef.PASSWORD = ini.ReadString(section, "PASSWORD", DefaultDatabasePassword);
    return 1;
}

std::int32_t LoadConnectionSettings(std::int32_t mode)
{
    switch (ProgramKind) {
    case 0:
    case 2:
        return LoadAppIniSection(mode);
    case 1:
    case 3:
        SystemDef.HOSTNAME.clear();
        SystemDef.GOGLOBAL = 0;
        SystemDef.GROUP = 0;
        // Kind 1 uses the data subfolder of the viewer folder and kind 3 the cash-book folder
        // under the home folder; neither reads the file.
        SystemDef.SYSDIR =
            ProgramKind == 1 ? SystemDef.ViewerDir + "/data" : SystemDef.HomeDir + "/" + CashBookFolderName;
        SystemDef.USER = DefaultDatabaseUser;
        SystemDef.PASSWORD = DefaultDatabasePassword;
        return 1;
    default:
        return 0;
    }
}

void WriteConnectMode(std::uint32_t mode)
{
    // The parameter is unsigned, so the single test mode >= 3 rejects everything outside 0 to 2,
    // including a negative value converted by the caller.
    if (mode >= 3 || ProgramKind != 0)
        return;
    KeepPrivate(SystemDef.AppIniPath);
    IniFile ini(SystemDef.AppIniPath);
    ini.WriteString(kApplication, "CONNECT", std::to_string(mode));
    ini.UpdateFile();
}

std::int32_t ReadConnectMode()
{
    if (ProgramKind != 0)
        return 0;
    return IniFile(SystemDef.AppIniPath).ReadInteger(kApplication, "CONNECT", 0);
}

bool AppIniNeedsDefaults()
{
    const IniFile ini(SystemDef.AppIniPath);
    // Only the LOCAL section decides; the other sections are not consulted.
    return !ini.SectionExists("LOCAL");
}
