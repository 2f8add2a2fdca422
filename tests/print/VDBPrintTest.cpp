/*
 * Exercises TVDBPrint, the printer wrapper, on a fake backend: paper lookup, device-mode reads and
 * writes, paper sizes, and the defaults and error-log entries it gives when the printer is broken
 * or absent. Further tests start the whole engine to check the font substitution and face lists it
 * sets up, and run the Qt backend against an unreachable print server. Each test gets a unique
 * folder whose documents subfolder holds the error log that Log reads back.
 */
#include "platform/Cp932.h"
#include "print/ErrorLog.h"
#include "print/Folianto.h"
#include "print/FontNameLists.h"
#include "print/PrintEngine.h"
#include "print/device/QtPrinterBackend.h"
#include "print/VDBPrint.h"
#include "support/ScopedEnv.h"
#include "FakePrinter.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <QFont>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace fol;

namespace {

// The papers are listed with 70 before 9, both 297 by 210 mm, so a match by size must return the
// first such paper, 70.
class VDBPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        printer.Papers = {{1, "Letter", 2794, 2159},
                          {70, "A4 (wide margins)", 2970, 2100},
                          {9, "A4", 2970, 2100},
                          {8, "A3", 4200, 2970}};
        printer.Mode.PaperSize = 8;
        // A 40-character device name, longer than the 31 characters the record keeps.
        printer.Mode.DeviceName = std::string(40, 'D');
    }

    // The log is written in CP932 and read whole as bytes, then turned to UTF-8 so the Japanese
    // entries can be searched.
    std::string Log() const
    {
        std::ifstream in(root / ErrorLogName, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return cp932::ToUtf8(out.str());
    }

    // The documents folder, made by what writes into it.
    const testsupport::UniqueFolder own{"vdbprint"};
    // Nothing here creates this folder; it appears only once the log is written.
    const fs::path root = own / "documents";
    ScopedEnv documents{"LEDRIX_DOCUMENTS", root.string()};
    FakePrinter printer;
};

TEST_F(VDBPrintTest, CreateSetsTheTrueTypeOption)
{
    TVDBPrint vdb(std::make_unique<FakeBackend>(printer));
    EXPECT_FALSE(vdb.NoPrinter());
    // Making a TVDBPrint sets the printer's TrueType option to 1; SetTTOption writes a new value
    // through.
    EXPECT_EQ(printer.Mode.TTOption, 1);
    vdb.SetTTOption(2);
    EXPECT_EQ(printer.Mode.TTOption, 2);
}

TEST_F(VDBPrintTest, PaperNumberByNameThenSizeThenDefault)
{
    TVDBPrint vdb(std::make_unique<FakeBackend>(printer));
    // Arguments: name, length, default, width, in tenths of a millimetre; a known name wins.
    EXPECT_EQ(vdb.GetPaperNumber("A4", 0, 5, 0), 9);
    // By size: the first paper strictly within 1 mm on both sides.
    EXPECT_EQ(vdb.GetPaperNumber("", 2970, 5, 2100), 70);
    // 2961 and 2109 are 0.9 mm off, inside the 1 mm limit, so 70 is found.
    EXPECT_EQ(vdb.GetPaperNumber("", 2961, 5, 2109), 70);
    // Exactly 1 mm off (2980, or 2960) is not strictly within, so the default 5 comes back; a zero
    // length likewise gives the default.
    EXPECT_EQ(vdb.GetPaperNumber("", 2980, 5, 2100), 5);
    EXPECT_EQ(vdb.GetPaperNumber("", 2960, 5, 2100), 5);
    EXPECT_EQ(vdb.GetPaperNumber("", 0, 5, 2100), 5);
    // An unknown name with no size falls back to the given default, 7.
    EXPECT_EQ(vdb.GetPaperNumber("B9", 0, 7, 0), 7);
    printer.Broken = true;
    // With the device lost the lookup gives 0, not the default, and logs the failure.
    EXPECT_EQ(vdb.GetPaperNumber("A4", 0, 5, 0), 0);
    EXPECT_NE(Log().find("Vdb.GetPaperNumber:device lost"), std::string::npos);
}

