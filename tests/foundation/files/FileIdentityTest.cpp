// Which recorded identities name the object that stands at a path now, where
// the file system's id is only its device number (XFS: 0x700 << 32 on
// /dev/loop0, 0x701 << 32 once the disk came back on /dev/loop1).

#include "foundation/files/FileIdentity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint64_t Loop0 = 0x700;
constexpr std::uint64_t Loop1 = 0x701;

TFileIdentity File(std::uint64_t device, std::uint64_t fileSystem)
{
    return {device, 131, 9, 1765000000123456789, fileSystem};
}

TFileIdentity Folder(std::uint64_t device, std::uint64_t fileSystem)
{
    return {device, 128, -1, -1, fileSystem};
}

}  // namespace

TEST(FileIdentity, AnIdThatIsTheDeviceNumberSaysNothingOfTheFileSystem)
{
    struct Case {
        const char* name;
        TFileIdentity recorded;
        TFileIdentity now;
        bool same;
    };
    TFileIdentity later = File(Loop1, Loop1 << 32);
    later.ModifiedNs += 1;
    TFileIdentity grown = File(Loop1, Loop1 << 32);
    grown.Size += 1;
    TFileIdentity other = File(Loop1, Loop1 << 32);
    other.Inode += 1;
    const std::vector<Case> cases{
        {"a file, its disk on another loop device", File(Loop0, Loop0 << 32), File(Loop1, Loop1 << 32), true},
        {"a file, the id as statvfs packs it", File(Loop0, Loop0), File(Loop1, Loop1), true},
        {"a file on the same device", File(Loop0, Loop0 << 32), File(Loop0, Loop0 << 32), true},
        {"a file whose time differs", File(Loop0, Loop0 << 32), later, false},
        {"a file whose size differs", File(Loop0, Loop0 << 32), grown, false},
        {"another inode", File(Loop0, Loop0 << 32), other, false},
        // Ids that are no device number (ext4's from its UUID) still decide.
        {"a file, two file systems with their own ids", File(Loop0, 0x1234abcd5678ef01),
         File(Loop1, 0x2234abcd5678ef01), false},
        {"a file, its own id then, the device's now", File(Loop0, 0x1234abcd5678ef01), File(Loop1, Loop1 << 32), true},
        // A folder's inode alone names nothing across devices.
        {"a folder on another device", Folder(Loop0, Loop0 << 32), Folder(Loop1, Loop1 << 32), false},
        {"a folder on the same device", Folder(Loop0, Loop0 << 32), Folder(Loop0, Loop0 << 32), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.same, c.recorded == c.now);
        EXPECT_EQ(c.same, c.now == c.recorded);
    }
}
