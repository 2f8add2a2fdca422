// The archiver against an independent LZH reader (lhasa) and against
// archives made by hand, byte for byte.

#include "comm/archive/Crc16.h"
#include "comm/archive/LzhArchive.h"
#include "comm/CommTestFiles.h"
#include "platform/ChildProcess.h"
#include "support/BoundedWait.h"

#include <gtest/gtest.h>

#include <random>

#include <sys/statvfs.h>

using namespace comm;

namespace {

// A fixed seed makes the noise repeatable; each byte keeps the low 8 bits of one 32-bit output.
std::string RandomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (auto& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Text-like data with long and short repeats, as a database backup has.
std::string PagedBytes(std::size_t size)
{
    std::mt19937 random(7);
    std::string bytes;
    while (bytes.size() < size) {
        // Each round appends a short text with a number below 5000, a zero run of 0 to 299 bytes,
        // and 0 to 39 random bytes seeded by the length so far.
        bytes += "ACCOUNT " + std::to_string(random() % 5000) + " 現金 ";
        bytes.append(random() % 300, '\0');
        bytes += RandomBytes(random() % 40, static_cast<unsigned>(bytes.size()));
    }
    // The last round usually overshoots, so the result is cut back to exactly size bytes.
    bytes.resize(size);
    return bytes;
}

// lhasa's own reading of one member, to stdout.
std::string LhasaPrint(const std::string& archive, const std::string& folder)
{
    // lha's output goes to a file inside the test folder, so TempFolder removes it with the rest.
    const std::string output = folder + "/lhasa.out";
    proc::ChildOptions options;
    options.stdoutTarget = proc::OutputTarget::ToFile(output);
    options.stderrTarget = proc::OutputTarget::Discard();
    proc::ChildProcess lha({"lha", "pq", archive}, options);
    lha.Start();
    // The EXPECT marks the test failed if lha does not finish successfully within WaitBounded's
    // limit, but whatever the file holds is still returned.
    EXPECT_TRUE(testsupport::WaitBounded(lha, "lha pq " + archive).Succeeded());
    return ReadFileBytes(output);
}

// True only when "lha tq" exits successfully within the bound; both of its output streams are
// discarded.
bool LhasaTests(const std::string& archive)
{
    proc::ChildOptions options;
    options.stdoutTarget = proc::OutputTarget::Discard();
    options.stderrTarget = proc::OutputTarget::Discard();
    proc::ChildProcess lha({"lha", "tq", archive}, options);
    lha.Start();
    return testsupport::WaitBounded(lha, "lha tq " + archive).Succeeded();
}

// Double quotes keep a path with blanks as one argument of the Unlha command line; quotes inside
// the path are not escaped.
std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

struct TPackCase {
    const char* Name;
    std::string Bytes;
};

// Found by gtest for printing parameters, so a failing case shows its name and size instead of
// megabytes of bytes.
void PrintTo(const TPackCase& c, std::ostream* os)
{
    *os << c.Name << " (" << c.Bytes.size() << " bytes)";
}

class PackedArchive : public testing::TestWithParam<TPackCase> {};

TEST_P(PackedArchive, LhasaReadsWhatPackWritesAndExtractGivesTheSameBytes)
{
    TempFolder folder;
    const std::string source = folder / "qhacc.fbk";
    const std::string archive = folder / "qhacc.lzh";
    WriteFileBytes(source, GetParam().Bytes);

    // Unlha returns 0 on success; the archive is then checked by lhasa, independently, and by the
    // archiver's own check.
    ASSERT_EQ(0, Unlha("a " + Quoted(archive) + " " + Quoted(source)));
    EXPECT_TRUE(LhasaTests(archive));
    EXPECT_EQ(GetParam().Bytes, LhasaPrint(archive, folder.Path()));
    EXPECT_TRUE(UnlhaCheckArchive(archive, 2));

    std::filesystem::create_directory(folder / "ComR");
    // The destination folder is passed with a trailing slash, as in every extract call here.
    ASSERT_EQ(0, Unlha("e " + Quoted(archive) + " " + Quoted(folder / "ComR/")));
    EXPECT_EQ(GetParam().Bytes, ReadFileBytes(folder / "ComR/qhacc.fbk"));
}

// The cases run from an empty member and a single byte through short repeats, 1 MiB of zeros and
// incompressible noise to 1.5 MB of backup-like data.
INSTANTIATE_TEST_SUITE_P(Contents, PackedArchive,
                         testing::Values(TPackCase{"empty", ""}, TPackCase{"one byte", "x"},
                                         TPackCase{"short text", "abcabcabcabc hello hello hello"},
                                         TPackCase{"long zero runs", std::string(1 << 20, '\0')},
                                         TPackCase{"noise", RandomBytes(300000, 1)},
                                         TPackCase{"backup-like pages", PagedBytes(1500000)}));

TEST(LzhArchive, CompressesRepetitiveData)
{
    TempFolder folder;
    WriteFileBytes(folder / "a.fbk", PagedBytes(1000000));
    ASSERT_EQ(0, Unlha("a " + Quoted(folder / "a.lzh") + " " + Quoted(folder / "a.fbk")));
    // The archive must come out under 333333 bytes, a third of the input.
    EXPECT_LT(std::filesystem::file_size(folder / "a.lzh"), 1000000u / 3);
}

TEST(LzhArchive, PathsWithBlanksAndAddingKeepsOtherMembers)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "with blank");
    const std::string archive = folder / "with blank/x.lzh";
    WriteFileBytes(folder / "with blank/one.fbk", "first version");
    WriteFileBytes(folder / "with blank/two.fbk", "second member");
    ASSERT_EQ(0, Unlha("a " + Quoted(archive) + " " + Quoted(folder / "with blank/one.fbk")));
    ASSERT_EQ(0, Unlha("a " + Quoted(archive) + " " + Quoted(folder / "with blank/two.fbk")));
    WriteFileBytes(folder / "with blank/one.fbk", "replaced version");
    // Adding one.fbk again after changing it must give the new content on extraction, and two.fbk
    // must survive both adds.
    ASSERT_EQ(0, Unlha("a " + Quoted(archive) + " " + Quoted(folder / "with blank/one.fbk")));
    EXPECT_TRUE(LhasaTests(archive));

