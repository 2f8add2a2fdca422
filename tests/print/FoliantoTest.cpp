/*
 * Exercises TFolianto, the writer of FOL print files. The tests cover its whole output against a
 * checked-in file, setters that refuse out-of-range input, page-number format checks, errors for
 * an unopened or unreachable file and for unencodable text, temporary file names, and copying
 * settings into a TFOLDEF record. Each test gets a fresh folder from SetUp, which TearDown
 * removes. A fixed writer clock keeps dated output the same between runs.
 */
#include "platform/Cp932.h"
#include "print/FolDef.h"
#include "print/Folianto.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace fol;

namespace {

// Reads in binary so CR LF and CP932 bytes compare exactly. A missing file gives an empty string,
// which the golden test asserts against.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class FoliantoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testsupport::MakeUniqueFolder("folianto");
        writer.SetClock([] { return EncodeDate(2026, 12, 11); });
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    TFolianto writer;
};

// The writer's whole output for a two-page document, compared byte for byte
// with the checked-in file (CP932, CR LF, upper-case hexadecimal colours).
// Only the folder line differs from run to run.
TEST_F(FoliantoTest, TwoPageDocumentMatchesTheGoldenFile)
{
    writer.DataFile = (folder / "doc.FOL").string();
    writer.Title = "試算表";
    writer.FormFile = "/forms/試算表.FOF";
    writer.Orientation = 1;
    writer.TopMargin = 50;
    writer.LeftMargin = 70;
    writer.FormTopMargin = 3;
    writer.FormLeftMargin = -4;
    writer.Colours.Net1 = 0xABCDEF;
    writer.Colours.User2 = 0x0000FF;
    writer.PrintFom = false;
    writer.SetCopie(3);
    writer.PageBango = true;
    writer.PageBangoLeft = 1800;
    writer.PageBangoTop = 2800;
    writer.PageBangoAlignment = TextAlign::Centre;
    writer.SetPageBangoFormat("- %d -");
    writer.BlankPage = 1;

    writer.OpenPrintFile(false);
    writer.WriteHeader();  // once per opened file: writes nothing more
    // The texts hold the separator, CR LF, a lone LF and an "E;" that a reader would take as a
    // page end. The golden file therefore fixes what the writer emits for each of them.
    writer.PrintText(100, 200, "a;b", "", 10, "", "黒", "OFF", "left", 0);
    writer.PrintText(100, 300, "勘定科目", "ＭＳ ゴシック", 12, "B", "青", "ON", "RIGHT", 10);
    writer.PrintText(100, 400, "一行目\r\n二行目\nE;三", "", 10, "", "0", "1", "CENTER", 0);
    writer.PrintLine(10, 20, 1900, 20, 2, 0, "赤", false);
    writer.PrintLine(10, 30, 1900, 30, 5, 1, "UCOLOR1", true);
    writer.PrintBox(10, 40, 200, 90, 1, 0, "黒", "薄網掛", 0);
    writer.NewPage();
    writer.PrintText(0, 0, "２頁", "OCR-B", 0, "DU", "16777215", "白", "", 6);
    writer.ClosePrintFile();
    // The two pages are the one opened by OpenPrintFile and the one added by NewPage.
    EXPECT_EQ(writer.PageNo, 2);

    // The golden folder is given at build time. The file holds "@FOLDER@" where this run's folder
    // goes, converted to CP932 just as the writer writes it.
    std::string expected = ReadBytes(fs::path(LEDRIX_PRINT_GOLDEN_DIR) / "two-pages.FOL");
    ASSERT_FALSE(expected.empty());
    const std::string marker = "@FOLDER@";
    expected.replace(expected.find(marker), marker.size(), cp932::FromUtf8(folder.string()));
    EXPECT_EQ(ReadBytes(folder / "doc.FOL"), expected);
}

TEST_F(FoliantoTest, PropertiesKeepTheirValueForRefusedInput)
{
    // Refused values leave the previous one: copies 0 and 100 keep 5. Zoom 25 is refused, leaving
    // 10, while 5 is taken. Scale 49 keeps 100, and print quality −5 keeps 0 while −2 is taken.
    // Colour mode 7, duplex 4 and collate 2 all keep 0.
    writer.SetCopie(5);
    writer.SetCopie(0);
    writer.SetCopie(100);
    EXPECT_EQ(writer.Copie(), 5);
    writer.SetZoom(25);
    EXPECT_EQ(writer.Zoom(), 10);
    writer.SetZoom(5);
    EXPECT_EQ(writer.Zoom(), 5);
    writer.SetScale(49);
    EXPECT_EQ(writer.Scale(), 100);
    writer.SetPrintQuality(-5);
    EXPECT_EQ(writer.PrintQuality(), 0);
    writer.SetPrintQuality(-2);
    EXPECT_EQ(writer.PrintQuality(), -2);
    writer.SetColorMode(7);
    EXPECT_EQ(writer.ColorMode(), 0);
    writer.SetDuplex(4);
    EXPECT_EQ(writer.Duplex(), 0);
    writer.SetCollate(2);
    EXPECT_EQ(writer.Collate(), 0);

    // Values from −50 to 50 are offsets from 1000, so 20 gives 1020 and −50 gives 950. 1050 is
    // stored as given. 900 and 51 fall back to 1000 instead of keeping the previous value.
    const std::pair<int, int> ratios[] = {{20, 1020}, {-50, 950}, {900, 1000}, {1050, 1050}, {51, 1000}};
    for (const auto& [given, stored] : ratios) {
        writer.SetVRATIO(given);
        writer.SetHRATIO(given);
        EXPECT_EQ(writer.VRATIO(), stored) << given;
        EXPECT_EQ(writer.HRATIO(), stored) << given;
    }
}

