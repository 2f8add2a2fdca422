/*
 * Drives the print preview window with Qt test clicks over print files that PrintScreenFixture
 * writes into its own folder and hands over through the shared record returned by Show. Each test
 * opens a TImageDispForm on that record, or runs it modally through RunPreview with a
 * WhenModalShows handler acting on the window. It then checks the page label, zoom, paper panel
 * size, printer orientation, jobs in the fixture's sink or messages caught by
 * RecordingMessagePresenter. Hooks such as AskPageNumber, AskSaveName, AskOpenName and
 * PrinterSetup are replaced by lambdas, so no real dialog waits for input.
 */
#include "print/FolHeader.h"
#include "print/PrinterSheet.h"
#include "print/screens/RunPreview.h"
#include "print/screens/TImageDispForm.h"
#include "print/screens/Tfmyohaku.h"
#include "print/screens/TEditFOL.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"
#include "PrintScreenFixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace {

// Builds one TEXT line at position 300;400 with the given text, the same on every page, so pages
// differ only in their text.
std::string Text(const std::string& text)
{
    return "TEXT;300;400;" + text + ";;10;;黒;OFF;LEFT;0;0;";
}

class PreviewTest : public PrintScreenFixture {
protected:
    // A preview on a window large enough for A4 at 120 %, active.
    std::unique_ptr<TImageDispForm> Open(fol::TFOLDEF& record)
    {
        auto form = std::make_unique<TImageDispForm>(record);
        form->resize(1600, 1400);
        form->show();
        form->activateWindow();
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value; a window that never becomes active still comes back, and the checks that follow
        // fail instead.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // The label reads current/total, for example 2/3.
    static QString PageText(const TImageDispForm& form) { return form.PnlPage->text(); }
};

TEST_F(PreviewTest, PagesAreSteppedJumpedAndKeptOverActivation)
{
    auto form = Open(Show(WriteFile("d.txt", {{Text("A")}, {Text("B")}, {Text("C")}})));
    EXPECT_EQ(PageText(*form), "1/3");
    QTest::mouseClick(form->BtnNext, Qt::LeftButton);
    EXPECT_EQ(PageText(*form), "2/3");
    // BtnLast goes to 3/3, and BtnNext on the last page stays there instead of wrapping round;
    // First then Prev likewise stays at 1/3.
    QTest::mouseClick(form->BtnLast, Qt::LeftButton);
    QTest::mouseClick(form->BtnNext, Qt::LeftButton);
    EXPECT_EQ(PageText(*form), "3/3");
    QTest::mouseClick(form->BtnFirst, Qt::LeftButton);
    QTest::mouseClick(form->BtnPrev, Qt::LeftButton);
    EXPECT_EQ(PageText(*form), "1/3");

    // "3" goes to page 3; "4" lies past the last page and "x" is no number, so both leave the page
    // at 3/3.
    for (const char* answer : {"3", "4", "x"}) {
        form->AskPageNumber = [answer]() -> std::optional<QString> { return QString(answer); };
        QTest::mouseClick(form->BtnPgJump, Qt::LeftButton);
        EXPECT_EQ(PageText(*form), "3/3") << answer;
    }
    // Activating the form again keeps the page it shows instead of going back to the first.
    form->FormActivate();
    EXPECT_EQ(PageText(*form), "3/3");
}

TEST_F(PreviewTest, OnePageFileDoesNotStep)
{
    auto form = Open(Show(WriteFile("d.txt", {{Text("A")}})));
    // With one page, Next, Prev and a jump to page 2 all leave 1/1 shown.
    QTest::mouseClick(form->BtnNext, Qt::LeftButton);
    QTest::mouseClick(form->BtnPrev, Qt::LeftButton);
    form->AskPageNumber = []() -> std::optional<QString> { return QString("2"); };
    QTest::mouseClick(form->BtnPgJump, Qt::LeftButton);
    EXPECT_EQ(PageText(*form), "1/1");
}

TEST_F(PreviewTest, ZoomStepsBetweenFiftyAndTwoHundredPercent)
{
    fol::TFOLDEF& record = Show(WriteFile("d.txt", {{Text("A")}}));
    // Zoom counts in tenths (12 shows as 120%); the record asks for 10, yet the opened window
    // shows 12, the same value BtnFit gives at the end.
    record.Zoom = 10;
    auto form = Open(record);
    // A4 at 96 dpi fits 1600 x 1400 up to 120 %.
    EXPECT_EQ(form->Zoom(), 12);
    EXPECT_EQ(form->PnlZoom->text(), "120%");
    QTest::mouseClick(form->BtnZoomIn, Qt::LeftButton);
    EXPECT_EQ(form->PnlZoom->text(), "130%");
    QTest::mouseClick(form->Btn100, Qt::LeftButton);
    EXPECT_EQ(form->Zoom(), 10);
    // At zoom 10 the panel is A4's 210 mm at 96 dpi: 210 / 25.4 × 96 ≈ 793.7, shown as 794 px.
    EXPECT_EQ(form->PaperPanel->width(), 794);
    // Eight steps down from 10 would reach 2, but the zoom stops at 5 (50%).
    for (int i = 0; i < 8; ++i)
        QTest::mouseClick(form->BtnZoomOut, Qt::LeftButton);
    EXPECT_EQ(form->Zoom(), 5);
    // Twenty steps up from 5 would go far past 200%; the zoom stops at 20.
    for (int i = 0; i < 20; ++i)
        QTest::mouseClick(form->BtnZoomIn, Qt::LeftButton);
    EXPECT_EQ(form->PnlZoom->text(), "200%");
    QTest::mouseClick(form->BtnFit, Qt::LeftButton);
    EXPECT_EQ(form->Zoom(), 12);
}

bool Dark(const QColor& c)
{
    // Dark means all three channels below 100, so white paper and the blue frame both fall outside
    // it.
    return c.red() < 100 && c.green() < 100 && c.blue() < 100;
}

// The first and the last dark pixel of a row of the grab (the printable
// area's frame is blue, not dark).
std::pair<int, int> DarkColumns(const QImage& image, int row)
{
    // Both halves stay -1 when the row has no dark pixel.
    std::pair<int, int> found{-1, -1};
    for (int x = 0; x < image.width(); ++x)
        if (Dark(image.pixelColor(x, row))) {
            if (found.first < 0)
                found.first = x;
            found.second = x;
        }
    return found;
}

TEST_F(PreviewTest, ABoxLandsOnItsPixelsAtEachZoom)
{
    auto form = Open(Show(WriteFile("d.txt", {{"BOX;550;550;1050;1050;0;0;黒;白;1;"}})));
    // 50 mm from the paper's edge is 45 mm into the printable area: 170 px
    // at 96 dpi, less the rounding of the border (19 px for 5 mm).
    for (const auto& [zoom, left, right] : {std::tuple{10, 189, 378}, std::tuple{20, 378, 756}}) {
        SCOPED_TRACE(zoom);
        // At zoom 20 every pixel count doubles: 189 becomes 378 and 378 becomes 756.
        form->SetZoom(zoom);
        const QImage image = form->ImageBox->grab().toImage();
        // The box is square and lies at the same offset in x and y, so the row at middle also
        // crosses its centre; at zoom 10 that row is (189 + 378) / 2 = 283.
        const int middle = (left + right) / 2;
        const auto [first, last] = DarkColumns(image, middle);
        EXPECT_NEAR(first, left, 1);
        // The last dark column is one short of right, because the box's edge ends just before that
        // pixel.
        EXPECT_NEAR(last, right - 1, 1);
        // The box's inside at its centre point stays white.
        EXPECT_EQ(image.pixelColor(middle, middle), QColor(Qt::white));
    }
}

TEST_F(PreviewTest, MissingFileIsReportedAfterPainting)
{
    RecordingMessagePresenter messages;
    const std::string data = WriteFile("d.txt", {{Text("A")}});
    auto form = Open(Show(data));
    // The file is removed after the window has already painted it once.
    std::filesystem::remove(data);
    form->ImageBox->repaint();
    // The report does not come from inside repaint: the list is still empty right after it, and
    // the message arrives only while qWaitFor processes events, within 5 s.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !messages.shown.empty(); }, 5000));
    EXPECT_EQ(messages.shown.front().Text, "\"" + data + "\"が見つかりません。");
    // Painting the same missing file again does not report it a second time; the count stays at 1.
    form->ImageBox->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.shown.size(), 1u);

