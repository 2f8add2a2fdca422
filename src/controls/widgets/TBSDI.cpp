/*
 * A base dialog that lays out, zooms, places and closes the forms built on it in one way.
 * FormCreate sets flags and stores. On the first show, FormShow records the process history,
 * applies frame compensation, records each own control's geometry in Layout, zooms to the operator
 * font from those records and then restores the remembered size. Key releases reach FormKeyUp once
 * per key through an application-wide filter, which closes the form or clicks its F12 key. Closing
 * runs through done and FormClose, which save size and history and decide whether the form is
 * freed. exec and RunOutOfSight share ended_, outOfSight_ and modalRuns_ so that a form hidden for
 * a step comes back modal.
 */
#include "controls/widgets/TBSDI.h"

#include "controls/widgets/KeyReleaseGuard.h"

#include "calctables/FiscalDates.h"
#include "controls/widgets/TLedrixExDateEdit.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/VclColors.h"
#include "foundation/hooks/EdgeGuard.h"
#include "foundation/program/ProgramGlobals.h"
#include "controls/widgets/TxKikanPanel12.h"
#include "controls/widgets/TxKikanPanel16.h"
#include "controls/widgets/TxKikanPanel4.h"
#include "controls/widgets/TxPlButton.h"
#include "foundation/companydata/AccInfoLoader.h"
#include "foundation/program/SettingsRecords.h"
#include "foundation/program/SystemDef.h"
#include "foundation/data/AccInf.h"
#include "foundation/hooks/HostHooks.h"
#include "foundation/data/DataModule.h"
#include "foundation/errors/ErrorHandling.h"
#include "foundation/hooks/ScreenServices.h"
#include "foundation/hooks/UserMessage.h"
#include "foundation/stores/FormSizeStore.h"
#include "foundation/stores/ProcessHistoryStore.h"
#include "platform/DateTime.h"
#include "platform/db/FbError.h"
#include "platform/db/Transaction.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeView>

#include <cmath>
#include <stdexcept>

namespace {

// One form shared by every TBSDI and set through SetMainForm. Being a QPointer, it reads null once
// that form is destroyed, so MainForm never hands out a dangling pointer.
QPointer<QWidget>& MainFormPointer()
{
    static QPointer<QWidget> form;
    return form;
}

// Windows' MulDiv: a × b / c rounded half away from zero.
int MulDiv(int a, int b, int c)
{
    // A zero divisor yields -1 instead of a division, and ScaleBy returns before it could reach
    // this. Example: MulDiv(101, 3, 2) is 151.5, which rounds to 152.
    if (c == 0)
        return -1;
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

int ScreenPPI()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to 96 when there is no primary screen.
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
}

// An unnamed or unsized setting returns the fallback unchanged. Otherwise Style's bits 1, 2, 4 and
// 8 turn on bold, italic, underline and strike-out, so a Style of 5 gives bold underlined.
QFont FontOf(const TFontInfo& info, const QFont& fallback)
{
    if (info.Name.empty() || info.Size <= 0)
        return fallback;
    QFont font(QString::fromStdString(info.Name));
    font.setPointSize(info.Size);
    font.setBold((info.Style & 1) != 0);
    font.setItalic((info.Style & 2) != 0);
    font.setUnderline((info.Style & 4) != 0);
    font.setStrikeOut((info.Style & 8) != 0);
    return font;
}

// The point size a settings font stands for; the form's own when unset.
int PointSizeOf(const TFontInfo& info, const QFont& fallback)
{
    // A size of 0 or less counts as unset.
    return info.Size > 0 ? info.Size : fallback.pointSize();
}

// Plain containers hold the form's own controls; any other widget is a
// control whose inner widgets are its own business (the cells of a period
// selector, the boxes of a date edit) and lays them out itself.
bool IsContainer(const QWidget* w)
{
    // Matches the exact class name, so a subclass of QWidget or QFrame counts as a control rather
    // than a container, and its children stay out of FormComponents.
    const char* name = w->metaObject()->className();
    return qstrcmp(name, "QWidget") == 0 || qstrcmp(name, "QFrame") == 0 || qstrcmp(name, "QGroupBox") == 0;
}

bool IsLeftAlignedPanel(const QWidget* w)
{
    // Matches any QFrame or subclass whose Align property reads alLeft. A widget without that
    // property never matches.
    return qobject_cast<const QFrame*>(w) && w->property("Align").toString() == QLatin1String("alLeft");
}

// Whether w lies inside a chain of panels that reaches one of the two
// journal-entry panels, which keep their places.
bool InsideKeptPanel(const QWidget* w)
{
    // The walk climbs only while the parents are frames. A group box or plain widget in between
    // stops it, so a control under one of those is not counted as kept.
    for (const QWidget* p = w->parentWidget(); p && qobject_cast<const QFrame*>(p); p = p->parentWidget()) {
        if (p->objectName() == QLatin1String("pnlSwkInA") || p->objectName() == QLatin1String("pnlChoseiNasi"))
            return true;
    }
    return false;
}

void SetHintText(QWidget* target, const QString& text)
{
    // Only these four kinds take a hint, checked in this order. Any other target is left as it
    // was.
    if (auto* label = qobject_cast<QLabel*>(target))
        label->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(target))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(target))
        rich->setPlainText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(target))
        line->setText(text);
}

