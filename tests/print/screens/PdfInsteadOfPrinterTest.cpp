// Printing on a computer without a printer, as the operator meets it: every
// road to the printer (the print dialog's, a print whose record switches
// that dialog off, the preview's current page) leads to the question and
// the PDF file, never to a print that goes nowhere.

#include "print/PrintEngine.h"
#include "print/Printing.h"
#include "print/device/QtPrinterBackend.h"
#include "print/screens/ScreenPrintHost.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessagePresenter.h"
#include "PdfProbe.h"
#include "PrintScreenFixture.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

namespace {

const std::string NoPrinterText = "デフォルト プリンタが存在しません。\r印刷する代わりにPDFファイルに出力しますか？";

class PdfInsteadOfPrinterTest : public PrintScreenFixture {
protected:
    // The engine as the program starts it on this computer, which has no
    // printer (nor a print server to ask), printing on the system's printer.
    void StartWithoutPrinter()
    {
        fol::EndPrintEngine();
        fol::SetPrintHost(nullptr);
        fol::SetPrintJobSink(&printerSink);
        ASSERT_TRUE(fol::StartPrintEngine(fol::MakeQtPrinterBackend()));
        ASSERT_TRUE(fol::NoPrinter()) << "this test needs a computer without a printer";
        StartScreenPrintEngine();
    }

    fol::TFOLDEF& Document(bool printDialog)
    {
        fol::TFOLDEF& record = Show(WriteFile(
            "d.txt", {{"TEXT;300;400;一頁目;;10;;黒;OFF;LEFT;0;0;"}, {"TEXT;300;400;二頁目;;10;;黒;OFF;LEFT;0;0;"}}));
        record.PrintDialog = printDialog;
        return record;
    }

    // Names the file in the file dialog that follows the question.
    static void NameThePdf(const std::string& pdf)
    {
        WhenModalShows([pdf](QWidget* window) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (dialog == nullptr) {
                ADD_FAILURE() << "a print dialog opened on a computer without a printer";
                window->close();
                return;
            }
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("PDFファイルの指定"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setFocus();
            QTest::keyClicks(name, QString::fromStdString(pdf));
            QTest::keyClick(name, Qt::Key_Return);
        });
    }

    ScopedEnv noPrintServer{"CUPS_SERVER", "/nonexistent/cups.sock"};
    fol::QtPrintJobSink printerSink;
};

struct Road {
    const char* Name;
    bool PrintDialog;  // the record asks for the print dialog
    bool CurrentPage;  // the preview's current page (the second)
    const char* Pages;
};

void PrintTo(const Road& road, std::ostream* out)
{
    *out << road.Name;
}

class PdfInsteadOfPrinterRoadTest : public PdfInsteadOfPrinterTest, public ::testing::WithParamInterface<Road> {
protected:
    bool Print()
    {
        fol::TFOLDEF& record = Document(GetParam().PrintDialog);
        return GetParam().CurrentPage ? fol::PrintCurrentPage(record, 2, 0) : fol::RunPrint(record);
    }
};

TEST_P(PdfInsteadOfPrinterRoadTest, NoPrinterIsToldAndThePdfGoesToTheNamedFile)
{
    StartWithoutPrinter();
    RecordingMessagePresenter messages;
    messages.answers = {mrYes};
    const std::string pdf = (folder / "list.pdf").string();
    NameThePdf(pdf);
    EXPECT_TRUE(Print());
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].Text, NoPrinterText);
    EXPECT_EQ(messages.shown[0].Type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(messages.shown[1].Text, "PDFファイルに出力しました。\r" + pdf + "\r");
    std::vector<pdfprobe::Page> pages;
    std::string texts;
    for (const pdfprobe::Word& word : pdfprobe::Words(pdf, &pages))
        texts += (texts.empty() ? "" : "|") + word.Text;
    EXPECT_EQ(texts, GetParam().Pages);
    // The next print goes where prints went before.
    EXPECT_EQ(fol::CurrentPrintJobSink(), &printerSink);

    // Declined: nothing is printed, no file is asked for, and the print
    // is not reported as done.
    messages.shown.clear();
    messages.answers = {mrNo};
    std::filesystem::remove(pdf);
    EXPECT_FALSE(Print());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].Text, NoPrinterText);
    EXPECT_TRUE(printerSink.Jobs().empty());
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

INSTANTIATE_TEST_SUITE_P(Roads, PdfInsteadOfPrinterRoadTest,
                         ::testing::Values(Road{"PrintDialog", true, false, "一頁目|二頁目"},
                                           Road{"NoPrintDialog", false, false, "一頁目|二頁目"},
                                           Road{"CurrentPage", false, true, "二頁目"}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
