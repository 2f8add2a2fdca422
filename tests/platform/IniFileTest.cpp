/*
 * Tests IniFile, a reader and writer of sectioned key=value files, on raw bytes on disk. The areas
 * covered are CP932 text by default and UTF-8 after a byte order mark, line ends, ASCII-only case
 * folding, trimming and quotes, integer and boolean parsing, and malformed lines that writes keep.
 * Also covered are merged duplicate sections, refused names and values, missing files and folders,
 * undecodable text, and writers in two processes. The fixture gives each test a fresh folder. Put
 * seeds exact bytes, IniFile is driven through its public methods, and Get compares the bytes the
 * file ends up holding.
 */
#include "platform/IniFile.h"
#include "support/BoundedWait.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Each test gets its own temporary folder, and the fixture deletes it with its contents
// afterwards, so tests can reuse file names such as q.ini without seeing one another's files.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "inifile-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, which is why the template is a mutable string; a
        // null result stops the test before dir_ is used.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    static void Put(const std::string& path, const std::string& bytes)
    {
        // Binary mode writes the bytes untranslated, so CR, LF, NUL and multibyte sequences reach
        // the file exactly; the temporary stream closes at the end of the statement.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Get(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file as raw bytes; a stream that failed to open yields an empty string.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

using Lines = std::vector<std::string>;

// The expected bytes pin both the CP932 encoding and the layout of a file created from nothing:
// the header first, then the keys in the order written, each line ending in CR LF.
TEST_F(IniFileTest, JapaneseNamesAndValuesRoundTripAsCp932WithCrLf)
{
    IniFile ini(PathOf("jp.ini"));
    // "ソ" has the trail byte 0x5C ("\") and ① is one of CP932's own characters.
    ini.WriteString("会社", "ソフト", "株式会社①");
    ini.WriteInteger("会社", "件数", 12);

    EXPECT_EQ(Get(ini.FileName()),
              "[\x89\xEF\x8E\xD0]\r\n"
              "\x83\x5C\x83\x74\x83\x67=\x8A\x94\x8E\xAE\x89\xEF\x8E\xD0\x87\x40\r\n"
              "\x8C\x8F\x90\x94=12\r\n");
    EXPECT_EQ(ini.ReadString("会社", "ソフト", ""), "株式会社①");
    EXPECT_EQ(ini.ReadInteger("会社", "件数", 0), 12);
    EXPECT_EQ(ini.ReadSections(), Lines{"会社"});
}

TEST_F(IniFileTest, LineEndsOfOtherToolsReadTheSameAndWritesUseCrLf)
{
    // The lf and cr variants hold the same lines with other ends, one lacking a final line end;
    // after the writes, every variant must equal this CRLF text plus w=4, so unchanged lines also
    // come back with CR LF.
    const std::string crlf = "[A]\r\nx=1\r\ny = two \r\n\r\n[B]\r\nz=3\r\n";
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"lf.ini", "[A]\nx=1\ny = two \n\n[B]\nz=3"},
        {"cr.ini", "[A]\rx=1\ry = two \r\r[B]\rz=3\r"},
        {"crlf.ini", crlf},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        Put(PathOf(f.name), f.bytes);
        IniFile ini(PathOf(f.name));
        EXPECT_EQ(ini.ReadSections(), (Lines{"A", "B"}));
        // Spaces around key and value are trimmed on read, while the file itself keeps "y = two "
        // as written.
        EXPECT_EQ(ini.ReadSectionValues("A"), (Lines{"x=1", "y=two"}));
        EXPECT_EQ(ini.ReadString("B", "z", ""), "3");

        ini.WriteString("B", "z", "3");  // same value: the file needs no rewrite
        ini.WriteString("B", "w", "4");
        // w=4 lands right after the last key of B, and the blank line between the sections
        // survives.
        EXPECT_EQ(Get(ini.FileName()), "[A]\r\nx=1\r\ny = two \r\n\r\n[B]\r\nz=3\r\nw=4\r\n");
    }
}