// The Windows virtual-key code of a Qt key, which LastKey keeps (Esc 27,
// F12 123); 0 for a key without one.
std::uint16_t VirtualKeyOf(int key)
{
    // F1 maps to 112, so F5 gives 116 and F12 gives 123. Digits and letters keep their Qt code,
    // which equals the upper-case ASCII code the virtual keys use.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<std::uint16_t>(112 + (key - Qt::Key_F1));
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<std::uint16_t>(key);
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

}  // namespace

// The title shows the design size that the resize below sets. The application-wide filter is
// installed before KeyReleaseGuard::Install so that the guard ends up in front and sees key events
// before this form.
TBSDI::TBSDI(QWidget* parent, TFormBorderStyle borderStyle) : QDialog(parent), borderStyle_(borderStyle)
{
    setWindowTitle(QStringLiteral("( W=1005 * H=620 )"));
    setProperty("Tag", 50);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(13);
    setFont(font);
    resize(1005, 620);
    // Only the dialog border style asks for a fixed-size frame.
    if (borderStyle_ == bsDialog)
        setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    qApp->installEventFilter(this);
    KeyReleaseGuard::Install();
    // Every focus change in the application arrives here. BaseFormFocusChanged itself ignores
    // focus outside this form.
    connect(qApp, &QApplication::focusChanged, this, [this] { BaseFormFocusChanged(); });
}

TBSDI::~TBSDI()
{
    // The form's own objects go with it; a history transaction still open
    // rolls back with its object.
    qApp->removeEventFilter(this);
    Layout.clear();
}

void TBSDI::SetMainForm(QWidget* form)
{
    MainFormPointer() = form;
}

QWidget* TBSDI::MainForm()
{
    return MainFormPointer().data();
}

// Months map to indices 0 to 14, with one index left free after each quarter: 1–3 give 0–2, 4–6
// give 4–6, 7–9 give 8–10 and 10–12 give 12–14, so 3, 7 and 11 are never returned. Example: month
// 8 gives 9. A month outside 1–12 gives 0, the same as January.
int TBSDI::PeriodIndexOfMonth(int month)
{
    if (month >= 1 && month <= 3)
        return month - 1;
    if (month >= 4 && month <= 6)
        return month;
    if (month >= 7 && month <= 9)
        return month + 1;
    if (month >= 10 && month <= 12)
        return month + 2;
    return 0;
}

int TBSDI::FrameCompensation(int frameSize)
{
    // Gives twice what a frame exceeds 4. A frame of 6 gives 4, and one of 4 or less gives 0,
    // which leaves the layout untouched.
    return frameSize > 4 ? 2 * (frameSize - 4) : 0;
}

// Collects every descendant that is not a window and whose parents up to the form are all plain
// containers; such containers are themselves included. The order is findChildren's. TakeLayout and
// ZoomToOperatorFont match Layout to this list by index, so controls added or removed between
// those calls would pair records with the wrong controls.
QList<QWidget*> TBSDI::FormComponents() const
{
    QList<QWidget*> components;
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->isWindow())
            continue;
        bool own = true;
        // own stays true only while each ancestor between w and the form passes IsContainer. One
        // ancestor that fails excludes w, as the inner boxes of a date edit are excluded.
        for (const QWidget* p = w->parentWidget(); p && p != this; p = p->parentWidget())
            own = own && IsContainer(p);
        if (own)
            components.append(w);
    }
    return components;
}

// ---------------------------------------------------------------------------
// Create

void TBSDI::FormCreate()
{
    FormatSettings.ShortDateFormat = "YYYY/MM/DD";
    FormatSettings.DateSeparator = '/';
    showHint_ = SystemDef.ShowHint != 0;

    // Each flag below is true for a non-dialog form and false for a dialog. A dialog therefore
    // records no history, remembers no size and reloads no company data.
    const bool notDialog = !IsDialog();
    UseProcHistory = notDialog;
    SkipOtherScreensCheck = notDialog;
    UseSizeMemory = notDialog;
    ReloadAccInfo = notDialog;
    ActivateHookFlag = notDialog;
    GridResizeOn = SystemDef.GridRsiz == 1;
    ZoomFont = FontOf(SystemDef.OperatorFont, font());
    ScreenKeyStore = std::make_unique<TGamenKeyValue>();
    Splitter = std::make_unique<TMojiBunkatu>();
    Splitter->Delimiter = ',';
    // The data transaction exists only when a data module does. Without it, PutProcRirekiInfo
    // throws.
    if (DM)
        IBTransactionDAT =
            std::make_unique<db::Transaction>(DM->IBDatabaseDAT, db::TransactionOptions::ReadCommitted());

    // The form would be asked to own itself here, which no window can; a
    // caller that opens the form gives it its owner with SetParentWindow.
    OwnerWindow = nullptr;
    // Until SetParentWindow names an owner, the owner caption is the form's own title.
    OwnerCaption = windowTitle();

    SetUpPeriodSelectors();
}

