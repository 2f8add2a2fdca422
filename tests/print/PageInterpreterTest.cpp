/*
 * Tests PageInterpreter, which reads the records of a page from a CP932 FolFile and draws them
 * through a QPainter. The InterpreterTest fixture owns a TFOLDEF that the tests change after the
 * interpreter is built, so the interpreter must see those later changes. It also holds a unique
 * folder set as LEDRIX_DOCUMENTS, where the error log read by Log appears. Record draws on a
 * RecordingDevice that keeps each line, text, rect and image with its pen, font, brush and
 * transform. Render draws on a 400×400 image at 254 dpi for pixel checks. Free paging functions
 * and FormFieldTables are tested on plain line lists.
 */
#include "platform/Cp932.h"
#include "print/ErrorLog.h"
#include "print/FolFile.h"
#include "print/PageInterpreter.h"
#include "support/ScopedEnv.h"
#include "RecordingDevice.h"
#include "metafile/MetafileWriter.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace fol;

namespace {

// Lines of a page as the file holds them (CP932).
std::vector<std::string> Lines(std::initializer_list<const char*> utf8)
{
    // Each UTF-8 literal is converted to CP932, the encoding the interpreter reads.
    std::vector<std::string> out;
    for (const char* line : utf8)
        out.push_back(cp932::FromUtf8(line));
    return out;
}

class InterpreterTest : public ::testing::Test {
protected:
    void SetUp() override { InstallFontSubstitutes(); }

    // Writes the lines in CP932 with CRLF ends into the fixture folder and returns the path, for
    // records such as FORM that name a file.
    std::string WriteFile(const std::string& name, std::initializer_list<const char*> utf8)
    {
        const fs::path path = folder / name;
        std::ofstream out(path, std::ios::binary);
        for (const auto& line : Lines(utf8))
            out << line << "\r\n";
        return path.string();
    }

    std::string Log() const
    {
        // The error log is read from the folder LEDRIX_DOCUMENTS points at and converted to UTF-8
        // so the Japanese messages can be searched.
        std::ifstream in(folder / ErrorLogName, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return cp932::ToUtf8(out.str());
    }

    // Draws the page on the recording device (1 unit = 0.1 mm).
    bool Record(std::initializer_list<const char*> page, DrawInputs in = {})
    {
        FolFile file = FolFile::FromLines(Lines(page));
        QPainter painter(&device);
        // Returns what DrawPrintPage returns: the tests expect false when a page-end record
        // stopped the drawing and true when the file ran out.
        return interpreter.DrawPrintPage(file, painter, in);
    }

    QImage Render(std::initializer_list<const char*> page, DrawInputs in = {})
    {
        // At 10000 dots per metre one pixel is one 0.1 mm page unit, so pixel coordinates equal
        // record coordinates.
        QImage image(400, 400, QImage::Format_RGB32);
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        image.fill(Qt::white);
        FolFile file = FolFile::FromLines(Lines(page));
        QPainter painter(&image);
        interpreter.DrawPrintPage(file, painter, in);
        return image;
    }

    // Members are initialised in declaration order, so own must come before folder, which copies
    // its path, and settings before interpreter, which is built from it.
    const testsupport::UniqueFolder own{"interp"};
    const fs::path folder = own.Path();
    // Points the documents variable at the test folder for the fixture's lifetime, which is where
    // Log looks for the error log.
    ScopedEnv documents{"LEDRIX_DOCUMENTS", folder.string()};
    TFOLDEF settings;
    PageInterpreter interpreter{settings};
    RecordingDevice device;
};

// One placement rule, with the paper codes for the document and the printer handed to
// UpdateRatios.
struct PlacementCase {
    const char* Name;
    DrawKind Kind;
    bool Even;
    bool Printer;
    int DocumentPaper, PrinterPaper;
    QLineF Expected;
};

std::ostream& operator<<(std::ostream& out, const PlacementCase& c)
{
    return out << c.Name;
}

class PlacementTest : public InterpreterTest, public ::testing::WithParamInterface<PlacementCase> {};

// L' 100, T' 200, even shift 30, form margins 7/9, corrections 3/4: the
// line LINE;1000;1000;2000;1500 lands where each placement rule says.
TEST_P(PlacementTest, PlacesTheLine)
{
    // Worked through for FormOnPrinter: x = 1000 + 100 (L') + 30 (even shift) + 7 (form margin) +
    // 3 (correction) = 1140, and y = 1000 + 200 + 9 + 4 = 1213.
    const PlacementCase& c = GetParam();
    settings.EvenShift = 30;
    settings.FormLeftMargin = 7;
    settings.FormTopMargin = 9;
    settings.LeftCorrect = 3;
    settings.TopCorrect = 4;
    interpreter.SetAdjustedMargins(100, 200);
    interpreter.UpdateRatios(c.DocumentPaper, c.PrinterPaper);
    DrawInputs in;
    in.Kind = c.Kind;
    in.EvenSheet = c.Even;
    in.Printer = c.Printer;
    Record({"LINE;1000;1000;2000;1500;"}, in);
    const auto lines = device.Of(Drawn::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Line, c.Expected);
}

// In A4OnB5, the margins are added first and the sum is then scaled: 1100 × 0.867 = 953.7 → 954,
// 1200 × 0.865 = 1038, 2100 × 0.867 → 1821 and 1700 × 0.865 = 1470.5 → 1471. The pair 9/44 leaves
// the coordinates unscaled.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    ::testing::Values(
        PlacementCase{"Margins", DrawKind::Dat, false, false, 9, 9, QLineF(1100, 1200, 2100, 1700)},
        PlacementCase{"EvenSheetShift", DrawKind::Dat, true, false, 9, 9, QLineF(1130, 1200, 2130, 1700)},
        PlacementCase{"FormMargins", DrawKind::Fom, false, false, 9, 9, QLineF(1107, 1209, 2107, 1709)},
        PlacementCase{"PrinterCorrections", DrawKind::Dat, false, true, 9, 9, QLineF(1103, 1204, 2103, 1704)},
        PlacementCase{"FormOnPrinter", DrawKind::Fom, true, true, 9, 9, QLineF(1140, 1213, 2140, 1713)},
        // A4 printed on B5: 867 per mille across, 865 down.
        PlacementCase{"A4OnB5", DrawKind::Dat, false, false, 9, 13, QLineF(954, 1038, 1821, 1471)},
        PlacementCase{"UnlistedPairKeepsRatios", DrawKind::Dat, false, false, 9, 44, QLineF(1100, 1200, 2100, 1700)}));