TEST_F(IniFileTest, NamesCompareCaseInsensitivelyForAsciiOnly)
{
    Put(PathOf("case.ini"), "[Section]\r\nKey=v\r\n\x82\x60=full\r\n");  // "Ａ=full"
    IniFile ini(PathOf("case.ini"));
    EXPECT_EQ(ini.ReadString("SECTION", "key", "-"), "v");
    // Padding around the requested names is trimmed before comparing, the same as for names read
    // from the file.
    EXPECT_EQ(ini.ReadString("  section ", " KEY ", "-"), "v");
    EXPECT_TRUE(ini.ValueExists("section", "KEY"));
    EXPECT_EQ(ini.ReadString("Section", "Ａ", "-"), "full");
    EXPECT_EQ(ini.ReadString("Section", "ａ", "-"), "-");  // full-width letters compare exactly

    // Writing through other casing updates the existing line in place and keeps the file's own
    // spelling of both header and key.
    ini.WriteString("SECTION", "KEY", "w");
    EXPECT_EQ(Get(ini.FileName()), "[Section]\r\nKey=w\r\n\x82\x60=full\r\n");
}

TEST_F(IniFileTest, ValuesAreTrimmedAndLoseOnePairOfQuotes)
{
    const struct {
        const char* line;
        const char* value;
    } cases[] = {
        {"k=plain", "plain"},
        {"k =  spaced\t ", "spaced"},
        {"k=\" keep \"", " keep "},
        {"k='single'", "single"},
        {"k=\"mixed'", "\"mixed'"},
        {"k=\"", "\""},
        {"k=\"\"", ""},
        {"k=\"\"x\"\"", "\"x\""},
        {"k=a=b", "a=b"},
        {"k=", ""},
        {"k=a ; not a comment", "a ; not a comment"},
    };
    // One matching pair of double or single quotes is stripped, keeping the inside untrimmed;
    // mismatched or lone quotes stay. Only the first = splits key from value, and a semicolon
    // after it belongs to the value. For example, ""x"" loses only its outer pair and gives "x" in
    // quotes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Put(PathOf("q.ini"), std::string("[S]\r\n") + c.line + "\r\n");
        // A new IniFile reads each freshly put file; "default" is never an expected value, so a
        // line the parser dropped shows up as a failure.
        EXPECT_EQ(IniFile(PathOf("q.ini")).ReadString("S", "k", "default"), c.value);
    }
}

// Decimal with a sign, hex with 0x, 0X or $, and a quoted number all parse. Hex up to 32 bits
// wraps into int32, so 0xFFFFFFFF is -1. Decimal outside int32, trailing junk, an empty value, a
// bare prefix or a fraction give the default -99.
TEST_F(IniFileTest, IntegersAndBooleansFollowTIniFile)
{
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"42", 42},
        {"-5", -5},
        {"+7", 7},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$10", 16},
        {"0xFFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", -99},
        {"0x100000000", -99},
        {"12a", -99},
        {"abc", -99},
        {"0x", -99},
        {"", -99},
        {"\"8\"", 8},
        {"1.5", -99},
    };
    // One IniFile serves all cases; each WriteString replaces N/v, so every read sees the text
    // just written.
    IniFile ini(PathOf("n.ini"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ini.WriteString("N", "v", c.text);
        EXPECT_EQ(ini.ReadInteger("N", "v", -99), c.value);
    }
    EXPECT_EQ(ini.ReadInteger("N", "absent", 120), 120);

    // WriteBool stores 1 or 0, and ReadBool reads the value as a number: 2 is true, while the word
    // true is no number and falls back to the default.
    ini.WriteBool("B", "on", true);
    ini.WriteBool("B", "off", false);
    ini.WriteString("B", "two", "2");
    ini.WriteString("B", "word", "true");
    EXPECT_EQ(ini.ReadString("B", "on", ""), "1");
    EXPECT_EQ(ini.ReadString("B", "off", ""), "0");
    EXPECT_TRUE(ini.ReadBool("B", "on", false));
    EXPECT_FALSE(ini.ReadBool("B", "off", true));
    EXPECT_TRUE(ini.ReadBool("B", "two", false));
    EXPECT_FALSE(ini.ReadBool("B", "word", false));  // not a number: the default
    EXPECT_TRUE(ini.ReadBool("B", "absent", true));
}

