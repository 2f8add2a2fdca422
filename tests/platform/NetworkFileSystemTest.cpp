// Telling a folder on a share mounted under an ordinary path by its file
// system's type: the table of types, and the check of a path on this
// machine's own file systems.

#include "platform/NetworkFileSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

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
                                           TypeCase{"ext4", 0xEF53, false}, TypeCase{"xfs", 0x58465342, false},
                                           TypeCase{"btrfs", 0x9123683E, false}, TypeCase{"tmpfs", 0x01021994, false},
                                           TypeCase{"overlayfs", 0x794C7630, false},
                                           TypeCase{"procfs", 0x9FA0, false}));

// The kernel's own file system answers for a path, and for a path that does
// not exist yet by its nearest existing parent.
TEST(NetworkFileSystem, APathIsJudgedByTheFileSystemItLiesOn)
{
    EXPECT_FALSE(netfs::IsOnNetworkFileSystem("/proc/self"));
    EXPECT_FALSE(netfs::IsOnNetworkFileSystem("/proc/no-such-entry/not/made/yet"));
}

}  // namespace
