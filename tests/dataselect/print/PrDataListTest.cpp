/*
 * Tests TPrDataList printing through a fake A4 printer and a PDF job sink. Each test fills Rows
 * and RowOrder, prints, and checks either the kept print file's command lines (TEXT;x;y;…, LINE;…,
 * with "E;" between pages) or the PDF the sink wrote. SetUp gives each test its own folder,
 * environment variables, engine, host and sink, and TearDown undoes them in reverse order.
 * PrintKept reads the kept file, Pages splits it at page breaks, and Count counts lines by prefix.
 */
#include "dataselect/print/PrDataList.h"
#include "foundation/program/SystemDef.h"
#include "platform/Cp932.h"
#include "print/PrintEngine.h"
#include "print/device/QtPrintJobSink.h"
#include "support/ScopedEnv.h"
#include "FakePrinter.h"
#include "PdfProbe.h"
#include "RecordingPrintHost.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace fol;

namespace {

// The code is "C" followed by rec, and ENTTEXT and DISPNAME both take the name. For example,
// Row(7, "本社") prints "C7" in the landscape code column.
TDataSentakuRec Row(int rec, const std::string& name, int nendo = 3)
{
    TDataSentakuRec row;
    row.Data.REC = rec;
    row.Data.DATACODE = "C" + std::to_string(rec);
    row.Data.ENTTEXT = name;
    row.Data.DISPNAME = name;
    row.Data.NENDO = nendo;
    row.Data.KIKANTEXT = "R06/04/01-R07/03/31";
    row.Data.PASNAME = "/srv/acc/data/" + std::to_string(rec);
    return row;
}

class PrDataListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own folder, so runs do not share files.
        folder = testsupport::MakeUniqueFolder("prdatalist");
        // The temp subfolder is created before LEDRIX_TEMP points at it; the temporary-files test
        // expects it to end up empty.
        fs::create_directories(folder / "temp");
        documents = std::make_unique<ScopedEnv>("LEDRIX_DOCUMENTS", folder.string());
        temp = std::make_unique<ScopedEnv>("LEDRIX_TEMP", (folder / "temp").string());
        printer.Papers = {{9, "A4", 2970, 2100}};
        printer.Mode.PaperSize = 9;
        printer.PrintableWidth = 200;
        printer.PrintableHeight = 287;
        // ASSERT stops the test here if the engine does not start, so nothing prints without one.
        ASSERT_TRUE(StartPrintEngine(std::make_unique<FakeBackend>(printer)));
        sink = std::make_unique<QtPrintJobSink>((folder / "list").string());
        SetPrintHost(&host);
        SetPrintJobSink(sink.get());
        savedHome = SystemDef.HomeDir;
        // The shared-list test expects "/SRV/ACC/data/90" to print as "~/data/90" under this home,
        // so the home is matched without regard to case.
        SystemDef.HomeDir = "/srv/acc";
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp, and the home folder is restored for later
        // tests.
        SystemDef.HomeDir = savedHome;
        SetPrintJobSink(nullptr);
        SetPrintHost(nullptr);
        EndPrintEngine();
        fs::remove_all(folder);
    }

    // Prints the list and keeps its print file; the file's lines in UTF-8.
    std::vector<std::string> PrintKept(TPrDataList& list)
    {
        // DelFile false keeps the print file on disk so it can be read after printing.
        list.Writer().DelFile = false;
        EXPECT_TRUE(list.PrintList(true));
        // An empty DataFile opens the empty path, which fails, so no lines are read and the counts
        // fail instead of crashing.
        std::ifstream in(list.Writer().DataFile.empty() ? std::string() : keptFile(list), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            // The CR of CRLF line ends is dropped, so prefixes match.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // The file is in CP932 and is converted so it can be compared with the UTF-8 literals.
            lines.push_back(cp932::ToUtf8(line));
        }
        return lines;
    }

    // The writer forgets nothing but the document title after printing, so
    // its data file still names the temporary file.
    static std::string keptFile(TPrDataList& list) { return list.Writer().DataFile; }

    static std::vector<std::vector<std::string>> Pages(const std::vector<std::string>& lines)
    {
        // There is always at least one page. Each "E;" line opens a new page and is not kept
        // itself.
        std::vector<std::vector<std::string>> pages(1);
        for (const auto& line : lines) {
            if (line == "E;")
                pages.emplace_back();
            else
                pages.back().push_back(line);
        }
        return pages;
    }

    static long Count(const std::vector<std::string>& page, const std::string& prefix)
    {
        // rfind(prefix, 0) == 0 is true only when the line starts with prefix.
        return std::count_if(page.begin(), page.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

    fs::path folder;
    std::unique_ptr<ScopedEnv> documents;
    std::unique_ptr<ScopedEnv> temp;
    FakePrinter printer;
    RecordingPrintHost host;
    std::unique_ptr<QtPrintJobSink> sink;
    std::string savedHome;
};

TEST_F(PrDataListTest, FiftySixPortraitRowsMakeTwoPages)
{
    TPrDataList list;
    for (int i = 1; i <= 56; ++i) {
        list.Rows.push_back(Row(i + 100, "会社" + std::to_string(i)));
        list.RowOrder.push_back(i - 1);
    }
    const auto pages = Pages(PrintKept(list));
    ASSERT_EQ(pages.size(), 2u);
    // Row 55 is the last line of page 1 and has no dotted rule under it.
    EXPECT_EQ(Count(pages[0], "TEXT;170;"), 55);
    // There are three more LINE;150 lines than the 54 rules between the 55 rows of page one.
    EXPECT_EQ(Count(pages[0], "LINE;150;") - 3, 54);
    // Rows step 44 down from 405, so row 55 sits at 405 + 54 × 44 = 2781. It shows REC 155 (55 +
    // 100).
    EXPECT_EQ(Count(pages[0], "TEXT;170;2781;155;"), 1);
    // Page two's header reads "PAGE    2", right-aligned at x 2000.
    EXPECT_EQ(Count(pages[1], "TEXT;2000;250;PAGE    2;ＭＳ 明朝;9;;黒;1;RIGHT;0;0;"), 1);
    EXPECT_EQ(Count(pages[1], "TEXT;170;405;156;ＭＳ 明朝;9;"), 1);
    // A NENDO of 3 prints as "3 期", centred at x 1050.
    EXPECT_EQ(Count(pages[0], "TEXT;1050;405;3 期;ＭＳ 明朝;9;;黒;1;CENTER;"), 1);

    // Both pages belong to one job.
    ASSERT_EQ(sink->Jobs().size(), 1u);
    const std::string pdf = sink->Jobs()[0].File;
    EXPECT_EQ(pdfprobe::PageCount(pdf), 2);
    std::vector<pdfprobe::Page> sizes;
    const auto words = pdfprobe::Words(pdf, &sizes);
    // 595.3 points is the width of A4 in portrait; landscape gives 841.9 below.
    EXPECT_NEAR(sizes[0].Width, 595.3, 0.5);
    const auto page =
        std::find_if(words.begin(), words.end(), [](const auto& w) { return w.Page == 2 && w.Text == "PAGE"; });
    ASSERT_NE(page, words.end());
    const auto number = std::find_if(words.begin(), words.end(), [&](const auto& w) {
        // The "2" is found on the same baseline as "PAGE", within 1 point.
        return w.Page == 2 && w.Text == "2" && std::abs(w.YMin - page->YMin) < 1;
    });
    ASSERT_NE(number, words.end());
    // Right-aligned at 200 mm from the paper's edge.
    EXPECT_NEAR(pdfprobe::Mm(number->XMax), 200.0, 0.5);
}

TEST_F(PrDataListTest, LandscapePrintsTheCodeColumn)
{
    TPrDataList list;
    list.Orientation = 1;
    list.Rows = {Row(7, "本社")};
    list.RowOrder = {0};
    const auto lines = PrintKept(list);
    // Landscape adds a code column at x 250, titled "コード" at y 325, and moves the name to x 450.
    EXPECT_EQ(Count(lines, "TEXT;250;405;C7;"), 1);
    EXPECT_EQ(Count(lines, "TEXT;450;405;本社;"), 1);
    EXPECT_EQ(Count(lines, "TEXT;250;325;コード;"), 1);
    EXPECT_EQ(Count(lines, "LINE;150;1945;2820;1945;4;0;0;"), 1);
    std::vector<pdfprobe::Page> sizes;
    const auto words = pdfprobe::Words(sink->Jobs().at(0).File, &sizes);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].Width, 841.9, 0.5);
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [](const auto& w) { return w.Text == "C7"; }));
}

