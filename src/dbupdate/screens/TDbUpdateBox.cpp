/*
 * Shows which database updates are still pending and runs them once the user confirms. The
 * constructor builds the widgets. CheckUpdate sets the layout for the kind and lists the entries
 * from FirstPending to LastPending of CurrentList, and selecting a row shows that entry's
 * description. btnOkClick refuses the run if others are attached; otherwise it hands the dialog to
 * a TDbUpdateRun, which calls back through the view overrides at the end of the file to show
 * progress and each row's state. Afterwards the dialog keeps the run's outcome, removes a backup
 * that was not kept, reports a failure, reconnects and closes; runGuard_ ties btnOkClick and
 * btnCancelClick together while this goes on.
 */
#include "dbupdate/screens/TDbUpdateBox.h"

#include "controls/dialogs/TMessageBox.h"
#include "controls/dialogs/TMessageBox2.h"
#include "controls/dialogs/TxAnimeProgressDialog.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxPlButton.h"
#include "dbupdate/runner/IsqlRunner.h"
#include "foundation/companydata/AccInfoLoader.h"
#include "foundation/data/DataModule.h"
#include "foundation/data/LoginUserListOnDef.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/program/InstallationNames.h"
#include "foundation/hooks/ScreenServices.h"
#include "foundation/program/SystemDef.h"
#include "foundation/hooks/UserMessage.h"
#include "platform/db/FbError.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QProgressBar>
#include <QTextEdit>
#include <QTreeWidget>

#include <cstdio>
#include <filesystem>

namespace {

// Modal result for a refused or failed run; btnOkClick closes with it unless every update
// succeeded.
constexpr int RunRefused = 4;

// Converts with fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A database drum in the colour of its kind.
QPixmap DatabaseIcon(const QColor& colour)
{
    // The body runs from the top ellipse's centre line down to the lower half-arc and back up. The
    // lighter top ellipse (y 3 to 11) is painted over its upper edge.
    QPixmap pixmap(33, 33);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(160), 1.2));
    painter.setBrush(colour);
    const QRectF top(5, 3, 23, 8);
    QPainterPath body;
    body.moveTo(5, 7);
    body.lineTo(5, 26);
    body.arcTo(QRectF(5, 22, 23, 8), 180, 180);
    body.lineTo(28, 7);
    body.closeSubpath();
    painter.drawPath(body);
    painter.setBrush(colour.lighter(140));
    painter.drawEllipse(top);
    return pixmap;
}

// The state images: 0 done (a tick), 1 failed (a cross).
QIcon StateIcon(int image)
{
    // Any value other than 0 draws the red cross, not only 1.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(image == 0 ? QColor(0, 140, 0) : QColor(210, 0, 0), 2.4));
    if (image == 0) {
        painter.drawLine(QPointF(3, 8), QPointF(7, 12));
        painter.drawLine(QPointF(7, 12), QPointF(13, 4));
    } else {
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return QIcon(pixmap);
}

// Copies the CaptionA record, changes only its text and writes it back, so the button's other
// caption settings stay as they were.
TxPlButton* MakeButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new TxPlButton(name, parent);
    TxPlBtnCaption text = button->CaptionA();
    text.Caption = caption;
    button->SetCaptionA(text);
    return button;
}

// Disconnects only if connected and drops any std::exception, so callers carry on to their own
// checks.
void Detach(db::Database& database)
{
    try {
        if (database.Connected())
            database.Detach();
    } catch (const std::exception&) {
        // The next connect closes what is left open.
    }
}

}  // namespace