void TBSDI::SetUpPeriodSelectors()
{
    const auto setup = [](TxKikanPanelBase* panel) {
        panel->SetupPeriod(AccInf.SIME, AccInf.KISHU, AccInf.KIMATU, AccInf.KAISI);
    };
    if (auto* p16 = findChild<TxKikanPanel16*>(QStringLiteral("KikanPanel16"))) {
        setup(p16);
        // Example: KAISINO 4 gives start index 4. With KikanMove the end reaches index 15;
        // otherwise it equals the start.
        p16->SetStno(PeriodIndexOfMonth(AccInf.KAISINO));
        StartPeriod = p16->Stno();
        p16->SetEdno(p16->KikanMove() ? 15 : p16->Stno());
    }
    if (auto* p12 = findChild<TxKikanPanel12*>(QStringLiteral("KikanPanel12"))) {
        setup(p12);
        // The 12-period panel counts plain months from 0, so KAISINO 4 gives 3. KikanMove
        // stretches the end to 11.
        p12->SetStno(AccInf.KAISINO - 1);
        p12->SetEdno(p12->KikanMove() ? 11 : AccInf.KAISINO - 1);
    }
    // Both names are looked up as the 4-period panel type and get only the period setup.
    for (const char* name : {"KikanPanel4", "KikanPanel2"}) {
        if (auto* p4 = findChild<TxKikanPanel4*>(QString::fromLatin1(name)))
            setup(p4);
    }
    const bool wareki = SystemDef.EraDisplay != 0;
    for (auto* edit : findChildren<TLedrixExDateEdit*>()) {
        edit->SetEditGengo(wareki);
        try {
            edit->SetGengo(wareki ? rsWareki : rsSeireki);
        } catch (const std::exception&) {
            // An empty edit always validates; a refused switch keeps the
            // form it had and has already been reported by the edit.
        }
        // The era table is set whether or not the switch above was refused.
        edit->SetWarekiTable(GengoTable());
    }
}

void TBSDI::SetParentWindow(QWidget* window)
{
    OwnerWindow = window;
    // OwnerWindow is kept even when reparenting is skipped: when there is no window, when the
    // window is the form itself, or when the form is not of dialog type.
    if (!window || window == this || windowType() != Qt::Dialog)
        return;
    // Owned, not embedded: the form stays a window of its own that keeps
    // above its owner.
    setParent(window, windowFlags());
    OwnerCaption = window->windowTitle();
}

// ---------------------------------------------------------------------------
// Show

void TBSDI::showEvent(QShowEvent* event)
{
    // The base show runs first. The input cleanup then comes before FormShow, which does its
    // layout work only on the first show.
    QDialog::showEvent(event);
    RunAtEdge([this] {
        BaseFormShowingChanged();
        FormShow();
    });
}

