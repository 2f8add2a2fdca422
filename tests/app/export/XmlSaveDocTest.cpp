/*
 * Checks TXmlSaveDoc, which builds an XML tree from a root, child nodes with an optional attribute
 * and text elements, and writes it as Shift_JIS bytes holding code page 932 text. SavedWithText
 * makes the smallest document around one text, and ReadBack parses those bytes again with libxml2
 * so the text can be compared after a round trip. The byte tests pin the declaration, the absence
 * of indentation, the escaping, and refusals that leave the tree untouched. The file tests, each
 * in its own TempDir, check that SaveToFile replaces the target only when the whole write
 * succeeds, and otherwise keeps the old bytes and mode and leaves no temporary file.
 */
#include "app/export/XmlSaveDoc.h"

#include "platform/Cp932.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Every saved document starts with this line and ends with one newline after the root.
const std::string Declaration = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n";

std::string ReadBytes(const fs::path& file)
{
    // Binary mode keeps the bytes exactly as they were written.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A document holding one text element under REPORT.
std::string SavedWithText(const std::string& text)
{
    // An empty standalone argument leaves the standalone attribute out.
    TXmlSaveDoc doc("1.0", "", "Shift_JIS");
    doc.CreateRootNode("REPORT", "");
    // A null parent adds the node under the root.
    doc.AddTextNode(doc.AddNode(nullptr, "BASIC"), "KOMONSAKINAME", "", "", text);
    return doc.SaveToBytes();
}

// The text of the first element of that name, read back by an XML reader.
std::string ReadBack(const std::string& bytes, const char* name)
{
    // XML_PARSE_NONET keeps the parser off the network; libxml2 decodes the bytes by their
    // declaration and returns text as UTF-8, so the result compares with the UTF-8 input.
    xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (doc == nullptr)
        return "<unreadable>";
    // Stays "<missing>" when no element has the name, so a failing check tells an absent element
    // from unreadable bytes.
    std::string found = "<missing>";
    // A depth-first walk in document order without recursion: go to the first child if there is
    // one, otherwise climb until a node has a next sibling and move to it; the walk ends when the
    // climb runs out of parents.
    for (xmlNodePtr n = xmlDocGetRootElement(doc); n != nullptr;) {
        if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0) {
            // The content is all text under the element; libxml2 allocates it, so it is copied and
            // then freed.
            xmlChar* c = xmlNodeGetContent(n);
            found = reinterpret_cast<const char*>(c);
            xmlFree(c);
            break;
        }
        if (n->children)
            n = n->children;
        else {
            while (n != nullptr && n->next == nullptr)
                n = n->parent;
            if (n)
                n = n->next;
        }
    }
    xmlFreeDoc(doc);
    return found;
}

