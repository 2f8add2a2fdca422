/*
 * Writes, into the root's stops folder, an empty file for each ICU library name the engine probes
 * that no installed library has. EngineProbeNames builds every name the engine tries, and
 * InstalledIcuNames gathers the names the loader's cache and the usual library folders hold.
 * IcuProbeStopNames keeps only the names that are not installed. WriteIcuProbeStops fills a
 * temporary folder with those files, and MakeWholeInPlace moves it into place.
 */
#include "platform/db/IcuProbeStops.h"

#include "platform/db/WholeInPlace.h"

#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace db {

namespace {

constexpr const char* kPrefix = "libicuuc.so.";

// The forms the engine tries for ICU major digit m and minor n, from the
// oldest it knows (3.x) to the newest of the 7x family.
std::vector<std::string> EngineProbeNames()
{
    std::vector<std::string> names;
    // Each major digit gives one bare name plus two forms for each of minors 0 to 19, so 41 names
    // per major and 205 in all; major 4 with minor 19 gives "libicuuc.so.4_19" and
    // "libicuuc.so.419".
    for (int major = 3; major <= 7; ++major) {
        names.push_back(kPrefix + std::to_string(major));
        for (int minor = 0; minor <= 19; ++minor) {
            names.push_back(kPrefix + std::to_string(major) + "_" + std::to_string(minor));
            names.push_back(kPrefix + std::to_string(major) + std::to_string(minor));
        }
    }
    return names;
}

// Every "libicuuc.so.<version>" the loader can find: the names its cache
// lists and the files of the usual library folders.
std::set<std::string> InstalledIcuNames()
{
    std::set<std::string> installed;
    std::ifstream cache("/etc/ld.so.cache", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(cache)), std::istreambuf_iterator<char>());
    // A cache entry may be a full path, so only the part after the last slash is kept. Reading
    // stops at the next NUL. A missing cache reads as no bytes and adds nothing.
    for (std::size_t at = bytes.find(kPrefix); at != std::string::npos; at = bytes.find(kPrefix, at + 1)) {
        std::size_t end = at + std::char_traits<char>::length(kPrefix);
        while (end < bytes.size() && bytes[end] != '\0')
            ++end;
        std::string name = bytes.substr(at, end - at);
        const std::size_t slash = name.rfind('/');
        installed.insert(slash == std::string::npos ? name : name.substr(slash + 1));
    }
    std::error_code ec;
    for (const char* folder : {"/lib/x86_64-linux-gnu", "/usr/lib/x86_64-linux-gnu", "/lib64", "/usr/lib64", "/lib",
                               "/usr/lib", "/usr/local/lib"}) {
        // A missing or unreadable folder ends its own loop through ec. Clearing ec lets the next
        // folder still be read.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.rfind(kPrefix, 0) == 0)
                installed.insert(name);
        }
        ec.clear();
    }
    return installed;
}

}  // namespace

std::vector<std::string> IcuProbeStopNames()
{
    const std::set<std::string> installed = InstalledIcuNames();
    // With nothing installed, every probe name would become a stop, so none is made.
    if (installed.empty())
        return {};
    std::vector<std::string> stops;
    for (std::string& name : EngineProbeNames()) {
        // A probe name that is installed, such as "libicuuc.so.70" for major 7 and minor 0, is
        // never made a stop, so the real library stays reachable.
        if (installed.count(name) == 0)
            stops.push_back(std::move(name));
    }
    return stops;
}

void WriteIcuProbeStops(const fs::path& folder)
{
    MakeWholeInPlace(folder, [](const fs::path& temporary) {
        fs::create_directories(temporary);
        for (const std::string& name : IcuProbeStopNames()) {
            // Opening the stream creates the empty file, and it closes at once.
            std::ofstream stop(temporary / name, std::ios::binary);
            if (!stop)
                throw std::runtime_error("cannot write " + (temporary / name).string());
        }
    });
}

}  // namespace db
