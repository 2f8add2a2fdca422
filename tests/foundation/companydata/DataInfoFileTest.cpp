// A data folder on a share mounted under an ordinary path: the check that
// keeps a left "in use" mark from being taken back there, and a missing
// database file from being made there, must see the share.

#include "foundation/companydata/DataInfoFile.h"

#include "support/PrivateFuseMount.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(DataInfoFileShare, AFolderOnAMountedRemoteFileSystemIsOnTheNetworkAndALocalOneIsNot)
{
    EXPECT_FALSE(IsOnNetworkDrive(std::filesystem::temp_directory_path().string()));

    const fusetest::FuseProbeResult probe = fusetest::RunOnPrivateFuseMount([](const std::string& mount) {
        std::string answer;
        for (const std::string& folder : {mount, mount + "/0001"})
            answer += IsOnNetworkDrive(folder) ? "share " : "local ";
        return answer;
    });
    if (probe.unsupported)
        GTEST_SKIP() << "no FUSE mount can be made here: " << probe.error;
    ASSERT_TRUE(probe.mounted) << probe.error;
    EXPECT_EQ(probe.output, "share share ");
}

}  // namespace