void TBSDI::BaseFormShowingChanged()
{
    if (isVisible()) {
        // Clicks and keys that arrived while the form was coming up were
        // meant for what was there before it.
        for (int type : {QEvent::KeyPress, QEvent::KeyRelease, QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                         QEvent::MouseButtonDblClick, QEvent::MouseMove}) {
            // Both the form and each descendant object are cleared, as a posted event stays with
            // the object it was posted to.
            QCoreApplication::removePostedEvents(this, type);
            for (QObject* child : findChildren<QObject*>())
                QCoreApplication::removePostedEvents(child, type);
        }
        SystemDef.MenuAnswer = 0;
        // A positive answer to the first hook call clears CallMenuHook, which skips the two calls
        // below.
        if (MenuCallbackHook && CallMenuHook && MenuCallbackHook(10, "") > 0)
            CallMenuHook = false;
        if (MenuCallbackHook && CallMenuHook) {
            // Only the low byte of the hook's answer is kept. MenuAnswer was reset to 0 above, so
            // a skipped hook leaves it at 0.
            SystemDef.MenuAnswer = static_cast<std::uint8_t>(MenuCallbackHook(11, "ZorvathMenu") & 0xFF);
            MenuCallbackHook(4, "");
        }
    }
    // Pops every override cursor on the stack, whether the form is shown or hidden, so none stays
    // set.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

int TBSDI::ReferencePPI() const
{
    // A standard font of 10 points takes the screen's density as the reference; any other size
    // takes 96. Example: a 10-point standard font on a 144 dpi screen gives 144.
    return PointSizeOf(SystemDef.StandardFont, font()) == 10 ? ScreenPPI() : 96;
}

void TBSDI::FormShow()
{
    // Only the first show lays out and zooms. Shown is set at the end, so a later show returns
    // here.
    if (Shown)
        return;
    // History state 0 marks the screen as opened; FormClose writes 1.
    if (UseProcHistory) {
        PutProcRirekiInfo(0);
        SystemDef.ProcessScreenOpen = 1;
    }
    if (ReloadAccInfo)
        ::ReloadAccInfo();
    // Compensation moves controls before TakeLayout records them, so the recorded places are
    // already compensated.
    if (!IsDialog())
        ApplyFrameCompensation();
    const int r = ReferencePPI();
    TakeLayout(r);
    // Painting is held off while every control is scaled. The remembered size is read afterwards
    // because its defaults are scaled by pixelsPerInch_, which the zoom sets.
    setUpdatesEnabled(false);
    ZoomToOperatorFont(r);
    setUpdatesEnabled(true);
    GetFormSize();
    Shown = true;
}

void TBSDI::ApplyFrameCompensation()
{
    // Example: a FrameHeight of 7 gives d = 6.
    const int d = FrameCompensation(SystemDef.FrameHeight);
    if (d == 0)
        return;
    const QList<QWidget*> controls = FormComponents();
    for (QWidget* w : controls) {
        if (!IsLeftAlignedPanel(w))
            continue;
        // A left-aligned panel at the form's left edge narrows by d. One further right that is
        // anchored on all four sides widens by d. Other panels keep their size.
        if (w->x() == 0)
            w->resize(w->width() - d, w->height());
        else if (w->property("Anchors").toString() == QLatin1String("akLeft,akTop,akRight,akBottom"))
            w->resize(w->width() + d, w->height());
    }
    for (QWidget* w : controls) {
        if (qobject_cast<QGroupBox*>(w->parentWidget()) || IsLeftAlignedPanel(w) || InsideKeptPanel(w))
            continue;
        // Every other control not in a group box, not a left-aligned panel and not inside the kept
        // panels shifts left by d, stopping at 0. With d = 6, a control at x 4 goes to 0.
        w->move(std::max(0, w->x() - d), w->y());
    }
}

void TBSDI::TakeLayout(int r)
{
    const QList<QWidget*> controls = FormComponents();
    // One record per control, in FormComponents order, all reset before filling.
    Layout.assign(static_cast<std::size_t>(controls.size()), TLayoutRec{});
    // The design size is taken only once, from the size before the zoom.
    if (DesignWidth == 0 && DesignHeight == 0) {
        DesignWidth = width();
        DesignHeight = height();
    }
    // A form that remembers its size may shrink to 60 % of its current size unless a minimum is
    // already set, so 1005 × 620 gives 603 × 372. Other forms have no minimum.
    if (UseSizeMemory && !IsDialog()) {
        if (MinWidth == 0)
            MinWidth = width() * 60 / 100;
        if (MinHeight == 0)
            MinHeight = height() * 60 / 100;
    } else {
        MinWidth = 0;
        MinHeight = 0;
    }
    MaxWidth = 0;
    MaxHeight = 0;
    // A maximum is set only while pixelsPerInch_ is 96 or less, and then equals the primary
    // screen's full geometry. Otherwise both stay 0 and setMaximumSize is skipped.
    if (pixelsPerInch_ <= 96) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            MaxWidth = screen->geometry().width();
            MaxHeight = screen->geometry().height();
        }
    }
    setMinimumSize(MinWidth, MinHeight);
    if (MaxWidth > 0 && MaxHeight > 0)
        setMaximumSize(MaxWidth, MaxHeight);
    // Uses the font's pixel size when it has one, else the size the font resolves to, and keeps
    // the result positive.
    FontHeight = std::abs(font().pixelSize() > 0 ? font().pixelSize() : QFontInfo(font()).pixelSize());

    showHint_ = SystemDef.ShowHint != 0;
    const bool medical = AccInf.MedicalChart != 0;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QWidget* w = controls[i];
        TLayoutRec& rec = Layout[static_cast<std::size_t>(i)];
        rec.Left = w->x();
        rec.Top = w->y();
        rec.Width = w->width();
        rec.Height = w->height();
        rec.Tag = w->property("Tag").toInt();
        if (auto* combo = qobject_cast<QComboBox*>(w))
            rec.ItemHeight = combo->view() ? combo->view()->sizeHintForRow(0) : 0;
        // With MedicalChart set, each label's longer compound term is replaced before its last
        // part, because replacing the part first would leave the compound unmatched.
        if (medical) {
            if (auto* label = qobject_cast<QLabel*>(w)) {
                QString text = label->text();
                text.replace(QStringLiteral("本・支店"), QStringLiteral("施設"));
                text.replace(QStringLiteral("支店"), QStringLiteral("施設"));
                label->setText(text);
            }
        }
        if (auto* pgrid = qobject_cast<TPerfectGrid*>(w)) {
            // The list grid keeps its design at the reference density, so
            // the zoom below starts from the same figures on any screen.
            const int ppi = ScreenPPI();
            pgrid->resize(ScalePPI(pgrid->width(), r, ppi), ScalePPI(pgrid->height(), r, ppi));
            rec.HasGrid = true;
            rec.DefaultRowHeight = pgrid->verticalHeader()->defaultSectionSize();
            rec.DefaultColWidth = pgrid->horizontalHeader()->defaultSectionSize();
            // Starts at column -1, so ColWidths[0] holds that column and entry c belongs to column
            // c - 1; ZoomToOperatorFont reverses the shift. At most MaxLayoutColumns entries are
            // kept, each narrowed to 16 bits.
            for (int c = -1; c < pgrid->Cols() && c + 1 < MaxLayoutColumns; ++c)
                rec.ColWidths.push_back(static_cast<std::int16_t>(pgrid->ColWidth(c)));
        } else if (auto* grid = qobject_cast<QTableWidget*>(w)) {
            rec.HasGrid = true;
            rec.DefaultRowHeight = grid->verticalHeader()->defaultSectionSize();
            rec.DefaultColWidth = grid->horizontalHeader()->defaultSectionSize();
            for (int c = 0; c < grid->columnCount() && c < MaxLayoutColumns; ++c)
                rec.ColWidths.push_back(static_cast<std::int16_t>(grid->columnWidth(c)));
        } else if (auto* list = qobject_cast<QTreeView*>(w)) {
            rec.HasGrid = true;
            // A tree view without a header records no widths but still counts as a grid.
            const int columns = list->header() ? list->header()->count() : 0;
            for (int c = 0; c < columns && c < MaxLayoutColumns; ++c)
                rec.ColWidths.push_back(static_cast<std::int16_t>(list->columnWidth(c)));
        }
    }
}