TEST_F(InterpreterTest, MarginRecordsOriginAndPens)
{
    interpreter.SetAdjustedMargins(100, 200);
    Record({"TOPMARGIN;50;", "LINE;0;0;10;0;3;1;赤;", "LEFTMARGIN;-20;", "ELINE;0;0;0;10;25;0;;", "BP;300;400;2;0;青;",
            "LINEB;10;20;", "LINEB;30;20;"});
    const auto lines = device.Of(Drawn::Line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Line, QLineF(100, 250, 110, 250));
    EXPECT_EQ(lines[0].Pen.width(), 3);
    EXPECT_EQ(lines[0].Pen.style(), Qt::DashLine);
    EXPECT_EQ(lines[0].Pen.capStyle(), Qt::FlatCap);
    EXPECT_EQ(lines[0].Pen.color(), QColor(255, 0, 0));
    EXPECT_EQ(lines[1].Line, QLineF(80, 250, 80, 260));
    // ELINE widths are in 0.01 mm, so 25 becomes 2.5 page units, rounded to 3.
    EXPECT_EQ(lines[1].Pen.width(), 3);  // 25 × 0.01 mm, rounded
    EXPECT_EQ(lines[2].Line, QLineF(380, 650, 390, 670));
    EXPECT_EQ(lines[2].Pen.color(), QColor(0, 0, 255));
    EXPECT_EQ(lines[3].Line, QLineF(390, 670, 410, 670));
    // The next page starts at the document margins again.
    EXPECT_EQ(interpreter.AdjustedLeft(), 100);
    EXPECT_EQ(interpreter.AdjustedTop(), 200);
    // Clears the recording so the next page's line is the first one found.
    device.Items().clear();
    Record({"LINE;0;0;10;0;"});
    EXPECT_EQ(device.Of(Drawn::Line)[0].Line, QLineF(100, 200, 110, 200));
}

TEST_F(InterpreterTest, PageEndsAndZoom)
{
    // A page end as the first record stops the page at once, so nothing is drawn and false is
    // returned.
    EXPECT_FALSE(Record({"E;", "LINE;0;0;1;1;"}));
    EXPECT_TRUE(device.Items().empty());
    // A lower-case e with text after it still ends a page. The first call stops there, and the
    // second call goes on from the following line to the end of the file.
    FolFile file = FolFile::FromLines(Lines({"LINE;0;0;10;10;", "e;more", "LINE;5;5;6;6;"}));
    QPainter painter(&device);
    DrawInputs in;
    in.Zoom = 5;
    EXPECT_FALSE(interpreter.DrawPrintPage(file, painter, in));
    EXPECT_TRUE(interpreter.DrawPrintPage(file, painter, in));
    const auto lines = device.Of(Drawn::Line);
    ASSERT_EQ(lines.size(), 2u);
    // With Zoom 5 the recorded transform maps the 10-unit line to 5 units.
    EXPECT_EQ(lines[0].Transform.map(lines[0].Line), QLineF(0, 0, 5, 5));
}