TEST_F(IniFileTest, MalformedLinesAreIgnoredByReadsAndKeptByWrites)
{
    // 0xED40 decodes to a character that CP932 writes back as 0xFA5C, so the
    // comment only survives when untouched lines keep their own bytes.
    const std::string original =
        "orphan=1\r\n"
        "; comment \xED\x40\r\n"
        "[A]\r\n"
        "junk line\r\n"
        "=no key\r\n"
        "[broken\r\n"
        "a=1\r\n"
        "\r\n"
        "[B]\r\n";
    Put(PathOf("m.ini"), original);
    IniFile ini(PathOf("m.ini"));
    // Reads skip the lines before the first header, the lines without = or with an empty key, and
    // the unclosed header, so only A and B are sections and A holds just a.
    EXPECT_EQ(ini.ReadSections(), (Lines{"A", "B"}));
    EXPECT_EQ(ini.ReadSection("A"), Lines{"a"});
    EXPECT_EQ(ini.ReadString("", "orphan", "-"), "-");
    EXPECT_FALSE(ini.SectionExists("B"));  // a bare header holds no keys

    // b goes right after a, A's last key line, and before the blank line; C is unknown, so it is
    // appended at the end with its key.
    ini.WriteString("A", "b", "2");
    ini.WriteString("C", "c", "3");
    EXPECT_EQ(Get(ini.FileName()),
              "orphan=1\r\n; comment \xED\x40\r\n[A]\r\njunk line\r\n=no key\r\n[broken\r\na=1\r\nb=2\r\n"
              "\r\n[B]\r\n[C]\r\nc=3\r\n");
}

TEST_F(IniFileTest, RepeatedSectionsReadAsOneAndEraseCompletely)
{
    // Sections differing only in case merge on read, in file order and under the first spelling;
    // when k and K both exist, the first copy wins.
    Put(PathOf("d.ini"), "[A]\r\nk=first\r\nx=1\r\n[B]\r\nb=1\r\n[a]\r\nK=second\r\ny=2\r\n");
    IniFile ini(PathOf("d.ini"));
    EXPECT_EQ(ini.ReadSections(), (Lines{"A", "B"}));
    EXPECT_EQ(ini.ReadSectionValues("A"), (Lines{"k=first", "x=1", "y=2"}));

    ini.DeleteKey("A", "K");
    EXPECT_FALSE(ini.ValueExists("A", "k"));  // no older copy shows through
    EXPECT_EQ(ini.ReadSection("A"), (Lines{"x", "y"}));

    // The name is matched without case, so both A blocks go, leaving only B.
    ini.EraseSection("a");
    EXPECT_FALSE(ini.SectionExists("A"));
    EXPECT_EQ(Get(ini.FileName()), "[B]\r\nb=1\r\n");

    ini.DeleteKey("B", "b");
    // Deleting the last key keeps the empty header; deleting an absent key or section below leaves
    // the bytes unchanged.
    EXPECT_EQ(Get(ini.FileName()), "[B]\r\n");
    ini.DeleteKey("B", "absent");
    ini.EraseSection("absent");
    EXPECT_EQ(Get(ini.FileName()), "[B]\r\n");
}