// Scales each own control's place, size and self-set font, then the form, by m/d with MulDiv
// rounding. Example: m 144 and d 96 move a control at x 101 to x 152 (151.5 rounded). Equal
// factors or d = 0 change nothing.
void TBSDI::ScaleBy(int m, int d)
{
    if (m == d || d == 0)
        return;
    for (QWidget* w : FormComponents()) {
        w->setGeometry(MulDiv(w->x(), m, d), MulDiv(w->y(), m, d), MulDiv(w->width(), m, d), MulDiv(w->height(), m, d));
        // Only a font set on the control itself is scaled. An inherited one follows the form's
        // font, which ZoomToOperatorFont sets at its end.
        if (w->testAttribute(Qt::WA_SetFont)) {
            QFont f = w->font();
            if (f.pixelSize() > 0)
                f.setPixelSize(MulDiv(f.pixelSize(), m, d));
            else if (f.pointSize() > 0)
                f.setPointSize(MulDiv(f.pointSize(), m, d));
            w->setFont(f);
        }
    }
    resize(MulDiv(width(), m, d), MulDiv(height(), m, d));
}

void TBSDI::ZoomToOperatorFont(int r)
{
    const int ppi = ScreenPPI();
    // Both sizes are taken at the screen's density over 96, so the ratio between them does not
    // depend on the screen.
    const int a = MulDiv(PointSizeOf(SystemDef.OperatorFont, font()), ppi, 96);
    const int b = MulDiv(PointSizeOf(SystemDef.StandardFont, font()), ppi, 96);
    // Without a standard font size there is nothing to compare with.
    ZoomPercent = b > 0 && a > 0 ? static_cast<int>(static_cast<double>(a) / b * 100.0) : 100;
    // Example: operator 15 pt and standard 10 pt at 96 ppi give a = 15 and b = 10, so ZoomPercent
    // is 150. With reference 96, pixelsPerInch_ becomes 144 and ScaleBy grows everything by
    // 144/96.
    pixelsPerInch_ = static_cast<int>(std::lround(r * ZoomPercent / 100.0));
    ScaleBy(pixelsPerInch_, r);

    const QList<QWidget*> controls = FormComponents();
    // Records are matched by index to a fresh FormComponents list, and the walk stops at the
    // shorter of the two.
    for (qsizetype i = 0; i < controls.size() && i < static_cast<qsizetype>(Layout.size()); ++i) {
        QWidget* w = controls[i];
        const TLayoutRec& rec = Layout[static_cast<std::size_t>(i)];
        if (auto* pgrid = qobject_cast<TPerfectGrid*>(w)) {
            // Grid figures come from the records taken before the zoom, through ScalePPI with
            // pixelsPerInch_ and 96, and not from the header sizes as they now stand.
            pgrid->setFont(FontOf(SystemDef.OperatorFont, pgrid->font()));
            pgrid->verticalHeader()->setDefaultSectionSize(
                ScalePPI(static_cast<int>(rec.DefaultRowHeight), pixelsPerInch_, 96));
            pgrid->horizontalHeader()->setDefaultSectionSize(
                ScalePPI(static_cast<int>(rec.DefaultColWidth), pixelsPerInch_, 96));
            for (std::size_t c = 0; c < rec.ColWidths.size(); ++c)
                pgrid->SetColWidth(static_cast<int>(c) - 1, ScalePPI(rec.ColWidths[c], pixelsPerInch_, 96));
        } else if (auto* grid = qobject_cast<QTableWidget*>(w)) {
            grid->verticalHeader()->setDefaultSectionSize(
                ScalePPI(static_cast<int>(rec.DefaultRowHeight), pixelsPerInch_, 96));
            for (std::size_t c = 0; c < rec.ColWidths.size(); ++c)
                grid->setColumnWidth(static_cast<int>(c), ScalePPI(rec.ColWidths[c], pixelsPerInch_, 96));
        } else if (auto* list = qobject_cast<QTreeView*>(w)) {
            for (std::size_t c = 0; c < rec.ColWidths.size(); ++c)
                list->setColumnWidth(static_cast<int>(c), ScalePPI(rec.ColWidths[c], pixelsPerInch_, 96));
        } else if (auto* button = qobject_cast<TxPlButton*>(w)) {
            // Buttons without a picture get their caption and image centred vertically. The image
            // is copied, changed and set back.
            if (button->Image().Picture.isNull()) {
                button->SetCaptionVertCenter(true);
                TxPlBtnImage image = button->Image();
                image.VertCenter = true;
                button->SetImage(image);
            }
        }
    }
    // The operator font goes on the form last, so controls without a font of their own take it
    // after the geometry is scaled.
    setFont(FontOf(SystemDef.OperatorFont, font()));
}

