/*
 * Connects the print engine to screens through a PrintHost. The host shows messages, runs the
 * platform print dialog, offers a PDF file when there is no printer, runs the progress dialog and
 * opens the preview. StartScreenPrintEngine installs the hint window, registers a Qt post routine
 * once, starts the engine with the Qt printer backend, and sets the host and the printer job sink
 * only where none is set, so a repeated call keeps what is already there. The one
 * TPdfInsteadOfPrinter member is finished before each dialog and after each print run, so a PDF
 * sink left over from one print is removed before the next.
 */
#include "print/screens/ScreenPrintHost.h"

#include "foundation/hooks/UserMessage.h"
#include "print/PrintEngine.h"
#include "print/PrintHost.h"
#include "print/device/QtPrintJobSink.h"
#include "print/device/QtPrinterBackend.h"
#include "print/screens/PdfInsteadOfPrinter.h"
#include "print/screens/RunPreview.h"
#include "print/screens/TBigHintWindow.h"
#include "print/screens/TNowPrintingdlg.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

using namespace fol;

namespace {

class ScreenPrintHost final : public PrintHost {
public:
    void Message(const std::string& text, PrintMessageKind kind) override
    {
        // Every kind other than Error is shown as information.
        ShowUserMessage(text, kind == PrintMessageKind::Error ? TMsgDlgType::mtError : TMsgDlgType::mtInformation);
    }

    std::optional<PrintDialogAnswer> RunPrintDialog(int minPage, int maxPage) override
    {
        // A print that never reached its printing dialog leaves nothing
        // behind for the next one.
        pdf_.Finish();
        // The dialog writes the range, copies and collation into this default-printer QPrinter,
        // and they are read back from it below.
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        QPrintDialog dialog(&printer);
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange);
        dialog.setMinMax(minPage, maxPage);
        printer.setFromTo(minPage, maxPage);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        PrintDialogAnswer answer;
        // RangeIsPages tells the engine whether the operator picked a page range rather than the
        // whole document.
        answer.RangeIsPages = dialog.printRange() == QAbstractPrintDialog::PageRange;
        answer.From = printer.fromPage();
        answer.To = printer.toPage();
        answer.Copies = printer.copyCount();
        answer.Collate = printer.collateCopies();
        return answer;
    }

    std::optional<PrintDialogAnswer> RunWithoutPrinter(int minPage, int maxPage) override
    {
        pdf_.Finish();
        // Returns Offer's answer, or nullopt when the operator declines. A sink installed here
        // stays until RunPrinting or the next dialog finishes it.
        return pdf_.Offer(minPage, maxPage);
    }

    void RunPrinting(const std::function<void(PrintProgress&)>& work) override
    {
        {
            // The inner scope destroys the progress dialog before the PDF output is finished and
            // reported.
            TNowPrintingdlg dialog(work);
            dialog.exec();
        }
        pdf_.Finish();
    }

    int RunPreview(TFOLDEF& record) override { return ::RunPreview(record); }

private:
    TPdfInsteadOfPrinter pdf_;
};

}  // namespace

void StartScreenPrintEngine()
{
    // Function-local statics give one host and one printer sink for the whole program, built on
    // the first call.
    static ScreenPrintHost host;
    static QtPrintJobSink printerSink;
    static bool endRegistered = false;
    TBigHintWindow::Install();
    // qAddPostRoutine needs an application object, so registration waits until qApp exists, and
    // endRegistered limits it to one registration.
    if (!endRegistered && qApp) {
        // The engine's printer objects must go before the application object
        // does, not among the static objects after it.
        qAddPostRoutine([] {
            EndPrintEngine();
            // Each global is cleared only if it still points at this file's object, so a host or
            // sink installed elsewhere is left as it is.
            if (PrintHostInstalled() && &CurrentPrintHost() == &host)
                SetPrintHost(nullptr);
            if (CurrentPrintJobSink() == &printerSink)
                SetPrintJobSink(nullptr);
        });
        endRegistered = true;
    }
    if (!PrintEngineReady())
        StartPrintEngine(MakeQtPrinterBackend());
    if (!PrintHostInstalled())
        SetPrintHost(&host);
    if (!CurrentPrintJobSink())
        SetPrintJobSink(&printerSink);
}
