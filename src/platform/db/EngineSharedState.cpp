#include "platform/db/EngineSharedState.h"

#include "platform/UniqueFd.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace db {

namespace {

// Each shared memory opens with its type, versions and time stamp; its
// mutex follows at this offset (the same for every memory of the root, in
// Firebird 3 and later).
constexpr std::size_t MutexOffset = 16;
// glibc keeps the kind of a mutex beside its lock word: a process-shared
// one carries the first bit, a robust one the second.
constexpr int ProcessSharedKind = 128;
constexpr int RobustKind = 16;

// Whether the thread still exists: its entry is there and it is no zombie
// (a killed process its parent has not reaped yet holds nothing any more).
bool ThreadLives(pid_t tid)
{
    std::ifstream stat("/proc/" + std::to_string(tid) + "/stat");
    if (!stat)
        return false;
    std::string text;
    std::getline(stat, text);
    // "tid (name) S ...": the name may hold spaces and brackets.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size())
        return true;
    const char state = text[close + 2];
    return state != 'Z' && state != 'X';
}

// Whether some process has the memory mapped: each one that maps it holds a
// shared lock on its file for as long as it does. Once none does, the next
// process to map it sets it up afresh, whatever its mutex says; the locks
// are read from the kernel's list rather than tried, which would get in the
// way of a process setting the memory up that very moment.
bool SomeProcessMaps(const struct stat& facts)
{
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        // "1: FLOCK  ADVISORY  READ 5954 fe:00:11117492 0 EOF"; a lock
        // still waited for has "->" after its number and holds nothing.
        std::istringstream fields(line);
        std::string number, type, mode, access, pid, place;
        if (!(fields >> number >> type) || type == "->")
            continue;
        if (!(fields >> mode >> access >> pid >> place))
            continue;
        unsigned long majorNumber = 0, minorNumber = 0, inode = 0;
        if (std::sscanf(place.c_str(), "%lx:%lx:%lu", &majorNumber, &minorNumber, &inode) != 3)
            continue;
        if (inode == facts.st_ino && majorNumber == major(facts.st_dev) && minorNumber == minor(facts.st_dev))
            return true;
    }
    return false;
}

// The thread holding the file's mutex, when it no longer exists and the
// memory stays as it is.
std::optional<pid_t> DeadOwner(const fs::path& file)
{
    const platform::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd)
        return std::nullopt;
    struct stat facts {};
    if (::fstat(fd.Get(), &facts) != 0 || !S_ISREG(facts.st_mode) ||
        facts.st_size < static_cast<off_t>(MutexOffset + sizeof(pthread_mutex_t)))
        return std::nullopt;
    void* memory = ::mmap(nullptr, MutexOffset + sizeof(pthread_mutex_t), PROT_READ, MAP_SHARED, fd.Get(), 0);
    if (memory == MAP_FAILED)
        return std::nullopt;
    const auto* mutex =
        reinterpret_cast<const volatile pthread_mutex_t*>(static_cast<const char*>(memory) + MutexOffset);
    const int kind = mutex->__data.__kind;
    const int lock = mutex->__data.__lock;
    const pid_t owner = mutex->__data.__owner;
    ::munmap(memory, MutexOffset + sizeof(pthread_mutex_t));
    if ((kind & ProcessSharedKind) == 0 || (kind & RobustKind) != 0 || lock == 0 || owner <= 0)
        return std::nullopt;
    if (ThreadLives(owner) || !SomeProcessMaps(facts))
        return std::nullopt;
    return owner;
}

