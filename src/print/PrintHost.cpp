/*
 * Holds the installed print host and print job sink as plain unowned pointers, and supplies the
 * fallback host used while no host is installed. The fallback writes messages to the error log and
 * answers the print dialog with every page from 1 to maxPage. It refuses printing without a
 * printer, runs printing at once with a progress that never cancels, and shows no preview.
 */
#include "print/PrintHost.h"

#include "print/ErrorLog.h"
#include "print/PrintJobSink.h"
#include "print/VDBPrint.h"

namespace fol {
namespace {

class NeverCancelled final : public PrintProgress {
public:
    void SetPageLabel(const std::string&) override {}
    bool Cancelled() override { return false; }
};

class DefaultHost final : public PrintHost {
public:
    void Message(const std::string& text, PrintMessageKind) override { WriteErrorLog(text); }
    std::optional<PrintDialogAnswer> RunPrintDialog(int, int maxPage) override
    {
        PrintDialogAnswer all;
        all.To = maxPage;
        return all;
    }
    std::optional<PrintDialogAnswer> RunWithoutPrinter(int, int) override
    {
        WriteErrorLog("PRINT.開始", NoDefaultPrinterText);
        return std::nullopt;
    }
    void RunPrinting(const std::function<void(PrintProgress&)>& work) override
    {
        NeverCancelled progress;
        work(progress);
    }
    int RunPreview(TFOLDEF&) override { return 0; }
};

PrintHost* installedHost = nullptr;
PrintJobSink* installedSink = nullptr;

}  // namespace

void SetPrintHost(PrintHost* host)
{
    installedHost = host;
}

PrintHost& CurrentPrintHost()
{
    static DefaultHost fallback;
    // The fallback is built on first use and lives until the program ends, so the reference stays
    // valid after SetPrintHost(nullptr).
    return installedHost ? *installedHost : fallback;
}

bool PrintHostInstalled()
{
    return installedHost != nullptr;
}

void SetPrintJobSink(PrintJobSink* sink)
{
    installedSink = sink;
}

PrintJobSink* CurrentPrintJobSink()
{
    return installedSink;
}

}  // namespace fol