TEST_F(FoliantoTest, PageNumberFormatCountsItsPlaceholders)
{
    // The default format holds two placeholders, and both "%d" and "%D" count. A format with none,
    // three, a "%s" or a stray "%" turns PageBango off and resets the format to the default.
    EXPECT_EQ(writer.PageBangoPlaceholders(), 2);
    writer.PageBango = true;
    writer.SetPageBangoFormat("%d");
    EXPECT_EQ(writer.PageBangoPlaceholders(), 1);
    EXPECT_TRUE(writer.PageBango);
    writer.SetPageBangoFormat("P%D/%d");
    EXPECT_EQ(writer.PageBangoPlaceholders(), 2);
    for (const char* refused : {"Page", "%d %d %d", "%s of %d", "%d%"}) {
        writer.PageBango = true;
        writer.SetPageBangoFormat(refused);
        EXPECT_FALSE(writer.PageBango) << refused;
        EXPECT_EQ(writer.PageBangoFormat(), "(%d/%d)") << refused;
        EXPECT_EQ(writer.PageBangoPlaceholders(), 2) << refused;
    }
}

TEST_F(FoliantoTest, WritingWithoutAnOpenFileRaises)
{
    // Printing before OpenPrintFile raises, and so does opening a file in a folder that does not
    // exist.
    EXPECT_THROW(writer.PrintLine(0, 0, 1, 1, 1, 0, "黒", false), EInOutError);
    writer.DataFile = (folder / "missing-folder" / "x.FOL").string();
    EXPECT_THROW(writer.OpenPrintFile(false), EInOutError);
}

TEST_F(FoliantoTest, TextCp932CannotHoldIsRefusedWithoutWritingIt)
{
    writer.DataFile = (folder / "doc.FOL").string();
    writer.OpenPrintFile(false);
    // The failed text writes nothing and the file stays open, so the next line follows the header
    // directly.
    EXPECT_THROW(writer.PrintText(0, 0, "emoji 😀", "", 10, "", "黒", "1", "", 0), cp932::TextEncodingError);
    writer.PrintLine(1, 2, 3, 4, 1, 0, "黒", false);
    writer.ClosePrintFile();
    const std::string bytes = ReadBytes(writer.DataFile);
    EXPECT_EQ(bytes.find("emoji"), std::string::npos);
    EXPECT_TRUE(bytes.ends_with("FOLIANTO*\r\nLINE;1;2;3;4;1;0;" + cp932::FromUtf8("黒") + ";\r\n"));
}

TEST_F(FoliantoTest, TemporaryNameIsMadeInTheDataFilesFolder)
{
    // With true, the writer makes a "~" name in DataFile's folder, replaces DataFile with it and
    // takes DocTitle from the old name's stem.
    writer.DataFile = (folder / "データリスト.TMP").string();
    writer.OpenPrintFile(true);
    writer.ClosePrintFile();
    EXPECT_EQ(writer.DocTitle, "データリスト");
    const fs::path made(writer.DataFile);
    EXPECT_EQ(made.parent_path(), folder);
    EXPECT_EQ(made.filename().string().substr(0, 1), "~");
    EXPECT_EQ(ReadBytes(made).substr(0, 10), "*FOLIANTO*");
}

TEST_F(FoliantoTest, CopySettingsFillsTheRecord)
{
    writer.DataFile = "/tmp/a.FOL";
    writer.LeftMargin = 100;
    writer.EvenLeftMargin = 130;
    writer.SetVRATIO(20);
    TFOLDEF record;
    writer.CopySettings(record);
    // EvenShift is EvenLeftMargin − LeftMargin (130 − 100 = 30), and the ratio offset 20 is stored
    // as 1020. Without a Title, a default document title is used.
    EXPECT_EQ(record.EvenShift, 30);
    EXPECT_EQ(record.VRatio, 1020);
    EXPECT_EQ(record.DocTitle(), "FOLIANTO-VCL.2.5");
    EXPECT_EQ(record.PageNumbers.Placeholders, 2);
    writer.Title = "元帳";
    writer.CopySettings(record);
    EXPECT_EQ(record.DocTitle(), "元帳");
    writer.EvenLeftMargin = 0;
    writer.CopySettings(record);
    // An EvenLeftMargin of 0 gives a shift of 0, not −100.
    EXPECT_EQ(record.EvenShift, 0);
}

// A path cut to the record's field would name another file: refused.
TEST_F(FoliantoTest, PathLongerThanTheRecordFieldIsRefused)
{
    TFOLDEF record;
    // A 127-byte path fits, and 130 bytes raises while the record keeps the old path. The form
    // file is 96 ASCII bytes plus 16 two-byte characters, so 128 bytes, which is refused too.
    writer.DataFile = "/" + std::string(126, 'a');
    EXPECT_NO_THROW(writer.CopySettings(record));
    EXPECT_EQ(record.DataFile(), writer.DataFile);
    writer.DataFile = "/" + std::string(129, 'a');
    EXPECT_THROW(writer.CopySettings(record), EFolDefError);
    EXPECT_NE(record.DataFile(), writer.DataFile);
    writer.DataFile = "/tmp/x.FOL";
    writer.FormFile = "/" + std::string(63, 'a') + std::string(32, 'a') + "帳票帳票帳票帳票帳票帳票帳票帳票";
    EXPECT_THROW(writer.CopySettings(record), EFolDefError);
    // Names are cut at a character boundary instead.
    record.SetTitle(std::string(62, 'x') + "帳");
    EXPECT_EQ(record.Title(), std::string(62, 'x'));
}

}  // namespace