class TempDir {
public:
    TempDir() : path_(testsupport::MakeUniqueFolder("xmlsavedoc")) {}
    // Removes the folder and all it holds when the test ends, also after an ASSERT returns early.
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

TEST(XmlSaveDocTest, WritesDeclarationTreeAndAttributeWithoutIndentation)
{
    TXmlSaveDoc doc("1.0", "", "Shift_JIS");
    doc.CreateRootNode("REPORT", "");
    TXmlNode system = doc.AddNode(nullptr, "SYSTEM");
    doc.AddTextNode(system, "GYOUMUPREFIX", "", "", "UG13");
    TXmlNode data = doc.AddNode(nullptr, "DATA");
    TXmlNode account = doc.AddNode(data, "KANJYOKAMOKU", "Count", "1");
    doc.AddTextNode(account, "KANJYOKAMOKU_CODE", "", "", "111");
    doc.AddTextNode(account, "KANJYOKAMOKU_ZANDAKA", "", "", "");
    TXmlNode sub = doc.AddNode(account, "HOJYOKAMOKU", "Count", "1");
    doc.AddTextNode(sub, "HOJYOKAMOKU_CODE", "", "", " ");

    // Elements follow each other without whitespace, an empty text gives a self-closing element, a
    // lone blank is kept, and the attribute is written in double quotes.
    EXPECT_EQ(doc.SaveToBytes(), Declaration +
                                     "<REPORT><SYSTEM><GYOUMUPREFIX>UG13</GYOUMUPREFIX></SYSTEM>"
                                     "<DATA><KANJYOKAMOKU Count=\"1\"><KANJYOKAMOKU_CODE>111</KANJYOKAMOKU_CODE>"
                                     "<KANJYOKAMOKU_ZANDAKA/>"
                                     "<HOJYOKAMOKU Count=\"1\"><HOJYOKAMOKU_CODE> </HOJYOKAMOKU_CODE></HOJYOKAMOKU>"
                                     "</KANJYOKAMOKU></DATA></REPORT>\n");
}

TEST(XmlSaveDocTest, StandaloneIsWrittenOnlyWhenGiven)
{
    TXmlSaveDoc doc("1.0", "yes", "Shift_JIS");
    doc.CreateRootNode("REPORT", "");
    // 57 is the length of the expected text, so the declaration is compared up to its closing
    // "?>".
    EXPECT_EQ(doc.SaveToBytes().substr(0, 57), "<?xml version=\"1.0\" encoding=\"Shift_JIS\" standalone=\"yes\"");
}

struct TextCase {
    const char* label;
    std::string text;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.label;
}

class XmlSaveDocTextTest : public testing::TestWithParam<TextCase> {};

// Every name goes into the file as its code page 932 bytes, escaped once,
// and an XML reader gets the same text back.
TEST_P(XmlSaveDocTextTest, StoresCp932BytesAndReadsBack)
{
    const std::string text = GetParam().text;
    const std::string bytes = SavedWithText(text);
    std::string escaped;
    // Only &, < and > are escaped, so quotes stay literal in element text; the "markup" case
    // becomes &lt;a&gt;&amp;"'.
    for (const char c : text)
        escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    // The expected bytes are the escaped text converted once to code page 932.
    const std::string expected = Declaration + "<REPORT><BASIC><KOMONSAKINAME>" + cp932::FromUtf8(escaped) +
                                 "</KOMONSAKINAME></BASIC></REPORT>\n";
    EXPECT_EQ(bytes, expected);
    // No character was written as a numeric reference; each went into the file as its own bytes.
    EXPECT_EQ(bytes.find("&#"), std::string::npos);
    EXPECT_EQ(ReadBack(bytes, "KOMONSAKINAME"), text);
}

// Besides markup, the cases use characters that code page 932 adds to plain Shift_JIS or maps
// differently from it, and half-width kana.
INSTANTIATE_TEST_SUITE_P(Names, XmlSaveDocTextTest,
                         testing::Values(TextCase{"ampersand", "A&B商事"}, TextCase{"markup", "<a>&\"'"},
                                         TextCase{"circled", "①支店"}, TextCase{"kabushiki", "㈱山田"},
                                         TextCase{"wave", "10～20"}, TextCase{"minus", "－5"},
                                         TextCase{"ibm_kanji", "髙橋"}, TextCase{"halfwidth_kana", "ｶﾌﾞｼｷ"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(XmlSaveDocTest, KnownCp932BytesOfTheExtendedCharacters)
{
    const std::string bytes = SavedWithText("①㈱～－髙ｱ");
    // A fixed byte sequence for the six characters in order, so this check does not rest on the
    // cp932::FromUtf8 converter used above.
    EXPECT_NE(bytes.find("\x87\x40\x87\x8A\x81\x60\x81\x7C\xFB\xFC\xB1"), std::string::npos);
}

TEST(XmlSaveDocTest, RefusesTextsThatWouldCorruptTheFile)
{
    TXmlSaveDoc doc("1.0", "", "Shift_JIS");
    TXmlNode root = doc.CreateRootNode("REPORT", "");
    // Not in code page 932, a control character, broken UTF-8, a bad name.
    EXPECT_THROW(doc.AddTextNode(root, "KOMONSAKINAME", "", "", "😀商事"), EXmlDocError);
    EXPECT_THROW(doc.AddTextNode(root, "KOMONSAKINAME", "", "", "A\x01"), EXmlDocError);
    EXPECT_THROW(doc.AddTextNode(root, "KOMONSAKINAME", "", "", "\xE3\x81"), EXmlDocError);
    EXPECT_THROW(doc.AddNode(root, "1BAD"), EXmlDocError);
    EXPECT_THROW(doc.AddNode(root, "A", "Count", "€"), EXmlDocError);
    // AddNode takes a null parent as the root, but AddTextNode refuses it even when a root exists.
    EXPECT_THROW(doc.AddTextNode(nullptr, "X", "", "", "x"), EXmlDocError);
    // A second root is refused.
    EXPECT_THROW(doc.CreateRootNode("REPORT", ""), EXmlDocError);
    // Nothing of the refused calls reached the document.
    EXPECT_EQ(doc.SaveToBytes(), Declaration + "<REPORT/>\n");
}

TEST(XmlSaveDocTest, AddNodeWithoutRootFails)
{
    TXmlSaveDoc doc("1.0", "", "Shift_JIS");
    // Without a root, even the null parent that stands for the root is refused.
    EXPECT_THROW(doc.AddNode(nullptr, "SYSTEM"), EXmlDocError);
}

TEST(XmlSaveDocTest, SaveReplacesTheFileAndAFailedSaveLeavesItAsItWas)
{
    TempDir dir;
    const fs::path file = dir.Path() / "ug.xml";
    {
        std::ofstream(file) << "old contents";
    }
    ::chmod(file.c_str(), 0640);
    TXmlSaveDoc doc("1.0", "", "Shift_JIS");
    doc.CreateRootNode("REPORT", "");
    doc.SaveToFile(file.string());
    EXPECT_EQ(ReadBytes(file), Declaration + "<REPORT/>\n");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0640));

    // A folder that does not exist, and one that cannot be written.
    EXPECT_THROW(doc.SaveToFile((dir.Path() / "missing" / "ug.xml").string()), EXmlDocError);
    const fs::path locked = dir.Path() / "locked";
    fs::create_directories(locked);
    {
        std::ofstream(locked / "ug.xml") << "kept";
    }
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(locked.c_str(), W_OK) != 0) {  // root may write anyway
        // Only where the folder really refuses writes can the refused save be checked.
        EXPECT_THROW(doc.SaveToFile((locked / "ug.xml").string()), EXmlDocError);
        EXPECT_EQ(ReadBytes(locked / "ug.xml"), "kept");
    }
    fs::permissions(locked, fs::perms::owner_all);
    // After the failed saves the folder holds only the kept file, so no temporary was left.
    EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 1);

