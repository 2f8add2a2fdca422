/*
 * Builds and drives the cash-book import window. The constructor lays out the titles, the log
 * list, the message box and a hidden progress panel, with every button disabled. On the first
 * show, a single-shot timer calls btnOkClick after 1.5 s; RunWithoutWindow calls it at once for
 * office data. btnOkClick fills the import's settings from the open company and runs it, with
 * ShowStep moving the progress bar. It then reloads the open company if the import changed it,
 * lists the log and sets the closing titles. The import's result picks those titles and decides
 * whether a run made without the window shows the window afterwards.
 */
#include "comm/screens/TCashBookLoaderBox.h"

#include "comm/screens/OpenCompanyFacts.h"

#include "foundation/companydata/AccInfoReader.h"
#include "foundation/data/AccInf.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/program/EraText.h"
#include "foundation/files/WriteGuard.h"
#include "foundation/program/ProgramGlobals.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/program/SystemDef.h"

#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The title texts of one import kind: two lines for the start, one line for success and one for a
// stopped run.
struct Titles {
    const char* start1;
    const char* start2;
    const char* done1;
    const char* stopped1;
};

// Any kind other than CashBookData gets the office titles, so callers check HasTitles first.
const Titles& TitlesOf(TImportKind importKind)
{
    static const Titles cashBook{
        "現金出納帳データの取り込みを行います。", "この処理を実行することにより、顧問先と現金残高の同期が行われます。",
        "現金出納帳データの取り込みを行いました。", "現金出納帳データの取り込みが中止されました。"};
    static const Titles office{"データの取り込みを行います。",
                               "この処理を実行することにより、送信元とデータの同期が行われます。",
                               "データの取り込みを行いました。", "データの取り込みが中止されました。"};
    return importKind == TImportKind::CashBookData ? cashBook : office;
}

// Only the two kinds have titles: a window handed another number shows none.
bool HasTitles(TImportKind importKind)
{
    return importKind == TImportKind::CashBookData || importKind == TImportKind::OfficeData;
}

// What the program shows of the open data after an import changed it: its
// accounting information read again, then the status texts of the company
// and the operator's facility.
void ReloadOpenCompany()
{
    // If the accounting information cannot be read again, the status texts keep their old values.
    if (!fnGetAccInfo())
        return;
    // Each hook may be unset; a missing hook skips its update without failing.
    if (StatusTextHook)
        StatusTextHook(0, AccInf.SHOUGOU, AccInf.SITEN, GetKikanText(AccInf.KISHU, AccInf.KIMATU));
    if (StatusTextHook)
        StatusTextHook(1, DM->Facilities.GetOpeDefSisetu(), AccInf.SITEN, "");
    if (StatusRefreshHook) {
        StatusRefreshHook(0, 0);
        StatusRefreshHook(1, 0);
    }
}

}  // namespace