TEST_F(PrDataListTest, SharedListNumbersRowsAndChildrenTakeLines)
{
    TPrDataList list;
    // With ShareList set, the title is 共有データリスト and rows are numbered 1, 2, 3 in print order
    // instead of by REC.
    list.ShareList = 1;
    TDataSentakuRec merged = Row(40, "合算");
    TDataListRec child = Row(41, "子会社").Data;
    merged.Children = {child, child};
    merged.ChildCount = 2;
    TDataSentakuRec blank;
    blank.Data.REC = 90;
    blank.Data.PASNAME = "/SRV/ACC/data/90";
    list.Rows = {Row(30, "A", 0), merged, blank};
    // The blank row prints first, the merged row second and row A last.
    list.RowOrder = {2, 1, 0};
    const auto lines = PrintKept(list);
    EXPECT_EQ(Count(lines, "TEXT;1000;150;共有データリスト;"), 1);
    EXPECT_EQ(Count(lines, "TEXT;170;405;  1;"), 1);
    // The blank row's year is empty text aligned LEFT, while row A, with NENDO 0, gets empty text
    // aligned CENTER at 581.
    EXPECT_EQ(Count(lines, "TEXT;1050;405;;ＭＳ 明朝;9;;黒;1;LEFT;"), 1);
    EXPECT_EQ(Count(lines, "TEXT;1600;405;~/data/90;"), 1);
    // Each child takes a line of its own: merged at 449, children at 493 and 537, then row three
    // at 405 + 4 × 44 = 581.
    EXPECT_EQ(Count(lines, "TEXT;170;449;  2;"), 1);
    EXPECT_EQ(Count(lines, "TEXT;250;493;子会社;"), 1);
    EXPECT_EQ(Count(lines, "TEXT;250;537;子会社;"), 1);
    EXPECT_EQ(Count(lines, "TEXT;170;581;  3;"), 1);
    EXPECT_EQ(Count(lines, "TEXT;1050;581;;ＭＳ 明朝;9;;黒;1;CENTER;"), 1);
}

TEST_F(PrDataListTest, TemporaryFilesAreGoneAfterPrintingAndPreview)
{
    // The first pass prints and the second previews.
    for (const bool print : {true, false}) {
        SCOPED_TRACE(print);
        TPrDataList list;
        list.Rows = {Row(1, "A")};
        list.RowOrder = {0};
        // A stray file is put in temp before each pass, and temp must still be empty afterwards.
        std::ofstream(folder / "temp" / "CHART.WMF") << "x";
        list.PrintList(print);
        EXPECT_TRUE(fs::is_empty(folder / "temp"));
    }
    // The preview pass makes no sink job, so only the printed pass counts.
    EXPECT_EQ(host.Events.back(), "preview");
    EXPECT_EQ(sink->Jobs().size(), 1u);
}

}  // namespace
