/*
 * Drives whole print runs through the engine against a fake printer and checks the PDF files the
 * job sink writes, page by page and word by word. Each test writes a print file into a fresh
 * folder that is also the documents folder, builds a record with Record, calls RunPrint,
 * PrintCurrentPage or the writer, and then reads the sink's jobs through pdfprobe. The fixture
 * starts the engine and installs the host and sink in SetUp, and takes them down in the reverse
 * order in TearDown. The recording host stands in for every dialog, message and progress display,
 * so a test steers a run by setting its answers before printing.
 */
#include "platform/Cp932.h"
#include "print/ErrorLog.h"
#include "print/Folianto.h"
#include "print/PrintEngine.h"
#include "print/Printing.h"
#include "print/device/QtPrintJobSink.h"
#include "support/ScopedEnv.h"
#include "FakePrinter.h"
#include "PdfProbe.h"
#include "PrintFiles.h"
#include "RecordingPrintHost.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace fol;

namespace {

using Page = std::vector<std::string>;

// Builds one TEXT line of a print file at (x, y), in tenths of a millimetre, as the tests below
// show: (300, 400) lands at 30 mm by 40 mm on the paper.
std::string Text(int x, int y, const std::string& text)
{
    // The fields after the text are fixed here (size 10, left aligned), so the tests vary only
    // position and wording.
    return "TEXT;" + std::to_string(x) + ";" + std::to_string(y) + ";" + text + ";;10;;黒;OFF;LEFT;0;0;";
}

// One page per entry, each with a TEXT "<prefix><n>" at (300, 400).
std::vector<Page> NamedPages(const std::string& prefix, int count)
{
    // Pages are numbered from 1, so NamedPages("D", 3) gives pages reading D1, D2 and D3.
    std::vector<Page> pages;
    for (int n = 1; n <= count; ++n)
        pages.push_back({Text(300, 400, prefix + std::to_string(n))});
    return pages;
}

// Every test gets its own folder, engine, host and sink, so jobs counted by sink->Jobs() come only
// from that test.
class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testsupport::MakeUniqueFolder("printing");
        // The folder doubles as the documents folder, which the writer test relies on when it
        // expects files there to be removed.
        documents = std::make_unique<ScopedEnv>("LEDRIX_DOCUMENTS", folder.string());
        // Paper sizes are in tenths of a millimetre, so A4 is 297 by 210 mm. Paper number 9 is
        // made the printer's current paper, matching the PaperSize that Record sets.
        printer.Papers = {{9, "A4", 2970, 2100}, {8, "A3", 4200, 2970}};
        printer.Mode.PaperSize = 9;
        // These flags mark which device-mode fields the fake printer reports as valid.
        printer.Mode.Fields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLLATE;
        printer.PrintableWidth = 200;  // a 5 mm border all round
        printer.PrintableHeight = 287;
        // The engine must be running before the sink and host are installed; TearDown clears them
        // before ending it.
        ASSERT_TRUE(StartPrintEngine(std::make_unique<FakeBackend>(printer)));
        // Job files are named from the stem folder/job; a stem whose folder does not exist makes
        // the sink refuse jobs, as the failure test uses.
        sink = std::make_unique<QtPrintJobSink>((folder / "job").string());
        SetPrintHost(&host);
        SetPrintJobSink(sink.get());
    }
    void TearDown() override
    {
        SetPrintJobSink(nullptr);
        SetPrintHost(nullptr);
        EndPrintEngine();
        fs::remove_all(folder);
    }

    // printFile set to false writes the pages without marking the file as a print file; form files
    // and the "not a print file" case need that.
    std::string WriteFile(const std::string& name, const std::vector<Page>& pages, bool printFile = true)
    {
        const std::string path = (folder / name).string();
        WritePrintFile(path, pages, printFile);
        return path;
    }

    // PrintDialog is off by default, so a run never stops for the host's dialog unless a test
    // switches it on. An empty form leaves the record without a form.
    TFOLDEF Record(const std::string& data, const std::string& form = {})
    {
        TFOLDEF r;
        r.SetDataFile(data);
        r.SetFormFile(form);
        r.PaperSize = 9;
        r.PrintDialog = false;
        r.SetDocTitle("test");
        return r;
    }

    // The words of every page of job n (from 1).
    std::vector<pdfprobe::Word> JobWords(std::size_t n, std::vector<pdfprobe::Page>* pages = nullptr) const
    {
        // at() throws if job n was never written, so a missing job fails the test instead of
        // reading past the list.
        return pdfprobe::Words(sink->Jobs().at(n - 1).File, pages);
    }

    // Joins the words of one page with single spaces in the order pdfprobe returns them; with a
    // form, the data text at y 400 comes before the form text at y 1000, giving "D1 F1".
    static std::string PageTexts(const std::vector<pdfprobe::Word>& words, int page)
    {
        std::string out;
        for (const auto& w : words)
            if (w.Page == page)
                out += (out.empty() ? "" : " ") + w.Text;
        return out;
    }

    fs::path folder;
    std::unique_ptr<ScopedEnv> documents;
    FakePrinter printer;
    RecordingPrintHost host;
    std::unique_ptr<QtPrintJobSink> sink;
};

