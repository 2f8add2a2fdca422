/*
 * Opens the print preview for a record. The record is copied into the engine's global record, its
 * data file and any named form file are checked, out-of-range copies and zoom are reset, and the
 * paper, orientation and device mode are pushed to the printer device. The preview dialog then
 * runs maximized until it closes. The result is the dialog's close code, or 0 when the engine is
 * not ready, a file is missing or an exception was logged.
 */
#include "print/screens/RunPreview.h"

#include "foundation/hooks/UserMessage.h"
#include "print/ErrorLog.h"
#include "print/PrintEngine.h"
#include "print/PrinterSheet.h"
#include "print/screens/TImageDispForm.h"

#include <QString>

#include <filesystem>

using namespace fol;

namespace {

// With an error code, is_regular_file returns false instead of throwing, so an unreadable path
// also counts as missing.
bool Missing(const std::string& path)
{
    std::error_code ec;
    return !std::filesystem::is_regular_file(path, ec);
}

}  // namespace

int RunPreview(TFOLDEF& record)
{
    if (!PrintEngineReady())
        return 0;
    try {
        TFOLDEF& global = FolDef();
        // When the caller passes the global record itself, nothing is copied.
        if (&record != &global) {
            const TFOLDEF copy = record;
            global = copy;
        }
        TFOLDEF& r = global;
        if (Missing(r.DataFile())) {
            ShowUserMessage("<" + r.DataFile() + "> が見つかりません。", TMsgDlgType::mtError);
            return 0;
        }
        // A blank or whitespace-only form name means there is no form file, so only a named form
        // has to exist.
        if (!QString::fromStdString(r.FormFile()).trimmed().isEmpty() && Missing(r.FormFile())) {
            ShowUserMessage("<" + r.FormFile() + "> が見つかりません。", TMsgDlgType::mtError);
            return 0;
        }
        // For example, Copies 0 or 100 becomes 1.
        if (r.Copies < 1 || r.Copies > 99)
            r.Copies = 1;
        if (r.Zoom < TImageDispForm::MinZoom || r.Zoom > TImageDispForm::MaxZoom)
            r.Zoom = 10;
        TVDBPrint* vdb = Vdb();
        // A PaperSize of 0 is looked up from the record's paper name, length and width.
        if (vdb && r.PaperSize == 0)
            r.PaperSize = vdb->GetPaperNumber(r.PaperName(), r.PaperLength, 9, r.PaperWidth);
        // A non-zero OutputPaper takes the place of PaperSize for the device.
        if (vdb)
            vdb->SetPaper(r.OutputPaper != 0 ? r.OutputPaper : r.PaperSize);
        SetPrinterOrientation(r.Orientation);
        if (vdb)
            vdb->SetDevMode(r);
        TImageDispForm form(r);
        form.setWindowState(Qt::WindowMaximized);
        form.exec();
        return form.CloseCode();
    } catch (const std::exception& e) {
        WriteErrorLog("PREVIEW.開始", e.what());
        return 0;
    }
}