    // Before the window opens, a missing file says so and shows nothing.
    EXPECT_EQ(RunPreview(Show(data)), 0);
    // This path words the message differently, with angle brackets instead of quotes.
    EXPECT_EQ(messages.shown.back().Text, "<" + data + "> が見つかりません。");
}

TEST_F(PreviewTest, APageTurnsThePrinterWhileItIsShown)
{
    // Only the second page carries ORIENTATION;1;, so the printer turns while that page is shown
    // and turns back for page 3.
    auto form = Open(Show(WriteFile("d.txt", {{Text("A")}, {"ORIENTATION;1;", Text("B")}, {Text("C")}})));
    EXPECT_EQ(fol::PrinterOrientation(), 0);
    const int portraitWidth = form->PaperPanel->width();
    form->GoToPage(2);
    EXPECT_EQ(fol::PrinterOrientation(), 1);
    EXPECT_GT(form->PaperPanel->width(), form->PaperPanel->height());
    // The fake printer's mode records the turn with the value 2, while PrinterOrientation reads 1.
    EXPECT_EQ(printer.Mode.Orientation, 2);
    form->GoToPage(3);
    EXPECT_EQ(fol::PrinterOrientation(), 0);
    EXPECT_EQ(form->PaperPanel->width(), portraitWidth);
}

