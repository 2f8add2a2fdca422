// The file cipher: a round trip gives the same bytes, and every failure
// leaves no target.

#include "comm/archive/FileCipher.h"
#include "comm/CommTestFiles.h"

#include <gtest/gtest.h>

using namespace comm;

namespace {

// The explicit length 21 keeps the three trailing bytes, a NUL among them, that a C string would
// cut off; the 200000 'z' bytes make the file large.
const std::string kPlain = std::string("LZH archive bytes \x00\x01\x02", 21) + std::string(200000, 'z');

TEST(FileCipher, RoundTripsWithTheRightPassphraseAndTheBarePrefix)
{
    TempFolder folder;
    WriteFileBytes(folder / "qhacc.lzh", kPlain);
    // The passphrase is taken by value from the braced list of C strings, so each case runs on a
    // fresh std::string.
    for (const std::string passphrase : {"JM7385abc123", "JM7385"}) {
        SCOPED_TRACE(passphrase);
        ASSERT_TRUE(EncryptFile(folder / "qhacc.lzh", folder / "qhacc.wen", passphrase));
        // The enciphered file must not contain the plaintext's readable opening.
        EXPECT_EQ(std::string::npos, ReadFileBytes(folder / "qhacc.wen").find("LZH archive bytes"));
        ASSERT_TRUE(DecryptFile(folder / "qhacc.wen", folder / "back.lzh", passphrase));
        EXPECT_EQ(kPlain, ReadFileBytes(folder / "back.lzh"));
    }
}

TEST(FileCipher, TheSameFileEnciphersDifferentlyEachTime)
{
    TempFolder folder;
    WriteFileBytes(folder / "a.lzh", kPlain);
    ASSERT_TRUE(EncryptFile(folder / "a.lzh", folder / "1.wen", "JM7385pw"));
    ASSERT_TRUE(EncryptFile(folder / "a.lzh", folder / "2.wen", "JM7385pw"));
    // The same file and passphrase enciphered twice must give different bytes.
    EXPECT_NE(ReadFileBytes(folder / "1.wen"), ReadFileBytes(folder / "2.wen"));
}

TEST(FileCipher, AWrongPassphraseOrDamagedFileLeavesNoTarget)
{
    TempFolder folder;
    WriteFileBytes(folder / "a.lzh", kPlain);
    ASSERT_TRUE(EncryptFile(folder / "a.lzh", folder / "a.wen", "JM7385right"));
    const std::string sound = ReadFileBytes(folder / "a.wen");

    std::string flippedBody = sound;
    // XOR with 1 flips the lowest bit of the middle byte; the next case flips the last byte in the
    // same way.
    flippedBody[sound.size() / 2] = static_cast<char>(flippedBody[sound.size() / 2] ^ 1);
    std::string flippedTag = sound;
    flippedTag.back() = static_cast<char>(flippedTag.back() ^ 1);
    struct TCase {
        const char* Name;
        std::string Bytes;
        std::string Passphrase;
    };
    const TCase cases[] = {{"wrong passphrase", sound, "JM7385wrong"},
                           {"flipped body byte", flippedBody, "JM7385right"},
                           {"flipped tag byte", flippedTag, "JM7385right"},
                           {"truncated", sound.substr(0, sound.size() - 1), "JM7385right"},
                           {"too short to be one", sound.substr(0, 20), "JM7385right"},
                           {"not enciphered", kPlain, "JM7385right"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFileBytes(folder / "in.wen", c.Bytes);
        EXPECT_FALSE(DecryptFile(folder / "in.wen", folder / "out.lzh", c.Passphrase));
        // Every refused decrypt must leave no out.lzh, so one target name can serve all cases.
        EXPECT_FALSE(FileExists(folder / "out.lzh"));
    }
    // An existing target stays as it was; no temporary file stays beside it.
    WriteFileBytes(folder / "out.lzh", "earlier");
    EXPECT_FALSE(DecryptFile(folder / "a.wen", folder / "out.lzh", "JM7385wrong"));
    EXPECT_EQ("earlier", ReadFileBytes(folder / "out.lzh"));
    EXPECT_EQ(4u, FolderEntries(folder.Path()).size());  // a.lzh, a.wen, in.wen, out.lzh
}

TEST(FileCipher, AMissingSourceGivesNoTarget)
{
    TempFolder folder;
    // Neither direction may create its target when its source file is missing.
    EXPECT_FALSE(EncryptFile(folder / "none.lzh", folder / "x.wen", "JM7385"));
    EXPECT_FALSE(DecryptFile(folder / "none.wen", folder / "x.lzh", "JM7385"));
    EXPECT_TRUE(FolderEntries(folder.Path()).empty());
}

}  // namespace