// The recorded text sits at its top-left plus the ascent of the same font.
TEST_F(InterpreterTest, TextPositionsFollowTheFontMetrics)
{
    // The margins add 100 across and 200 down, so a record at (500, 300) starts at (600, 500).
    // CENTER pulls it left by half the rounded width, RIGHT by the whole width. The record ending
    // 0;1 moves left by half the width of "A" and up by lround(35 × 0.5 − 0.55) = 17.
    interpreter.SetAdjustedMargins(100, 200);
    Record({"TEXT;500;300;ABC;IPAGothic;10;;;;;", "TEXT;500;400;ABC;IPAGothic;10;;黒;1;CENTER;0;0;",
            "TEXT;500;500;ABC;IPAGothic;10;;黒;1;RIGHT;", "TEXT;500;600;ABC;IPAGothic;10;;黒;1;;0;1;",
            "TEXT;500;700;A\tBC;IPAGothic;10;", "TEXT;0;0;DE;IPAGothic;10;"});
    const QFont font = RecordFont("IPAGothic", 35, TextStyle{});  // 10 pt at 254 dpi
    const QFontMetricsF fm(font, &device);
    const double w = fm.horizontalAdvance("ABC");
    const double a = fm.ascent();
    const auto texts = device.Of(Drawn::Text);
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0].Font.pixelSize(), 35);
    EXPECT_EQ(texts[0].Point, QPointF(600, 500 + a));
    EXPECT_EQ(texts[1].Point, QPointF(600 - std::lround(w / 2), 600 + a));
    EXPECT_EQ(texts[2].Point, QPointF(600 - std::lround(w), 700 + a));
    const int q = std::lround(35 * 0.5 - 0.55);
    EXPECT_EQ(texts[3].Point, QPointF(600 - std::lround(fm.horizontalAdvance("A") / 2), 800 - q + a));
    EXPECT_EQ(texts[4].Text, "A");
    EXPECT_EQ(texts[5].Text, "BC");
    // The tab splits the text, and the part after it goes one font height lower.
    EXPECT_EQ(texts[5].Point, QPointF(600, 900 + fm.height() + a));
    // x 0 and y 0 continue after the text drawn last.
    EXPECT_EQ(texts[6].Point, QPointF(600 - std::lround(fm.horizontalAdvance("A") / 2) + w, 800 - q + a));
}

TEST_F(InterpreterTest, FieldsWithLinePitchAndOnce)
{
    // The form defines NAME, a 行間 record with 60 in its last field, ONE with a flag, a page end,
    // and NAME again for the second page.
    const std::string form =
        WriteFile("form.FOF", {"&;100;200;NAME;IPAGothic;10;;黒;;;0;0;0", "&;0;0;行間;;;;;;;60;",
                               "&;100;900;ONE;IPAGothic;10;;黒;;;0;1;", "E;", "&;1;1;NAME;IPAGothic;10;;黒;"});
    // The test expects 1 back for this form with one page end.
    EXPECT_EQ(interpreter.LoadFormFields(form, 0, 0), 1);
    // Field names match without regard to case, so "name" fills NAME. A second use of NAME steps
    // down 60 units. ONE is drawn only the first time, and NONE, which the form lacks, draws
    // nothing, giving three texts.
    Record({"@;name;A;", "@;NAME;B;", "@;ONE;C;", "@;ONE;D;", "@;NONE;E;"});
    const auto texts = device.Of(Drawn::Text);
    ASSERT_EQ(texts.size(), 3u);
    const double a = QFontMetricsF(texts[0].Font, &device).ascent();
    EXPECT_EQ(texts[0].Point, QPointF(100, 200 + a));
    EXPECT_EQ(texts[1].Point, QPointF(100, 260 + a));
    EXPECT_EQ(texts[2].Text, "C");
    // NAME on the first page counts both of its uses, and the second page keeps its own entry with
    // X 1.
    EXPECT_EQ(interpreter.Fields().Find(0, "NAME")->Count, 2);
    EXPECT_EQ(interpreter.Fields().Find(1, "NAME")->X, 1);
}