// Name labels the trace, ReportButtons sets both report buttons on the record, and Expected is
// what RunPreview returns.
struct CloseCase {
    const char* Name;
    bool ReportButtons;
    int Expected;
};

TEST_F(PreviewTest, CloseCodesTellHowThePreviewEnded)
{
    const std::string data = WriteFile("d.txt", {{Text("A")}});
    // The close box returns 1 on its own but 0 once the report buttons are on, where 1 and -1
    // instead mean the next and the previous report.
    const std::pair<CloseCase, std::function<void(TImageDispForm*)>> cases[] = {
        {{"close button", false, 0}, [](TImageDispForm* f) { QTest::mouseClick(f->BtnClose, Qt::LeftButton); }},
        {{"close box", false, 1}, [](TImageDispForm* f) { f->close(); }},
        {{"close box with reports", true, 0}, [](TImageDispForm* f) { f->close(); }},
        {{"previous report", true, -1}, [](TImageDispForm* f) { QTest::mouseClick(f->BtnPrevReport, Qt::LeftButton); }},
        {{"next report", true, 1}, [](TImageDispForm* f) { QTest::mouseClick(f->BtnNextReport, Qt::LeftButton); }},
    };
    for (const auto& [c, act] : cases) {
        SCOPED_TRACE(c.Name);
        // Show resets the shared record on each round, so one case's button settings do not carry
        // into the next.
        fol::TFOLDEF& record = Show(data);
        record.PrevPaperButton = c.ReportButtons;
        record.NextPaperButton = c.ReportButtons;
        // The init-capture copies the action into the handler, which runs later, when RunPreview's
        // modal window shows.
        WhenModalShows([act = act](QWidget* w) { act(qobject_cast<TImageDispForm*>(w)); });
        EXPECT_EQ(RunPreview(record), c.Expected);
    }
}