    std::filesystem::create_directory(folder / "out dir");
    ASSERT_EQ(0, Unlha("e " + Quoted(archive) + " " + Quoted(folder / "out dir/")));
    EXPECT_EQ("replaced version", ReadFileBytes(folder / "out dir/one.fbk"));
    EXPECT_EQ("second member", ReadFileBytes(folder / "out dir/two.fbk"));
}

TEST(LzhArchive, FailedCommandsReportNotZeroAndLeaveNoFile)
{
    TempFolder folder;
    EXPECT_NE(0, Unlha("a " + Quoted(folder / "x.lzh") + " " + Quoted(folder / "missing.fbk")));
    // The x command is given an archive that does not exist, since the add above failed.
    EXPECT_NE(0, Unlha("x " + Quoted(folder / "x.lzh") + " " + Quoted(folder / "y")));
    // The closing quote is left off, so the command line cannot be parsed.
    EXPECT_NE(0, Unlha("a \"" + folder.Path() + "/x.lzh"));
    EXPECT_NE(0, Unlha("e " + Quoted(folder / "missing.lzh") + " " + Quoted(folder.Path() + "/")));
    EXPECT_FALSE(UnlhaCheckArchive(folder / "missing.lzh", 2));
    // None of the failed commands may leave a file behind, not even a partial x.lzh.
    EXPECT_TRUE(FolderEntries(folder.Path()).empty());
}

// Damage anywhere is found by the check and by extracting, which then
// leaves no file.
TEST(LzhArchive, DamagedArchivesFailTheCheckAndExtractNothing)
{
    TempFolder folder;
    WriteFileBytes(folder / "d.fbk", PagedBytes(200000));
    ASSERT_EQ(0, Unlha("a " + Quoted(folder / "d.lzh") + " " + Quoted(folder / "d.fbk")));
    const std::string sound = ReadFileBytes(folder / "d.lzh");

    struct TDamage {
        const char* Name;
        std::string Bytes;
    };
    std::string flippedData = sound;
    // XOR with 0x10 flips one bit of the middle byte, well past the header of this archive.
    flippedData[sound.size() / 2] = static_cast<char>(flippedData[sound.size() / 2] ^ 0x10);
    std::string flippedHeader = sound;
    // Byte 12 lies in the original-size field (bytes 11 to 14) of the level-2 base header, so the
    // stored header CRC no longer matches.
    flippedHeader[12] = static_cast<char>(flippedHeader[12] ^ 0x01);
    const TDamage damages[] = {{"flipped data byte", flippedData},
                               {"flipped header byte", flippedHeader},
                               {"truncated", sound.substr(0, sound.size() - 100)},
                               {"header only", sound.substr(0, 40)},
                               {"not an archive", "just some text, not an archive"}};
    std::filesystem::create_directory(folder / "out");
    for (const TDamage& d : damages) {
        SCOPED_TRACE(d.Name);
        WriteFileBytes(folder / "bad.lzh", d.Bytes);
        EXPECT_FALSE(UnlhaCheckArchive(folder / "bad.lzh", 2));
        EXPECT_NE(0, Unlha("e " + Quoted(folder / "bad.lzh") + " " + Quoted(folder / "out/")));
        // Extraction must leave out/ empty after every case, which rules out a partly written
        // member.
        EXPECT_TRUE(FolderEntries(folder / "out").empty());
    }
}

