/*
 * Tests saving a print file together with the files it names, and opening the saved set again.
 * SavePrintFileSet copies the form, sub-forms and pictures into one folder under names built from
 * a chosen base name, and rewrites the print file's lines to point at the copies.
 * CheckPrintFileForOpen reads the header back into settings, or returns an error message when the
 * file cannot be shown. The first test deletes the originals and draws the form and then the data
 * through PageInterpreter from the copies alone. Each test works in its own folder, which TearDown
 * removes.
 */
#include "platform/Cp932.h"
#include "print/FolFile.h"
#include "print/FolHeader.h"
#include "print/PageInterpreter.h"
#include "print/PreviewFiles.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace fol;

namespace {

class PreviewFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testsupport::MakeUniqueFolder("previewfiles");
        // src/other holds a second picture with the same file name as one in src, to force
        // distinct copy names.
        fs::create_directories(folder / "src" / "other");
        fs::create_directories(folder / "saved");
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Write(const fs::path& path, const std::vector<std::string>& utf8)
    {
        std::ofstream out(path, std::ios::binary);
        for (const auto& line : utf8)
            out << cp932::FromUtf8(line) << "\r\n";
        return path.string();
    }
    // Saves a 4×4 BMP of one colour so that pixel checks can tell which copy was drawn.
    std::string Bitmap(const fs::path& path, Qt::GlobalColor colour)
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(colour);
        image.save(QString::fromStdString(path.string()), "BMP");
        return path.string();
    }
    std::vector<std::string> LinesOf(const std::string& path)
    {
        FolFile file;
        // EXPECT_TRUE lets a failed open be reported and still return an empty list.
        EXPECT_TRUE(file.Open(path));
        std::vector<std::string> out;
        for (const auto& line : file.Lines())
            out.push_back(cp932::ToUtf8(line));
        return out;
    }

    fs::path folder;
};

// A print file with its form, a sub-form and two pictures of one name saved
// as a set, the originals removed, and the set drawn again from its copies.
TEST_F(PreviewFilesTest, SavedSetDrawsWithoutTheOriginals)
{
    const fs::path src = folder / "src";
    const std::string form = Write(src / "base.FOF", {"BOX;0;0;100;100;1;0;黒;赤;0;"});
    const std::string sub = Write(src / "sub.FOF", {"BOX;0;0;100;100;1;0;黒;青;0;"});
    const std::string red = Bitmap(src / "logo.BMP", Qt::red);
    const std::string green = Bitmap(src / "other" / "logo.BMP", Qt::green);
    HeaderValues header;
    header.FormFile = form;
    header.PaperSize = 12;
    header.Orientation = 1;
    header.TopMargin = 150;
    header.NetColour1 = 0x123456;
    header.FormPrint = true;
    // HeaderLines writes the header first, and out[26] being the first record shows the header
    // takes 26 lines, with *FORMFILE at index 6.
    std::vector<std::string> lines = HeaderLines(header);
    lines.push_back("FORM;" + sub + ";FALSE;200;0;");
    lines.push_back("IMAGE;0;200;100;300;" + red + ";1;");
    lines.push_back("IMAGE;200;200;300;300;" + green + ";0;");
    lines.push_back("CHART;c;0;400;100;500;1;");
    lines.push_back("TEXT;0;600;本文;;10;");
    const std::string print = Write(src / "d.TMP", lines);

    // The form is copied as the base name plus .FOF, the sub-form as _FORMAT-1, and the two
    // logo.BMP files as _logo and _2_logo so they do not clash. The CHART record becomes an IMAGE
    // of _CHART.WMF, which stays absent with no chart source.
    const SavedPrintFile saved = SavePrintFileSet(print, form, (folder / "saved").string(), "保存");
    const std::string base = (folder / "saved" / "保存").string();
    EXPECT_EQ(saved.PrintFile, base + ".FOL");
    EXPECT_EQ(saved.FormFile, base + ".FOF");
    const auto out = LinesOf(saved.PrintFile);
    ASSERT_EQ(out.size(), lines.size());
    EXPECT_EQ(out[6], "*FORMFILE=" + base + ".FOF");
    EXPECT_EQ(out[26], "FORM;" + base + "_FORMAT-1.FOF;FALSE;200;0;");
    EXPECT_EQ(out[27], "IMAGE;0;200;100;300;" + base + "_logo.BMP;1;");
    EXPECT_EQ(out[28], "IMAGE;200;200;300;300;" + base + "_2_logo.BMP;0;");
    EXPECT_EQ(out[29], "IMAGE;0;400;100;500;" + base + "_CHART.WMF;0;");
    EXPECT_EQ(out[30], "TEXT;0;600;本文;;10;");
    EXPECT_FALSE(fs::exists(base + "_CHART.WMF"));  // no chart source draws it

    // The saved header must give back the form path, paper, orientation, margin and colour set
    // before saving.
    const OpenedPrintFile opened = CheckPrintFileForOpen(saved.PrintFile);
    EXPECT_EQ(opened.Error, "");
    EXPECT_EQ(opened.Settings.FormFile, saved.FormFile);
    EXPECT_EQ(opened.Settings.PaperSize, 12);
    EXPECT_EQ(opened.Settings.Orientation, 1);
    EXPECT_EQ(opened.Settings.TopMargin, 150);
    EXPECT_EQ(opened.Settings.NetColour1, 0x123456u);

    // With the originals removed, only the copies named in the saved files can supply the pictures
    // and forms.
    fs::remove_all(src);
    QImage page(400, 400, QImage::Format_RGB32);
    page.setDotsPerMeterX(10000);
    page.setDotsPerMeterY(10000);
    page.fill(Qt::white);
    TFOLDEF settings;
    PageInterpreter interpreter(settings);
    {
        QPainter painter(&page);
        FolFile formFile, printFile;
        ASSERT_TRUE(formFile.Open(opened.Settings.FormFile));
        DrawInputs in;
        // The form is drawn as a form page first and the data over it into the same image, so each
        // of the four squares shows which copied file reached the page.
        in.Kind = DrawKind::Fom;
        interpreter.DrawPrintPage(formFile, painter, in);
        ASSERT_TRUE(printFile.Open(saved.PrintFile));
        in.Kind = DrawKind::Dat;
        interpreter.DrawPrintPage(printFile, painter, in);
    }
    EXPECT_EQ(page.pixelColor(50, 50), QColor(255, 0, 0));    // the form
    EXPECT_EQ(page.pixelColor(250, 50), QColor(0, 0, 255));   // the sub-form
    EXPECT_EQ(page.pixelColor(50, 250), QColor(255, 0, 0));   // one picture
    EXPECT_EQ(page.pixelColor(250, 250), QColor(0, 255, 0));  // and the other
}