// Slots 101-199 are found like the first hundred.
TEST_F(InterpreterTest, FieldsBeyondTheHundredthAreFound)
{
    // Field i is placed at x = i, so F199 is found at X 199. The lookup "f150" also shows that
    // case is ignored here.
    std::vector<std::string> lines;
    for (int i = 1; i <= 199; ++i)
        lines.push_back("&;" + std::to_string(i) + ";0;F" + std::to_string(i) + ";");
    lines.push_back("&;0;0;F200;");
    FormFieldTables tables;
    tables.Load(lines, 0, 0, ColourSet{});
    ASSERT_NE(tables.Find(0, "f150"), nullptr);
    EXPECT_EQ(tables.Find(0, "F199")->X, 199);
    EXPECT_EQ(tables.Find(0, "F200"), nullptr);  // 199 slots a page
}

TEST_F(InterpreterTest, PageNumbersSkipEmptyPages)
{
    // Settings are filled before SetDataFile and SetPageCount, which count the pages and number
    // them. The page made only by two E records gets 0, meaning no number.
    settings.PageNumbers.Switch = true;
    settings.PageNumbers.X = 1000;
    settings.PageNumbers.Y = 50;
    settings.PageNumbers.FontName = "IPAGothic";
    const std::string data = WriteFile("doc.FOL", {"*FOLIANTO*", "TEXT;1;1;x;", "E;", "E;", "TEXT;1;1;y;"});
    settings.SetDataFile(data);
    EXPECT_EQ(interpreter.SetPageCount(), 3);
    EXPECT_EQ(interpreter.PageNumbers(), (std::vector<int>{1, 0, 2}));
    FolFile file;
    ASSERT_TRUE(file.Open(data));
    QPainter painter(&device);
    std::vector<QString> numbers;
    // Only texts beginning with "(" are kept as the page number, so the empty page gives an empty
    // string and the others give "(n/total)".
    for (int page = 1; page <= 3; ++page) {
        device.Items().clear();
        DrawInputs in;
        in.Page = page;
        interpreter.DrawPrintPage(file, painter, in);
        QString found;
        for (const auto& t : device.Of(Drawn::Text))
            if (t.Text.startsWith('('))
                found = t.Text;
        numbers.push_back(found);
    }
    EXPECT_EQ(numbers, (std::vector<QString>{"(1/2)", "", "(2/2)"}));
}

TEST_F(InterpreterTest, MemoWrapsAndStopsAtTheBottom)
{
    // The first box is 2000 wide and one line fits. The second is zero wide, so each letter takes
    // a line. The third has zero size, so it holds no text, and its 0 in place of -1 is the only
    // one that draws a frame.
    Record({"MEMO;0;0;2000;100;ABCDEFGH;-1;IPAGothic;10;", "MEMO;0;200;0;2000;XYZ;-1;IPAGothic;10;",
            "MEMO;0;3000;0;3000;XYZ;0;IPAGothic;10;"});
    const auto texts = device.Of(Drawn::Text);
    ASSERT_EQ(texts.size(), 4u);  // one line fits the first box; one letter a line in the narrow one
    EXPECT_EQ(texts[0].Text, "ABCDEFGH");
    EXPECT_EQ(texts[1].Text, "X");
    EXPECT_EQ(texts[3].Text, "Z");
    EXPECT_EQ(device.Of(Drawn::Rect).size(), 1u);  // the frame of the last memo only
}

TEST_F(InterpreterTest, SubFormsLoadFieldsAtTheirOffsetAndStopAtTheDepthLimit)
{
    // FORM with TRUE and offset (100, 200) draws the sub-form's line moved by the offset and loads
    // its field F at 10 + 100 = 110 across, which the @ record then fills.
    const std::string sub = WriteFile("sub.FOF", {"&;10;10;F;IPAGothic;10;", "LINE;0;0;5;0;"});
    const std::string data = "FORM;" + sub + ";TRUE;100;200;";
    Record({data.c_str(), "@;F;X;"});
    const auto lines = device.Of(Drawn::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Line, QLineF(100, 200, 105, 200));
    const auto texts = device.Of(Drawn::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Point.x(), 110);

    const std::string self = (folder / "self.FOF").string();
    // A form that calls itself draws one line at each level until MaxFormDepth stops it, and the
    // stop is written to the log under ImageOut.(FORM).
    std::ofstream(self, std::ios::binary) << "LINE;0;0;1;0;\r\nFORM;" << self << ";FALSE;1;1;\r\n";
    device.Items().clear();
    const std::string call = "FORM;" + self + ";FALSE;0;0;";
    Record({call.c_str()});
    EXPECT_EQ(device.Of(Drawn::Line).size(), static_cast<std::size_t>(PageInterpreter::MaxFormDepth));
    EXPECT_NE(Log().find("ImageOut.(FORM)"), std::string::npos);

    // On the printer without the form's colours, forms are not printed.
    settings.FormPrint = false;
    device.Items().clear();
    DrawInputs printer;
    printer.Printer = true;
    Record({data.c_str()}, printer);
    EXPECT_TRUE(device.Of(Drawn::Line).empty());
}

