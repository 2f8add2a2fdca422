// The wizard form: its controls on the fixed 771 x 543 client area (the
// page control with its five pages, the rule and the three buttons below
// it), its handlers, and the progress window it lends the flows. On a
// screen too small for that area (1024 x 768 at a 150 % font) the form
// gives up what overhangs at its first show: the pages narrow and shorten,
// their wide controls with them, and the footers and the buttons move up
// and left; a form that fits keeps its layout.

#include "app/wizard/TForm1.h"

#include "app/export/DataExportError.h"
#include "app/export/RendoFile.h"
#include "app/export/RendoFileFailure.h"
#include "app/flow/RendoFileNameCheck.h"
#include "app/flow/WizardSummary.h"
#include "app/wizard/CloudShareTransferFactory.h"
#include "app/wizard/TDeferredPage.h"
#include "controls/dialogs/ApplicationTitle.h"
#include "controls/dialogs/TxAnimeProgressDialog.h"
#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxKikanPanel16.h"
#include "controls/widgets/TxRadioButton.h"
#include "controls/widgets/FileDialogColumns.h"
#include "controls/widgets/FileDialogLocale.h"
#include "controls/widgets/ScreenFit.h"
#include "controls/widgets/ToolButtonReturn.h"
#include "controls/widgets/TxWizard.h"
#include "controls/widgets/WindowHandleOwner.h"
#include "foundation/data/DataModule.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/program/SystemDef.h"
#include "foundation/screens/TLogonBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>

namespace {

QLabel* MakeLabel(QWidget* page, const QString& text, int x, int y, int w, int h = 20)
{
    auto* label = new QLabel(text, page);
    label->setGeometry(x, y, w, h);
    label->setWordWrap(true);
    // The page's texts span its width and wrap in what is left of it.
    SetShrinkAnchors(*label, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    return label;
}

// A read-only memo without a frame that reads like text on the page.
QPlainTextEdit* MakeBorderlessMemo(QWidget* page, int x, int y, int w, int h)
{
    auto* memo = new QPlainTextEdit(page);
    memo->setGeometry(x, y, w, h);
    SetShrinkAnchors(*memo, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setFocusPolicy(Qt::NoFocus);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, page->palette().color(QPalette::Window));
    memo->setPalette(palette);
    return memo;
}

constexpr int PageFooterTop = 440;

// The footer line stays at the foot of its page.
QLabel* MakeFooter(QWidget* page, const QString& text)
{
    QLabel* label = MakeLabel(page, text, 24, PageFooterTop, 723);
    SetShrinkAnchors(*label, Qt::LeftEdge | Qt::BottomEdge | Qt::RightEdge);
    return label;
}

constexpr QSize FormSize(771, 543);

constexpr Qt::Edges AllEdges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

// A push button that Return clicks while it has the focus, as the buttons
// of every dialog of the program do. Outside a dialog a push button takes
// Return only when it is marked auto-default; the form has no default
// button, so the mark means nothing more here.
QPushButton* MakeButton(const QString& caption, QWidget* parent, int x, int y, int w, int h)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(x, y, w, h);
    button->setAutoDefault(true);
    return button;
}

}  // namespace

TForm1::TForm1(const TWizardStart& start, QWidget* parent)
    : QWidget(parent), share_(*this, [this] { return CreateCloudShareTransfer(this); })
{
    BuildControls();
    FormCreate(start);
}

TForm1::~TForm1()
{
    FormDestroy();
}

TDeferredPage* TForm1::AddPage(const QString& name, void (TForm1::*build)(QWidget&))
{
    // A page made after the form gave up room to the screen gives it up
    // too; those made before follow in FitToScreen.
    auto* page = new TDeferredPage(
        name,
        [this, build](QWidget& made) {
            (this->*build)(made);
            ShrinkAnchoredChildren(made, shrink_);
        },
        Wizard1);
    Wizard1->addWidget(page);
    return page;
}