TEST_F(IniFileTest, ReplaceSectionRewritesItInPlace)
{
    Put(PathOf("h.ini"), "[A]\r\na=1\r\n[Hist]\r\nHIST1=old\r\nHIST2=older\r\n[Z]\r\nz=1\r\n[hist]\r\nHIST9=x\r\n");
    IniFile ini(PathOf("h.ini"));
    // The new keys take the first matching block's place under the given spelling, and the later
    // [hist] block is dropped. Keys differing only in case become one entry at the first position
    // with the last value, so hist1 turns HIST1 into /newest.
    ini.ReplaceSection("HIST", {{"HIST1", "/new"}, {"HIST2", "/old"}, {"hist1", "/newest"}});
    EXPECT_EQ(Get(ini.FileName()), "[A]\r\na=1\r\n[HIST]\r\nHIST1=/newest\r\nHIST2=/old\r\n[Z]\r\nz=1\r\n");

    // Replacing a missing section with no keys still appends an empty header; CreateSection on a
    // name that exists in other casing adds nothing.
    ini.ReplaceSection("New", {});
    EXPECT_EQ(ini.ReadSections(), (Lines{"A", "HIST", "Z", "New"}));
    ini.CreateSection("new");
    ini.CreateSection("Other");
    EXPECT_EQ(ini.ReadSections(), (Lines{"A", "HIST", "Z", "New", "Other"}));
}

// Blank section names or names with ] or a line break are refused, as are empty keys, keys with =
// or CR, and keys starting with ; or [. Values with line breaks or NUL, or with no form in the
// file's encoding, are refused too. EraseSection checks its name even though nothing would be
// erased, and no refusal changes the file.
TEST_F(IniFileTest, NamesAndValuesThatWouldCorruptTheFileAreRefused)
{
    const std::string original = "[S]\r\nk=v\r\n";
    Put(PathOf("r.ini"), original);
    IniFile ini(PathOf("r.ini"));
    const struct {
        const char* section;
        const char* key;
        std::string value;
    } cases[] = {
        {"", "k", "v"},
        {"  ", "k", "v"},
        {"a]b", "k", "v"},
        {"a\nb", "k", "v"},
        {"S", "", "v"},
        {"S", "a=b", "v"},
        {"S", ";k", "v"},
        {"S", "[k", "v"},
        {"S", "a\r", "v"},
        {"S", "k", "a\r\nb"},
        {"S", "k", std::string("a\0b", 3)},
        {"S", "k", "\xF0\x9F\x98\x80"},  // no CP932 form
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), IniFileError);
    }
    EXPECT_THROW(ini.ReplaceSection("S", {{"a=b", "1"}}), IniFileError);
    EXPECT_THROW(ini.EraseSection("a]"), IniFileError);
    EXPECT_EQ(Get(ini.FileName()), original);
    EXPECT_EQ(fs::directory_iterator(dir_)->path().filename(), "r.ini");  // no temporary file left

    // = is allowed in a value, unlike in a key, since only the first = on a line splits it.
    ini.WriteString("S", "k", "a=b");
    EXPECT_EQ(ini.ReadString("S", "k", ""), "a=b");
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndMissingFolderFailsWrites)
{
    for (const std::string& path : {PathOf("absent.ini"), PathOf("nofolder/absent.ini")}) {
        SCOPED_TRACE(path);
        IniFile ini(path);
        EXPECT_EQ(ini.ReadString("S", "k", "dflt"), "dflt");
        EXPECT_EQ(ini.ReadInteger("S", "k", 7), 7);
        EXPECT_TRUE(ini.ReadSections().empty());
        EXPECT_FALSE(ini.SectionExists("S"));
        // Removals on a missing file do nothing and never create it.
        ini.EraseSection("S");
        ini.DeleteKey("S", "k");
        EXPECT_FALSE(fs::exists(path));
    }
    IniFile lost(PathOf("nofolder/absent.ini"));
    // A write does not create missing parent folders; it throws and leaves no folder behind.
    EXPECT_THROW(lost.WriteString("S", "k", "v"), IniFileError);
    EXPECT_FALSE(fs::exists(PathOf("nofolder")));

    IniFile fresh(PathOf("fresh.ini"));
    fresh.WriteString("S", "k", "v");
    EXPECT_EQ(Get(fresh.FileName()), "[S]\r\nk=v\r\n");
}