TEST_F(InterpreterTest, BrokenPicturesAndNoCodesAreLogged)
{
    // Four records that cannot draw a picture: a WMF file holding plain text, a JAN text with a
    // wrong check digit, a CHART with nothing behind it and a missing BMP. None of them adds an
    // image.
    const std::string wmf = (folder / "p.WMF").string();
    std::ofstream(wmf) << "not a metafile";
    const std::string image = "IMAGE;0;0;100;100;" + wmf + ";0;";
    Record(
        {image.c_str(), "TEXT;0;0;4901234567890;JAN;10;", "CHART;x;0;0;100;100;1;", "IMAGE;0;0;10;10;/no/such.BMP;0;"});
    EXPECT_TRUE(device.Of(Drawn::Image).empty());
    // A wrong check digit is no code: the digits are drawn as text.
    const auto texts = device.Of(Drawn::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "4901234567890");
    const std::string log = Log();
    EXPECT_NE(log.find("ImageOut.(IMAGE):" + wmf + " メタファイルを最後まで描画できません"), std::string::npos);
    EXPECT_NE(log.find("ImageOut.(TEXT):4901234567890 はJANコードではありません"), std::string::npos);
}

TEST_F(InterpreterTest, MetafilePicturesAreStretchedIntoTheirRectangle)
{
    // A blue rectangle over the whole picture and a record kind the player
    // does not know, placed at (100, 100)-(200, 150) on the page.
    metafile::testing::WmfWriter w;
    // The placeable header gives the picture 100×100 units. The page rectangle of 100 wide and 50
    // high stretches it, so (150, 125) is blue and points below it or right of it stay white. The
    // unknown kind 0x0999 is 2457 in decimal, the number the log names.
    w.Placeable(0, 0, 100, 100, 1000)
        .Record(0x02FC, metafile::testing::U16(0) + metafile::testing::U32(0xFF0000) + metafile::testing::U16(0))
        .Record(0x012D, metafile::testing::Words({0}))
        .Record(0x0999, metafile::testing::Words({1}))
        .Record(0x041B, metafile::testing::Words({100, 100, 0, 0}));
    const std::string wmf = (folder / "logo.wmf").string();
    std::ofstream(wmf, std::ios::binary) << w.Bytes();
    const std::string record = "IMAGE;100;100;200;150;" + wmf + ";0;";
    const QImage page = Render({record.c_str()});
    EXPECT_EQ(page.pixelColor(150, 125), QColor(0, 0, 255));
    EXPECT_EQ(page.pixelColor(150, 160), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(210, 125), QColor(Qt::white));
    EXPECT_NE(Log().find("ImageOut.(IMAGE):" + wmf + " 未対応のレコードを飛ばしました[2457]"), std::string::npos);
}

TEST_F(InterpreterTest, VerticalTextTurnsMarksAndBrackets)
{
    // 「アー」 gives four drawn characters. Only ア keeps an unrotated transform, while the brackets
    // and the long mark are drawn turned.
    Record({"VTEXT;10;10;「アー」;IPAGothic;10;;;;;600;"});
    const auto texts = device.Of(Drawn::Text);
    ASSERT_EQ(texts.size(), 4u);
    for (const auto& t : texts) {
        const bool turned = t.Text != "ア";
        EXPECT_EQ(t.Transform.m12() != 0, turned) << t.Text.toStdString();
    }
    // The long-vowel mark one point smaller than the rest.
    EXPECT_LT(texts[2].Font.pixelSize(), texts[1].Font.pixelSize());
}