void TForm1::BuildControls()
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(FormSize);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(13);
    setFont(font);

    Wizard1 = new TxWizard(this);
    Wizard1->setObjectName(QStringLiteral("Wizard1"));
    Wizard1->setGeometry(0, 0, 771, 488);
    SetShrinkAnchors(*Wizard1, AllEdges);

    // The first page is made now, the others when they are first needed.
    AddPage(QStringLiteral("page1"), &TForm1::BuildIntroductionPage)->Build();
    AddPage(QStringLiteral("page2"), &TForm1::BuildDataPage);
    conditionsPage_ = AddPage(QStringLiteral("page3"), &TForm1::BuildConditionsPage);
    AddPage(QStringLiteral("page4"), &TForm1::BuildFilePage);
    summaryPage_ = AddPage(QStringLiteral("page5"), &TForm1::BuildSummaryPage);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(8, 492, 755, 4);
    SetShrinkAnchors(*rule, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
    Button1 = MakeButton({}, this, 470, 505, 90, 27);
    Button2 = MakeButton({}, this, 560, 505, 90, 27);
    btnCancel = MakeButton(QStringLiteral("ｷｬﾝｾﾙ"), this, 668, 505, 90, 27);
    for (QWidget* button : {Button1, Button2, btnCancel})
        SetShrinkAnchors(*button, Qt::RightEdge | Qt::BottomEdge);

    Wizard1->SetNextButtonCap(QStringLiteral("次へ(&N) >"));
    Wizard1->SetNextButtonFinCap(QStringLiteral("完了(&F)"));
    Wizard1->SetBackButtonCap(QStringLiteral("< 戻る(&B)"));
    Wizard1->SetNextButton(Button2);
    Wizard1->SetBackButton(Button1);
    // Every handler runs at the edge: no exception reaches the event loop. A
    // failed check refuses the page, as the check refuses first thing.
    Wizard1->OnNextClicking = AtEdge([this](QObject* sender, bool finalState, bool& allowChange) {
        Wizard1NextClicking(sender, finalState, allowChange);
    });
    Wizard1->OnNextClick = AtEdge([this](QObject* sender, bool finalState) { Wizard1NextClick(sender, finalState); });
    connect(Wizard1, &QStackedWidget::currentChanged, this, AtEdge([this] { Wizard1PageChanged(); }));
    connect(btnCancel, &QPushButton::clicked, this, AtEdge([this] { btnCancelClick(); }));
    // Return moves forward from wherever the operator is on a page, as the
    // default button of a wizard does; the keypad's Enter too.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, this, AtEdge([this] { ReturnPressed(); }));
    }

    xAnimeProgressDialog1 = new TxAnimeProgressDialog(this);
}

// The introduction texts name the product and, without a caller, the file
// step: they are set once the start has made the export.
void TForm1::BuildIntroductionPage(QWidget& page)
{
    Memo1a = MakeBorderlessMemo(&page, 24, 24, 723, 70);
    Memo1b = MakeBorderlessMemo(&page, 24, 110, 723, 200);
}

void TForm1::BuildDataPage(QWidget& page)
{
    Label2a = MakeLabel(&page, QStringLiteral("連動元となる対象データを「データ選択を開く」ボタンを押して指定します。"),
                        24, 24, 723, 36);
    btnDataSentaku = MakeButton(QStringLiteral("データ選択を開く"), &page, 24, 70, 160, 30);
    listDataInfo = new QTableWidget(0, 2, &page);
    listDataInfo->setGeometry(24, 112, 415, 120);
    listDataInfo->setColumnWidth(0, 150);
    listDataInfo->setColumnWidth(1, 261);
    listDataInfo->horizontalHeader()->hide();
    listDataInfo->verticalHeader()->hide();
    listDataInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    listDataInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    listDataInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listDataInfo->verticalHeader()->setDefaultSectionSize(22);
    Label2c =
        MakeFooter(&page, QStringLiteral("対象のデータが正しく指定されているか確認し、[次へ]をクリックしてください。"));
    connect(btnDataSentaku, &QPushButton::clicked, this, AtEdge([this] { btnDataSentakuClick(); }));
}

