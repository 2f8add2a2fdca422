/*
 * Carries out the screen side of a data transfer on the communication form: progress windows, the
 * busy cursor and keys, grid cells, and the dialogs a transfer asks for. The windows it opens are
 * kept in progress_, check_ and deleting_, so each lives until its close call or the end of this
 * object. busy_ tracks the override cursor. Backup and restore are passed on to the form's
 * transfer_ after SyncTransfer.
 */
#include "comm/screens/DataTusinTransferScreen.h"

#include "comm/relay/ProcessKind.h"
#include "comm/screens/RelayDifferenceWindows.h"
#include "comm/screens/TCashBookLoaderBox.h"
#include "comm/screens/TMeetingToolSettingBox.h"
#include "comm/screens/TfmDataTusin.h"
#include "comm/screens/TfmTusinSettiPas.h"
#include "comm/screens/TfmWaitMess2.h"
#include "controls/dialogs/TxAnimeProgressDialog.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxPlButton.h"
#include "foundation/hooks/ScreenServices.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/SystemDef.h"
#include "foundation/text/StringUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>

namespace {

constexpr int WaitWidth = 435;
constexpr int WaitHeight = 194;
// The send's window with the web-analysis line.
constexpr int AnalysisWaitHeight = 206;

// Shown at once: the caller works on the main thread until it closes it.
void ShowNow(QWidget& window)
{
    // repaint paints at once: the caller holds the main thread, so no event loop runs to turn a
    // queued update into paint.
    window.show();
    window.repaint();
}

}  // namespace

TDataTusinTransferScreen::TDataTusinTransferScreen(TfmDataTusin& form) : form_(form) {}

TDataTusinTransferScreen::~TDataTusinTransferScreen()
{
    // Pops the wait cursor pushed by SetBusy(true) when the transfer ends without SetBusy(false),
    // leaving Qt's override cursor stack as it was found.
    if (busy_)
        QApplication::restoreOverrideCursor();
}

void TDataTusinTransferScreen::OpenProgress(bool receive, bool cloudShare, const std::string& caption)
{
    // Opening again replaces, and so destroys, a window left from an earlier call.
    progress_ = std::make_unique<TfmWaitMess>(&form_);
    if (receive)
        progress_->UseReceiveTexts(cloudShare);
    else
        progress_->UseSendTexts(cloudShare);
    if (!caption.empty())
        progress_->setWindowTitle(QString::fromStdString(caption));
    ShowNow(*progress_);
}

void TDataTusinTransferScreen::Progress(int line, comm::TProgressStep step)
{
    if (progress_)
        progress_->Step(line, step);
}

void TDataTusinTransferScreen::CloseProgress()
{
    progress_.reset();
    // Also closes the delete progress opened by OpenDeleteProgress, so one call ends either kind
    // of progress.
    if (deleting_)
        deleting_->CloseProgressDialog();
    deleting_.reset();
}

void TDataTusinTransferScreen::Pause()
{
    // The pause lets the operator read the step; windows wait meanwhile.
    form_.StepPause();
}

void TDataTusinTransferScreen::SetBusy(bool busy)
{
    form_.SetKeysUsable(!busy);
    // Qt's override cursors stack, so the cursor is pushed or popped only when the state changes.
    // SetBusy(true) twice pushes once, and one SetBusy(false) restores the cursor.
    if (busy && !busy_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!busy && busy_)
        QApplication::restoreOverrideCursor();
    busy_ = busy;
}

void TDataTusinTransferScreen::Reactivate()
{
    if (form_.isVisible())
        form_.activateWindow();
}

void TDataTusinTransferScreen::OpenCheckWindow()
{
    check_ = std::make_unique<TfmWaitMess2>(&form_);
    const QString text = QStringLiteral("クラウドシェア認証チェック");
    check_->SetTexts(
        {{text + QStringLiteral("　実行中"), text + QStringLiteral("　実行中"), text + QStringLiteral("　終了")}});
    // The size is given at 96 pixels per inch and scaled to the form's.
    check_->setFixedSize(ScalePPI(WaitWidth, form_.PixelsPerInch(), 96),
                         ScalePPI(WaitHeight, form_.PixelsPerInch(), 96));
    ShowNow(*check_);
}

void TDataTusinTransferScreen::CheckWindowDone()
{
    if (check_)
        check_->Step(1, comm::TProgressStep::Done);
}

void TDataTusinTransferScreen::CloseCheckWindow()
{
    check_.reset();
}

int TDataTusinTransferScreen::SelectedRow() const
{
    return form_.PerfectGrid1->CurRow();
}

void TDataTusinTransferScreen::SetCell(int row, int col, const std::string& text)
{
    // Rows outside the grid are ignored, so callers may pass any row.
    if (row >= 0 && row < form_.PerfectGrid1->Rows())
        form_.PerfectGrid1->SetCellText(row, col, QString::fromStdString(text));
}

// The folder lists name their data in column 1, the area list in column 2.
int TDataTusinTransferScreen::NameColumn() const
{
    return comm::IsCloudShareKind(comm::ToProcessKind(form_.SyoriType())) ? 2 : 1;
}