TEST_F(InterpreterTest, FillsAndGreysOnAnImage)
{
    // Records draw in file order, so the BOX filled red hides the blue FRECT where they overlap
    // and the rest of the fill stays blue. The named colour 緑 is (0, 128, 0).
    QImage page = Render({"BOX;0;0;100;100;1;5;黒;赤;0;", "FRECT;50;50;150;150;青;1;", "FRECT;200;0;300;100;緑;0;",
                          "TEXT;0;200;  ;IPAGothic;10;;黒;ON;", "TEXT;100;200;  ;IPAGothic;10;;黒;黒;"});
    EXPECT_EQ(page.pixelColor(75, 75), QColor(255, 0, 0));    // the box covers the early fill
    EXPECT_EQ(page.pixelColor(125, 125), QColor(0, 0, 255));  // the fill drawn before it
    EXPECT_EQ(page.pixelColor(250, 50), QColor(0, 128, 0));

    // With FormPrint off, a form page draws coloured fills as light grey 0xE6 and white as white.
    // With GreyScale on, red becomes 0x4C and black stays black.
    settings.FormPrint = false;
    DrawInputs form;
    form.Kind = DrawKind::Fom;
    page = Render({"FRECT;0;0;100;100;赤;0;", "FRECT;100;0;200;100;白;0;"}, form);
    EXPECT_EQ(page.pixelColor(50, 50), QColor(0xE6, 0xE6, 0xE6));
    EXPECT_EQ(page.pixelColor(150, 50), QColor(255, 255, 255));

    settings.FormPrint = true;
    settings.GreyScale = true;
    page = Render({"FRECT;0;0;100;100;赤;0;", "FRECT;100;0;200;100;黒;0;"});
    EXPECT_EQ(page.pixelColor(50, 50), QColor(0x4C, 0x4C, 0x4C));
    EXPECT_EQ(page.pixelColor(150, 50), QColor(0, 0, 0));
}

// At printer resolution a fill as large as the record says would take
// gigabytes: it is cut to the page before anything is allocated, and what
// lies wholly off the page draws nothing and is logged once.
TEST_F(InterpreterTest, FillsAndPicturesAreCutToThePage)
{
    // The printer factors turn 0.1 mm units into 600 dpi pixels. Of the four records, only the
    // first FRECT touches the page: it is cut to the page size of 2100×2970 units and drawn as one
    // image rather than a rect. The three others lie wholly outside, and the log holds the 用紙の外
    // message just once.
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    const std::string bmp = (folder / "pic.BMP").string();
    ASSERT_TRUE(red.save(QString::fromStdString(bmp), "BMP"));
    const std::string offPicture = "IMAGE;40000;40000;41000;41000;" + bmp + ";0;";
    DrawInputs printer;
    printer.Printer = true;
    printer.HFactor = printer.VFactor = 600 / 254.0;
    printer.Dpi = 600;
    Record({"FRECT;0;0;25000;25000;0;2;", "FRECT;30000;30000;31000;31000;0;2;", "FRECT;-900;0;-500;100;0;0;",
            offPicture.c_str()},
           printer);
    const auto images = device.Of(Drawn::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].Rect, QRectF(0, 0, 2100, 2970));
    EXPECT_TRUE(device.Of(Drawn::Rect).empty());
    const std::string log = Log();
    const auto first = log.find("用紙の外");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("用紙の外", first + 1), std::string::npos) << log;
    EXPECT_NE(log.find("ImageOut.(FRECT)"), std::string::npos) << log;
}

TEST_F(InterpreterTest, PicturesAreStretchedIntoTheirRectangle)
{
    // The 4×4 pictures are stretched over 100×100 units, so pixel 150 is red while 99, just left
    // of the rectangle, is white. The JPEG is only checked as nearly red because compression may
    // shift its colour.
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    const std::string bmp = (folder / "red.BMP").string();
    const std::string jpg = (folder / "red.JPG").string();
    ASSERT_TRUE(red.save(QString::fromStdString(bmp), "BMP"));
    ASSERT_TRUE(red.save(QString::fromStdString(jpg), "JPEG", 100));
    QImage half(2, 1, QImage::Format_RGB32);
    half.setPixelColor(0, 0, Qt::white);
    half.setPixelColor(1, 0, Qt::black);
    const std::string andBmp = (folder / "and.BMP").string();
    ASSERT_TRUE(half.save(QString::fromStdString(andBmp), "BMP"));

    const std::string a = "IMAGE;100;100;200;200;" + bmp + ";0;";
    const std::string b = "IMAGE;200;100;300;200;" + jpg + ";0;";
    // With mode 1 the picture combines with what is under it: its white pixel leaves the blue fill
    // showing and its black pixel turns that half black.
    const std::string c = "IMAGE;0;300;200;400;" + andBmp + ";1;";
    const QImage page = Render({a.c_str(), b.c_str(), "FRECT;0;300;200;400;青;0;", c.c_str()});
    EXPECT_EQ(page.pixelColor(150, 150), QColor(255, 0, 0));
    EXPECT_EQ(page.pixelColor(99, 150), QColor(255, 255, 255));
    const QColor jpeg = page.pixelColor(250, 150);
    EXPECT_GT(jpeg.red(), 240);
    EXPECT_LT(jpeg.green(), 20);
    EXPECT_EQ(page.pixelColor(50, 350), QColor(0, 0, 255));  // white lets the blue through
    EXPECT_EQ(page.pixelColor(150, 350), QColor(0, 0, 0));
}