void TForm1::BuildConditionsPage(QWidget& page)
{
    Label3a = MakeLabel(&page, QStringLiteral("計算条件を指定してください。"), 24, 24, 723);
    GroupBox3a = new QGroupBox(QStringLiteral("計算対象期間"), &page);
    GroupBox3a->setGeometry(24, 60, 723, 90);
    SetShrinkAnchors(*GroupBox3a, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    xKikanPanel3a = new TxKikanPanel16(GroupBox3a);
    xKikanPanel3a->setGeometry(12, 28, 699, 48);
    // Narrower, the strip keeps its sixteen cells, each narrower.
    SetShrinkAnchors(*xKikanPanel3a, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    xKikanPanel3a->SetKBDMOUSE(true);
    xKikanPanel3a->SetKikanMove(false);
    xKikanPanel3a->SetBackColor(QColor(0, 0, 128));
    GroupBox3b = new QGroupBox(QStringLiteral("消費税計算区分"), &page);
    GroupBox3b->setGeometry(24, 166, 300, 64);
    RadioButton3a = new TxRadioButton(QStringLiteral("税込み"), GroupBox3b);
    RadioButton3a->setGeometry(16, 28, 110, 24);
    RadioButton3b = new TxRadioButton(QStringLiteral("税抜き"), GroupBox3b);
    RadioButton3b->setGeometry(140, 28, 110, 24);
    Label3b =
        MakeFooter(&page, QStringLiteral("計算条件が正しく指定されているか確認し、[次へ]をクリックしてください。"));
    xKikanPanel3a->OnMouseUp = AtEdge([this] { xKikanPanel3aMouseUp(); });
    xKikanPanel3a->OnKeyUp = AtEdge([this] { xKikanPanel3aKeyUp(); });
}

// The page exists only without a caller; the edit starts with the file the
// export was started with.
void TForm1::BuildFilePage(QWidget& page)
{
    TUtiwakesyoDataExport& exporter = *run_.Export();
    Label4a = MakeLabel(&page,
                        QStringLiteral("連動先となる『%1』で使用する中間ファイルを指定します。")
                            .arg(QString::fromStdString(exporter.TargetAppName)),
                        24, 24, 723, 36);
    GroupBox4a = new QGroupBox(QStringLiteral("中間ﾌｧｲﾙ"), &page);
    GroupBox4a->setGeometry(24, 70, 723, 70);
    SetShrinkAnchors(*GroupBox4a, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    Edit4a = new TxEdit(GroupBox4a);
    Edit4a->setGeometry(12, 30, 600, 24);
    SetShrinkAnchors(*Edit4a, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    Edit4a->setText(QString::fromStdString(exporter.OutputFileName));
    BitBtn4a = MakeButton(QStringLiteral("参照"), GroupBox4a, 624, 29, 85, 26);
    SetShrinkAnchors(*BitBtn4a, Qt::TopEdge | Qt::RightEdge);
    Label4b = MakeFooter(
        &page, QStringLiteral("中間ファイル名が正しく指定されているか確認し、[次へ]をクリックしてください。"));
    connect(BitBtn4a, &QPushButton::clicked, this, AtEdge([this] { BitBtn4aClick(); }));
}

void TForm1::BuildSummaryPage(QWidget& page)
{
    Memo5a = MakeLabel(
        &page, QStringLiteral("以上で設定が完了しました。\n内容を確認し、よろしければ[完了]をクリックしてください。"),
        24, 24, 723, 40);
    Memo5b = new QPlainTextEdit(&page);
    Memo5b->setGeometry(24, 76, 723, 396);
    SetShrinkAnchors(*Memo5b, AllEdges);
    Memo5b->setReadOnly(true);
    Memo5b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont memoFont(QStringLiteral("ＭＳ ゴシック"));
    memoFont.setPixelSize(12);
    memoFont.setStyleHint(QFont::Monospace);
    Memo5b->setFont(memoFont);
}

QWidget* TForm1::Page(const QString& name) const
{
    for (int i = 0; i < Wizard1->count(); ++i)
        if (Wizard1->widget(i)->objectName() == name)
            return Wizard1->widget(i);
    return nullptr;
}

QString TForm1::CurrentPageName() const
{
    QWidget* page = Wizard1->currentWidget();
    return page ? page->objectName() : QString();
}

// A removed page leaves the page control; never shown, it never makes its
// controls.
void TForm1::RemovePage(const QString& name)
{
    if (QWidget* page = Page(name))
        Wizard1->removeWidget(page);
}

void TForm1::FormCreate(const TWizardStart& start)
{
    // The calling application knows this process and closes the wizard
    // from outside through its main-window handle (a WM_CLOSE cancels).
    // A box open over the wizard then (the logon, a message) would hold the
    // process on: it goes first, as if cancelled. A start that is still
    // deciding keeps its own outcome: a refused start stays a failure.
    try {
        const auto closeAsked = AtEdge([this](const platform::WindowEvent& event) {
            if (event.message != platform::WM_CLOSE)
                return;
            CloseOpenBoxes();
            if (!created_)
                return;
            // Before the form is on the screen it would be shown after
            // its close: the close waits for the show.
            if (!shown_) {
                cancelAtShow_ = true;
                return;
            }
            CancelFromOutside();
        });
        const platform::WindowHandle handle = platform::MainWindowHandleOf(QCoreApplication::applicationPid());
        ownWindow_ = std::make_unique<TWindowHandleOwner>(this, handle, closeAsked);
    } catch (const std::exception&) {
        // Without the handle only the caller's close is lost; the wizard
        // itself works.
    }
    Wizard1->setCurrentIndex(0);
    const TStartOutcome outcome = run_.Start(start);
    if (outcome == TStartOutcome::Refused)
        return;
    // The caller names the file: no file-name step.
    if (outcome == TStartOutcome::CallerRun)
        RemovePage(QStringLiteral("page4"));
    TUtiwakesyoDataExport& exporter = *run_.Export();
    IWizardScreen& screen = *this;
    dataStep_ = std::make_unique<TWizardDataStep>(screen, share_, exporter);
    setWindowTitle(QString::fromStdString(exporter.Title));
    SetPageTexts();
    // Steps 6 to 10 of the page control belong to other exports; this form
    // never has them.
    created_ = true;
}

void TForm1::SetPageTexts()
{
    const QString product = QString::fromStdString(run_.Export()->ProductName);
    const QString target = QString::fromStdString(run_.Export()->TargetAppName);
    // Started by a caller exactly when the file-name step is gone.
    if (!Page(QStringLiteral("page4")))
        Memo1a->setPlainText(QStringLiteral("『%1』から『%2』へデータの連動を行います。").arg(product, target));
    else
        Memo1a->setPlainText(QStringLiteral("『%1』から『%2』へデータを連動させるための中間ファイルを作成します。")
                                 .arg(product, target));
    Memo1b->setPlainText(QStringLiteral("『%1』が起動している場合は終了してください。\n\n\n\n\n\n"
                                        "作成を始めるには[次へ]をクリックしてください。")
                             .arg(product));
}

bool TForm1::InitApplication()
{
    if (!run_.InitApplication())
        return false;
    const QString title = QString::fromStdString(run_.Export()->Title);
    SetApplicationTitle(title);
    setWindowTitle(title);
    return true;
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shown_)
        FitToScreen();
    shown_ = true;
}

// Once, before the window is first on the screen. The pages give up the
// room with the form: those made already now, the others when they are
// made.
void TForm1::FitToScreen()
{
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn)
        return;
    const QRect freeArea = shownOn->availableGeometry();
    shrink_ = Overhang(FormSize, *this, freeArea);
    if (shrink_.isNull())
        return;
    setFixedSize(FormSize - shrink_);
    ShrinkAnchoredChildren(*this, shrink_);
    for (int i = 0; i < Wizard1->count(); ++i) {
        auto* page = qobject_cast<TDeferredPage*>(Wizard1->widget(i));
        if (page != nullptr && page->Built())
            ShrinkAnchoredChildren(*page, shrink_);
    }
    MoveIntoFreeArea(*this, freeArea);
    KeepInFreeAreaOnceFramed(*this, freeArea);
}

// The logon runs once the first page has been drawn, from the event loop:
// the operator sees the wizard, then the box over it, and building the box
// does not hold the first page back. Whatever stops the logon ends the
// program, an error too once the edge has shown it: this call wants the
// edge's answer, so it asks for it.
void TForm1::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (firstShowQueued_ || !shown_)
        return;
    firstShowQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        if (cancelAtShow_)
            CancelFromOutside();
        else if (!RunAtEdge([this] { FirstShow(); }))
            EndApplication();
    });
}

