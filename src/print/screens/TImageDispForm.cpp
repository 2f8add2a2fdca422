/*
 * A print preview window for a record. It has a toolbar, a scroll area holding a white paper
 * panel, and inside that a paint box that draws the current page of the shown form and data files
 * through the page interpreter. shownData_ and shownForm_ start as the record's files and change
 * only when another print file is opened. WithShownFiles puts them into the record around each
 * print and then restores the record's own. Activation computes the page count, a fitting zoom and
 * per-page orientations; FormResize sizes the panel and paint box from the printer sheet in
 * millimetres at the screen's logical DPI. closeCode_ is set to 1 or 0 on activation and to 0, -1
 * or 1 by the close buttons.
 */
#include "print/screens/TImageDispForm.h"

#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/UserMessage.h"
#include "platform/SpecialFolders.h"
#include "print/ErrorLog.h"
#include "print/FolFile.h"
#include "print/PageInterpreter.h"
#include "print/PrintEngine.h"
#include "print/PrinterSheet.h"
#include "print/PreviewFiles.h"
#include "print/Printing.h"
#include "print/screens/Tfmyohaku.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace fol;

namespace {

// std::lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundPx(double value)
{
    return static_cast<int>(std::lround(value));
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    // An empty path is rejected before the file system is asked, and file system errors count as
    // absent.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

QString Trimmed(const std::string& text)
{
    return QString::fromStdString(text).trimmed();
}

}  // namespace

TPreviewPaintBox::TPreviewPaintBox(TImageDispForm* form) : QWidget(form->PaperPanel), form_(form)
{
    setObjectName("ImageBox");
    setToolTip("印刷可能範囲");
    // Painting is opaque because ImageBoxPaint fills the whole rect with white before drawing, so
    // Qt does not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPreviewPaintBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    form_->ImageBoxPaint(painter);
}

void TPreviewPaintBox::mousePressEvent(QMouseEvent* e)
{
    // Only a press with the left button alone starts a drag. Global positions are used because the
    // box moves with the scrolling it causes, which would shift local coordinates.
    if (e->buttons() == Qt::LeftButton)
        form_->BeginDrag(e->globalPosition().toPoint());
}

void TPreviewPaintBox::mouseMoveEvent(QMouseEvent* e)
{
    if (e->buttons() == Qt::LeftButton)
        form_->Drag(e->globalPosition().toPoint());
}

// Any release ends the drag, whichever button it was.
void TPreviewPaintBox::mouseReleaseEvent(QMouseEvent*)
{
    form_->EndDrag();
}

TImageDispForm::TImageDispForm(TFOLDEF& record, QWidget* parent)
    : QDialog(parent),
      record_(record),
      interp_(std::make_unique<PageInterpreter>(record)),
      shownData_(record.DataFile()),
      shownForm_(record.FormFile())
{
    setObjectName("ImageDispForm");
    setWindowTitle("印刷ﾌﾟﾚﾋﾞｭｰ");
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    BuildToolBar();

    ScrollBox = new QScrollArea(this);
    // The scroll area does not resize its content; FormResize sets the content size itself, so the
    // scroll bars follow the paper at the current zoom.
    ScrollBox->setWidgetResizable(false);
    auto* content = new QWidget;
    ScrollBox->setWidget(content);
    PaperPanel = new QWidget(content);
    PaperPanel->setObjectName("PaperPanel");
    PaperPanel->setAutoFillBackground(true);
    QPalette white = PaperPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    PaperPanel->setPalette(white);
    PaperPanel->setStyleSheet("#PaperPanel { background: white; border: 1px solid black; }");
    ImageBox = new TPreviewPaintBox(this);
    // Repaints after a slider is released, but not while the other slider is still held down.
    auto refresh = [this] {
        if (!ScrollBox->horizontalScrollBar()->isSliderDown() && !ScrollBox->verticalScrollBar()->isSliderDown())
            PaperPanel->update();
    };
    connect(ScrollBox->horizontalScrollBar(), &QScrollBar::sliderReleased, this, refresh);
    connect(ScrollBox->verticalScrollBar(), &QScrollBar::sliderReleased, this, refresh);

    PrinterSetup = [this] {
        // The platform's page set-up on the current printer: its paper and
        // orientation go back into the engine's device mode.
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        TVDBPrint* vdb = Vdb();
        // Without a device, 9 is passed to QPageSize::id as it is.
        printer.setPageSize(QPageSize(QPageSize::id(vdb ? vdb->GetPaper() : 9)));
        // An orientation of 1 means landscape and anything else portrait; the result is written
        // back with the same mapping.
        printer.setPageOrientation(PrinterOrientation() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
        QPageSetupDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // windowsId turns Qt's page size back into the paper number the device uses.
        if (vdb)
            vdb->SetPaper(printer.pageLayout().pageSize().windowsId());
        SetPrinterOrientation(printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0);
    };
    AskSaveName = [this](const QString& suggested) -> std::optional<QString> {
        const QString file =
            QFileDialog::getSaveFileName(this, QString(), suggested, "印刷（プレビュー）ファイルの保存 (*.FOL)");
        if (file.isEmpty())
            return std::nullopt;
        // A name without a suffix gets .FOL appended; a name with any other suffix is kept as
        // typed.
        return QFileInfo(file).suffix().isEmpty() ? file + ".FOL" : file;
    };
    AskOpenName = [this](const QString& folder) -> std::optional<QString> {
        const QString file =
            QFileDialog::getOpenFileName(this, QString(), folder, "印刷（プレビュー）ファイルの読込 (*.FOL)");
        if (file.isEmpty())
            return std::nullopt;
        return file;
    };
    AskPageNumber = [this]() -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, "ページ指定", "表示したいページ番号を入力してください",
                                                   QLineEdit::Normal, "1", &ok);
        // Cancel gives nullopt. The text itself is not checked here; PgJumpClick parses it.
        if (!ok)
            return std::nullopt;
        return text;
    };