TEST_F(VDBPrintTest, DeviceModeSettersAndRoundTrip)
{
    TVDBPrint vdb(std::make_unique<FakeBackend>(printer));
    EXPECT_EQ(vdb.GetPaper(), 8);
    vdb.SetPaper(13);
    EXPECT_EQ(vdb.GetPaper(), 13);
    vdb.SetUserPaperSize(3000, 2000);
    // A user paper size sets length and width and marks all three paper fields valid.
    EXPECT_EQ(printer.Mode.Fields & (DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH),
              DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH);
    EXPECT_EQ(printer.Mode.PaperLength, 3000);
    // Resetting clears the length and width flags and the width value but keeps the paper-size
    // flag.
    vdb.ResetUserPaperSize();
    EXPECT_EQ(printer.Mode.Fields & (DM_PAPERLENGTH | DM_PAPERWIDTH), 0);
    EXPECT_EQ(printer.Mode.Fields & DM_PAPERSIZE, DM_PAPERSIZE);
    EXPECT_EQ(printer.Mode.PaperWidth, 0);

    TFOLDEF record;
    record.Scale = 80;
    record.Copies = 3;
    record.ColourMode = 0;  // 0 leaves the printer's value
    record.Duplex = 2;
    record.PrintQuality = 0;
    record.Collate = 1;
    printer.Mode.Colour = 2;
    printer.Mode.PrintQuality = -3;
    // Zero colour mode and zero quality leave the printer's 2 and -3 alone; the other fields are
    // copied over and collation is marked valid.
    vdb.SetDevMode(record);
    EXPECT_EQ(printer.Mode.Fields & DM_COLLATE, DM_COLLATE);
    EXPECT_EQ(printer.Mode.Scale, 80);
    EXPECT_EQ(printer.Mode.Copies, 3);
    EXPECT_EQ(printer.Mode.Colour, 2);
    EXPECT_EQ(printer.Mode.Duplex, 2);
    EXPECT_EQ(printer.Mode.PrintQuality, -3);
    EXPECT_EQ(printer.Mode.Collate, 1);

    printer.Mode.Orientation = 2;
    printer.Mode.YResolution = 300;
    printer.Mode.DefaultSource = 4;
    TFOLDEF back;
    // Reading back turns the printer's orientation 2 into 1, reports the default source as
    // PaperBin and copies the printer's field flags unchanged.
    vdb.GetDevMode(back);
    EXPECT_EQ(back.Orientation, 1);
    EXPECT_EQ(back.Copies, 3);
    EXPECT_EQ(back.Collate, 1);
    EXPECT_EQ(back.Scale, 80);
    EXPECT_EQ(back.YResolution, 300);
    EXPECT_EQ(back.PaperBin, 4);
    EXPECT_EQ(back.PrinterIndex, 2);
    // The 40-character device name comes back cut to 31 characters.
    EXPECT_EQ(back.DeviceName(), std::string(31, 'D'));
    EXPECT_EQ(back.DevModeFields, printer.Mode.Fields);
}

// A broken printer throws nothing out of the wrapper: GetPaper falls back to 9, and each failing
// call logs its own name.
TEST_F(VDBPrintTest, FailuresAreLoggedAndGiveDefaults)
{
    TVDBPrint vdb(std::make_unique<FakeBackend>(printer));
    printer.Broken = true;
    EXPECT_EQ(vdb.GetPaper(), 9);
    EXPECT_NO_THROW(vdb.SetPaper(12));
    TFOLDEF record;
    EXPECT_NO_THROW(vdb.GetDevMode(record));
    const std::string log = Log();
    EXPECT_NE(log.find("Vdb.GetPaper:device lost"), std::string::npos);
    EXPECT_NE(log.find("Vdb.SetPaper:device lost"), std::string::npos);
    EXPECT_NE(log.find("Vdb.GetDevMode:device lost"), std::string::npos);
}

// An absent printer is noted once at creation in the log, and afterwards nothing is written to it:
// reads give 9, lookups 0, and setters do nothing.
TEST_F(VDBPrintTest, WithoutAPrinterEveryOperationGivesItsDefault)
{
    printer.Present = false;
    TVDBPrint vdb(std::make_unique<FakeBackend>(printer));
    EXPECT_TRUE(vdb.NoPrinter());
    EXPECT_EQ(vdb.GetPaper(), 9);
    EXPECT_EQ(vdb.GetPaperNumber("A4", 2970, 9, 2100), 0);
    vdb.SetPaper(8);
    vdb.SetDevMode(TFOLDEF{});
    // Writes counts the fake printer's device-mode writes, so 0 proves the setters never reached
    // it.
    EXPECT_EQ(printer.Writes, 0);
    EXPECT_NE(Log().find("Vdb.Create:デフォルト プリンタが存在しません"), std::string::npos);
}

