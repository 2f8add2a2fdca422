// Which recorded identities name the object that stands at a path now, where
// the file system's id is only its device number (XFS: 0x700 << 32 on
// /dev/loop0, 0x701 << 32 once the disk came back on /dev/loop1).

#include "foundation/files/FileIdentity.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t Loop0 = 0x700;
constexpr std::uint64_t Loop1 = 0x701;

TFileIdentity File(std::uint64_t device, std::uint64_t fileSystem)
{
    return {device, 131, 9, 1765000000123456789, fileSystem};
}

TFileIdentity Folder(std::uint64_t device, std::uint64_t fileSystem, std::int64_t born = -1)
{
    return {device, 128, -1, -1, fileSystem, born};
}

constexpr std::int64_t Born = 1765000000987654321;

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
        // A folder's inode alone names nothing across devices; with its
        // birth time it names the folder as a file's size and time do.
        {"a folder on another device", Folder(Loop0, Loop0 << 32), Folder(Loop1, Loop1 << 32), false},
        {"a folder on the same device", Folder(Loop0, Loop0 << 32), Folder(Loop0, Loop0 << 32), true},
        {"a folder born then, on another device", Folder(Loop0, Loop0 << 32, Born), Folder(Loop1, Loop1 << 32, Born),
         true},
        {"a folder born at another time, on another device", Folder(Loop0, Loop0 << 32, Born),
         Folder(Loop1, Loop1 << 32, Born + 1), false},
        {"a folder born at another time, on the same device", Folder(Loop0, Loop0 << 32, Born),
         Folder(Loop0, Loop0 << 32, Born + 1), false},
        {"a folder recorded without its birth, on another device", Folder(Loop0, Loop0 << 32),
         Folder(Loop1, Loop1 << 32, Born), false},
        {"a folder recorded without its birth, on the same device", Folder(Loop0, Loop0 << 32),
         Folder(Loop0, Loop0 << 32, Born), true},
        {"a folder born then, two file systems with their own ids", Folder(Loop0, 0x1234abcd5678ef01, Born),
         Folder(Loop1, 0x2234abcd5678ef01, Born), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.same, c.recorded == c.now);
        EXPECT_EQ(c.same, c.now == c.recorded);
    }
}

// What a journal writes is what it reads back: a folder's birth time too, and
// the forms written before it.
TEST(FileIdentity, TheTextReadsBackAsWritten)
{
    for (const TFileIdentity& id : {File(Loop0, Loop0 << 32), File(Loop0, 0), Folder(Loop0, Loop0 << 32, Born),
                                    Folder(Loop0, 0, Born), Folder(Loop0, Loop0 << 32), Folder(Loop0, 0)}) {
        SCOPED_TRACE(IdentityText(id));
        const std::optional<TFileIdentity> back = IdentityFromText(IdentityText(id));
        ASSERT_TRUE(back);
        EXPECT_EQ(id.Device, back->Device);
        EXPECT_EQ(id.Inode, back->Inode);
        EXPECT_EQ(id.Size, back->Size);
        EXPECT_EQ(id.ModifiedNs, back->ModifiedNs);
        EXPECT_EQ(id.FileSystem, back->FileSystem);
        EXPECT_EQ(id.BornNs, back->BornNs);
    }
    for (const char* bad : {"1792:128@", "1792:128@x", "1792:128:9:5@7", "1792:128@-1", "@5"})
        EXPECT_FALSE(IdentityFromText(bad)) << bad;
    // A folder as it is now names its birth where the file system keeps it.
    const std::optional<TFileIdentity> here = FolderIdentityOf(::testing::TempDir());
    ASSERT_TRUE(here);
    if (here->BornNs >= 0) {
        EXPECT_EQ(here, IdentityFromText(IdentityText(*here)));
    }
}