TCashBookLoaderBox::TCashBookLoaderBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("CashBookLoaderBox"));
    setWindowTitle(QStringLiteral("現金出納帳の取り込み"));
    // The fixed size is scaled from 96 dpi. At 120 dpi, 631×466 becomes 789×583 after qRound. The
    // x positions of btnOk and btnCancel are scaled too, but the other geometry stays in plain
    // pixels placed against the scaled width and height.
    const qreal ppi = screen() != nullptr ? screen()->logicalDotsPerInch() : 96.0;
    auto scaled = [ppi](int pixels) { return qRound(pixels * ppi / 96.0); };
    setFixedSize(scaled(631), scaled(466));

    auto label = [this](const char* name, int top) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(64, top, 440, 18);
        return l;
    };
    // The default first title stays only when ImportKind has no titles; otherwise StartTexts
    // replaces it on showing.
    lblTitle1 = label("lblTitle1", 12);
    lblTitle1->setText(QStringLiteral("出納帳レコードの更新を行います。"));
    lblTitle2 = label("lblTitle2", 32);
    lblTitle3 = label("lblTitle3", 52);
    QPalette red = lblTitle3->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblTitle3->setPalette(red);
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    image->setGeometry(16, 16, 32, 32);

    btnOutput = new QPushButton(QStringLiteral("ファイル出力"), this);
    btnOutput->setObjectName(QStringLiteral("btnOutput"));
    btnOutput->setFocusPolicy(Qt::NoFocus);
    btnOutput->setGeometry(width() - 116, 44, 104, 26);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setFocusPolicy(Qt::NoFocus);
    ListView1->setHeaderLabels({QStringLiteral("ステータス"), QStringLiteral("情報")});
    ListView1->setColumnWidth(0, scaled(80));
    ListView1->setColumnWidth(1, scaled(500));
    ListView1->setGeometry(12, 78, width() - 24, 230);

    pnlProgress = new QFrame(this);
    pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
    pnlProgress->setFrameShape(QFrame::StyledPanel);
    pnlProgress->setAutoFillBackground(true);
    // The panel is centred horizontally over the list and stays hidden until a run or the wait
    // starts.
    pnlProgress->setGeometry(width() / 2 - 150, 150, 300, 76);
    Label1 = new QLabel(QStringLiteral("データの更新中です…"), pnlProgress);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 12, 268, 18);
    ProgressBar1 = new QProgressBar(pnlProgress);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 40, 268, 18);
    pnlProgress->hide();

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setFocusPolicy(Qt::NoFocus);
    RichEdit1->setGeometry(12, 316, width() - 24, 100);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(scaled(450), height() - 40, 80, 28);
    btnCancel = new QPushButton(QStringLiteral("閉じる"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(scaled(540), height() - 40, 80, 28);
    // Wait mode: the run starts by itself, OK stays hidden.
    btnOk->setEnabled(false);
    btnOk->hide();
    btnCancel->setEnabled(false);
    btnOutput->setEnabled(false);

    // The timer is single-shot, so it fires once for each start; showEvent starts it only while
    // waiting_ is set.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(1500);

    connect(btnOk, &QPushButton::clicked, this, AtEdge([this] { btnOkClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, AtEdge([this] { btnCancelClick(); }));
    connect(btnOutput, &QPushButton::clicked, this, AtEdge([this] { btnOutputClick(); }));
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, AtEdge([this] { ListView1SelectItem(); }));
    connect(Timer1, &QTimer::timeout, this, AtEdge([this] { Timer1Timer(); }));
    // The import reports each step through OnStep, which moves the progress bar and repaints the
    // panel.
    import_.OnStep = [this](const std::string& text) { ShowStep(text); };
}

void TCashBookLoaderBox::SetReceiveDatabase(const std::string& path)
{
    import_.SetReceiveDatabase(path);
}

void TCashBookLoaderBox::StartTexts()
{
    if (!HasTitles(ImportKind))
        return;
    lblTitle1->setText(QString::fromUtf8(TitlesOf(ImportKind).start1));
    lblTitle2->setText(QString::fromUtf8(TitlesOf(ImportKind).start2));
    lblTitle3->clear();
}

void TCashBookLoaderBox::EndTexts()
{
    if (!HasTitles(ImportKind))
        return;
    // Any result that is not positive, 0 included, gets the stopped titles.
    const bool done = GetResult() > 0;
    lblTitle1->setText(QString::fromUtf8(done ? TitlesOf(ImportKind).done1 : TitlesOf(ImportKind).stopped1));
    lblTitle2->setText(done ? QStringLiteral("下記の情報を確認して下さい。")
                            : QStringLiteral("下記の情報より、中止された理由を確認して下さい。"));
    lblTitle3->clear();
}

void TCashBookLoaderBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // StartTexts runs on every show, so the re-show after a failed run needs EndTexts below to
    // restore the stopped titles.
    StartTexts();
    if (waiting_) {
        Timer1->start();
        Label1->setText(QStringLiteral("準備中です…"));
        pnlProgress->show();
    } else if (shownAfterFailure_ && GetResult() < 0) {
        pnlProgress->hide();
        EndTexts();
    }
}

void TCashBookLoaderBox::Timer1Timer()
{
    // A run that has already started clears waiting_, so a late timeout does nothing.
    if (waiting_)
        btnOkClick();
}

void TCashBookLoaderBox::RunWithoutWindow()
{
    // Other kinds return without running and are left to the timer once the window shows.
    if (ImportKind != TImportKind::OfficeData)
        return;
    // The timer is stopped first so that it cannot start a second run once the window later shows.
    Timer1->stop();
    StartTexts();
    if (waiting_)
        btnOkClick();
}

void TCashBookLoaderBox::ShowStep(const std::string& label)
{
    Label1->setText(Q(label));
    // The value is capped at the maximum, 7 as btnOkClick sets it, so further steps keep the bar
    // full.
    ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
    // Repaints during the run while keeping clicks and keys out.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TCashBookLoaderBox::btnOkClick()
{
    // Blocks re-entry while Run's event processing is still under way.
    if (running_)
        return;
    running_ = true;
    btnCancel->setText(QStringLiteral("閉じる"));
    btnCancel->setEnabled(false);
    btnOk->setEnabled(false);
    ListView1->clear();
    RichEdit1->clear();
    ProgressBar1->setRange(0, 7);
    ProgressBar1->setValue(0);
    pnlProgress->show();
    import_.ImportKind = ImportKind;
    import_.MergeMode = MergeMode;
    import_.Facts = comm::OpenCompanyImportFacts();
    // Reads TempFolder from the facts assigned just above, so Facts must be set before this line.
    import_.FileOperations = TDataFileOperations::OnServer(
        DM->ServerFileOperations, static_cast<db::ConnectionMode>(ConnectionMode), import_.Facts.TempFolder);
    import_.WorkFolder = SystemDef.WinTempDir;
    import_.Run();
    if (import_.CompanyChanged())
        ReloadOpenCompany();
    FillList();

    // Clearing waiting_ keeps later shows and timeouts from starting another run.
    waiting_ = false;
    EndTexts();
    pnlProgress->hide();
    btnOutput->setEnabled(ListView1->topLevelItemCount() > 0);
    btnCancel->setEnabled(true);
    running_ = false;
    // A failed run without the window opens it modally, so the caller waits until the operator
    // closes it; a successful hidden run shows nothing.
    if (isVisible()) {
        btnCancel->setFocus();
    } else if (GetResult() < 0) {
        shownAfterFailure_ = true;
        exec();
    }
}

void TCashBookLoaderBox::FillList()
{
    // Kinds from SyoriKindInformation to SyoriKindError take icons[Kind - 1]; kinds outside that
    // range get no icon.
    const QIcon icons[] = {style()->standardIcon(QStyle::SP_MessageBoxInformation),
                           style()->standardIcon(QStyle::SP_MessageBoxWarning),
                           style()->standardIcon(QStyle::SP_MessageBoxCritical)};
    for (const TZorvathSyoriInfo& item : import_.Log().Items()) {
        auto* row = new QTreeWidgetItem(ListView1, {Q(SyoriKindText(item.Kind)), Q(item.Message)});
        if (item.Kind >= SyoriKindInformation && item.Kind <= SyoriKindError)
            row->setIcon(0, icons[item.Kind - 1]);
    }
    // Selecting the first row raises the selection signal, so ListView1SelectItem shows its
    // message at once.
    if (ListView1->topLevelItemCount() > 0)
        ListView1->setCurrentItem(ListView1->topLevelItem(0));
}

void TCashBookLoaderBox::ListView1SelectItem()
{
    RichEdit1->clear();
    const int index =
        ListView1->currentItem() != nullptr ? ListView1->indexOfTopLevelItem(ListView1->currentItem()) : -1;
    const auto& items = import_.Log().Items();
    // Rows were added one per log item in order, so the row index is the item index; no row or an
    // out-of-range index leaves the box empty.
    if (index >= 0 && static_cast<std::size_t>(index) < items.size())
        RichEdit1->setPlainText(Q(items[static_cast<std::size_t>(index)].Message));
}

void TCashBookLoaderBox::btnCancelClick()
{
    if (running_)
        return;
    // Gives the modal result 1 when the button reads 閉じる and 2 otherwise.
    done(btnCancel->text() == QStringLiteral("閉じる") ? 1 : 2);
}

void TCashBookLoaderBox::btnOutputClick()
{
    QString filter;
    const QString csvFilter = QStringLiteral("ＣＳＶシート(*.csv)");
    const QString chosen = QFileDialog::getSaveFileName(
        this, QStringLiteral("ファイル出力"), Q(SystemDef.DocumentsDir + "/現金出納帳の受信ログ.csv"),
        csvFilter + QStringLiteral(";;テキストファイル(*.txt)"), &filter);
    // An empty name means the dialog was cancelled.
    if (chosen.isEmpty())
        return;
    std::string name = chosen.toStdString();
    if (!CheckWritableFile(name))
        return;
    // CSV format is used only when the CSV filter was the one chosen; the text filter writes the
    // other format.
    WriteSyoriLogFile(name, import_.Log(), filter == csvFilter);
}