// Esc asks what the cancel button asks: the wizard ends only when the
// operator says so. A box over the wizard takes its own Esc.
void TForm1::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    RunAtEdge([this] { btnCancelClick(); });
}

void TForm1::CloseOpenBoxes()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QDialog*>(window);
        if (box != nullptr && box->isVisible() && box->isModal())
            box->reject();
    }
}

void TForm1::CancelFromOutside()
{
    run_.SetResultCode(WizardCancelled);
    close();
}

void TForm1::FirstShow()
{
    repaint();
    if (!run_.LogOn([this] { return ShowLogonBox(); }))
        EndApplication();
}

bool TForm1::ShowLogonBox()
{
    return RunLogonBox(this);
}

void TForm1::EndApplication()
{
    closing_ = true;
    close();
}

void TForm1::btnCancelClick()
{
    if (ShowUserMessage("[キャンセル]ボタンが押されました。\r連動データの作成ウィザードを終了してもよろしいですか？\r",
                        TMsgDlgType::mtInformation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
        return;
    run_.SetResultCode(WizardCancelled);
    EndApplication();
}

// The close box and a close asked for from outside cancel the wizard; the
// form's own closes (finish, Cancel, a failed start) keep their result.
void TForm1::closeEvent(QCloseEvent* event)
{
    if (!closing_)
        run_.SetResultCode(WizardCancelled);
    closing_ = false;
    FormCloseQuery();
    event->accept();
}

void TForm1::FormCloseQuery()
{
    RunAtEdge([this] { CloseDataAndLogoff(); });
}

// Hands the open company data back and logs the operator off; a second
// call does nothing.
void TForm1::CloseDataAndLogoff()
{
    if (dataStep_ && !dataStep_->CloseData())
        shareStoreFailed_ = true;
    run_.LogOff();
}

void TForm1::FormDestroy()
{
    run_.End();
}

void TForm1::btnDataSentakuClick()
{
    const TDataStepResult result = dataStep_->OpenDataSelection(3, 1);
    if (result.Outcome != TDataOutcome::NotOpened) {
        chosen_ = result.Data;
        listDataInfo->setRowCount(0);
        ShowDataList();
    }
    if (!dataStep_->DataConnected() || SystemDef.DataDir.empty()) {
        listDataInfo->setRowCount(0);
        dataStep_->DisconnectData(true);
    }
    // The progress window of the opening took the focus from the form:
    // it comes back to the page, onto Next once there is data to go on
    // with.
    FocusCurrentPage();
}

void TForm1::ShowDataList()
{
    const auto lines = DataInfoLines(chosen_);
    listDataInfo->setRowCount(static_cast<int>(lines.size()));
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        const auto& [label, value] = lines[static_cast<std::size_t>(row)];
        listDataInfo->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(label)));
        listDataInfo->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(value)));
    }
}