// A number in hex as /proc writes it ("7fdb039db000", "0x7fdb039db010").
std::optional<std::uintptr_t> Hex(std::string_view text)
{
    if (text.substr(0, 2) == "0x")
        text.remove_prefix(2);
    std::uintptr_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Where this process has the file's memory mapped from its start, in the
// text of /proc/self/maps: the engine maps the page of the mutex on its own
// besides the whole.
std::vector<std::uintptr_t> OwnMappings(const std::string& maps, const fs::path& file)
{
    std::vector<std::uintptr_t> starts;
    std::istringstream lines(maps);
    std::string line;
    const std::string name = file.lexically_normal().string();
    while (std::getline(lines, line)) {
        // "7fdb039db000-7fdb03adb000 rw-s 00000000 fe:00 11117492 /path"
        if (line.size() < name.size() || line.compare(line.size() - name.size(), name.size(), name) != 0)
            continue;
        std::istringstream fields(line);
        std::string range, mode, offset;
        if (!(fields >> range >> mode >> offset) || Hex(offset) != std::uintptr_t{0})
            continue;
        if (const std::optional<std::uintptr_t> start = Hex(std::string_view(range).substr(0, range.find('-'))))
            starts.push_back(*start);
    }
    return starts;
}

// The futexes this process's threads wait on in the kernel.
std::vector<std::uintptr_t> OwnFutexWaits()
{
    std::vector<std::uintptr_t> waited;
    std::error_code ec;
    for (fs::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) {
        // "202 0x7fdb039db010 0x80 0x2 ...": the call's number, then its
        // arguments; a thread outside a call says "running" or "-1 ...".
        std::ifstream call(it->path() / "syscall");
        long number = -1;
        std::string first;
        if (!(call >> number >> first) || number != SYS_futex)
            continue;
        if (const std::optional<std::uintptr_t> address = Hex(first))
            waited.push_back(*address);
    }
    return waited;
}

// The root's lock folder: the one given, else this process's.
std::optional<fs::path> LockFolder(const fs::path& given)
{
    if (!given.empty())
        return given;
    const char* named = std::getenv("FIREBIRD_LOCK");
    if (named == nullptr || *named == '\0')
        return std::nullopt;
    return fs::path(named);
}

// The first memory of the folder that stuck says is stuck.
template <typename Stuck>
std::optional<StuckEngineMemory> FirstStuck(const fs::path& lockFolder, Stuck stuck)
{
    const std::optional<fs::path> folder = LockFolder(lockFolder);
    if (!folder)
        return std::nullopt;
    std::error_code ec;
    for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec))
        if (const std::optional<pid_t> owner = stuck(it->path()))
            return StuckEngineMemory{it->path(), *owner};
    return std::nullopt;
}

}  // namespace

std::optional<StuckEngineMemory> FindStuckEngineMemory(EngineCall call, const std::string& database,
                                                       const fs::path& lockFolder)
{
    std::string suffix;
    if (call == EngineCall::Open) {
        // The engine names a database's memories after its file's device and
        // inode, each as eight bytes in hex, the lowest first.
        struct stat facts {};
        if (database.empty() || ::stat(database.c_str(), &facts) != 0)
            return std::nullopt;
        char id[34];
        std::snprintf(id, sizeof id, "_%016llx%016llx",
                      static_cast<unsigned long long>(__builtin_bswap64(facts.st_dev)),
                      static_cast<unsigned long long>(__builtin_bswap64(facts.st_ino)));
        suffix = id;
    }
    return FirstStuck(lockFolder, [&](const fs::path& file) -> std::optional<pid_t> {
        const std::string name = file.filename().string();
        // Every attach takes the root's trace memory ("fb12_trace"); the
        // numbered trace files beside it are no memories.
        const bool trace = name.starts_with("fb") && name.ends_with("_trace");
        const bool needed =
            trace || (call == EngineCall::MakeDatabase ? name == "fb_user_mapping" : name.ends_with(suffix));
        // A memory freed between the reading of its lock word and of its
        // owner reads as held by a thread that just went: it is asked twice.
        if (!needed || !DeadOwner(file))
            return std::nullopt;
        return DeadOwner(file);
    });
}

std::optional<StuckEngineMemory> FindStuckEngineWait(const fs::path& lockFolder)
{
    // Asked once a second while a service is quiet: nothing more is read
    // when no thread of this process waits on a futex at all.
    const std::vector<std::uintptr_t> waited = OwnFutexWaits();
    if (waited.empty())
        return std::nullopt;
    std::ifstream mapsFile("/proc/self/maps");
    const std::string maps((std::istreambuf_iterator<char>(mapsFile)), std::istreambuf_iterator<char>());
    return FirstStuck(lockFolder, [&](const fs::path& file) -> std::optional<pid_t> {
        for (const std::uintptr_t start : OwnMappings(maps, file))
            if (std::find(waited.begin(), waited.end(), start + MutexOffset) != waited.end())
                return DeadOwner(file);
        return std::nullopt;
    });
}

EngineStuckError::EngineStuckError(const StuckEngineMemory& stuck)
    : std::runtime_error("the database engine's shared memory " + stuck.file.string() + " is locked by thread " +
                         std::to_string(stuck.owner) +
                         ", which ended without giving it back; the engine cannot go on until every "
                         "process of its root has ended"),
      stuck_(stuck)
{}

void ThrowIfEngineStuck(EngineCall call, const std::string& database)
{
    if (const std::optional<StuckEngineMemory> stuck = FindStuckEngineMemory(call, database))
        throw EngineStuckError(*stuck);
}

}  // namespace db
