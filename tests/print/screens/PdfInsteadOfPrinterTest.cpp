// Printing on a computer without a printer, as the operator meets it: the
// print button of the screens leads to the question and the PDF file.

#include "print/Printing.h"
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
    // The engine as the program starts it on a computer without a printer.
    void StartWithoutPrinter()
    {
        fol::EndPrintEngine();
        printer.Present = false;
        ASSERT_TRUE(fol::StartPrintEngine(std::make_unique<fol::FakeBackend>(printer)));
        fol::SetPrintHost(nullptr);
        StartScreenPrintEngine();
    }

    fol::TFOLDEF& Document()
    {
        fol::TFOLDEF& record = Show(WriteFile(
            "d.txt", {{"TEXT;300;400;一頁目;;10;;黒;OFF;LEFT;0;0;"}, {"TEXT;300;400;二頁目;;10;;黒;OFF;LEFT;0;0;"}}));
        record.PrintDialog = true;
        return record;
    }
};

TEST_F(PdfInsteadOfPrinterTest, NoPrinterIsToldAndThePdfGoesToTheNamedFile)
{
    StartWithoutPrinter();
    RecordingMessagePresenter messages;
    messages.answers = {mrYes};
    const std::string pdf = (folder / "list.pdf").string();
    WhenModalShows([&](QWidget* window) {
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
    EXPECT_TRUE(fol::RunPrint(Document()));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].Text, NoPrinterText);
    EXPECT_EQ(messages.shown[0].Type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(messages.shown[1].Text, "PDFファイルに出力しました。\r" + pdf + "\r");
    EXPECT_EQ(pdfprobe::PageCount(pdf), 2);
    // The next print goes where prints went before.
    EXPECT_EQ(fol::CurrentPrintJobSink(), sink.get());

    // Declined: nothing is printed and no file is asked for.
    messages.shown.clear();
    messages.answers = {mrNo};
    EXPECT_FALSE(fol::RunPrint(Document()));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].Text, NoPrinterText);
    EXPECT_EQ(sink->Jobs().size(), 0u);
}

}  // namespace