// ---------------------------------------------------------------------------
// Activation, focus, keys

void TBSDI::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // Gaining activation calls the hook each time; losing it marks the form deactivated.
    if (isActiveWindow())
        FormActivate();
    else
        FormDeactivate();
}

void TBSDI::FormActivate()
{
    // The hook gets whether this form uses it (false for a dialog) and the form's value.
    if (FormActivateHook)
        FormActivateHook(ActivateHookFlag, ActivateHookValue);
}

void TBSDI::FormDeactivate()
{
    Deactivated = true;
}

void TBSDI::BaseFormFocusChanged()
{
    QWidget* focus = QApplication::focusWidget();
    // Hints are shown only for focus moves within this form, and only when a hint target is set.
    if (HintMemo && focus && focus->window() == this)
        ShowControlHint(focus, HintMemo);
}

void TBSDI::ShowControlHint(QWidget* control, QWidget* target)
{
    if (!control || !target)
        return;
    // Example: a tool tip "Save|Saves the entry" puts "Saves the entry" in the target. A tip
    // without a bar goes in whole.
    const QString hint = control->toolTip();
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    SetHintText(target, bar < 0 ? hint : hint.mid(bar + 1));
}

void TBSDI::keyPressEvent(QKeyEvent* event)
{
    // Esc is the key-up's business (a dialog closes, other forms ignore
    // it), not the press's.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TBSDI::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && !showHint_) {
        // The operator turned hints off: no tool tips anywhere on the form.
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only tool tips of widgets in this form are swallowed; other windows keep theirs.
        if (widget && widget->window() == this)
            return true;
    }
    if (event->type() != QEvent::KeyRelease)
        return QDialog::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return QDialog::eventFilter(watched, event);
    // Like a key preview: the form sees the key once, before the focused
    // control (or itself, when nothing in it has the focus); the release
    // passing on to the parents is not seen again.
    QWidget* focus = QApplication::focusWidget();
    const bool focusHere = focus && focus->window() == this;
    // The release is handled only at the focused control, or at the form when the focus is
    // elsewhere. Other receivers along the chain let it pass.
    if (widget != (focusHere ? focus : this))
        return QDialog::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // Auto-repeat releases pass untouched, so a held key acts once, on its final release.
    if (keyEvent->isAutoRepeat())
        return false;
    int key = keyEvent->key();
    RunAtEdge([&] { FormKeyUp(key, keyEvent->modifiers()); });
    // The release is swallowed only when FormKeyUp set the key to 0, as the F12 click does.
    // Otherwise it goes on to the control.
    return key == 0;
}

void TBSDI::FormKeyUp(int& key, Qt::KeyboardModifiers shift)
{
    // Any modifier except the keypad flag makes the release do nothing, LastKey included:
    // Shift+F12 neither acts nor is recorded.
    if ((shift & ~Qt::KeypadModifier) != Qt::NoModifier)
        return;
    if (key == Qt::Key_Escape) {
        if (IsDialog())
            reject();
    } else if (key == Qt::Key_F12) {
        if (IsDialog()) {
            TxPlButton* button = F12Button;
            // The F12 key is clicked only when it is set, visible, enabled and has a handler.
            // Otherwise the release changes nothing but LastKey.
            if (button && button->isVisible() && button->isEnabled() && button->OnClick) {
                if (FocusF12Button)
                    button->setFocus();
                button->OnClick(button);
                // Zeroing the key tells the filter to consume the release and leaves LastKey at 0.
                key = 0;
            }
        } else {
            // A non-dialog form closes on F12, and its Esc does nothing.
            close();
        }
    }
    // Example: Esc leaves LastKey at 27, and an F12 that clicked the key leaves 0.
    LastKey = VirtualKeyOf(key);
}

// ---------------------------------------------------------------------------
// Close