    // An empty title leaves the window without caption.
    setWindowTitle(QString::fromStdString(record_.Title()));
    // Both report buttons are shown when either neighbour exists, and the missing one is disabled.
    const bool reports = record_.PrevPaperButton || record_.NextPaperButton;
    BtnPrevReport->setVisible(reports);
    BtnNextReport->setVisible(reports);
    BtnPrevReport->setEnabled(record_.PrevPaperButton);
    BtnNextReport->setEnabled(record_.NextPaperButton);
    // Without Permit the print, setup and current-page buttons stay disabled; PrintClick and
    // CurrentPagePrintClick check Permit again themselves.
    BtnPrint->setEnabled(record_.Permit);
    BtnPrinterSetup->setEnabled(record_.Permit);
    BtnCurrentPage->setEnabled(record_.Permit);
    BtnCurrentPage->setVisible(record_.CurrentPageButton);

    // Show: the device factors of the screen and the form's definitions.
    hFactor_ = logicalDpiX() / 254.0;
    vFactor_ = logicalDpiY() / 254.0;
    try {
        // If the form's fields fail to load, the error is logged and the window still opens.
        interp_->LoadFormFields(shownForm_, 0, 0);
    } catch (const std::exception& e) {
        WriteErrorLog("PREVIEW.FormCreate", e.what());
    }
    PlaceToolBar();
}

TImageDispForm::~TImageDispForm() = default;