// Runs the same one-page file at zooms 10 and 18 and expects identical output, so the preview zoom
// must not reach the printed page.
TEST_F(PrintingTest, TextSitsAtItsPositionOnThePaperAtAnyPreviewZoom)
{
    const std::string data = WriteFile("d.txt", {{Text(300, 400, "Here")}});
    double height10 = 0;
    for (int zoom : {10, 18}) {
        SCOPED_TRACE(zoom);
        TFOLDEF r = Record(data);
        r.Zoom = zoom;
        const std::size_t before = sink->Jobs().size();
        ASSERT_TRUE(RunPrint(r));
        ASSERT_EQ(sink->Jobs().size(), before + 1);
        std::vector<pdfprobe::Page> pages;
        const auto words = JobWords(before + 1, &pages);
        // 595.3 by 841.9 points is A4 portrait.
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NEAR(pages[0].Width, 595.3, 0.5);
        EXPECT_NEAR(pages[0].Height, 841.9, 0.5);
        ASSERT_EQ(words.size(), 1u);
        // The text's top-left corner lands at 30 by 40 mm, the file's (300, 400) in tenths of a
        // millimetre.
        EXPECT_NEAR(pdfprobe::Mm(words[0].XMin), 30.0, 0.5);
        EXPECT_NEAR(pdfprobe::Mm(words[0].YMin), 40.0, 0.5);
        // The height seen at zoom 10 is kept and the zoom 18 height must match it within 0.1 pt,
        // so the glyph size does not scale with zoom.
        const double height = words[0].YMax - words[0].YMin;
        if (zoom == 10)
            height10 = height;
        else
            EXPECT_NEAR(height, height10, 0.1);
    }
}

// An ORIENTATION line at the head of page 2 turns only that page: three single-page jobs result,
// portrait, landscape, then portrait again.
TEST_F(PrintingTest, ATurnedPageStartsAJobOnLandscapePaper)
{
    std::vector<Page> pages = NamedPages("P", 3);
    pages[1].insert(pages[1].begin(), "ORIENTATION;1;");
    TFOLDEF r = Record(WriteFile("d.txt", pages));
    ASSERT_TRUE(RunPrint(r));
    ASSERT_EQ(sink->Jobs().size(), 3u);
    const bool landscape[] = {false, true, false};
    for (std::size_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        std::vector<pdfprobe::Page> sizes;
        const auto words = JobWords(n, &sizes);
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_NEAR(sizes[0].Width, landscape[n - 1] ? 841.9 : 595.3, 0.5);
        EXPECT_NEAR(sizes[0].Height, landscape[n - 1] ? 595.3 : 841.9, 0.5);
        EXPECT_EQ(PageTexts(words, 1), "P" + std::to_string(n));
    }
}

// One run of a form file under a data file; Sheets lists the expected text of each printed sheet,
// from 1.
struct FormCase {
    const char* Name;
    int DataPages;
    int FormPages;
    // When set, the print dialog is shown and answers with this first and last page.
    std::optional<std::pair<int, int>> Range;
    std::vector<std::string> Sheets;  // the texts of each sheet
};

// Lets gtest name a failing case by its counts instead of dumping its bytes.
void PrintTo(const FormCase& c, std::ostream* os)
{
    *os << c.Name << ": " << c.DataPages << " data pages under " << c.FormPages << " form pages";
}

class FormCycleTest : public PrintingTest, public ::testing::WithParamInterface<FormCase> {};