TDbUpdateBox::TDbUpdateBox(QWidget* owner) : TBSDI(owner, bsDialog)
{
    setObjectName(QStringLiteral("DbUpdateBox"));
    setWindowTitle(QStringLiteral("データベースの更新"));
    // Shows a title bar without a close button; Esc still reaches reject(), which goes through
    // btnCancelClick.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    setFont(font);
    // Positions and sizes are written for 96 ppi and pass through Scaled.
    setFixedSize(Scaled(472), Scaled(520));

    ImageRed = new QLabel(this);
    ImageRed->setObjectName(QStringLiteral("ImageRed"));
    ImageRed->setGeometry(Scaled(24), Scaled(16), Scaled(33), Scaled(33));
    ImageRed->setPixmap(DatabaseIcon(QColor(220, 40, 40)));
    ImageRed->hide();
    ImageGrn = new QLabel(this);
    ImageGrn->setObjectName(QStringLiteral("ImageGrn"));
    // Shares ImageRed's place, so CheckUpdate can switch between the two icons by showing one and
    // hiding the other.
    ImageGrn->setGeometry(ImageRed->geometry());
    ImageGrn->setPixmap(DatabaseIcon(QColor(40, 170, 60)));

    lblTitle1 = new QLabel(QStringLiteral("データの更新を行います。"), this);
    lblTitle1->setObjectName(QStringLiteral("lblTitle1"));
    lblTitle1->setGeometry(Scaled(72), Scaled(28), Scaled(380), Scaled(16));

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(Scaled(16), Scaled(64), Scaled(440), Scaled(249));
    ListView1->setRootIsDecorated(false);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setFocusPolicy(Qt::NoFocus);
    // Grid lines between the cells, the selection kept visible.
    ListView1->setStyleSheet(
        QStringLiteral("QTreeView::item { border-bottom: 1px solid #d0d0d0; border-right: 1px solid #d0d0d0; }"
                       "QTreeView::item:selected { background: #3874d8; color: white; }"));
    // No columns until CheckUpdate sets the three headers.
    ListView1->setColumnCount(0);
    // Also fires when CheckUpdate selects the first row, so the description box follows the
    // selection.
    connect(ListView1, &QTreeWidget::currentItemChanged, this, [this] { ListView1SelectItem(); });

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(Scaled(15), Scaled(320), Scaled(442), Scaled(89));
    RichEdit1->setReadOnly(true);
    RichEdit1->setFocusPolicy(Qt::NoFocus);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    cboxAgree = new TxCheckBox(QStringLiteral("データの更新に同意します。"), this);
    cboxAgree->setObjectName(QStringLiteral("cboxAgree"));
    cboxAgree->setGeometry(Scaled(16), Scaled(419), Scaled(300), Scaled(18));
    // Each tick or untick re-evaluates whether OK is enabled.
    connect(cboxAgree, &QCheckBox::toggled, this, [this] { cboxAgreeClick(); });

    lblTitle2 =
        new QLabel(QStringLiteral("バックアップを取得せずに、この処理を行うと元に戻すことが出来ません。"), this);
    lblTitle2->setObjectName(QStringLiteral("lblTitle2"));
    lblTitle2->setGeometry(Scaled(32), Scaled(442), Scaled(430), Scaled(14));
    lblTitle3 = new QLabel(QStringLiteral("必ずバックアップを取得後に実行することを強く推奨します。"), this);
    lblTitle3->setObjectName(QStringLiteral("lblTitle3"));
    lblTitle3->setGeometry(Scaled(32), Scaled(458), Scaled(430), Scaled(14));

    pnlProgress = new QFrame(this);
    pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
    // Lies over the middle of the list and stays hidden until ShowRunProgress shows and raises it.
    pnlProgress->setGeometry(Scaled(96), Scaled(192), Scaled(281), Scaled(57));
    pnlProgress->setFrameShape(QFrame::Panel);
    pnlProgress->setFrameShadow(QFrame::Raised);
    pnlProgress->setAutoFillBackground(true);
    Label1 = new QLabel(QStringLiteral("データの更新中です…"), pnlProgress);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Scaled(12), Scaled(8), Scaled(257), Scaled(16));
    ProgressBar1 = new QProgressBar(pnlProgress);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(Scaled(12), Scaled(28), Scaled(257), Scaled(18));
    ProgressBar1->setTextVisible(false);
    pnlProgress->hide();

    btnOk = MakeButton(QStringLiteral("btnOk"), QStringLiteral("OK"), this);
    btnOk->setGeometry(Scaled(280), Scaled(480), Scaled(75), Scaled(26));
    btnOk->OnClick = AtEdge([this] { btnOkClick(); });
    btnCancel = MakeButton(QStringLiteral("btnCancel"), QStringLiteral("キャンセル"), this);
    btnCancel->setGeometry(Scaled(380), Scaled(480), Scaled(75), Scaled(26));
    btnCancel->OnClick = AtEdge([this] { btnCancelClick(); });

    xAnimeProgressDialog1 = new TxAnimeProgressDialog(this);
    xAnimeProgressDialog1->setObjectName(QStringLiteral("xAnimeProgressDialog1"));

    FormCreate();
    UseProcHistory = false;
    UseSizeMemory = false;
    ReloadAccInfo = false;
    F12Button = btnOk;
    FocusF12Button = false;
    KeepOnClose = true;
    CreatedOK = true;
}

TDbUpdateBox::~TDbUpdateBox() = default;