TEST(PagingTest, CountsSeeksAndCycles)
{
    // Both E; and e; end a page, so three pages. Outside a form a trailing E; counts one more
    // page. In a form, a closing E; followed only by a blank line does not.
    const auto lines = Lines({"A", "E;", "B", "e;", "C"});
    EXPECT_EQ(CountPagesOf(lines, false), 3);
    EXPECT_EQ(CountPagesOf(Lines({"A", "E;", "B", "E;"}), false), 3);
    // A form's closing page end starts no empty form page.
    EXPECT_EQ(CountPagesOf(Lines({"A", "E;", "B", "E;", ""}), true), 2);
    EXPECT_EQ(CountPagesOf(Lines({"A", "E;", "B"}), true), 2);
    // In each of these expectations the second number is rounded up to a multiple of the first: 5
    // → 6 for 2, 7 → 9 for 3, and 4 stays 4 for 1.
    EXPECT_EQ(DocumentPages(2, 5), 6);
    EXPECT_EQ(DocumentPages(3, 1), 3);
    EXPECT_EQ(DocumentPages(3, 7), 9);
    EXPECT_EQ(DocumentPages(1, 4), 4);

    FolFile file = FolFile::FromLines(lines);
    // SeekPage leaves the file at the first line of the page. Past the last page it fails for data
    // but wraps to the start for a form.
    EXPECT_TRUE(SeekPage(file, 3, false));
    EXPECT_EQ(file.ReadLine(), "C");
    file.Rewind();
    EXPECT_FALSE(SeekPage(file, 4, false));
    file.Rewind();
    EXPECT_TRUE(SeekPage(file, 4, true));  // the end of a form starts it again
    EXPECT_EQ(file.ReadLine(), "A");

    // The last ORIENTATION record on a page sets it, so the third page, with 0 then 1, is 1. The
    // page without one is expected as 0.
    EXPECT_EQ(PageOrientations(
                  Lines({"*ORIENTATION=1", "ORIENTATION;1;", "E;", "x", "E;", "ORIENTATION;0;", "ORIENTATION;1;"}), 0),
              (std::vector<int>{1, 0, 1}));
    // Only a bare ORIENTATION or LINE record leaves a page unnumbered.
    EXPECT_EQ(PageNumberList(Lines({"TEXT;1;1;DEADLINE;", "E;", "LINE;0;0;1;1;", "E;", "ELINE;0;0;1;1;"})),
              (std::vector<int>{1, 0, 2}));
}