// Each form page carries F<n> at y 1000, below the data text, so a sheet reading "D3 F1" shows
// which form page was paired with which data page.
TEST_P(FormCycleTest, SheetsCarryTheirFormPages)
{
    const FormCase& c = GetParam();
    std::vector<Page> form;
    for (int n = 1; n <= c.FormPages; ++n)
        form.push_back({Text(300, 1000, "F" + std::to_string(n))});
    TFOLDEF r = Record(WriteFile("d.txt", NamedPages("D", c.DataPages)), WriteFile("f.txt", form, false));
    // Ranges need the dialog; its answer sets a one-copy, uncollated print of the given pages.
    if (c.Range) {
        r.PrintDialog = true;
        host.Answer = PrintDialogAnswer{true, c.Range->first, c.Range->second, 1, false};
    }
    ASSERT_TRUE(RunPrint(r));
    ASSERT_EQ(sink->Jobs().size(), 1u);
    const auto words = JobWords(1);
    // The sheet count is checked on its own so that surplus sheets fail even when the listed ones
    // match.
    EXPECT_EQ(pdfprobe::PageCount(sink->Jobs()[0].File), static_cast<int>(c.Sheets.size()));
    for (std::size_t s = 0; s < c.Sheets.size(); ++s)
        EXPECT_EQ(PageTexts(words, static_cast<int>(s + 1)), c.Sheets[s]) << "sheet " << s + 1;
}

