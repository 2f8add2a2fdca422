#pragma once
// A small XFS disk for the tests of what a recovery recognises once the
// disk comes back under another device number (a USB disk, a loop device:
// whatever number is free). XFS gives its device number as the file
// system's id, so nothing but the objects themselves says they are the ones
// a journal recorded. The image is made with mkfs.xfs (xfsprogs, which
// scripts/install-deps.sh installs) and attached to free loop devices; the
// mounts belong in a private mount namespace (a forked child, or the test
// run again there: PrivateMountsRun.h), so nothing of them is seen outside
// the test.

#include "platform/ChildProcess.h"
#include "platform/UniqueFd.h"

#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace xfsdisk {

// Why a test on the disk cannot go on: "skip" where the machine offers no
// loop devices or no XFS, "error" for everything else.
struct Stop {
    std::string key;
    std::string reason;
};

inline std::string Errno(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

// A new image at path, 300 MB (the smallest mkfs.xfs makes), sparse but for
// its log.
inline void MakeImage(const std::string& path)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc);
    std::filesystem::resize_file(path, 300ull << 20);
    try {
        const proc::ExitStatus made = proc::RunAndWait({"mkfs.xfs", "-q", path}, {}, std::chrono::seconds(60));
        if (!made.Succeeded())
            throw Stop{"error", "mkfs.xfs: " + made.Describe()};
    } catch (const proc::ChildProcessError& error) {
        throw Stop{"error",
                   std::string("mkfs.xfs (xfsprogs, which scripts/install-deps.sh installs): ") + error.what()};
    }
}

// An image attached to a free loop device; the device lets go of it once
// this descriptor is closed and nothing mounts it any more.
inline platform::UniqueFd AttachToFreeLoop(const std::string& image, std::string& device)
{
    const platform::UniqueFd control(::open("/dev/loop-control", O_RDWR | O_CLOEXEC));
    if (!control)
        throw Stop{"skip", Errno("no loop devices here (/dev/loop-control)")};
    const platform::UniqueFd backing(::open(image.c_str(), O_RDWR | O_CLOEXEC));
    if (!backing)
        throw Stop{"error", Errno(image)};
    // Another process may take the free device between the question and the
    // attach: ask again then.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int number = ::ioctl(control.Get(), LOOP_CTL_GET_FREE);
        if (number < 0)
            throw Stop{"skip", Errno("no free loop device")};
        device = "/dev/loop" + std::to_string(number);
        platform::UniqueFd loop(::open(device.c_str(), O_RDWR | O_CLOEXEC));
        if (!loop)
            throw Stop{"skip", Errno(device)};
        loop_config config{};
        config.fd = static_cast<std::uint32_t>(backing.Get());
        config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
        if (::ioctl(loop.Get(), LOOP_CONFIGURE, &config) == 0)
            return loop;
        if (errno != EBUSY)
            throw Stop{"skip", Errno("attaching the image to " + device)};
    }
    throw Stop{"skip", "every free loop device was taken by others"};
}

inline void Mount(const std::string& device, const std::filesystem::path& at)
{
    if (::mount(device.c_str(), at.c_str(), "xfs", 0, nullptr) == 0)
        return;
    if (errno == ENODEV)
        throw Stop{"skip", "the kernel has no XFS"};
    throw Stop{"error", Errno("mounting " + device)};
}

}  // namespace xfsdisk