TEST_F(PreviewFilesTest, SavingWithoutAFormEmptiesItsLine)
{
    HeaderValues header;
    header.FormFile = "/gone/form.FOF";
    std::vector<std::string> lines = HeaderLines(header);
    lines.push_back("TEXT;0;0;A;;10;");
    const std::string print = Write(folder / "d.TMP", lines);
    // With no form given, the form line is emptied rather than keeping the old path, no .FOF is
    // written, and the file still opens without error.
    const SavedPrintFile saved = SavePrintFileSet(print, "", (folder / "saved").string(), "n");
    EXPECT_EQ(saved.FormFile, "");
    EXPECT_EQ(LinesOf(saved.PrintFile)[6], "*FORMFILE=");
    EXPECT_FALSE(fs::exists(folder / "saved" / "n.FOF"));
    EXPECT_EQ(CheckPrintFileForOpen(saved.PrintFile).Error, "");
}

TEST_F(PreviewFilesTest, OpenRefusesWhatItCannotShow)
{
    HeaderValues header;
    header.FormFile = (folder / "missing.FOF").string();
    const std::string missingForm = Write(folder / "a.FOL", HeaderLines(header));
    const std::string notPrint = Write(folder / "b.FOL", {"TEXT;0;0;A;;10;"});
    struct Case {
        std::string Path, Error;
    };
    // A file without the print header and a file that does not exist give the same message, while
    // a header naming a missing form reports that form's path.
    for (const Case& c : {Case{notPrint, "[FOLIANTO]印刷ファイルではありません。"},
                          Case{(folder / "none.FOL").string(), "[FOLIANTO]印刷ファイルではありません。"},
                          Case{missingForm, "<" + header.FormFile + "> が見つかりません。"}})
        EXPECT_EQ(CheckPrintFileForOpen(c.Path).Error, c.Error) << c.Path;
}

}  // namespace