// A page of every record kind, saved in the build folder to be looked at.
TEST_F(InterpreterTest, FixturePageOfEveryRecordKind)
{
    // The sub-form puts AMOUNT at (1300, 1500), and the later @;AMOUNT record fills it after the
    // FORM record has loaded it.
    const std::string sub = WriteFile(
        "sub.FOF", {"&;1300;1500;AMOUNT;IPAGothic;11;B;赤;;RIGHT;0;0;0", "BOX;1000;1400;1900;1700;2;0;濃紺;空;4;",
                    "TEXT;1020;1420;副フォーム;IPAGothic;9;;濃紺;"});
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(QColor(220, 30, 30));
    const std::string bmp = (folder / "pic.BMP").string();
    ASSERT_TRUE(red.save(QString::fromStdString(bmp), "BMP"));
    const std::string form = "FORM;" + sub + ";TRUE;0;0;";
    const std::string image = "IMAGE;1500;100;1900;400;" + bmp + ";0;";
    QImage page(2100, 2970, QImage::Format_RGB32);
    page.setDotsPerMeterX(10000);
    page.setDotsPerMeterY(10000);
    page.fill(Qt::white);
    FolFile file = FolFile::FromLines(Lines({
        "FRECT;50;50;2050;90;銀;1;",
        "TEXT;100;100;左寄せ TEXT;ＭＳ 明朝;14;B;黒;ON;",
        "NTEXT;1000;100;中央 NTEXT;ＭＳ ゴシック;12;U;赤;空;CENTER;",
        "TEXT;1400;200;右寄せ;;12;I;青;1;RIGHT;",
        "TEXT;100;300;タブ\t二行目;;10;DU;緑;",
        "UTEXT;100;500;均等割付;;12;;黒;1;LEFT;800;",
        "UTEXT;100;600;長い文字列を縮める;;12;C;黒;1;LEFT;500;",
        "VTEXT;1000;300;縦書きー;;12;;紫;1;;600;",
        "VTEXT;1150;300;「データ～一覧」;;12;;黒;1;;900;",
        "TEXT;1300;1250;4901234567894;JAN;40;;黒;",
        "MEMO;100;800;700;1100;折り返しのあるメモの本文です。枠の中で折り返します。;0;;10;;黒;",
        "LINE;100;1200;900;1200;5;0;赤;",
        "ELINE;100;1250;900;1250;50;1;青;",
        "BOX;100;1300;900;1400;3;0;黒;銀;6;",
        "SLINE;1900;1800;2000;3;1;0;灰;;10;",
        "RRECT;100;1600;900;1750;60;60;2;0;栗;黄;0;",
        "FRECT;100;1800;400;1900;黄;0;",
        "FRECT;450;1800;750;1900;空;2;",
        "CIRCLE;100;1950;400;2150;2;0;黒;赤紫;7;",
        "MARUMOJI;600;2050;150;済;;12;B;赤;",
        image.c_str(),
        "CHART;c;1000;1900;1900;2200;1;",
        form.c_str(),
        "@;AMOUNT;12,345;",
        // The origin BP sets moves every record after it.
        "BP;100;2300;2;2;緑;",
        "LINEB;400;0;",
        "LINEB;400;100;",
        "TEXT;420;80;BP の原点から;;10;",
        "LEFTMARGIN;0;",
        "TOPMARGIN;0;",
        "MESSAGE;用紙を替えてください;",
        "ORIENTATION;0;",
        "E;",
    }));
    {
        QPainter painter(&page);
        interpreter.DrawPrintPage(file, painter, DrawInputs{});
    }
    // The page is saved in the working folder so it can be looked at. The two checks sample the
    // picture at (1600, 200) and the silver band at (60, 60).
    const QString out = QString::fromStdString((fs::current_path() / "print_fixture_page.png").string());
    ASSERT_TRUE(page.save(out));
    EXPECT_EQ(page.pixelColor(1600, 200), QColor(220, 30, 30));
    EXPECT_EQ(page.pixelColor(60, 60), QColor(0xC0, 0xC0, 0xC0));
}

}  // namespace

namespace {

// UTEXT spreads its characters one step per byte apart so that the text
// spans the width: step = (width - last character) / bytes before it.
TEST_F(InterpreterTest, SpreadTextAndBackgrounds)
{
    // For AB漢 each byte is one step, so with two bytes before 漢 the step is (400 − width of 漢) / 2
    // and the three characters start at 100, 100 + step and 100 + 2 × step.
    Record({"UTEXT;100;100;AB漢;IPAGothic;10;;黒;ON;;400;", "TEXT;100;300;X;IPAGothic;10;;黒;1;",
            "TEXT;100;400;Y;IPAGothic;10;;黒;黒;"});
    const QFont font = RecordFont("IPAGothic", 35, TextStyle{});
    const QFontMetricsF fm(font, &device);
    const double step = (400 - fm.horizontalAdvance(QString::fromUtf8("漢"))) / 2;
    const auto texts = device.Of(Drawn::Text);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].Point.x(), 100);
    EXPECT_EQ(texts[1].Point.x(), 100 + std::lround(step));
    EXPECT_EQ(texts[2].Point.x(), 100 + std::lround(2 * step));
    // Only the fill "ON" paints a (white) background, one a character.
    const auto rects = device.Of(Drawn::Rect);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].Brush.color(), QColor(Qt::white));
}

TEST_F(InterpreterTest, MissingFileCountsOnePageAndIsReported)
{
    std::string shown;
    // The hook receives the message the interpreter would show, so the test can check its text.
    interpreter.SetMessageHook([&](const std::string& text) { shown = text; });
    // A missing or empty path still counts as one page, and the missing one is reported by name.
    EXPECT_EQ(interpreter.CountPages("/no/such.FOL", false), 1);
    EXPECT_EQ(shown, "</no/such.FOL> が見つかりません。");
    EXPECT_EQ(interpreter.CountPages("", false), 1);
}

}  // namespace
