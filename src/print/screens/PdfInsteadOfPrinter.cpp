/*
 * Offers PDF output when there is no printer. Offer asks the operator, takes a file name from a
 * save dialog, and installs a QtPrintJobSink built on that name's stem, remembering the sink it
 * replaced. Finish, or the destructor, puts that previous sink back only while this object's sink
 * is still the current one, so a sink installed later elsewhere is left alone. Finish then
 * collects the jobs that ended without abort and produced a file, gives a lone job the exact name
 * the operator chose, and lists the written files to the operator.
 */
#include "print/screens/PdfInsteadOfPrinter.h"

#include "controls/widgets/FileDialogColumns.h"
#include "controls/widgets/FileDialogLocale.h"
#include "controls/widgets/ToolButtonReturn.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/SystemFolders.h"
#include "print/VDBPrint.h"
#include "print/device/QtPrintJobSink.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

const std::string NoPrinterText =
    std::string(fol::NoDefaultPrinterText) + "。\r印刷する代わりにPDFファイルに出力しますか？";

// The engine names each job's file "<stem>-<n>.pdf".
std::string StemOf(const std::string& file)
{
    // A name ending in .pdf, in any case, loses the suffix: /home/a/report.PDF gives
    // /home/a/report. Any other name is used whole as the stem.
    const QFileInfo info(QString::fromStdString(file));
    if (info.suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0)
        return (info.path() + QLatin1Char('/') + info.completeBaseName()).toStdString();
    return file;
}

}  // namespace

TPdfInsteadOfPrinter::TPdfInsteadOfPrinter() = default;

TPdfInsteadOfPrinter::~TPdfInsteadOfPrinter()
{
    // The sink is restored only while ours is still the current one; a sink set since then stays
    // in place.
    if (sink_ && fol::CurrentPrintJobSink() == sink_.get())
        fol::SetPrintJobSink(previous_);
}

std::optional<fol::PrintDialogAnswer> TPdfInsteadOfPrinter::Offer(int minPage, int maxPage)
{
    // Any answer other than Yes counts as declining, and the current sink is left untouched.
    if (ShowUserMessage(NoPrinterText, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
        return std::nullopt;
    QFileDialog dialog(QApplication::activeWindow(), QStringLiteral("PDFファイルの指定"),
                       QString::fromStdString(GetMyDocumentsDir()));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("PDFファイル (*.pdf)")});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    ShowFileDialogInProgramLocale(dialog);
    FitFileDialogColumns(dialog);
    ReturnClicksToolButtons(dialog);
    // A rejected dialog or an empty selection returns nullopt before any sink is created or
    // swapped.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    file_ = dialog.selectedFiles().front().toStdString();
    sink_ = std::make_unique<fol::QtPrintJobSink>(StemOf(file_));
    // The previous sink is read before the switch so that Finish can put it back; it may be null.
    previous_ = fol::CurrentPrintJobSink();
    fol::SetPrintJobSink(sink_.get());
    // The answer covers the whole range it was given, minPage to maxPage; all other fields keep
    // PrintDialogAnswer's defaults.
    fol::PrintDialogAnswer answer;
    answer.From = minPage;
    answer.To = maxPage;
    return answer;
}

void TPdfInsteadOfPrinter::Finish()
{
    // Without a sink from Offer there is nothing to do, so a second Finish after the first does
    // nothing.
    if (!sink_)
        return;
    if (fol::CurrentPrintJobSink() == sink_.get())
        fol::SetPrintJobSink(previous_);
    std::vector<std::string> written;
    for (const fol::PrintJobRecord& job : sink_->Jobs())
        if (job.Ended && !job.Aborted && !job.File.empty())
            written.push_back(job.File);
    // One job is the file the operator named; a print split into several
    // jobs keeps the numbered names beside it.
    if (written.size() == 1 && written.front() != file_) {
        std::error_code failed;
        // If the rename fails, the numbered file stays where it is and its name is the one
        // reported; the error itself is not shown.
        std::filesystem::rename(written.front(), file_, failed);
        if (!failed)
            written.front() = file_;
    }
    // Dropping the sink makes Active false; the list of written files was already copied out of
    // it.
    sink_.reset();
    // No message when no job produced a file, for example when the print was cancelled.
    if (written.empty())
        return;
    std::string text = "PDFファイルに出力しました。\r";
    for (const std::string& file : written)
        text += file + "\r";
    ShowUserMessage(text, TMsgDlgType::mtInformation);
}