void TImageDispForm::BuildToolBar()
{
    // Every button takes no focus, and its handler is wrapped in AtEdge before it is connected.
    auto button = [this](const char* text, const char* hint, auto handler) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(hint));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, AtEdge(handler));
        return b;
    };
    BtnClose = button("閉じる", "プレビューを中止する。", [this] { CloseWith(0); });
    BtnPrint = button("印刷", "印刷", [this] { PrintClick(); });
    BtnPrinterSetup = button("設定", "ﾌﾟﾘﾝﾀ設定", [this] { PrinterSetupClick(); });
    BtnMargin = button("余白", "上余白・左余白を設定します", [this] { MarginClick(); });
    BtnFit = button("全体", "全体を表示する", [this] { FitClick(); });
    Btn100 = button("100", "１００％表示", [this] { SetZoom(10); });
    // The zoom counts in tenths: zoom_ 10 is 100%, and the panel shows zoom_ × 10 percent.
    BtnZoomIn = button("＋", "拡大", [this] {
        if (zoom_ < MaxZoom)
            SetZoom(zoom_ + 1);
    });
    BtnZoomOut = button("－", "縮小", [this] {
        if (zoom_ > MinZoom)
            SetZoom(zoom_ - 1);
    });
    PnlZoom = new QLabel(this);
    PnlZoom->setAlignment(Qt::AlignCenter);
    PnlZoom->setFrameShape(QFrame::Panel);
    PnlZoom->setFrameShadow(QFrame::Sunken);
    BtnPgJump = button("Jmp", "ﾍﾟｰｼﾞ指定", [this] { PgJumpClick(); });
    BtnFirst = button("|◀", "先頭ﾍﾟｰｼﾞ", [this] { GoToPage(1); });
    BtnPrev = button("◀", "前ﾍﾟｰｼﾞ", [this] {
        if (total_ > 1 && current_ > 1)
            GoToPage(current_ - 1);
    });
    BtnNext = button("▶", "次ﾍﾟｰｼﾞ", [this] {
        if (current_ < total_)
            GoToPage(current_ + 1);
    });
    // GoToPage rejects 0, so Last does nothing when total_ is 0.
    BtnLast = button("▶|", "最終ﾍﾟｰｼﾞ", [this] { GoToPage(total_); });
    BtnCurrentPage = button("頁印刷", "現在のページを印刷", [this] { CurrentPagePrintClick(); });
    PnlPage = new QLabel(this);
    PnlPage->setAlignment(Qt::AlignCenter);
    PnlPage->setFrameShape(QFrame::Panel);
    PnlPage->setFrameShadow(QFrame::Sunken);
    // -1 and 1 become the close code that RunPreview returns for the previous and next report.
    BtnPrevReport = button("前の帳票", "前の帳票", [this] { CloseWith(-1); });
    BtnNextReport = button("次の帳票", "次の帳票", [this] { CloseWith(1); });
    // The file functions are there but hidden: the window does not offer them.
    BtnSave = button("保存", "ファイルに保存", [this] { SaveClick(); });
    BtnOpen = button("読込", "ファイルの読込", [this] { OpenClick(); });
    BtnCancelOpen = button("取消", "ファイルの読込を取り消す", [this] { CancelOpenClick(); });
    // These stay hidden and disabled; only OpenClick enables the cancel button, after a file has
    // been opened.
    for (QToolButton* hidden : {BtnSave, BtnOpen, BtnCancelOpen}) {
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }
}

void TImageDispForm::PlaceToolBar()
{
    // Widgets run left to right at y 3, 28 pixels high and 2 apart, with 6-pixel gaps between
    // groups: BtnClose covers 4–55 and BtnPrint starts at 58.
    int x = 4;
    auto place = [&x](QWidget* w, int width) {
        w->setGeometry(x, 3, width, 28);
        x += width + 2;
    };
    place(BtnClose, 52);
    place(BtnPrint, 44);
    place(BtnPrinterSetup, 44);
    place(BtnMargin, 44);
    x += 6;
    place(BtnFit, 40);
    place(Btn100, 40);
    place(BtnZoomIn, 30);
    place(BtnZoomOut, 30);
    place(PnlZoom, 52);
    x += 6;
    place(BtnPgJump, 40);
    place(BtnFirst, 34);
    place(BtnPrev, 30);
    place(BtnNext, 30);
    place(BtnLast, 34);
    place(BtnCurrentPage, 56);
    place(PnlPage, 80);
    // The report buttons start 20 pixels past the page panel and are 78 wide with a 4-pixel gap
    // between them (102 = 20 + 78 + 4).
    const int right = PnlPage->geometry().right() + 1;
    BtnPrevReport->setGeometry(right + 20, 3, 78, 28);
    BtnNextReport->setGeometry(right + 102, 3, 78, 28);
    // The scroll area fills the window under the 34-pixel toolbar, and its height never goes below
    // 0.
    ScrollBox->setGeometry(0, 34, width(), std::max(0, height() - 34));
}

bool TImageDispForm::event(QEvent* e)
{
    // FormActivate runs after the base class has handled the activation, and the base class's
    // result is returned.
    if (e->type() == QEvent::WindowActivate) {
        const bool result = QDialog::event(e);
        FormActivate();
        return result;
    }
    return QDialog::event(e);
}

void TImageDispForm::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // PlaceToolBar resizes the scroll area to the new window before FormResize lays out the paper.
    PlaceToolBar();
    FormResize();
}