// A level-2 archive written here byte by byte: one stored (-lh0-) member.
std::string HandMadeStoredArchive(const std::string& name, const std::string& data)
{
    // le16 writes a value as two little-endian bytes; le32 writes its low half first, then its
    // high half.
    auto le16 = [](unsigned v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; };
    auto le32 = [&](unsigned v) { return le16(v & 0xFFFF) + le16(v >> 16); };
    // The data CRC is computed with the archiver's own UpdateCrc16, starting from 0.
    const std::uint16_t dataCrc = UpdateCrc16(0, reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    // Base header, then the CRC header (type 0) and the name header (type 1).
    const unsigned size = 26 + 5 + 3 + static_cast<unsigned>(name.size());
    // The header size counts 26 base bytes, a 5-byte CRC header and a name header of 3 bytes plus
    // the name, e.g. 43 for "plain.txt". Then come the method, packed and original sizes (both the
    // data length for a stored member), a fixed time, the attribute, level 2, the data CRC, an OS
    // byte and the size 5 of the first extended header.
    std::string h = le16(size) + "-lh0-" + le32(static_cast<unsigned>(data.size())) +
                    le32(static_cast<unsigned>(data.size())) + le32(0x5F5E1000) + "\x20" + "\x02" + le16(dataCrc) +
                    "U" + le16(5);
    // The CRC extended header: type 0, a zero placeholder for the header CRC, and the size of the
    // name header that follows.
    h += std::string("\x00", 1) + le16(0) + le16(3 + static_cast<unsigned>(name.size()));
    // The name header: type 1, the name, and a next size of 0 that ends the chain.
    h += "\x01" + name + le16(0);
    const std::uint16_t headerCrc = UpdateCrc16(0, reinterpret_cast<const std::uint8_t*>(h.data()), h.size());
    // The CRC is taken over the whole header with its placeholder still zero, then written at
    // offset 27, just after the 26-byte base header and the type byte.
    h.replace(27, 2, le16(headerCrc));
    // The member data follows its header, and a single zero byte after it marks the end of the
    // archive.
    return h + data + std::string("\x00", 1);
}

TEST(LzhArchive, ExtractsAHandMadeStoredArchive)
{
    TempFolder folder;
    const std::string archive = HandMadeStoredArchive("plain.txt", "stored, not compressed");
    WriteFileBytes(folder / "h.lzh", archive);
    ASSERT_TRUE(LhasaTests(folder / "h.lzh"));  // the hand-made bytes are a sound archive
    EXPECT_TRUE(UnlhaCheckArchive(folder / "h.lzh", 2));
    ASSERT_EQ(0, Unlha("e " + Quoted(folder / "h.lzh") + " " + Quoted(folder.Path() + "/")));
    EXPECT_EQ("stored, not compressed", ReadFileBytes(folder / "plain.txt"));
}

TEST(LzhArchive, RefusesMemberNamesThatLeaveTheFolder)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "in");
    // A parent path, ".." alone and a name with a folder part must all be refused.
    for (const std::string name : {"../escape.txt", "..", "sub/inner.txt"}) {
        SCOPED_TRACE(name);
        WriteFileBytes(folder / "evil.lzh", HandMadeStoredArchive(name, "payload"));
        EXPECT_NE(0, Unlha("e " + Quoted(folder / "evil.lzh") + " " + Quoted(folder / "in/")));
        EXPECT_TRUE(FolderEntries(folder / "in").empty());
        // escape.txt would land in the TempFolder root if "../" were followed from in/.
        EXPECT_FALSE(FileExists(folder / "escape.txt"));
    }
}