int TBSDI::exec()
{
    // The guard pointer notices a form deleted during the run; nothing more of it is touched then.
    const QPointer<TBSDI> self(this);
    // modalRuns_ counts nested runs, so that only the outermost one frees the form.
    ++modalRuns_;
    freeAfterRun_ = false;
    int result = 0;
    for (;;) {
        ended_ = false;
        outOfSight_ = false;
        result = QDialog::exec();
        if (!self)
            return result;
        // The run ended because the form went out of sight for a moment,
        // not because it was closed: it goes on, shown afresh so that it
        // is modal again.
        if (ended_ || !outOfSight_ || !isVisible())
            break;
        // The form is hidden first so that the next QDialog::exec shows it again as modal.
        hide();
    }
    --modalRuns_;
    // A form that frees itself goes once its run is over, when the caller
    // is back in its own message loop; a caller that frees it first (the
    // launcher) takes the pending deletion with it.
    if (freeAfterRun_ && modalRuns_ == 0)
        deleteLater();
    return result;
}

void TBSDI::RunOutOfSight(const std::function<void()>& work)
{
    // Hiding the form inside its modal run ends that QDialog::exec. outOfSight_ tells exec to
    // start it again instead of returning.
    hide();
    if (modalRuns_ > 0)
        outOfSight_ = true;
    ended_ = false;
    // A form that work closed stays closed.
    struct ShowAgain {
        TBSDI& form;
        // Runs even when work throws, so the form reappears unless work ended it through done.
        ~ShowAgain()
        {
            if (!form.ended_)
                form.show();
        }
    } showAgain{*this};
    work();
}

void TBSDI::done(int result)
{
    // A call made while an earlier one is still closing the form returns at once.
    if (closing_)
        return;
    closing_ = true;
    // ended_ tells exec and RunOutOfSight that this is a real close.
    ended_ = true;
    TCloseAction action = caHide;
    RunAtEdge([&] { FormClose(action); });
    // Inside exec a deletion scheduled now would run in the next message
    // loop below this close, which may be the wait of a step still working
    // on the form: the form is freed after its run instead.
    const bool free = action == caFree;
    if (modalRuns_ > 0)
        freeAfterRun_ = free;
    // Outside a run, a freed form deletes itself on close. Inside one, exec deletes it later
    // through freeAfterRun_.
    setAttribute(Qt::WA_DeleteOnClose, free && modalRuns_ == 0);
    QDialog::done(result);
    closing_ = false;
}

void TBSDI::FormClose(TCloseAction& action)
{
    // The wait cursor covers the saves. Finally then resets the input method, pops every cursor
    // and sets the action, even when a save throws: caFree unless KeepOnClose.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Finally {
        TBSDI* form;
        TCloseAction& action;
        ~Finally()
        {
            if (QInputMethod* im = QGuiApplication::inputMethod())
                im->reset();
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
            action = form->KeepOnClose ? caHide : caFree;
        }
    } finally{this, action};
    // NoSizeSave lets a form that remembers its size skip the save for this close.
    if (UseSizeMemory && !NoSizeSave)
        PutFormSize();
    if (UseProcHistory)
        PutProcRirekiInfo(1);
}

bool TBSDI::CheckCreatedOK()
{
    // A form not created successfully reports an error naming its title, closes itself and returns
    // false.
    if (CreatedOK)
        return true;
    ShowUserMessage(windowTitle().toStdString() + "画面の初期化に失敗しました。\r処理を終了します。",
                    TMsgDlgType::mtError, {TMsgDlgBtn::mbYes});
    close();
    return false;
}

// ---------------------------------------------------------------------------
// Placement

void TBSDI::SetFormPosition(int xOffset, int yOffset, int areaWidth, int areaHeight, int kind)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // A form already strictly inside the work area keeps its place unless PositionPending is set.
    // An x or y of 0 counts as not placed.
    if (!PositionPending && x() > 0 && x() < work.right() + 1 && y() > 0 && y() < work.bottom() + 1)
        return;
    const QWidget* main = MainForm();
    const bool mainShowing = main && main->isVisible();
    const QRect frame = frameGeometry();
    // Example: a work area of 1024 × 768 at 0,0 and a frame of 500 × 300 give left 262 and top
    // 234.
    int left = work.x() + (work.width() - frame.width()) / 2;
    int top = work.y() + (work.height() - frame.height()) / 2;
    if (kind == 1 && mainShowing) {
        // Kind 1 centres on an area of the given size inside the main form, past its frame,
        // caption, menu and extra top heights, plus the offsets.
        left = main->x() + SystemDef.FrameHeight + xOffset + (areaWidth - frame.width()) / 2;
        top = main->y() + SystemDef.FrameHeight + SystemDef.CaptionHeight + SystemDef.MenuHeight +
              SystemDef.ExtraTopOffset + yOffset + (areaHeight - frame.height()) / 2;
    } else if (kind == 2 && mainShowing) {
        // Kind 2 centres on the main form's frame. Without a showing main form, both kinds keep
        // the screen centre.
        left = main->x() + (main->frameGeometry().width() - frame.width()) / 2;
        top = main->y() + (main->frameGeometry().height() - frame.height()) / 2;
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    // A form wider or taller than the work area gets a negative place here. Only dialogs are
    // clamped back to 0, which keeps their top-left corner on the screen.
    if (left + frame.width() > work.x() + work.width())
        left = work.x() + work.width() - frame.width();
    if (top + frame.height() > work.y() + work.height())
        top = work.y() + work.height() - frame.height();
    if (IsDialog()) {
        left = std::max(left, 0);
        top = std::max(top, 0);
    }
    move(left, top);
}

