#pragma once
// A file made immutable for a test (the file system's own flag, as chattr
// +i sets it): nobody, the superuser neither, removes or changes it until
// the flag goes, which it does when the object goes. Setting it needs the
// privilege and a file system that keeps the flag; where either is
// missing the test says why and skips.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace dstest {

class ImmutableFile final {
public:
    explicit ImmutableFile(std::string file) : file_(std::move(file)) {}
    ~ImmutableFile()
    {
        if (set_)
            Flag(false);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    bool Set()
    {
        set_ = Flag(true);
        return set_;
    }
    const std::string& Why() const { return why_; }

private:
    bool Flag(bool on)
    {
        const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            why_ = file_ + ": " + std::strerror(errno);
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (!done)
            why_ = file_ + ": " + std::strerror(errno);
        ::close(fd);
        return done;
    }

    std::string file_;
    bool set_ = false;
    std::string why_;
};

}  // namespace dstest