// Undecodable text is reported with a fault kind, a 1-based line number and an empty File(). Both
// the read and the write fail, and the bytes stay as they were.
TEST_F(IniFileTest, FileThatIsNotTextIsRefusedWithItsLineAndLeftAlone)
{
    struct BadText {
        const char* what;
        std::string bytes;
        IniTextFault fault;
        std::size_t line;
    };
    // The UTF-8 check applies only after a byte order mark; otherwise the text is checked as
    // CP932.
    const BadText cases[] = {
        {"a lead byte without its trail byte", "[S]\r\nk=\x81\x20\r\n", IniTextFault::NotCp932, 2},
        {"a NUL inside a valid line", "[S]\nk=v\nj=a\0b\n"s, IniTextFault::Nul, 3},
        {"a file filled with zeros", std::string(64, '\0'), IniTextFault::Nul, 1},
        {"not UTF-8 after the mark", "\xEF\xBB\xBF[S]\nk=\xFF\n", IniTextFault::NotUtf8, 2},
    };
    for (const BadText& c : cases) {
        SCOPED_TRACE(c.what);
        Put(PathOf("bad.ini"), c.bytes);
        IniFile ini(PathOf("bad.ini"));
        try {
            ini.ReadString("S", "other", "");
            ADD_FAILURE() << "read";
        } catch (const IniFileError& error) {
            EXPECT_EQ(error.TextFault(), c.fault);
            EXPECT_EQ(error.Line(), c.line);
            EXPECT_TRUE(error.File().empty());
        }
        EXPECT_THROW(ini.WriteString("S", "other", "1"), IniFileError);
        EXPECT_EQ(Get(ini.FileName()), c.bytes);
    }

    // A path that names a folder fails with IniFileError instead of reading as a missing file.
    IniFile folder(dir_.string());  // exists but is no file
    EXPECT_THROW(folder.ReadString("S", "k", ""), IniFileError);
}

TEST_F(IniFileTest, Utf8FileWithByteOrderMarkStaysUtf8)
{
    Put(PathOf("u.ini"), "\xEF\xBB\xBF[日本]\nキー=値\n");
    IniFile ini(PathOf("u.ini"));
    EXPECT_EQ(ini.ReadString("日本", "キー", ""), "値");
    // The mark and UTF-8 are kept on writing, so a character with no CP932 form is accepted here,
    // while line ends still become CR LF.
    ini.WriteString("日本", "絵", "\xF0\x9F\x98\x80");
    EXPECT_EQ(Get(ini.FileName()), "\xEF\xBB\xBF[日本]\r\nキー=値\r\n絵=\xF0\x9F\x98\x80\r\n");

    // The same object reads the file again on each call, so the bytes replaced by Put are seen and
    // refused.
    Put(PathOf("u.ini"), "\xEF\xBB\xBF[S]\nk=\xFF\n");
    EXPECT_THROW(ini.ReadString("S", "k", ""), IniFileError);
}

// Each process writes 60 distinct keys to its own section of one file; only if no write overwrote
// another's changes do both sections end with all 60 keys.
TEST_F(IniFileTest, ConcurrentWritersInTwoProcessesLoseNoKeys)
{
    IniFile ini(PathOf("shared.ini"));
    constexpr int kEach = 60;
    // The parent's IniFile is made before fork, while the child builds its own and reports any
    // exception through its exit status.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        int status = 0;
        try {
            IniFile mine(PathOf("shared.ini"));
            for (int i = 0; i < kEach; ++i)
                mine.WriteInteger("Child", "k" + std::to_string(i), i);
        } catch (...) {
            status = 1;
        }
        ::_exit(status);
    }
    for (int i = 0; i < kEach; ++i)
        ini.WriteInteger("Parent", "k" + std::to_string(i), i);
    // The parent waits for the child to finish before counting keys.
    const int status = testsupport::WaitBounded(child, "the writing child");
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ini.ReadSection("Parent").size(), static_cast<std::size_t>(kEach));
    EXPECT_EQ(ini.ReadSection("Child").size(), static_cast<std::size_t>(kEach));
}

}  // namespace
