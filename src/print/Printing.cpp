/*
 * Prints a print file through the installed job sink. RunPrint checks the data and form files,
 * copies the record into the engine's global record, and clamps copies and zoom. It then asks the
 * print dialog or the no-printer question and hands a PrintRun to RunPrinting; PrintCurrentPage
 * does the same for a single page. RunPrinting runs a PageLoop inside the host's printing dialog.
 * The loop draws each data page over its form page, starts a new sheet or a new job between pages,
 * and leaves Cancelled or Failed in the PrintRun for the caller.
 */
#include "print/Printing.h"

#include "print/ErrorLog.h"
#include "print/FolFile.h"
#include "print/FolHeader.h"
#include "print/PageInterpreter.h"
#include "print/PrintEngine.h"
#include "print/PrintHost.h"
#include "print/PrintJobSink.h"
#include "print/PrinterSheet.h"

#include <filesystem>
#include <optional>

namespace fol {
namespace {

// What the printing dialog says of the sheet going out, in the program's
// language like its other texts.
std::string SheetLabel(int sheet)
{
    return "(" + std::to_string(sheet) + "ページ目)";
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

void MissingFile(const std::string& path)
{
    CurrentPrintHost().Message("<" + path + "> が見つかりません。", PrintMessageKind::Error);
}

std::string Trimmed(const std::string& text)
{
    // Strips spaces and tabs at both ends: "  A.FOF\t" gives "A.FOF", and a blank name gives
    // empty, which the callers read as no form.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One run of the page loop: what RunPrint or PrintCurrentPage decided.
struct PrintRun {
    TFOLDEF* Record = nullptr;
    int FirstPage = 1;  // the numbering page the print starts at
    std::optional<PrintDialogAnswer> Range;
    int MaxPage = 1;
    bool CollateByEngine = false;
    bool Cancelled = false;
    bool Failed = false;
};

class PageLoop {
public:
    PageLoop(PrintRun& run, PrintJobSink& sink, PrintProgress& progress)
        : run_(run), r_(*run.Record), sink_(sink), progress_(progress), interp_(r_)
    {}

    void Run()
    {
        const int copies = DecideCopies();
        // Device dots per tenth of a millimetre: an inch holds 254 tenths, so 600 dpi gives about
        // 2.36.
        factorX_ = sink_.DpiX() / 254.0;
        factorY_ = sink_.DpiY() / 254.0;
        // A named form must exist even when it is not drawn, since its fields are loaded either
        // way.
        const bool hasForm = !Trimmed(r_.FormFile()).empty();
        if (hasForm) {
            if (!FileExists(r_.FormFile()))
                return Fail([&] { MissingFile(r_.FormFile()); });
            // The number of form pages loaded sets the cycle that data pages use to pick their
            // form page.
            formPagesLoaded_ = interp_.LoadFormFields(r_.FormFile(), 0, 0);
        }
        if (r_.DataFile().empty())
            return Fail(
                [] { CurrentPrintHost().Message("印刷ファイルの指定がありません。", PrintMessageKind::Error); });
        if (!data_.Open(r_.DataFile()))
            return Fail([&] { MissingFile(r_.DataFile()); });
        // The form file is opened for drawing only when the record prints forms.
        if (hasForm && r_.FormPrint && !form_.Open(r_.FormFile()))
            return Fail([&] { MissingFile(r_.FormFile()); });
        drawForm_ = hasForm && r_.FormPrint;
        orientations_ = PageOrientations(data_.Lines(), r_.Orientation);
        interp_.SetPageCount();
        UpdateRatios(interp_, r_);

        const int first = run_.FirstPage;
        // The first page's own orientation, where it has one, is set before the job begins, since
        // Begin reads the printer's orientation for the sheet geometry.
        if (const auto o = OrientationOf(first))
            SetPrinterOrientation(*o);
        if (!Begin())
            return;
        // With engine collation, copies is the number of whole passes, each a job of its own;
        // otherwise it is 1 and the driver makes the copies. A cancel stops further passes.
        for (int n = copies; n > 0 && !run_.Cancelled && !run_.Failed;) {
            PrintCopy(first);
            n = run_.Cancelled ? 0 : n - 1;
            if (n > 0) {
                sink_.EndJob();
                SetPrinterOrientation(r_.Orientation);
                if (!Begin())
                    return;
            }
        }
        // A stopped or failed run aborts the open job instead of ending it.
        if (run_.Cancelled || run_.Failed)
            sink_.AbortJob();
        else
            sink_.EndJob();
    }

private:
    template <typename Show>
    void Fail(Show show)
    {
        run_.Failed = true;
        show();
    }

    // How many times the engine itself prints the document: collated copies
    // are printed as separate runs of one copy each.
    int DecideCopies()
    {
        TVDBPrint* vdb = Vdb();
        bool reportsCollate = false;
        if (vdb && !vdb->NoPrinter()) {
            try {
                // A device-mode read that throws is logged and counted as a driver that does not
                // report collation.
                reportsCollate = (vdb->Backend().ReadDeviceMode().Fields & DM_COLLATE) != 0;
            } catch (const std::exception& e) {
                WriteErrorLog("PRINT.メイン", e.what());
            }
        }
        // Copies 3 with Collate 1 returns 3 and leaves the record at one uncollated copy, so three
        // one-copy jobs print in document order.
        const bool engineCollates = r_.Collate == 1 || (r_.Copies > 1 && run_.CollateByEngine);
        if (!reportsCollate || engineCollates) {
            if (engineCollates) {
                run_.CollateByEngine = true;
                const int n = r_.Copies;
                r_.Collate = 0;
                r_.Copies = 1;
                if (vdb)
                    vdb->SetDevMode(r_);
                return n;
            }
        } else if (r_.ColourMode == 1 && vdb) {
            vdb->SetDevMode(r_);
        }
        return 1;
    }

    std::optional<int> OrientationOf(int page) const
    {
        // Pages are 1-based; page 0, or a page past the list, gives no orientation and leaves the
        // printer as it is.
        const auto index = static_cast<std::size_t>(page - 1);
        if (page < 1 || index >= orientations_.size())
            return std::nullopt;
        return orientations_[index];
    }

    bool Begin()
    {
        const int orientation = PrinterOrientation();
        const SheetGeometry sheet = PrinterSheet(orientation, 20);
        PlacePages(interp_, r_, sheet);
        PrintJobSetup setup;
        setup.Title = r_.DocTitle();
        TVDBPrint* vdb = Vdb();
        setup.PaperNumber = vdb ? vdb->GetPaper() : 9;
        // Orientation 1 swaps the sheet's width and height, for both the paper and the printable
        // area.
        setup.PaperWidthMM = orientation == 1 ? sheet.PaperHeight : sheet.PaperWidth;
        setup.PaperHeightMM = orientation == 1 ? sheet.PaperWidth : sheet.PaperHeight;
        setup.PrintableWidthMM = orientation == 1 ? sheet.PrintableHeight : sheet.PrintableWidth;
        setup.PrintableHeightMM = orientation == 1 ? sheet.PrintableWidth : sheet.PrintableHeight;
        setup.Orientation = orientation;
        // Copies below 2 go to the job as 1; after engine collation this is always 1.
        setup.Copies = r_.Copies >= 2 ? r_.Copies : 1;
        setup.Collate = r_.Collate;
        setup.Duplex = r_.Duplex;
        setup.ColourMode = r_.ColourMode;
        if (vdb)
            vdb->SetTTOption(1);
        // A job that fails to begin fails the run, and the callers return without ending or
        // aborting it.
        if (!sink_.BeginJob(setup)) {
            run_.Failed = true;
            WriteErrorLog("PRINT.メイン", "印刷ジョブを開始できません");
            return false;
        }
        sheetInJob_ = 1;
        return true;
    }

    DrawInputs Inputs(DrawKind kind, int formPage, int documentPage) const
    {
        DrawInputs in;
        in.Kind = kind;
        in.FormPage = formPage;
        // Sheet parity follows the document page, not the sheet in the job, so page 3 of a range
        // that starts at 3 is still odd.
        in.EvenSheet = documentPage % 2 == 0;
        in.Zoom = 10;
        in.VFactor = factorY_;
        in.HFactor = factorX_;
        in.Dpi = sink_.DpiX();
        in.Printer = true;
        in.Page = numbering_;
        return in;
    }

    bool DrawFormPage(int documentPage)
    {
        // The form is drawn as its own page 0; the result is read as whether the form has no page
        // left after this one.
        return interp_.DrawPrintPage(form_, sink_.Painter(), Inputs(DrawKind::Fom, 0, documentPage));
    }

    // Ends the job and begins another, showing the pending message between.
    bool SplitJob(std::optional<int> orientation, const std::string& message)
    {
        // The current job ends before the orientation changes, and the message is shown between
        // the two jobs, so the operator sees it before the next part prints.
        sink_.EndJob();
        if (orientation)
            SetPrinterOrientation(*orientation);
        if (!message.empty())
            CurrentPrintHost().Message(message, PrintMessageKind::Information);
        return Begin();
    }

    void PrintCopy(int first)
    {
        data_.Rewind();
        numbering_ = first;
        const auto& range = run_.Range;
        const bool ranged = range && range->RangeIsPages;
        // Pages 3 to 5 give left 3 and i 2, so drawing starts at document page 3; an unranged
        // print draws MaxPage pages from the top.
        int left = ranged ? range->To - range->From + 1 : run_.MaxPage;
        const int from = ranged ? range->From : 1;
        progress_.SetPageLabel("");
        int i = 0;
        if (ranged) {
            SeekPage(data_, from, false);
            i = from - 1;
            // If the range's first page needs another orientation, the job just begun, with
            // nothing yet drawn in it, is aborted and begun again turned.
            if (const auto o = OrientationOf(from); o && *o != PrinterOrientation()) {
                sink_.AbortJob();
                SetPrinterOrientation(*o);
                if (!Begin())
                    return;
            }
        }
        bool formEnded = true;
        if (drawForm_) {
            form_.Rewind();
            // A one-page form is drawn from its top for any range; a longer form is moved to the
            // same page as the data.
            if (ranged && form_.Lines().size() > 0 && CountPagesOf(form_.Lines(), true) > 1)
                SeekPage(form_, from, true);
            formEnded = DrawFormPage(i + 1);
        }
        while (!run_.Cancelled) {
            if (data_.AtEnd() || left <= 0)
                break;
            --left;
            const int documentPage = i + 1;
            // Picks the form page in a cycle of formPagesLoaded_ + 1: with 2 loaded, document
            // pages 1, 2, 3 and 4 use form pages 0, 1, 2 and 0.
            int formIndex = documentPage % (formPagesLoaded_ + 1);
            if (formIndex == 0)
                formIndex = formPagesLoaded_ + 1;
            const bool ended =
                interp_.DrawPrintPage(data_, sink_.Painter(), Inputs(DrawKind::Dat, formIndex - 1, documentPage));
            ++i;
            // The operator may stop after the page just drawn.
            if (progress_.Cancelled()) {
                run_.Cancelled = true;
                break;
            }
            // A new sheet starts only when the data has more pages and the range allows more, so
            // the last page never leaves an empty sheet.
            if (!ended && left > 0) {
                const std::string message = interp_.PendingMessage();
                const auto next = OrientationOf(i + 1);
                bool ok = true;
                // A change of orientation or a pending message needs a new job; otherwise the next
                // page goes on a new sheet of the same job.
                if (next && *next != PrinterOrientation())
                    ok = SplitJob(next, message);
                else if (!message.empty())
                    ok = SplitJob(std::nullopt, message);
                else
                    ok = sink_.NewSheet();
                if (!ok) {
                    run_.Failed = true;
                    return;
                }
                ++sheetInJob_;
                progress_.SetPageLabel(SheetLabel(sheetInJob_));
                if (drawForm_) {
                    // A form that ran out starts over at its first page for the next sheet.
                    if (formEnded)
                        form_.Rewind();
                    formEnded = DrawFormPage(i + 1);
                }
            }
            ++numbering_;
        }
        // An unranged print finishes a form longer than the data: its remaining pages go on sheets
        // of their own.
        if (drawForm_ && !run_.Cancelled && !ranged) {
            while (!formEnded) {
                if (!sink_.NewSheet()) {
                    run_.Failed = true;
                    return;
                }
                ++sheetInJob_;
                ++i;
                progress_.SetPageLabel(SheetLabel(sheetInJob_));
                formEnded = DrawFormPage(i + 1);
            }
        }
    }

    PrintRun& run_;
    TFOLDEF& r_;
    PrintJobSink& sink_;
    PrintProgress& progress_;
    PageInterpreter interp_;
    FolFile data_;
    FolFile form_;
    std::vector<int> orientations_;
    bool drawForm_ = false;
    int formPagesLoaded_ = 0;
    int numbering_ = 1;
    int sheetInJob_ = 0;
    double factorX_ = 1;
    double factorY_ = 1;
};

// The printing dialog's work: the page loop, its errors logged and taken as
// a failure.
void RunPrinting(PrintRun& run)
{
    // Without a sink nothing is printed and the printing dialog is never shown.
    PrintJobSink* sink = CurrentPrintJobSink();
    if (!sink) {
        run.Failed = true;
        WriteErrorLog("PRINT.メイン", "印刷先がありません");
        return;
    }
    CurrentPrintHost().RunPrinting([&](PrintProgress& progress) {
        // Any std::exception in the loop fails the run and aborts the job, while the dialog still
        // returns normally.
        try {
            PageLoop loop(run, *sink, progress);
            loop.Run();
        } catch (const std::exception& e) {
            run.Failed = true;
            WriteErrorLog("PRINT.メイン", e.what());
            sink->AbortJob();
        }
    });
}

void SelectRecordPaper(TFOLDEF& record)
{
    TVDBPrint* vdb = Vdb();
    if (!vdb)
        return;
    // A record without a paper number gets one looked up from its paper name, length and width; an
    // output paper, when set, wins over it.
    if (record.PaperSize == 0)
        record.PaperSize = vdb->GetPaperNumber(record.PaperName(), record.PaperLength, 9, record.PaperWidth);
    vdb->SetPaper(record.OutputPaper != 0 ? record.OutputPaper : record.PaperSize);
}

bool FirstLineIsPrintFile(const std::string& path)
{
    FolFile file;
    if (!file.Open(path))
        return false;
    return !file.Lines().empty() && HasPrintFileMark(file.Lines().front());
}

int DocumentPageCount(TFOLDEF& record)
{
    PageInterpreter counter(record);
    return counter.CountPages(record.DataFile(), true);
}

}  // namespace

bool RunPrint(TFOLDEF& record)
{
    if (!PrintEngineReady())
        return false;
    try {
        // A record that does not permit printing only opens the preview, whatever its close code,
        // and answers false.
        if (!record.Permit) {
            CurrentPrintHost().RunPreview(record);
            return false;
        }
        TFOLDEF& global = FolDef();
        if (!FileExists(record.DataFile())) {
            MissingFile(record.DataFile());
            return false;
        }
        if (!FirstLineIsPrintFile(record.DataFile())) {
            CurrentPrintHost().Message("<FOLIANTO>印刷データではありません。", PrintMessageKind::Error);
            return false;
        }
        if (!Trimmed(record.FormFile()).empty() && !FileExists(record.FormFile())) {
            MissingFile(record.FormFile());
            return false;
        }
        // From here the engine's global record is what prints: the caller's record is copied over
        // it, and the changes below, the clamped copies included, land on the global record only.
        if (&record != &global) {
            const TFOLDEF copy = record;
            global = copy;
        }
        TFOLDEF& r = global;
        SelectRecordPaper(r);
        if (TVDBPrint* vdb = Vdb())
            vdb->SetDevMode(r);
        // Copies outside 1 to 99 fall back to 1, and zoom outside 5 to 15 falls back to 10.
        if (r.Copies < 1 || r.Copies > 99)
            r.Copies = 1;
        if (r.Zoom < 5 || r.Zoom > 15)
            r.Zoom = 10;
        SetPrinterOrientation(r.Orientation);

        PrintRun run;
        run.Record = &r;
        run.MaxPage = DocumentPageCount(r);
        // Without a printer the operator is told so in place of the print
        // dialog, also where the record asks for none: a print that cannot
        // go anywhere is never started as if it could.
        const bool noPrinter = NoPrinter();
        // With no printer, the no-printer question is asked even when the record wants no dialog;
        // a record with a printer and no dialog prints every page without asking, with Range left
        // empty.
        if (noPrinter || r.PrintDialog) {
            const auto answer = noPrinter ? CurrentPrintHost().RunWithoutPrinter(1, run.MaxPage)
                                          : CurrentPrintHost().RunPrintDialog(1, run.MaxPage);
            // A cancelled question restores the record's orientation and prints nothing.
            if (!answer) {
                SetPrinterOrientation(r.Orientation);
                return false;
            }
            run.Range = answer;
            run.FirstPage = answer->RangeIsPages ? answer->From : 1;
            run.CollateByEngine = answer->Collate;
            // The answer's copies pass the same 1 to 99 clamp. Its collate flag goes to the run,
            // not the record, so DecideCopies makes the copies in the engine when collation and
            // more than one copy are asked.
            r.Copies = answer->Copies >= 1 && answer->Copies <= 99 ? answer->Copies : 1;
            r.Collate = 0;
            if (TVDBPrint* vdb = Vdb())
                vdb->SetDevMode(r);
        }
        RunPrinting(run);
        // A stopped or failed print restores the record's orientation before answering false.
        if (run.Cancelled || run.Failed) {
            SetPrinterOrientation(r.Orientation);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        WriteErrorLog("PRINT.開始", e.what());
        return false;
    }
}

bool PrintCurrentPage(TFOLDEF& record, int page, int orientation)
{
    if (!PrintEngineReady())
        return false;
    try {
        // The one page goes where the operator says when there is no
        // printer, or nowhere.
        if (NoPrinter() && !CurrentPrintHost().RunWithoutPrinter(page, page))
            return false;
        TFOLDEF& global = FolDef();
        // Only the colour mode and a copy count of 1 go into the global record; the page prints
        // from the caller's record, which is also set to one copy.
        if (&record != &global) {
            global.ColourMode = record.ColourMode;
            global.Copies = 1;
        }
        record.Copies = 1;
        SetPrinterOrientation(orientation);
        PrintRun run;
        run.Record = &record;
        // The range holds only this page, so the loop draws this one page, and DecideCopies sees
        // one copy.
        run.FirstPage = page;
        run.MaxPage = DocumentPageCount(record);
        PrintDialogAnswer only;
        only.RangeIsPages = true;
        only.From = page;
        only.To = page;
        run.Range = only;
        RunPrinting(run);
        // The caller's orientation is set again whether the page printed or not.
        SetPrinterOrientation(orientation);
        return !run.Cancelled && !run.Failed;
    } catch (const std::exception& e) {
        WriteErrorLog("PRINT.現在のページ", e.what());
        return false;
    }
}

}  // namespace fol