TEST_F(VDBPrintTest, PaperSizesFromTheTableOrThePrintableArea)
{
    TVDBPrint vdb(std::make_unique<FakeBackend>(printer));
    const PaperSize a4 = vdb.PaperSizeMM(9);
    EXPECT_EQ(a4.Width, 210);
    EXPECT_EQ(a4.Height, 297);
    EXPECT_FALSE(a4.Unknown);
    EXPECT_EQ(vdb.PaperSizeMM(12).Height, 354);  // the table's B4, not JIS B4
    // Paper 256 is not in the table, so its size comes from the printable area and is marked
    // Unknown.
    const PaperSize odd = vdb.PaperSizeMM(256);
    EXPECT_TRUE(odd.Unknown);
    EXPECT_EQ(odd.Width, 200);
    EXPECT_EQ(odd.Height, 307);
    EXPECT_FALSE(vdb.PaperSizeMM(9).Unknown);
}

// The production backend on a machine whose print server cannot be reached:
// the engine still starts, as without a printer.
TEST_F(VDBPrintTest, QtBackendWithoutAPrintServerIsTheNoPrinterCase)
{
    // Points the CUPS client at a socket that does not exist, so the Qt backend finds no printer
    // and the wrapper behaves as with none.
    ScopedEnv cups("CUPS_SERVER", (root / "no-such-socket").string());
    TVDBPrint vdb(MakeQtPrinterBackend());
    EXPECT_TRUE(vdb.NoPrinter());
    EXPECT_EQ(vdb.GetPaper(), 9);
    EXPECT_EQ(vdb.PaperSizeMM(9).Width, 210);
}

}  // namespace

namespace {

// Without a printer the engine still starts and answers with the defaults.
TEST_F(VDBPrintTest, EngineStartsWithoutAPrinter)
{
    printer.Present = false;
    EXPECT_TRUE(StartPrintEngine(std::make_unique<FakeBackend>(printer)));
    EXPECT_TRUE(PrintEngineReady());
    ASSERT_NE(Vdb(), nullptr);
    EXPECT_EQ(Vdb()->GetPaper(), 9);
    // A started engine maps the face ＭＳ 明朝 to IPAMincho for Qt.
    EXPECT_EQ(QFont::substitute(QString::fromUtf8("ＭＳ 明朝")).compare("IPAMincho", Qt::CaseInsensitive), 0);
    // The font-name lists: the Japanese faces among the Shift-JIS ones, and
    // the writer's installed-face test reads the list of all faces.
    EXPECT_TRUE(FaceListed(FontNames().ShiftJis, "IPAGothic"));
    EXPECT_FALSE(FaceListed(FontNames().ShiftJis, "No Such Face"));
    // Face matching ignores case: "ipamincho" is found in the list of all faces.
    EXPECT_TRUE(FaceListed(FontNames().All, "ipamincho"));
    EXPECT_TRUE(TFolianto::IsFaceInstalled("IPAMincho"));
    // Ending the engine clears the wrapper and the face lists, so the writer's face test then
    // finds nothing.
    EndPrintEngine();
    EXPECT_FALSE(PrintEngineReady());
    EXPECT_EQ(Vdb(), nullptr);
    EXPECT_TRUE(FontNames().All.empty());
    EXPECT_FALSE(TFolianto::IsFaceInstalled("IPAMincho"));
}

// AddFaceOnce compares only with the last face added, ignoring case: "ipagothic" after "IPAGothic"
// is dropped, while a later "IPAGothic" after "Arial" is kept.
TEST(FontNameListsTest, AFaceEqualToTheOneBeforeIsSkipped)
{
    std::vector<std::string> list;
    for (const char* face : {"IPAGothic", "ipagothic", "Arial", "IPAGothic", "ＭＳ 明朝", "ＭＳ 明朝"})
        AddFaceOnce(list, face);
    EXPECT_EQ(list, (std::vector<std::string>{"IPAGothic", "Arial", "IPAGothic", "ＭＳ 明朝"}));
}

// Starting the engine on a present printer leaves the TrueType option at 2, unlike the 1 a bare
// TVDBPrint sets.
TEST_F(VDBPrintTest, EngineStartSetsTheDownloadOption)
{
    ASSERT_TRUE(StartPrintEngine(std::make_unique<FakeBackend>(printer)));
    EXPECT_EQ(printer.Mode.TTOption, 2);
    EndPrintEngine();
}

}  // namespace