TEST_F(PreviewTest, WithoutPermitOnlyTheMarginsStayAtHand)
{
    fol::TFOLDEF& record = Show(WriteFile("d.txt", {{Text("A")}}));
    // With Permit off, printing, printer set-up and the current page are disabled, Save is hidden
    // and Open is disabled, while Margin stays usable.
    record.Permit = false;
    auto form = Open(record);
    EXPECT_FALSE(form->BtnPrint->isEnabled());
    EXPECT_FALSE(form->BtnPrinterSetup->isEnabled());
    EXPECT_FALSE(form->BtnCurrentPage->isEnabled());
    EXPECT_TRUE(form->BtnMargin->isEnabled());
    EXPECT_TRUE(form->BtnSave->isHidden());
    EXPECT_FALSE(form->BtnOpen->isEnabled());

    // The margin dialog shows its spacing group here; the 50 goes straight into TopMargin, and the
    // 20 entered as vertical spacing comes back as a VRatio of 1020.
    WhenModalShows([](QWidget* w) {
        auto* dialog = qobject_cast<Tfmyohaku*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->GroupSpacing->isVisibleTo(dialog));
        dialog->EditTop->setText("50");
        dialog->EditVertical->setText("20");
        QTest::mouseClick(dialog->BtnOK, Qt::LeftButton);
    });
    QTest::mouseClick(form->BtnMargin, Qt::LeftButton);
    EXPECT_EQ(record.TopMargin, 50);
    EXPECT_EQ(record.VRatio, 1020);
}

TEST_F(PreviewTest, PrintButtonsPrintTheDocumentAndTheCurrentPage)
{
    fol::TFOLDEF& record = Show(WriteFile("d.txt", {{Text("A")}, {Text("B")}, {Text("C")}}));
    record.Zoom = 18;
    auto form = Open(record);
    // Printing from page 2 still prints the whole document: three sheets, with the host's first
    // event naming pages 1-3, PrintDialog ending false and the page shown staying 2/3.
    form->GoToPage(2);
    QTest::mouseClick(form->BtnPrint, Qt::LeftButton);
    ASSERT_EQ(sink->Jobs().size(), 1u);
    EXPECT_EQ(sink->Jobs()[0].Sheets, 3);
    EXPECT_EQ(host.Events.front(), "dialog:1-3");
    EXPECT_FALSE(record.PrintDialog);
    EXPECT_EQ(PageText(*form), "2/3");

    // Current page prints a single sheet, as the second job in the sink.
    QTest::mouseClick(form->BtnCurrentPage, Qt::LeftButton);
    ASSERT_EQ(sink->Jobs().size(), 2u);
    EXPECT_EQ(sink->Jobs()[1].Sheets, 1);
}

}  // namespace

namespace {

TEST_F(PreviewTest, PrinterSetUpLaysThePageOutAgain)
{
    auto form = Open(Show(WriteFile("d.txt", {{Text("A")}})));
    EXPECT_LT(form->PaperPanel->width(), form->PaperPanel->height());
    // The PrinterSetup hook is replaced so that no dialog opens; turning the printer to
    // orientation 1 must lay the paper out wider than it is high.
    form->PrinterSetup = [] { fol::SetPrinterOrientation(1); };
    QTest::mouseClick(form->BtnPrinterSetup, Qt::LeftButton);
    EXPECT_GT(form->PaperPanel->width(), form->PaperPanel->height());
}

}  // namespace