// ---------------------------------------------------------------------------
// Process history

void TBSDI::PutProcRirekiInfo(int state)
{
    // The history is kept in the open company data; a screen that a
    // launcher opens before any data is open has none to record into.
    if (DM && !DM->IBDatabaseDAT.Connected())
        return;
    // Without a data module there is no transaction, and the runtime_error leaves this function
    // unhandled here. Only a database error is reported and then rethrown.
    try {
        if (!IBTransactionDAT)
            throw std::runtime_error("no data module for the process history");
        // State 0 is written on the first show and 1 on close. The record holds the operator,
        // title, PC name and time.
        PutProcessHistory(*IBTransactionDAT, SystemDef.OPCODE, windowTitle().toStdString(), SystemDef.PCName, state,
                          Now());
    } catch (const db::FbError& error) {
        HandleIBError(error, "TBSDI.PutProcRirekiInfo", "");
        throw;
    }
}

// ---------------------------------------------------------------------------
// Size memory

void TBSDI::GetFormSize()
{
    if (!UseSizeMemory)
        return;
    try {
        // The defaults passed are the default height, then the width, each scaled by
        // pixelsPerInch_. On a read error the form keeps its current place and size.
        const TFormSize size = ReadFormSize(objectName().toStdString(), SystemDef.OPCODE,
                                            AdjustFrameHeight(ScalePPI(DefaultFormHeight, pixelsPerInch_, 96), 0),
                                            AdjustFrameHeight(ScalePPI(DefaultFormWidth, pixelsPerInch_, 96), 0));
        move(size.Left, size.Top);
        resize(size.Width, size.Height);
    } catch (const db::FbError& error) {
        HandleIBError(error, "TBSDI.GetFormSize", "");
    }
}

void TBSDI::PutFormSize()
{
    if (!UseSizeMemory)
        return;
    Layout.clear();
    const QWidget* main = MainForm();
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    // A maximized form stores its area, which is the main form's size or else the screen's free
    // area, less the frame and extra top heights, at top-left 0,0.
    if (isMaximized()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize area = main ? main->size() : (screen ? screen->availableGeometry().size() : size());
        height = area.height() - (SystemDef.ExtraTopOffset + SystemDef.FrameHeight);
        width = area.width() - SystemDef.FrameHeight;
    } else {
        top = std::max(0, y());
        left = std::max(0, x());
        height = this->height();
        width = this->width();
        // A position beyond the main form's size is stored as 0, so the form reopens at that edge.
        if (main && top > main->height())
            top = 0;
        if (main && left > main->width())
            left = 0;
    }
    try {
        // The fields go in top, left, height, width order.
        WriteFormSize(objectName().toStdString(), SystemDef.OPCODE, TFormSize{top, left, height, width});
    } catch (const db::FbError& error) {
        HandleIBError(error, "TBSDI.PutFormSize", "");
    }
}

// ---------------------------------------------------------------------------
// Saved screen values

void TBSDI::LoadScreenKeyValue()
{
    // Both calls key the stored values by the form's object name. Without a store, nothing
    // happens.
    if (ScreenKeyStore)
        ScreenKeyStore->FukugenValue(objectName().toStdString(), ScreenKeyValue);
}

void TBSDI::StoreScreenKeyValue()
{
    if (ScreenKeyStore)
        ScreenKeyStore->HozonValue(objectName().toStdString(), ScreenKeyValue);
}

namespace {
QColor ColorOfTColor(std::int32_t value)
{
    // The low byte is red, the next green and the third blue; the top byte is unused. Example:
    // 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
}  // namespace

void TBSDI::SetPerfectGridColors(TPerfectGrid* grid, int scheme)
{
    grid->FixedBackColor = ColorOfTColor(SystemDef.ColHeaderColor);
    grid->FixedBorderColor = grid->BorderColor = grid->DisabledColor = QColor(128, 128, 128);
    grid->BackColor = grid->OddRowBackColor = ColorOfTColor(SystemDef.ClientColor);
    grid->FocusBorderColor = ColorOfTColor(SystemDef.ActiveColor);
    grid->ThruBorderColor = EditionFlag == 1 || EditionFlag == 2 ? QColor(255, 107, 36) : QColor(0, 128, 0);
    grid->VoidAreaColor = vcl::clGrayText;
    // Scheme 1 paints every row in ClientColor. Any other scheme alternates ClientColor1 and
    // ClientColor2.
    if (scheme != 1) {
        grid->BackColor = ColorOfTColor(SystemDef.ClientColor1);
        grid->OddRowBackColor = ColorOfTColor(SystemDef.ClientColor2);
    }
    // Called once, after every colour is assigned.
    grid->ApplyColors();
}