void TDbUpdateBox::showEvent(QShowEvent* event)
{
    // Whoever opens it, the dialog stands in the middle of the screen: the
    // program's update command opens it over a window that is never shown.
    if (!Shown)
        SetFormPosition(0, 0, 0, 0, 3);
    TBSDI::showEvent(event);
}

int TDbUpdateBox::Scaled(int value) const
{
    return ScalePPI(value, PixelsPerInch(), 96);
}

// The layout is set before the base check runs, so the dialog matches the kind even when nothing
// is pending and the list stays empty.
void TDbUpdateBox::CheckUpdate(std::uint8_t kind, const std::string& versionText)
{
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels({QStringLiteral("Ver."), QStringLiteral("説明"), QStringLiteral("状況")});
    ListView1->setColumnWidth(0, Scaled(60));
    ListView1->setColumnWidth(1, Scaled(280));
    ListView1->setColumnWidth(2, Scaled(80));

    // Cancel shows only for kind 1. Kind 0 moves OK to Cancel's place at x 380, leaving a single
    // button.
    btnCancel->setVisible(kind == 1);
    if (kind == 0) {
        ImageRed->show();
        ImageGrn->hide();
        lblTitle1->setText(QStringLiteral("システムデータの更新を行います。"));
        lblTitle2->clear();
        lblTitle3->clear();
        cboxAgree->hide();
        btnOk->move(Scaled(380), btnOk->y());
    } else {
        ImageGrn->show();
        ImageRed->hide();
        lblTitle1->setText(QStringLiteral("会計データの更新を行います。"));
        lblTitle2->setText(QStringLiteral("バックアップを取得せずに、この処理を行うと元に戻すことが出来ません。"));
        lblTitle3->setText(QStringLiteral("必ずバックアップを取得後に実行することを強く推奨します。"));
        for (QLabel* label : {lblTitle2, lblTitle3})
            label->setStyleSheet(QStringLiteral("color: #ff0000;"));
        cboxAgree->show();
        btnOk->move(Scaled(280), btnOk->y());
        btnCancel->move(Scaled(380), btnCancel->y());
    }
    // Sets OK's state for the new layout. With the agreement box hidden (kind 0) OK is enabled;
    // for kind 1 it stays disabled until the box is ticked.
    cboxAgreeClick();

    // The base check fills Pending and the inclusive range FirstPending..LastPending that the loop
    // below reads.
    TDbUpdateCheck::CheckUpdate(kind, versionText);
    if (!Pending)
        return;
    ListView1->clear();
    const TArrayDbUpdateListRec& list = CurrentList();
    // Row r holds list entry FirstPending + r. For example, FirstPending 3 and LastPending 5 give
    // three rows for entries 3, 4 and 5; ListView1SelectItem and SetItemState rely on this offset.
    for (std::int32_t i = FirstPending; i <= LastPending; ++i) {
        const TDbUpdateListRec& entry = list[static_cast<std::size_t>(i)];
        auto* item = new QTreeWidgetItem(ListView1);
        // For example, Major 2, Minor1 0, Minor2 11 shows "2.0.11".
        item->setText(0, QStringLiteral("%1.%2.%3").arg(entry.Major).arg(entry.Minor1).arg(entry.Minor2));
        item->setText(1, Q(entry.Title));
        // The state column stays blank until SetItemState fills it during a run.
        item->setText(2, QString());
    }
    ListView1->setCurrentItem(ListView1->topLevelItem(0));
    // Called directly as well, so the description is shown even if selecting the row raised no
    // change signal.
    ListView1SelectItem();
}

void TDbUpdateBox::ListView1SelectItem()
{
    RichEdit1->clear();
    QTreeWidgetItem* item = ListView1->currentItem();
    if (item == nullptr)
        return;
    // Turns the row back into a list index by adding FirstPending; the bounds check that follows
    // ignores anything outside the list.
    const int index = ListView1->indexOfTopLevelItem(item) + FirstPending;
    const TArrayDbUpdateListRec& list = CurrentList();
    if (index < 0 || index >= static_cast<int>(list.size()))
        return;
    // Description lines are separated by single carriage returns.
    RichEdit1->setPlainText(Q(list[static_cast<std::size_t>(index)].Description).replace(QChar('\r'), QChar('\n')));
}

void TDbUpdateBox::cboxAgreeClick()
{
    // OK is enabled when the agreement box is hidden (kind 0) or ticked.
    btnOk->setEnabled(cboxAgree->isHidden() || cboxAgree->isChecked());
}