// An archive's first member with its declared size and data CRC replaced,
// and the header's own CRC made right again, as a hostile archive would be.
std::string Redeclared(std::string archive, std::uint32_t size, std::uint16_t dataCrc)
{
    // put writes value as the given number of little-endian bytes starting at offset at.
    auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            archive[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    // The offsets assume a level-2 first header with the CRC extended header first: original size
    // at 11, data CRC at 21, header CRC at 27.
    put(11, size, 4);
    put(21, dataCrc, 2);
    // The header CRC is zeroed before it is recomputed, so it is taken the same way as in
    // HandMadeStoredArchive.
    put(27, 0, 2);
    // The first two bytes give the level-2 header size, which spans all of its extended headers.
    const std::size_t headerSize =
        static_cast<unsigned char>(archive[0]) | (static_cast<unsigned char>(archive[1]) << 8);
    put(27, UpdateCrc16(0, reinterpret_cast<const std::uint8_t*>(archive.data()), headerSize), 2);
    return archive;
}

TEST(LzhArchive, RefusesAMemberThatExpandsBeyondItsDeclaredSize)
{
    TempFolder folder;
    const std::string data = PagedBytes(100000);
    WriteFileBytes(folder / "d.fbk", data);
    ASSERT_EQ(0, Unlha("a " + Quoted(folder / "d.lzh") + " " + Quoted(folder / "d.fbk")));
    // The header claims the first 60000 bytes, with their CRC.
    const std::uint16_t crc = UpdateCrc16(0, reinterpret_cast<const std::uint8_t*>(data.data()), 60000);
    WriteFileBytes(folder / "long.lzh", Redeclared(ReadFileBytes(folder / "d.lzh"), 60000, crc));
    std::filesystem::create_directory(folder / "out");

    EXPECT_FALSE(UnlhaCheckArchive(folder / "long.lzh", 2));
    EXPECT_NE(0, Unlha("e " + Quoted(folder / "long.lzh") + " " + Quoted(folder / "out/")));
    EXPECT_TRUE(FolderEntries(folder / "out").empty());
}

TEST(LzhArchive, RefusesMembersThatDeclareMoreThanTheFreeSpaceBeforeWritingAny)
{
    TempFolder folder;
    // A sound first member, then enough members that each declare 4 GiB to
    // pass the free space of the folder's file system.
    const std::string sound = HandMadeStoredArchive("first.txt", "a sound member");
    WriteFileBytes(folder / "d.fbk", PagedBytes(2000));
    ASSERT_EQ(0, Unlha("a " + Quoted(folder / "d.lzh") + " " + Quoted(folder / "d.fbk")));
    // A member taken from a packed archive is redeclared to 0xFFFFFFFF bytes, the largest 32-bit
    // size, with a data CRC of 0.
    std::string big = Redeclared(ReadFileBytes(folder / "d.lzh"), 0xFFFFFFFFu, 0);
    // Dropping the end mark lets copies of this member be chained one after another.
    big.pop_back();  // the end mark
    struct statvfs space {};
    ASSERT_EQ(0, ::statvfs(folder.Path().c_str(), &space));
    // f_bavail counts blocks free to an unprivileged user; times f_frsize it gives bytes.
    const std::uint64_t free = std::uint64_t{space.f_bavail} * space.f_frsize;
    std::string archive = sound.substr(0, sound.size() - 1);
    // Steps from 0 up to free + 0xFFFFFFFF, so the declared total passes the free space by a whole
    // member. With 10 GiB free the loop runs for 0, 4294967295, 8589934590 and 12884901885, giving
    // four members that declare 17179869180 bytes.
    for (std::uint64_t declared = 0; declared <= free + 0xFFFFFFFFu; declared += 0xFFFFFFFFu)
        archive += big;
    // The end mark closes the chained archive.
    archive += std::string(1, '\0');
    WriteFileBytes(folder / "bomb.lzh", archive);
    std::filesystem::create_directory(folder / "out");

    EXPECT_NE(0, Unlha("e " + Quoted(folder / "bomb.lzh") + " " + Quoted(folder / "out/")));
    // An empty out/ shows that not even first.txt, the sound first member, was written before the
    // refusal.
    EXPECT_TRUE(FolderEntries(folder / "out").empty());
}

}  // namespace