void TImageDispForm::FormActivate()
{
    try {
        // With neither report button shown the default close code is 1, otherwise 0. This is the
        // code returned when the window closes without a close button.
        closeCode_ = BtnPrevReport->isHidden() && BtnNextReport->isHidden() ? 1 : 0;
        zoom_ = std::clamp(record_.Zoom, MinZoom, MaxZoom);
        // The page count is worked out again on every activation, and current_ is then kept within
        // 1..total_.
        total_ = interp_->SetPageCount(shownForm_, shownData_);
        current_ = std::clamp(current_, 1, total_);
        FormResize();
        // A zoom that fits the viewport replaces the record's zoom. When even MinZoom does not
        // fit, the record's clamped zoom stays.
        if (const int fit = FittingZoom(); fit > 0)
            zoom_ = fit;
        PnlZoom->setText(QString::number(zoom_ * 10) + "%");
        // The margin dialog is created once and kept as a child of the window.
        if (!margins_)
            margins_ = new Tfmyohaku(this);
        FolFile file;
        orientations_.clear();
        // If the data file cannot be opened, the orientation list stays empty and every page keeps
        // the printer orientation.
        if (file.Open(shownData_))
            orientations_ = PageOrientations(file.Lines(), record_.Orientation);
        ApplyPageOrientation();
        // Lays the sheet out again with the fitting zoom chosen above.
        FormResize();
        ShowPageNumber();
        activated_ = true;
    } catch (const std::exception& e) {
        WriteErrorLog("PREVIEW.FormCreate", e.what());
    }
}

int TImageDispForm::FittingZoom() const
{
    // The sheet is taken in millimetres for the current orientation. Zooms are tried from MaxZoom
    // down, and the first one that fits wins.
    const SheetGeometry sheet = PrinterSheet(PrinterOrientation(), 10);
    const double ppiX = logicalDpiX();
    const double ppiY = logicalDpiY();
    const QSize room = ScrollBox->viewport()->size();
    for (int n = MaxZoom; n >= MinZoom; --n) {
        // Paper width in pixels at zoom n, plus 15 for the left gap: 210 mm at 96 DPI and n 10
        // gives 794 + 15 = 809.
        const int w = RoundPx(ppiX * sheet.PaperWidth / 25.4 * n / 10) + 15;
        const int h = RoundPx(ppiY * sheet.PaperHeight / 25.4 * n / 10) + PanelTop;
        if (room.width() >= w && room.height() >= h)
            return n;
    }
    // 0 means no zoom fits, and the callers then keep the current zoom.
    return 0;
}

void TImageDispForm::FormResize()
{
    if (!interp_)
        return;
    try {
        // Scrolling goes back to the top-left on every layout, so each zoom or page change starts
        // at the paper's corner.
        ScrollBox->horizontalScrollBar()->setValue(0);
        ScrollBox->verticalScrollBar()->setValue(0);
        const int orientation = PrinterOrientation();
        const SheetGeometry sheet = PrinterSheet(orientation, 10);
        const double ppiX = logicalDpiX();
        const double ppiY = logicalDpiY();
        const double z = zoom_ / 10.0;
        // Millimetres / 25.4 × DPI × zoom/10 gives the paper size in pixels.
        int pw = RoundPx(ppiX * sheet.PaperWidth / 25.4 * z);
        int ph = RoundPx(ppiY * sheet.PaperHeight / 25.4 * z);
        // A sheet of unknown size gets 2 extra pixels in each direction.
        if (sheet.Unknown) {
            pw += 2;
            ph += 2;
        }
        // The paper is centred across the window but never closer than 15 pixels to the left edge:
        // a window of 1000 and paper of 794 gives (1000 − 794 − 15)/2 = 95.5, rounded to 96.
        const int left = std::max(15, RoundPx((width() - pw - 15) / 2.0));
        PaperPanel->setGeometry(left, PanelTop, pw, ph);
        // The printable area in pixels plus 2, centred inside the paper panel.
        const int bw = RoundPx(sheet.PrintableWidth / 25.4 * ppiX * z) + 2;
        const int bh = RoundPx(sheet.PrintableHeight / 25.4 * ppiY * z) + 2;
        ImageBox->setGeometry((pw - bw) / 2, (ph - bh) / 2, bw, bh);
        // The content leaves 15 pixels past the paper on the right and bottom, and its size drives
        // the scroll bars.
        ScrollBox->widget()->resize(left + pw + 15, PanelTop + ph + 15);
        PlacePages(*interp_, record_, PrinterSheet(orientation, 20));
        ImageBox->update();
    } catch (const std::exception& e) {
        WriteErrorLog("PREVIEW.FormResize", e.what());
    }
}