void TDbUpdateBox::btnCancelClick()
{
    if (runGuard_) {
        // The run goes on to put the backup back; only the update tool's
        // wait ends here.
        RequestIsqlCancel();
        return;
    }
    // Result 2 means the dialog was closed without a run.
    done(2);
}

void TDbUpdateBox::reject()
{
    // Esc takes the same path as Cancel, so during a run it only asks the update tool to stop and
    // does not close the dialog.
    btnCancelClick();
}

// Returns true, after telling the user, when AccDatInConnection reports that the database is in
// use, so the run is refused. Returning false lets the run start. The dialog's own connection is
// closed first.
bool TDbUpdateBox::OthersAttached()
{
    if (Kind == 0) {
        Detach(DM->IBDatabaseDEF);
        if (!DM->AccDatInConnection(0, SystemDef.HOSTNAME, SystemDef.SYSDIR, true))
            return false;
        TMessageInfoRec info;
        InitMessageInfo(info);
        info.Kind = 1;
        info.Caption = "情報";
        info.LabelText =
            "現在、他のオペレータがシステムを利用中です。\rデータベースの更新を行うには、システムを終了するよう"
            "にご連絡して下さい。";
        // A heading, a blank line, then the operators' lines from GetLoginOperatorText.
        info.Lines = {"利用中のオペレータ (異常終了時のオペレータ含む)", "", GetLoginOperatorText()};
        info.Position = 4;
        ShowMessageBox(info);
        return true;
    }
    // Kind 1 closes the company-data connection, if open, before checking who else is connected.
    if (DM->IBDatabaseDAT.Connected())
        DM->fnAccDatDisConnected(SystemDef.DataDir, false, false);
    if (!DM->AccDatInConnection(1, SystemDef.HOSTNAME, SystemDef.DataDir, true))
        return false;
    ShowUserMessage(
        "現在、他のオペレータが会計データを利用中です。\rデータベースの更新を行うには、会計データの利用を"
        "停止するようにご連絡して下さい。",
        TMsgDlgType::mtInformation, {TMsgDlgBtn::mbYes});
    return true;
}

// Only kind 0 lists operators; every other kind gets an empty text. Each logged-in operator gives
// one line such as "[ 0012 ]:  name\r" for code 12, since %.4d pads to four digits.
std::string TDbUpdateBox::GetLoginOperatorText()
{
    std::string text;
    if (Kind != 0)
        return text;
    try {
        if (DM->fnAccDefConnected(SystemDef.HOSTNAME, false)) {
            TLoginUserListOnDef list;
            list.Execute(SystemDef.GROUPID, SystemDef.OPCODE, 0);
            for (const TLoginUserListRec& row : list.Rows) {
                char code[32];
                std::snprintf(code, sizeof code, "[ %.4d ]:  ", row.OPERATORCODE);
                text += code + row.OPNAME + "\r";
            }
        }
    } catch (const db::FbError&) {
        // The list has reported it: the connection is fresh, so the list ran
        // in a transaction of its own. The refusal stands without the list.
    }
    // Runs on both the success and the error path, so the system connection is always closed again
    // before the run.
    Detach(DM->IBDatabaseDEF);
    return text;
}

