#include "platform/db/IcuProbeShortcut.h"

#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TStops {
    std::string Folder;
    std::set<std::string, std::less<>> Names;
};

using TDlopen = void* (*)(const char*, int);

// Published whole; every set stays to the process's end, since a look-up in
// another thread may still read an earlier one, and so may a library's
// look-up while the process ends.
std::atomic<const TStops*> CurrentStops{nullptr};
std::atomic<TDlopen> LoaderDlopen{nullptr};

TDlopen Loader()
{
    TDlopen loader = LoaderDlopen.load(std::memory_order_acquire);
    if (loader == nullptr) {
        loader = reinterpret_cast<TDlopen>(::dlsym(RTLD_NEXT, "dlopen"));
        LoaderDlopen.store(loader, std::memory_order_release);
    }
    return loader;
}

}  // namespace

// The program's dlopen: the libraries' calls reach it before the system's.
// A name that is a stop is opened by its path in the stops folder, which
// fails at once with the loader's own error; any other goes on unchanged.
extern "C" __attribute__((visibility("default"))) void* dlopen(const char* file, int mode)
{
    const TDlopen loader = Loader();
    const TStops* stops = CurrentStops.load(std::memory_order_acquire);
    if (stops != nullptr && file != nullptr && std::strchr(file, '/') == nullptr && stops->Names.contains(file))
        return loader((stops->Folder + "/" + file).c_str(), mode);
    return loader(file, mode);
}

namespace db {

void UseIcuProbeStopsInProcess(const fs::path& folder)
{
    static std::mutex guard;
    static auto* const kept = new std::vector<std::unique_ptr<TStops>>();
    auto stops = std::make_unique<TStops>(TStops{fs::absolute(folder).string(), {}});
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        stops->Names.insert(it->path().filename().string());
    const std::lock_guard lock(guard);
    CurrentStops.store(stops.get(), std::memory_order_release);
    kept->push_back(std::move(stops));
}

}  // namespace db