void TForm1::Wizard1NextClicking(QObject*, bool, bool& allowChange)
{
    allowChange = false;
    const QString page = CurrentPageName();
    if (page == QLatin1String("page1") || page == QLatin1String("page5")) {
        allowChange = true;
    } else if (page == QLatin1String("page2")) {
        allowChange = CheckDataSelection();
    } else if (page == QLatin1String("page3")) {
        // Without the file-name step the summary follows at once.
        if (!Page(QStringLiteral("page4")))
            MakeSummaryText();
        allowChange = true;
    } else if (page == QLatin1String("page4")) {
        const std::string refusal = RendoFileNameRefusal(Edit4a->text().toStdString(), run_.SystemDrive());
        if (!refusal.empty()) {
            ShowUserMessage(refusal, TMsgDlgType::mtWarning);
            Button2->setText(QStringLiteral("次へ(&N) >"));
            return;
        }
        MakeSummaryText();
        allowChange = true;
    }
}

void TForm1::Wizard1NextClick(QObject*, bool finalState)
{
    if (finalState)
        Finish();
}

// The focus goes onto the page just shown, never to Back: Return there
// must go on, not back.
void TForm1::Wizard1PageChanged()
{
    FocusCurrentPage();
}

void TForm1::FocusCurrentPage()
{
    const QString page = CurrentPageName();
    QWidget* target = Button2;
    if (page == QLatin1String("page2"))
        target = listDataInfo->rowCount() == 0 ? static_cast<QWidget*>(btnDataSentaku) : Button2;
    else if (page == QLatin1String("page3"))
        target = xKikanPanel3a;
    else if (page == QLatin1String("page4"))
        target = Edit4a;
    else if (page == QLatin1String("page5"))
        target = Memo5b;
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

// A focused push button takes Return itself, as buttons do everywhere; from
// anything else on the form Return is Next.
void TForm1::ReturnPressed()
{
    if (auto* button = qobject_cast<QPushButton*>(focusWidget());
        button && button->isVisible() && button->isEnabled()) {
        button->click();
        return;
    }
    if (Button2->isVisible() && Button2->isEnabled())
        Button2->click();
}

bool TForm1::CheckDataSelection()
{
    if (SystemDef.DataDir.empty() || listDataInfo->rowCount() == 0) {
        ShowUserMessage("会計データの選択が行われていません。\r「データ選択を開く」ボタンを押して選択して下さい。",
                        TMsgDlgType::mtWarning);
        btnDataSentaku->setFocus();
        return false;
    }
    // The conditions page is filled on the way to it.
    conditionsPage_->Build();
    const TExportCompany& company = chosen_.Company;
    xKikanPanel3a->SetupPeriod(company.ClosingDay, company.FiscalStart, company.FiscalEnd, chosen_.PeriodStart);
    xKikanPanel3a->SetStno(chosen_.OpeningPeriodIndex);
    xKikanPanel3a->SetEdno(chosen_.YearEndPeriod);
    if (chosen_.TaxMode == 0)
        RadioButton3a->setChecked(true);
    else if (chosen_.TaxMode == 1)
        RadioButton3b->setChecked(true);
    TUtiwakesyoDataExport& exporter = *run_.Export();
    exporter.Company = company;
    exporter.Conditions.StartCell = xKikanPanel3a->Stno();
    exporter.Conditions.EndCell = xKikanPanel3a->Edno();
    exporter.Conditions.LastCell = exporter.Conditions.EndCell;
    exporter.Conditions.TaxMode = static_cast<TTaxMode>(chosen_.TaxMode);
    return true;
}

// The operator chooses only where the range ends: it always starts with the
// data's first month.
void TForm1::xKikanPanel3aMouseUp()
{
    xKikanPanel3a->SetStno(chosen_.OpeningPeriodIndex);
}

// A key moves the end as a click does, and the strip shows the range it
// makes at once rather than a single month until the key is confirmed.
void TForm1::xKikanPanel3aKeyUp()
{
    xKikanPanel3aMouseUp();
}

void TForm1::PrepareSaveDialog()
{
    // Made on first use: the dialog starts watching folders once it exists.
    if (!SaveDialog1) {
        SaveDialog1 = new QFileDialog(this);
        SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
        SaveDialog1->setDefaultSuffix(QStringLiteral("xml"));
        // Wide enough for the translated column headers.
        SaveDialog1->resize(760, 460);
        ShowFileDialogInProgramLocale(*SaveDialog1);
        FitFileDialogColumns(*SaveDialog1);
        ReturnClicksToolButtons(*SaveDialog1);
    }
    SaveDialog1->setWindowTitle(QStringLiteral("中間ﾌｧｲﾙの指定"));
    SaveDialog1->setDirectory(QString::fromStdString(run_.DocumentsDir()));
    // The dialog matches its patterns without regard to case, so "*.xml"
    // also lists the upper-case names.
    SaveDialog1->setNameFilters({QStringLiteral("中間ﾌｧｲﾙ (*.xml)"), QStringLiteral("すべてのﾌｧｲﾙ(*.*)")});
    SaveDialog1->selectFile(QFileInfo::exists(Edit4a->text()) ? Edit4a->text() : QString());
}

void TForm1::BitBtn4aClick()
{
    PrepareSaveDialog();
    if (SaveDialog1->exec() == QDialog::Accepted && !SaveDialog1->selectedFiles().isEmpty())
        Edit4a->setText(SaveDialog1->selectedFiles().front());
}

// The conditions go to the export here, so that the summary shows what is
// exported.
void TForm1::MakeSummaryText()
{
    TUtiwakesyoDataExport& exporter = *run_.Export();
    exporter.Conditions.StartCell = xKikanPanel3a->Stno();
    exporter.Conditions.EndCell = xKikanPanel3a->Edno();
    exporter.Conditions.LastCell = xKikanPanel3a->LastNo();
    exporter.Conditions.TaxMode = RadioButton3a->isChecked() ? TTaxMode::Inclusive : TTaxMode::Exclusive;
    TWizardSummary summary;
    summary.Company = exporter.Company;
    summary.Conditions = exporter.Conditions;
    summary.WithFile = Page(QStringLiteral("page4")) != nullptr;
    if (summary.WithFile) {
        exporter.OutputFileName = Edit4a->text().toStdString();
        summary.FileName = exporter.OutputFileName;
    }
    QStringList lines;
    for (const std::string& line : MakeSummaryLines(summary))
        lines << QString::fromStdString(line);
    // The summary is written on the way to its page.
    summaryPage_->Build();
    Memo5b->setPlainText(lines.join(QLatin1Char('\n')));
}

bool TForm1::MakeRendoFile()
{
    TUtiwakesyoDataExport& exporter = *run_.Export();
    try {
        WriteRendoFile(exporter, exporter.OutputFileName, TCompanyBooks{DM->IBDatabaseDAT, chosen_.Books});
        return true;
    } catch (const EDataExportError& error) {
        StopProgressAnimation();
        ShowUserMessage(std::string(error.what()) + "\r" + error.Detail + "\r", TMsgDlgType::mtError);
        return false;
    }
}

void TForm1::Finish()
{
    bool created = false;
    // Why a failure escaped the export, told in the same box as the failure.
    std::string reason;
    {
        const TProgressScope progress(*this, "連動データの作成中", "連動データの作成中です…");
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            created = MakeRendoFile();
        } catch (const std::exception& error) {
            reason = RendoFileFailureReason(error);
        }
    }
    QApplication::restoreOverrideCursor();
    if (created) {
        if (Page(QStringLiteral("page4")))
            ShowUserMessage("中間ファイルが作成されました。\r", TMsgDlgType::mtInformation);
        run_.SetResultCode(WizardCreated);
    } else {
        ShowUserMessage("中間ファイルの作成に失敗しました。\r" + reason, TMsgDlgType::mtError);
        run_.SetResultCode(WizardFailed);
    }
    EndApplication();
}

void TForm1::OpenProgress(const std::string& caption, const std::string& info)
{
    xAnimeProgressDialog1->SetCaption(QString::fromStdString(caption));
    xAnimeProgressDialog1->SetInfoLabel(QString::fromStdString(info));
    xAnimeProgressDialog1->SetAviFile(QCoreApplication::applicationDirPath() + QStringLiteral("/progress.avi"));
    xAnimeProgressDialog1->CancelBtnShow = false;
    xAnimeProgressDialog1->ShowProgressDialog(this);
}

void TForm1::CloseProgress()
{
    xAnimeProgressDialog1->CloseProgressDialog();
}

void TForm1::StopProgressAnimation()
{
    xAnimeProgressDialog1->SetAnimeActive(false);
}

void TForm1::ProcessPendingEvents()
{
    QCoreApplication::processEvents();
}