void TImageDispForm::ReportMissingLater(const QString& text)
{
    // Each distinct text is reported once, and the timer shows it after the paint has returned.
    // Once a file is found the text is cleared, so a file that goes missing again is reported
    // again.
    if (text == reportedMissing_)
        return;
    reportedMissing_ = text;
    QTimer::singleShot(0, this, [text] { ShowUserMessage(text.toStdString(), TMsgDlgType::mtError); });
}

void TImageDispForm::ImageBoxPaint(QPainter& painter)
{
    // A paint that arrives while busy_ is set draws nothing and clears the flag.
    if (busy_) {
        busy_ = false;
        return;
    }
    busy_ = true;
    try {
        painter.fillRect(ImageBox->rect(), Qt::white);
        const std::string& data = shownData_;
        if (data.empty()) {
            ReportMissingLater("印刷ファイルの指定がありません。");
        } else if (!FileExists(data)) {
            ReportMissingLater("\"" + QString::fromStdString(data) + "\"が見つかりません。");
        } else {
            reportedMissing_.clear();
            QPen frame(Qt::blue);
            frame.setStyle(Qt::DotLine);
            painter.setPen(frame);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(ImageBox->rect().adjusted(0, 0, -1, -1));
            const int loaded = interp_->Fields().PagesLoaded();
            // Cycles through the loaded form pages: with 2 loaded, pages 1 to 4 give 0, 1, 2, 0.
            const int formPage = (current_ - 1) % (loaded + 1);
            DrawInputs in;
            in.Zoom = zoom_;
            in.VFactor = vFactor_;
            in.HFactor = hFactor_;
            in.Dpi = logicalDpiY();
            in.EvenSheet = current_ % 2 == 0;
            in.Page = numbering_;
            FolFile form;
            // The form page is drawn first, and only when a form file is named; the data page is
            // then drawn over it.
            if (!Trimmed(shownForm_).isEmpty() && form.Open(shownForm_) && SeekPage(form, current_, true)) {
                in.Kind = DrawKind::Fom;
                interp_->DrawPrintPage(form, painter, in);
            }
            FolFile file;
            if (file.Open(data) && SeekPage(file, current_, false)) {
                in.Kind = DrawKind::Dat;
                // FormPage is set only for the data page, which is drawn after the form.
                in.FormPage = formPage;
                interp_->DrawPrintPage(file, painter, in);
            }
        }
    } catch (const std::exception& e) {
        WriteErrorLog("PREVIEW.ImageBoxPaint", e.what());
    }
    busy_ = false;
}

void TImageDispForm::SetZoom(int zoom)
{
    // An out-of-range zoom is clamped, and an unchanged zoom skips the layout.
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    PnlZoom->setText(QString::number(zoom_ * 10) + "%");
    FormResize();
}

void TImageDispForm::FitClick()
{
    if (const int fit = FittingZoom(); fit > 0)
        SetZoom(fit);
}

void TImageDispForm::ApplyPageOrientation()
{
    // A current_ of 0 wraps to a huge index and fails the size check below.
    const auto index = static_cast<std::size_t>(current_ - 1);
    // The printer orientation changes only when this page's own orientation differs, and the
    // layout is redone when it does.
    if (index < orientations_.size() && orientations_[index] != PrinterOrientation()) {
        SetPrinterOrientation(orientations_[index]);
        FormResize();
    }
}

void TImageDispForm::ShowPageNumber()
{
    PnlPage->setText(QString::number(current_) + "/" + QString::number(total_));
}

void TImageDispForm::GoToPage(int page)
{
    if (page < 1 || page > total_)
        return;
    current_ = page;
    // numbering_ follows the page shown and is the page number the drawing receives.
    numbering_ = page;
    ApplyPageOrientation();
    ImageBox->update();
    ShowPageNumber();
}

void TImageDispForm::PgJumpClick()
{
    try {
        const auto text = AskPageNumber();
        bool ok = false;
        // Cancelled or non-numeric input leaves ok false; numbers outside 1..total_ are ignored
        // too.
        const int page = text ? text->trimmed().toInt(&ok) : 0;
        if (ok && page >= 1 && page <= total_)
            GoToPage(page);
        // The preview is brought back to the front after the input dialog.
        raise();
        activateWindow();
    } catch (const std::exception& e) {
        WriteErrorLog("ImageDispForm.PgJumpClick", e.what());
    }
}