namespace {

// The hidden file functions: the shown print file saved with its form,
// another one opened in its place (its header's settings with it), and the
// open cancelled back to the caller's file and settings.
TEST_F(PreviewTest, FileFunctionsSaveOpenAndCancelTheOpen)
{
    RecordingMessagePresenter messages;
    const std::string formPath = (folder / "form.FOF").string();
    // A form of one box, written with the same false third argument that later yields plain.FOL,
    // the file the preview refuses.
    fol::WritePrintFile(formPath, {{"BOX;0;0;100;100;1;0;黒;赤;0;"}}, false);
    fol::TFOLDEF& record = Show(WriteFile("d.txt", {{Text("A")}, {Text("B")}, {Text("C")}}));
    // The record shows d.txt with this form and a top margin of 77, the values the cancelled open
    // must restore.
    record.SetFormFile(formPath);
    record.TopMargin = 77;
    auto form = Open(record);
    // The file buttons are hidden and disabled, so the test calls SaveClick, OpenClick and
    // CancelOpenClick directly.
    for (QToolButton* b : {form->BtnSave, form->BtnOpen, form->BtnCancelOpen}) {
        EXPECT_TRUE(b->isHidden());
        EXPECT_FALSE(b->isEnabled());
    }

    QString suggested;
    const QString target = QString::fromStdString((folder / "out" / "保存.FOL").string());
    std::filesystem::create_directories(folder / "out");
    // The hook receives the suggested name, which is the documents folder plus the record's title
    // with .FOL, and answers with the target.
    form->AskSaveName = [&](const QString& s) -> std::optional<QString> {
        suggested = s;
        return target;
    };
    form->SaveClick();
    EXPECT_EQ(suggested, QString::fromStdString(folder.string()) + "/テスト.FOL");
    // Saving 保存.FOL also writes its form beside it, under the same name with .FOF.
    ASSERT_TRUE(std::filesystem::exists(folder / "out" / "保存.FOF"));

    // Another file, two pages, landscape on B4 with a top margin of 200.
    fol::HeaderValues header;
    header.PaperSize = 12;
    header.Orientation = 1;
    header.TopMargin = 200;
    // HeaderLines gives the header lines; the "E;" between X and Y splits the body into two pages.
    std::vector<std::string> lines = fol::HeaderLines(header);
    lines.insert(lines.end(), {Text("X"), "E;", Text("Y")});
    const std::string other = (folder / "other.FOL").string();
    {
        // Written by hand in cp932 with CRLF line ends.
        std::ofstream out(other, std::ios::binary);
        for (const auto& line : lines)
            out << cp932::FromUtf8(line) << "\r\n";
    }
    const std::string notPrint = (folder / "plain.FOL").string();
    fol::WritePrintFile(notPrint, {{Text("Z")}}, false);

    std::string answer = notPrint;
    // The hook returns whatever answer holds at call time, so each OpenClick below opens a
    // different file.
    form->AskOpenName = [&](const QString&) -> std::optional<QString> { return QString::fromStdString(answer); };
    form->OpenClick();
    // A file without the print header is refused with a message, and the shown file stays the
    // record's own.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown.back().Text, "[FOLIANTO]印刷ファイルではありません。");
    EXPECT_EQ(form->ShownPrintFile(), record.DataFile());

    answer = other;
    // Opening the header file brings its paper size, top margin and orientation into the record
    // and the printer, drops the form and enables cancel.
    form->OpenClick();
    EXPECT_EQ(form->ShownPrintFile(), other);
    EXPECT_EQ(form->ShownFormFile(), "");
    EXPECT_EQ(PageText(*form), "1/2");
    EXPECT_EQ(record.PaperSize, 12);
    EXPECT_EQ(record.TopMargin, 200);
    EXPECT_EQ(fol::PrinterOrientation(), 1);
    EXPECT_TRUE(form->BtnCancelOpen->isEnabled());

    // The saved set opens with its form.
    answer = target.toStdString();
    // The saved 保存.FOL opens together with its 保存.FOF form and its three pages.
    form->OpenClick();
    EXPECT_EQ(form->ShownFormFile(), (folder / "out" / "保存.FOF").string());
    EXPECT_EQ(PageText(*form), "1/3");

    // Cancelling returns to the record's own file and form, paper size 9, margin 77 and
    // orientation 0, even after two opens.
    form->CancelOpenClick();
    EXPECT_FALSE(form->BtnCancelOpen->isEnabled());
    EXPECT_EQ(form->ShownPrintFile(), record.DataFile());
    EXPECT_EQ(form->ShownFormFile(), formPath);
    EXPECT_EQ(record.PaperSize, 9);
    EXPECT_EQ(record.TopMargin, 77);
    EXPECT_EQ(fol::PrinterOrientation(), 0);
    EXPECT_EQ(PageText(*form), "1/3");
    // No message has come beyond the one refusal.
    EXPECT_EQ(messages.shown.size(), 1u);
}

}  // namespace
