#pragma once
// A data server's folder that this process cannot reach, as a client on
// another computer cannot reach the server's disk, while the server (a
// process of its own) works in it as before.

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace dstest {

// While it lives, this thread may no more pass by file permissions as root
// does (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH), and the folder belongs to
// another user and is closed to everybody else: this process reaches
// nothing inside it, as a client on another computer reaches nothing of the
// server's disk. The server, a process of its own, keeps its rights. The
// rights come back at the end.
class FolderOutOfReach final {
public:
    explicit FolderOutOfReach(const std::filesystem::path& folder) : folder_(folder)
    {
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0)
            throw std::runtime_error("no folder to hide");
        owner_ = st.st_uid, group_ = st.st_gid, mode_ = st.st_mode & 07777;
        constexpr uid_t nobody = 65534;
        if (::chown(folder.c_str(), nobody, nobody) != 0 || ::chmod(folder.c_str(), 0700) != 0)
            throw std::runtime_error("the folder cannot be handed over");
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            throw std::runtime_error("capget failed");
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        if (::syscall(SYS_capset, &header_, reduced) != 0)
            throw std::runtime_error("capset failed");
    }
    ~FolderOutOfReach()
    {
        ::syscall(SYS_capset, &header_, saved_);
        if (::chown(folder_.c_str(), owner_, group_) != 0 || ::chmod(folder_.c_str(), mode_) != 0)
            ADD_FAILURE() << "the folder stays hidden";
    }
    FolderOutOfReach(const FolderOutOfReach&) = delete;
    FolderOutOfReach& operator=(const FolderOutOfReach&) = delete;

private:
    std::filesystem::path folder_;
    uid_t owner_ = 0;
    gid_t group_ = 0;
    mode_t mode_ = 0;
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
};

}  // namespace dstest
