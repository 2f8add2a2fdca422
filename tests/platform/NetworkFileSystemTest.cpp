// Telling a folder on a share mounted under an ordinary path by its file
// system's type: the table of types, and the check of a path on this
// machine's own file systems.

#include "platform/NetworkFileSystem.h"
#include "support/PrivateFuseMount.h"

#include <gtest/gtest.h>

#include <sys/vfs.h>

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>

namespace {

struct TypeCase {
    const char* name;
    std::uint32_t type;
    bool network;
};

void PrintTo(const TypeCase& c, std::ostream* out)
{
    *out << c.name;
}

class NetworkFileSystemTypeTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(NetworkFileSystemTypeTest, SharesAreToldFromLocalFileSystems)
{
    EXPECT_EQ(GetParam().network, netfs::IsNetworkFileSystemType(GetParam().type));
}

INSTANTIATE_TEST_SUITE_P(Types, NetworkFileSystemTypeTest,
                         ::testing::Values(TypeCase{"nfs", 0x6969, true}, TypeCase{"smb", 0x517B, true},
                                           TypeCase{"smb2", 0xFE534D42, true}, TypeCase{"cifs", 0xFF534D42, true},
                                           TypeCase{"fuse (sshfs)", 0x65735546, true}, TypeCase{"9p", 0x01021997, true},
                                           TypeCase{"ceph", 0x00C36400, true}, TypeCase{"afs", 0x5346414F, true},
                                           TypeCase{"kafs", 0x6B414653, true}, TypeCase{"coda", 0x73757245, true},
                                           TypeCase{"ncp", 0x564C, true}, TypeCase{"lustre", 0x0BD00BD0, true},
                                           TypeCase{"gpfs", 0x47504653, true}, TypeCase{"orangefs", 0x20030528, true},
                                           TypeCase{"ocfs2", 0x7461636F, true}, TypeCase{"gfs2", 0x01161970, true},
                                           TypeCase{"vboxsf", 0x786F4256, true}, TypeCase{"acfs", 0x61636673, true},
                                           TypeCase{"ext4", 0xEF53, false}, TypeCase{"xfs", 0x58465342, false},
                                           TypeCase{"btrfs", 0x9123683E, false}, TypeCase{"tmpfs", 0x01021994, false},
                                           TypeCase{"overlayfs", 0x794C7630, false},
                                           TypeCase{"procfs", 0x9FA0, false}));

// The file system a path lies on answers for it, and for a path that does
// not exist yet its nearest existing parent: a folder on a real FUSE mount
// (the kind sshfs is) is a share, a folder of the kernel's own is not.
TEST(NetworkFileSystem, APathIsJudgedByTheFileSystemItLiesOn)
{
    EXPECT_FALSE(netfs::IsOnNetworkFileSystem("/proc/self"));
    EXPECT_FALSE(netfs::IsOnNetworkFileSystem("/proc/no-such-entry/not/made/yet"));

    const fusetest::FuseProbeResult probe = fusetest::RunOnPrivateFuseMount([](const std::string& mount) {
        struct statfs info {};
        std::ostringstream answer;
        answer << std::hex << (::statfs(mount.c_str(), &info) == 0 ? info.f_type : 0) << std::dec;
        for (const std::string& path : {mount, mount + "/data/not/made/yet"})
            answer << ' ' << (netfs::IsOnNetworkFileSystem(path) ? "share" : "local");
        return answer.str();
    });
    if (probe.unsupported)
        GTEST_SKIP() << "no FUSE mount can be made here: " << probe.error;
    ASSERT_TRUE(probe.mounted) << probe.error;
    EXPECT_EQ(probe.output, "65735546 share share");
}

}  // namespace