    // A read-only file in a folder that may be written: a rename would
    // replace it, but the file's own permission refuses the save, to the
    // administrator too, and it keeps its bytes and mode.
    ::chmod((locked / "ug.xml").c_str(), 0444);
    try {
        doc.SaveToFile((locked / "ug.xml").string());
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const EXmlDocError& error) {
        // The message gives the document's path and the system's reason.
        EXPECT_EQ(std::string(error.what()),
                  "XML document " + (locked / "ug.xml").string() + ": cannot write: Permission denied");
    }
    EXPECT_EQ(ReadBytes(locked / "ug.xml"), "kept");
    EXPECT_EQ(fs::status(locked / "ug.xml").permissions() & fs::perms::all, fs::perms(0444));
    EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 1);
}

// The bytes go to the file as they are made: a write that fails part-way
// (here the process's file size limit) leaves the old file and no
// temporary beside it.
TEST(XmlSaveDocTest, AWriteThatFailsPartWayLeavesTheFileAsItWas)
{
    TempDir dir;
    const fs::path file = dir.Path() / "ug.xml";
    {
        std::ofstream(file) << "old contents";
    }
    TXmlSaveDoc doc("1.0", "", "Shift_JIS");
    TXmlNode root = doc.CreateRootNode("REPORT", "");
    // Each element is at least 32 bytes, so 20000 of them come to at least 640,000 bytes, far past
    // the 64 KiB limit set below.
    for (int i = 0; i < 20000; ++i)
        doc.AddTextNode(root, "KAMOKU", "CODE", std::to_string(i), "売掛金");

    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        doc.SaveToFile(file.string());
        ADD_FAILURE() << "a save over the size limit was reported done";
    } catch (const EXmlFileWriteError& error) {
        // The error carries the failed write's reason as a std::errc.
        EXPECT_EQ(error.Reason, std::errc::file_too_large) << error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(ReadBytes(file), "old contents");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
    // With the limit lifted the same save succeeds and the file exceeds 64 KiB, which shows the
    // first save did reach the limit.
    doc.SaveToFile(file.string());
    EXPECT_GT(fs::file_size(file), 64u * 1024u);
}

// The temporary file beside the target must not outgrow the file system's
// 255-byte limit on a name when the target's name comes near it.
TEST(XmlSaveDocTest, NamesUpToTheFileSystemsLimitAreSaved)
{
    TempDir dir;
    TXmlSaveDoc doc("1.0", "", "Shift_JIS");
    doc.CreateRootNode("REPORT", "");
    // Each length is that of the whole name: length minus 4 'u' characters plus ".xml", so 255 is
    // the limit itself.
    for (const std::size_t length : {247u, 250u, 255u}) {
        SCOPED_TRACE(length);
        const fs::path file = dir.Path() / (std::string(length - 4, 'u') + ".xml");
        doc.SaveToFile(file.string());
        EXPECT_EQ(ReadBytes(file), Declaration + "<REPORT/>\n");
        // The second save goes over an existing file, the replacing path.
        doc.SaveToFile(file.string());  // over the existing file too
        EXPECT_EQ(ReadBytes(file), Declaration + "<REPORT/>\n");
        // Removed so the next length starts in an empty folder.
        fs::remove(file);
    }
}