// Data page n takes form page n, cycling through the form. After the last data page, the form runs
// on alone to its end ("LongFormEndsItsCycle", "ShortFormRepeats": D3 takes F1, then F2 is printed
// bare). A page range stops at its last page and prints no leftover form pages.
INSTANTIATE_TEST_SUITE_P(
    Forms, FormCycleTest,
    ::testing::Values(FormCase{"RangeOfFive", 5, 5, std::pair{2, 3}, {"D2 F2", "D3 F3"}},
                      FormCase{"LongFormEndsItsCycle", 1, 3, std::nullopt, {"D1 F1", "F2", "F3"}},
                      FormCase{"LongFormInARange", 1, 3, std::pair{1, 1}, {"D1 F1"}},
                      FormCase{"ShortFormRepeats", 3, 2, std::nullopt, {"D1 F1", "D2 F2", "D3 F1", "F2"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Three collated copies become three jobs of one copy, each holding both sheets and ended.
TEST_F(PrintingTest, CollatedCopiesArePrintedAsJobsOfOneCopy)
{
    TFOLDEF r = Record(WriteFile("d.txt", NamedPages("D", 2)));
    r.PrintDialog = true;
    host.Answer = PrintDialogAnswer{false, 1, 1, 3, true};
    ASSERT_TRUE(RunPrint(r));
    ASSERT_EQ(sink->Jobs().size(), 3u);
    for (const auto& job : sink->Jobs()) {
        EXPECT_EQ(job.Setup.Copies, 1);
        EXPECT_EQ(job.Sheets, 2);
        EXPECT_TRUE(job.Ended);
    }
    // The dialog is offered the document's page bounds, 1 to 2.
    EXPECT_EQ(host.Events.front(), "dialog:1-2");

    // Without collating the printer makes the copies of one job.
    host.Answer = PrintDialogAnswer{false, 1, 1, 3, false};
    // A fresh record over the same data file, so nothing from the first run is carried over except
    // the sink's job list.
    TFOLDEF again = Record(r.DataFile());
    again.PrintDialog = true;
    ASSERT_TRUE(RunPrint(again));
    ASSERT_EQ(sink->Jobs().size(), 4u);
    // The fourth job is the only one from this run: one job whose setup asks the printer for all
    // three copies.
    EXPECT_EQ(sink->Jobs()[3].Setup.Copies, 3);
}

// A MESSAGE on page 2 ends the job after that page. The host's message hook counts ended jobs when
// the message shows, proving the first job is closed before the message and before D3 starts job
// 2.
TEST_F(PrintingTest, AMessageEndsTheJobAndShowsBeforeTheNextSheet)
{
    std::vector<Page> pages = NamedPages("D", 3);
    pages[1].push_back("MESSAGE;用紙を替えてください;");
    TFOLDEF r = Record(WriteFile("d.txt", pages));
    std::vector<std::size_t> endedJobsAtMessage;
    host.OnMessage = [&] {
        std::size_t ended = 0;
        for (const auto& job : sink->Jobs())
            ended += job.Ended ? 1 : 0;
        endedJobsAtMessage.push_back(ended);
    };
    ASSERT_TRUE(RunPrint(r));
    ASSERT_EQ(sink->Jobs().size(), 2u);
    EXPECT_EQ(sink->Jobs()[0].Sheets, 2);
    EXPECT_EQ(sink->Jobs()[1].Sheets, 1);
    EXPECT_EQ(PageTexts(JobWords(2), 1), "D3");
    EXPECT_EQ(std::count(host.Events.begin(), host.Events.end(), "info:用紙を替えてください"), 1);
    // Exactly one job had ended when the single message appeared.
    EXPECT_EQ(endedJobsAtMessage, std::vector<std::size_t>{1});
}

// The message after page 1 splits the run, so D2 opens job 2. EvenShift 100, that is 10 mm, moves
// it from 30 to 40 mm because the shift follows the document's page number, not the sheet's place
// in the job.
TEST_F(PrintingTest, EvenSheetsShiftByTheDocumentsPageAfterASplit)
{
    std::vector<Page> pages = NamedPages("D", 3);
    pages[0].push_back("MESSAGE;next;");
    TFOLDEF r = Record(WriteFile("d.txt", pages));
    r.EvenShift = 100;
    ASSERT_TRUE(RunPrint(r));
    ASSERT_EQ(sink->Jobs().size(), 2u);
    const auto second = JobWords(2);
    ASSERT_EQ(PageTexts(second, 1), "D2");
    // Page 2 is the first sheet of its job, yet an even page of the document.
    EXPECT_NEAR(pdfprobe::Mm(second[0].XMin), 40.0, 0.5);
    // D3 is an odd page of the document and stays at 30 mm.
    const auto third = std::find_if(second.begin(), second.end(), [](const auto& w) { return w.Text == "D3"; });
    ASSERT_NE(third, second.end());
    EXPECT_NEAR(pdfprobe::Mm(third->XMin), 30.0, 0.5);
}

// The host's progress cancels on its fourth page check: RunPrint fails, the one job is aborted
// after four sheets, and its file is deleted.
TEST_F(PrintingTest, CancelAbortsAfterThePageBeingPrinted)
{
    TFOLDEF r = Record(WriteFile("d.txt", NamedPages("D", 6)));
    host.CancelAfterPages = 4;
    EXPECT_FALSE(RunPrint(r));
    ASSERT_EQ(sink->Jobs().size(), 1u);
    EXPECT_TRUE(sink->Jobs()[0].Aborted);
    EXPECT_EQ(sink->Jobs()[0].Sheets, 4);
    EXPECT_FALSE(fs::exists(sink->Jobs()[0].File));
}

// Each case must make RunPrint fail, and across all five no job may reach the sink.
TEST_F(PrintingTest, APrintThatCannotStartIsAFailure)
{
    const std::string data = WriteFile("d.txt", NamedPages("D", 1));
    const std::string notPrint = WriteFile("plain.txt", NamedPages("D", 1), false);
    struct Case {
        const char* Name;
        std::string Data;
        std::string Form;
        bool NoSink;
        bool BadStem;
        bool DialogCancelled;
        const char* Event;
    };
    // The form path names a file that is never written.
    const std::string missingForm = (folder / "none.fof").string();
    const Case cases[] = {
        {"no sink", data, "", true, false, false, nullptr},
        {"job refused", data, "", false, true, false, nullptr},
        {"missing form", data, missingForm, false, false, false, nullptr},
        {"not a print file", notPrint, "", false, false, false, "error:<FOLIANTO>印刷データではありません。"},
        {"dialog cancelled", data, "", false, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        host.Events.clear();
        // This sink's stem lies in a folder that is never made, so it refuses to open a job.
        QtPrintJobSink badSink((folder / "missing" / "job").string());
        // The shared sink is swapped per case and restored after the loop, so TearDown still
        // clears a real sink.
        SetPrintJobSink(c.NoSink ? nullptr : c.BadStem ? &badSink : sink.get());
        TFOLDEF r = Record(c.Data, c.Form);
        if (c.DialogCancelled) {
            r.PrintDialog = true;
            // An empty answer is how the host cancels the dialog.
            host.Answer = std::nullopt;
        }
        EXPECT_FALSE(RunPrint(r));
        if (c.Event) {
            EXPECT_EQ(host.Events.front(), c.Event);
        }
        // Only the missing-form case has a form; its first event must name the missing path.
        if (!c.Form.empty()) {
            EXPECT_EQ(host.Events.front(), "error:<" + missingForm + "> が見つかりません。");
        }
        // Resets the answer so a cancelled dialog does not carry into the next case.
        host.Answer = PrintDialogAnswer{};
    }
    SetPrintJobSink(sink.get());
    EXPECT_TRUE(sink->Jobs().empty());
}

// Without a printer neither the print with the dialog switched off nor the
// preview's current page starts a job the system cannot print: the host is
// asked first and the pages go only where it answers.
TEST_F(PrintingTest, WithoutAPrinterTheHostIsAskedOnEveryRoad)
{
    // The fixture's engine is ended and a new one is started on a printer that is not present.
    EndPrintEngine();
    printer.Present = false;
    ASSERT_TRUE(StartPrintEngine(std::make_unique<FakeBackend>(printer)));
    const std::string data = WriteFile("d.txt", NamedPages("D", 3));
    struct Case {
        const char* Name;
        bool CurrentPage;
        bool PrintDialog;
        bool Answered;
        const char* Event;
        const char* Printed;  // the words of the printed pages
    };
    const Case cases[] = {
        {"print, declined", false, false, false, "no printer:1-3", nullptr},
        {"print, to the host's output", false, false, true, "no printer:1-3", "D1|D2|D3"},
        {"print with its dialog, declined", false, true, false, "no printer:1-3", nullptr},
        {"current page, declined", true, false, false, "no printer:2-2", nullptr},
        {"current page, to the host's output", true, false, true, "no printer:2-2", "D2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        host.Events.clear();
        // Answering gives pages 1 to 3, one uncollated copy; no answer means the host declined and
        // nothing may print.
        host.NoPrinterAnswer = c.Answered ? std::optional(PrintDialogAnswer{false, 1, 3, 1, false}) : std::nullopt;
        const std::size_t jobs = sink->Jobs().size();
        TFOLDEF r = Record(data);
        r.PrintDialog = c.PrintDialog;
        // The current page is page 2 of the three, so the host is asked for 2 to 2 and only D2
        // prints.
        const bool printed = c.CurrentPage ? PrintCurrentPage(r, 2, 0) : RunPrint(r);
        EXPECT_EQ(printed, c.Answered);
        // Asked first, and the print dialog not at all.
        ASSERT_FALSE(host.Events.empty());
        EXPECT_EQ(host.Events.front(), c.Event);
        for (const std::string& event : host.Events)
            EXPECT_NE(event.rfind("dialog:", 0), 0u) << event;
        if (!c.Printed) {
            EXPECT_EQ(sink->Jobs().size(), jobs);
            continue;
        }
        ASSERT_EQ(sink->Jobs().size(), jobs + 1);
        std::vector<pdfprobe::Page> pages;
        const auto words = JobWords(jobs + 1, &pages);
        std::string texts;
        // Page texts are joined with "|", so "D1|D2|D3" means three pages, one word each.
        for (std::size_t p = 1; p <= pages.size(); ++p)
            texts += (p > 1 ? "|" : "") + PageTexts(words, static_cast<int>(p));
        EXPECT_EQ(texts, c.Printed);
    }
}

// The writer's own Print runs the file it wrote and then removes it, along with the CHART.WMF left
// in the documents folder.
TEST_F(PrintingTest, WriterPrintsAndCleansUp)
{
    TFolianto writer;
    writer.DataFile = (folder / "list.TMP").string();
    writer.PrnDlg = false;
    // true opens a file marked as a print file; the viewer below opens with false.
    writer.OpenPrintFile(true);
    writer.PrintText(300, 400, "Hello", "", 10, "", "黒", "OFF", "LEFT", 0);
    writer.ClosePrintFile();
    const std::string temporary = writer.DataFile;
    ASSERT_TRUE(fs::exists(temporary));
    // A stray chart file in the documents folder, which a successful Print must delete.
    std::ofstream(folder / "CHART.WMF") << "x";

    // PreviewCloseNum reads 1 after a print that succeeded.
    EXPECT_TRUE(writer.Print());
    EXPECT_EQ(writer.PreviewCloseNum(), 1);
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_FALSE(fs::exists(folder / "CHART.WMF"));
    ASSERT_EQ(sink->Jobs().size(), 1u);
    EXPECT_EQ(PageTexts(JobWords(1), 1), "Hello");

    // The file is gone now: printing it again fails and says so.
    EXPECT_FALSE(writer.Print());
    // After the failed second print it reads 0.
    EXPECT_EQ(writer.PreviewCloseNum(), 0);

    // Without permission the preview is shown instead.
    TFolianto viewer;
    viewer.DataFile = (folder / "view.TMP").string();
    // Permit false turns Print into a preview: it returns false and the host records only
    // "preview".
    viewer.Permit = false;
    viewer.OpenPrintFile(false);
    viewer.ClosePrintFile();
    host.Events.clear();
    EXPECT_FALSE(viewer.Print());
    EXPECT_EQ(host.Events, std::vector<std::string>{"preview"});
    // The host's preview code -1 comes back through Preview, which still returns true, and
    // PreviewCloseNum then reports -1.
    host.PreviewCode = -1;
    EXPECT_TRUE(viewer.Preview());
    EXPECT_EQ(viewer.PreviewCloseNum(), -1);
}

}  // namespace