void TDbUpdateBox::btnOkClick()
{
    // Blocks a second start while a run is still in progress.
    if (runGuard_)
        return;
    runGuard_ = true;
    // Sets the result to refused before anything else. The local result switches to 1 only once
    // the whole run has succeeded.
    setResult(RunRefused);
    // Clears the previous run's error and failed version so the message below describes only this
    // run.
    errorInfo_ = {};
    failedVersion_.clear();
    int result = RunRefused;
    try {
        if (!OthersAttached()) {
            // The dialog is passed twice, as its TDbUpdateCheck with the pending list and as its
            // private IDbUpdateRunView for the progress callbacks.
            TDbUpdateRun run(*this, *this);
            try {
                run.ExecUpdate();
            } catch (const std::exception& error) {
                // An exception from ExecUpdate counts as a failed run, and its text becomes the
                // error detail.
                Succeeded = false;
                errorInfo_ = {1, "", "", "データベースの更新に失敗しました。", error.what()};
            }
            // The run's own error is used only when no exception text was recorded.
            if (errorInfo_.Message.empty())
                errorInfo_ = run.ErrorInfo;
            backupFileName_ = run.BackupFileName;
            backupKept_ = run.BackupKept;
            failedVersion_ = run.FailedVersion;
            std::error_code ec;
            // The backup is removed only when the run did not keep it; the error code swallows a
            // failed removal.
            if (!backupKept_ && !backupFileName_.empty())
                std::filesystem::remove(backupFileName_, ec);
            if (!Succeeded) {
                InitMessage2Info(1, FailureMessage);
                FailureMessage.Lines[0].Text =
                    Kind == 0 ? "システムデータの更新に失敗しました。" : "会計データの更新に失敗しました。";
                // The message names the update that failed, also when the
                // restore after it succeeded and left no error text.
                int line = 1;
                // Lines go in order. With a failed version and an error they are heading,
                // "[エラー内容]", the Ver line, the message and the detail. With only an error the Ver
                // line is left out, and with neither only the heading remains.
                if (!errorInfo_.Message.empty() || !failedVersion_.empty())
                    FailureMessage.Lines[line++].Text = "[エラー内容]";
                if (!failedVersion_.empty())
                    FailureMessage.Lines[line++].Text = "Ver " + failedVersion_ + "のデータベース更新に失敗しました。";
                if (!errorInfo_.Message.empty()) {
                    FailureMessage.Lines[line++].Text = errorInfo_.Message;
                    FailureMessage.Lines[line].Text = errorInfo_.Detail;
                }
                ShowMessageBox2(FailureMessage);
            } else {
                result = 1;
            }
        }
    } catch (const std::exception& error) {
        // Errors from OthersAttached or from the steps after the run are shown here, and the
        // result stays RunRefused.
        ShowErrorMessage("データベースの更新に失敗しました。", error.what(), TMsgDlgType::mtError);
    }
    // Runs on every path, before the guard is cleared and the dialog closes.
    Reconnect();
    runGuard_ = false;
    done(result);
}

void TDbUpdateBox::Reconnect()
{
    try {
        if (Kind == 0) {
            if (!DM->IBDatabaseDEF.Connected())
                DM->fnAccDefConnected(SystemDef.HOSTNAME, true);
            return;
        }
        if (!DM->IBDatabaseDAT.Connected())
            DM->fnAccDatConnected(SystemDef.HOSTNAME, SystemDef.DataDir, false);
        // Rewriting the information file and the data-list row gives them
        // the new version.
        DM->fnAccDatDisConnected(SystemDef.DataDir, true, true);
        if (DM->fnAccDatConnected(SystemDef.HOSTNAME, SystemDef.DataDir, false))
            ::ReloadAccInfo();
    } catch (const std::exception& error) {
        // A failed reconnect is shown and swallowed, so btnOkClick still closes the dialog.
        ShowErrorMessage("データベースの接続に失敗しました。", error.what(), TMsgDlgType::mtError);
    }
}

void TDbUpdateBox::OpenProgressWindow(const std::string& caption, const std::string& info)
{
    xAnimeProgressDialog1->SetCaption(Q(caption));
    xAnimeProgressDialog1->SetInfoLabel(Q(info));
    xAnimeProgressDialog1->SetAviFile(Q(SystemDef.ProgramDir + "/progress.avi"));
    xAnimeProgressDialog1->CancelBtnShow = false;
    // The animation file comes from the program folder, and the progress window has no cancel
    // button.
    xAnimeProgressDialog1->ShowProgressDialog(this);
}

void TDbUpdateBox::CloseProgressWindow()
{
    xAnimeProgressDialog1->CloseProgressDialog();
    // Brings the dialog back to the front once the progress window has closed.
    raise();
    activateWindow();
    show();
}

void TDbUpdateBox::ShowRunProgress(std::int32_t count)
{
    // One step per update, so after count calls to StepRunProgress the bar is full.
    ProgressBar1->setRange(0, count);
    ProgressBar1->setValue(0);
    pnlProgress->show();
    pnlProgress->raise();
    DelayMSec(0);
}

void TDbUpdateBox::StepRunProgress()
{
    ProgressBar1->setValue(ProgressBar1->value() + 1);
}

void TDbUpdateBox::HideRunProgress()
{
    pnlProgress->hide();
    // Also undoes the most recent override cursor.
    QApplication::restoreOverrideCursor();
}

void TDbUpdateBox::SetItemState(std::int32_t item, std::int32_t result)
{
    // item is a row index, offset from the list by FirstPending; a row that does not exist is
    // ignored.
    QTreeWidgetItem* row = ListView1->topLevelItem(item);
    if (row == nullptr)
        return;
    row->setText(2, Q(UpdateStateText(result)));
    // Only UpdateResultOk gets the tick; every other result gets the cross.
    row->setIcon(2, StateIcon(result == UpdateResultOk ? 0 : 1));
    DelayMSec(0);
}