void TImageDispForm::PrintClick()
{
    if (!record_.Permit)
        return;
    // The orientation, page and PrintDialog flag are saved and restored around the print; the
    // print itself always shows the dialog and runs at zoom 10, and that zoom is left in the
    // record.
    const int orientation = PrinterOrientation();
    const int page = current_;
    const bool dialog = record_.PrintDialog;
    record_.PrintDialog = true;
    record_.Zoom = 10;
    // The printer index is taken only when a printer exists.
    if (TVDBPrint* vdb = Vdb(); vdb && !vdb->NoPrinter())
        record_.PrinterIndex = vdb->Backend().CurrentPrinterIndex();
    UpdateRatios(*interp_, record_);
    // RunPrint reads FolDef(), which is record_ when RunPreview opened this window. The shown
    // files are swapped in only for the call.
    WithShownFiles([] { RunPrint(FolDef()); });
    record_.PrintDialog = dialog;
    SetPrinterOrientation(orientation);
    current_ = page;
    numbering_ = page;
    FormResize();
    ShowPageNumber();
}

void TImageDispForm::PrinterSetupClick()
{
    // A null PrinterSetup is skipped, but the ratios and layout are refreshed either way.
    if (PrinterSetup)
        PrinterSetup();
    UpdateRatios(*interp_, record_);
    FormResize();
}

void TImageDispForm::CurrentPagePrintClick()
{
    if (!record_.Permit)
        return;
    record_.Zoom = 10;
    if (TVDBPrint* vdb = Vdb(); vdb && !vdb->NoPrinter())
        record_.PrinterIndex = vdb->Backend().CurrentPrinterIndex();
    UpdateRatios(*interp_, record_);
    // Prints only current_, in the current printer orientation.
    WithShownFiles([this] { PrintCurrentPage(record_, current_, PrinterOrientation()); });
    numbering_ = current_;
    FormResize();
}

void TImageDispForm::MarginClick()
{
    try {
        if (!margins_)
            margins_ = new Tfmyohaku(this);
        TVDBPrint* vdb = Vdb();
        // The spacing ratios are offered only when the device paper equals the record's paper
        // size; otherwise only the margins can change.
        const bool samePaper = vdb && vdb->GetPaper() == record_.PaperSize;
        margins_->SetTopMargin(record_.TopMargin);
        margins_->SetLeftMargin(record_.LeftMargin);
        margins_->ShowSpacing(samePaper);
        if (samePaper) {
            margins_->SetVRatio(record_.VRatio);
            margins_->SetHRatio(record_.HRatio);
        }
        if (margins_->exec() == QDialog::Accepted) {
            record_.TopMargin = margins_->TopMargin();
            record_.LeftMargin = margins_->LeftMargin();
            if (samePaper) {
                // A ratio entered as 0 is stored as 1000.
                record_.VRatio = margins_->VRatio() == 0 ? 1000 : margins_->VRatio();
                record_.HRatio = margins_->HRatio() == 0 ? 1000 : margins_->HRatio();
            }
        }
        raise();
        activateWindow();
        UpdateRatios(*interp_, record_);
        FormResize();
    } catch (const std::exception& e) {
        WriteErrorLog("PREVIEW.余白設定", e.what());
    }
}

void TImageDispForm::CloseWith(int code)
{
    // close() ends exec, and RunPreview reads this code through CloseCode.
    closeCode_ = code;
    close();
}

void TImageDispForm::BeginDrag(const QPoint& global)
{
    dragging_ = true;
    dragStart_ = global;
    // Drag scrolls against the mouse from this start: dragging 30 pixels right from scroll value
    // 100 gives 70, and the value never drops below 0.
    scrollStart_ = QPoint(ScrollBox->horizontalScrollBar()->value(), ScrollBox->verticalScrollBar()->value());
    ImageBox->setCursor(Qt::SizeAllCursor);
}

void TImageDispForm::Drag(const QPoint& global)
{
    if (!dragging_)
        return;
    const QPoint moved = global - dragStart_;
    ScrollBox->horizontalScrollBar()->setValue(std::max(0, scrollStart_.x() - moved.x()));
    ScrollBox->verticalScrollBar()->setValue(std::max(0, scrollStart_.y() - moved.y()));
}