bool TDataTusinTransferScreen::RowHoldsData(int row) const
{
    if (row < 0 || row >= form_.PerfectGrid1->Rows())
        return false;
    // A name cell that trims to nothing counts as an empty row.
    return !TrimZen(form_.PerfectGrid1->CellText(row, NameColumn()).toStdString()).empty();
}

void TDataTusinTransferScreen::ShowSentFolder(int row, const comm::TSentFolderRow& folder)
{
    // Fills columns 1 to 6 in this order; column 0 is left as it is.
    SetCell(row, 1, folder.Name);
    SetCell(row, 2, folder.Year);
    SetCell(row, 3, folder.Period);
    SetCell(row, 4, folder.SentAt);
    SetCell(row, 5, folder.ReceivedAt);
    SetCell(row, 6, folder.Version);
}

void TDataTusinTransferScreen::ShowReceivedAt(int row, const std::string& receivedAt)
{
    SetCell(row, 5, receivedAt);
}

void TDataTusinTransferScreen::ClearRow(int row)
{
    // Everything but the number.
    const int lastCol = NameColumn() == 2 ? 7 : 6;
    for (int col = 1; col <= lastCol; ++col)
        SetCell(row, col, "");
}

bool TDataTusinTransferScreen::BackupDataForSend(const std::string& backupPath, const std::string& dataFileVersion)
{
    // The form's transfer is synchronised first, and then the caller's data-file version is stored
    // in it for the backup.
    form_.SyncTransfer();
    form_.transfer_.DataFileVersion = dataFileVersion;
    return form_.transfer_.BackupDataForSend(backupPath, true);
}

bool TDataTusinTransferScreen::RestoreReceivedData(const std::string& receivedBackup)
{
    // The restore replaces the data file: nothing of ours may hold it open.
    // A cash-book receive restores beside it for its import, which works on
    // the open data.
    if (!comm::IsCashBookReceiveKind(comm::ToProcessKind(form_.SyoriType())))
        form_.Disconnect();
    form_.SyncTransfer();
    return form_.transfer_.RestoreReceivedData(receivedBackup);
}

bool TDataTusinTransferScreen::ConfirmPassword(const std::string& caption, const std::string& password)
{
    TfmTusinSettiPas dialog(&form_);
    dialog.setWindowTitle(QString::fromStdString(caption));
    dialog.Label2->setText(QString::fromStdString(password));
    return dialog.exec() == mrOk;
}

void TDataTusinTransferScreen::OpenDeleteProgress()
{
    deleting_ = std::make_unique<TxAnimeProgressDialog>();
    deleting_->SetCaption(QStringLiteral("削除中"));
    deleting_->SetInfoLabel(QStringLiteral("データ削除中…"));
    deleting_->SetAviFile(QString::fromStdString(SystemDef.ProgramDir + "/progress.avi"));
    // There is no cancel button; the window stays until CloseProgress closes it.
    deleting_->CancelBtnShow = false;
    deleting_->ShowProgressDialog(&form_);
}

int TDataTusinTransferScreen::AskMeetingDate()
{
    // Made right before use, so it reads the data's current settings.
    TMeetingToolSettingBox box(&form_);
    return box.AskMeetingDate();
}

void TDataTusinTransferScreen::ShowAnalysisLine(bool shown)
{
    // Without an open progress window the call does nothing.
    if (!progress_)
        return;
    progress_->ShowAnalysisLine(shown);
    progress_->setFixedSize(ScalePPI(WaitWidth, form_.PixelsPerInch(), 96),
                            ScalePPI(shown ? AnalysisWaitHeight : WaitHeight, form_.PixelsPerInch(), 96));
    progress_->repaint();
}

int TDataTusinTransferScreen::CompareRelayData(int folderIndex)
{
    return form_.CompareRelayData(folderIndex);
}

void TDataTusinTransferScreen::RefuseReceive(const comm::TRelayFolderDifferences& differences, bool switchData)
{
    ShowReceiveRefusal(&form_, differences, switchData);
}

bool TDataTusinTransferScreen::AskReceiveUnderOtherName(const comm::TRelayFolderDifferences& differences)
{
    return ::AskReceiveUnderOtherName(&form_, differences);
}

comm::TCashBookImportOutcome TDataTusinTransferScreen::ImportReceivedData(TImportKind importKind, TMergeMode mergeMode,
                                                                          const std::string& source)
{
    // Owned by the application, as the import window always is.
    TCashBookLoaderBox box(nullptr);
    box.ImportKind = importKind;
    box.MergeMode = mergeMode;
    box.SetReceiveDatabase(source);
    comm::TCashBookImportOutcome outcome;
    if (importKind == TImportKind::CashBookData) {
        // The window starts the import itself; the operator closes it.
        const int closed = box.exec();
        // Both the window's close code and the import's result must be 1. A window closed any
        // other way while the result is 1 gives an outcome that is neither succeeded nor failed.
        outcome.Succeeded = closed == 1 && box.GetResult() == 1;
    } else {
        box.RunWithoutWindow();
        outcome.Succeeded = box.GetResult() == 1;
    }
    // Set from the import's result alone, whatever way the window was closed.
    outcome.ImportFailed = box.GetResult() != 1;
    return outcome;
}