void TImageDispForm::EndDrag()
{
    dragging_ = false;
    ImageBox->unsetCursor();
}

template <typename F>
void TImageDispForm::WithShownFiles(F f)
{
    const std::string data = record_.DataFile();
    const std::string form = record_.FormFile();
    record_.SetDataFile(shownData_);
    record_.SetFormFile(shownForm_);
    // The destructor puts the record's own files back whether f returns or throws. Data and Form
    // refer to the copies above, which outlive it.
    struct Restore {
        TFOLDEF& Record;
        const std::string& Data;
        const std::string& Form;
        ~Restore()
        {
            Record.SetDataFile(Data);
            Record.SetFormFile(Form);
        }
    } restore{record_, data, form};
    f();
}

void TImageDispForm::SetUpShownFiles()
{
    // Starts the shown files at page 1 in the record's orientation, and then applies that page's
    // own orientation.
    total_ = interp_->SetPageCount(shownForm_, shownData_);
    current_ = 1;
    numbering_ = 1;
    interp_->LoadFormFields(shownForm_, 0, 0);
    FolFile file;
    orientations_.clear();
    if (file.Open(shownData_))
        orientations_ = PageOrientations(file.Lines(), record_.Orientation);
    SetPrinterOrientation(record_.Orientation);
    ApplyPageOrientation();
    FormResize();
    ShowPageNumber();
    ImageBox->update();
}

void TImageDispForm::SaveClick()
{
    // busy_ stops a save or open from starting while another is running; paints skip while it is
    // set.
    if (busy_)
        return;
    busy_ = true;
    try {
        const QString documents = QString::fromStdString(folders::Documents());
        // The suggestion is the title without its extension, in Documents: a title of Sales.txt
        // suggests Documents/Sales.FOL.
        const QString title = QFileInfo(QString::fromStdString(record_.Title())).completeBaseName();
        if (const auto chosen = AskSaveName(documents + "/" + title + ".FOL")) {
            const QFileInfo info(*chosen);
            // A blank form name is passed as an empty string.
            SavePrintFileSet(shownData_, Trimmed(shownForm_).isEmpty() ? std::string() : shownForm_,
                             info.absolutePath().toStdString(), info.completeBaseName().toStdString());
        }
    } catch (const std::exception& e) {
        WriteErrorLog("PREVIEW.Text作成", e.what());
    }
    busy_ = false;
}

void TImageDispForm::OpenClick()
{
    if (busy_)
        return;
    busy_ = true;
    try {
        if (const auto chosen = AskOpenName(QString::fromStdString(folders::Documents()))) {
            const std::string path = chosen->toStdString();
            const OpenedPrintFile opened = CheckPrintFileForOpen(path);
            if (!opened.Error.empty()) {
                // busy_ is cleared before the modal message so that paints during it are not
                // skipped.
                busy_ = false;
                ShowUserMessage(opened.Error, TMsgDlgType::mtError);
                return;
            }
            // The record's own settings are remembered once: opening a second
            // file must not make the first one's the ones to go back to.
            if (!remembered_)
                remembered_ = HeaderSettingsOf(record_);
            shownData_ = path;
            shownForm_ = opened.Settings.FormFile;
            ApplyHeaderSettings(record_, opened.Settings);
            // busy_ is cleared before SetUpShownFiles so that its repaint draws.
            busy_ = false;
            SetUpShownFiles();
            BtnCancelOpen->setEnabled(true);
        }
    } catch (const std::exception& e) {
        WriteErrorLog("PREVIEW.Text読込", e.what());
    }
    busy_ = false;
}

void TImageDispForm::CancelOpenClick()
{
    try {
        BtnCancelOpen->setEnabled(false);
        // Nothing was opened, so the shown files already are the record's.
        if (shownData_ == record_.DataFile())
            return;
        shownData_ = record_.DataFile();
        shownForm_ = record_.FormFile();
        if (remembered_) {
            ApplyHeaderSettings(record_, *remembered_);
            // Clearing remembered_ lets the next open take a fresh copy of the record's settings.
            remembered_.reset();
        }
        SetUpShownFiles();
    } catch (const std::exception& e) {
        WriteErrorLog("PREVIEW.読込取消", e.what());
    }
}
