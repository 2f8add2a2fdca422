/*
 * A composite date and time entry built from number boxes (year, month, day, hour, minute, second)
 * with captions, plus era and morning/afternoon combo boxes, all kept in the settings s_. The
 * shared rule functions work on a snapshot of the boxes: ValidateExDate checks them,
 * ShowExDateValue fills them from a value, and the result is held in value_ and empty_. Each box's
 * keys, focus and clicks reach eventFilter, which passes keys through FieldKeyDown (moving between
 * boxes) and then FieldKeyPress (digits only). An application-wide focus watch notices when focus
 * leaves the whole edit and validates then when ExitCheck is set. Setters change s_, lay the boxes
 * out again with ArrangeFields and show the value again; a failed check is reported through Fail,
 * which throws EAbort.
 */
#include "controls/widgets/TLedrixExDateEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <cmath>

#include "controlrules/Abort.h"
#include "controls/widgets/SystemEras.h"
#include "controls/widgets/VclColors.h"
#include "foundation/hooks/UserMessage.h"

namespace {

// The caption of each number box's label, indexed by box; the combo positions get no label, so
// their entries are never read.
const char* const kLabels[ExDateBoxCount] = {"", "年", "月", "日", "", "時", "分", "秒"};

// Every box that is not a combo is a QLineEdit, which the static_cast in NumberBox relies on.
bool IsCombo(int box)
{
    return box == dbEra || box == dbAmpm;
}

}  // namespace

// ArrangeFields runs last because it sizes and places every box and label, so all of them must
// already exist.
TLedrixExDateEdit::TLedrixExDateEdit(QWidget* parent) : QWidget(parent), disableColor_(vcl::clGrayText)
{
    s_.SystemEras = SystemEraList();
    // The program's dates are read and written in the four-digit form from
    // the moment a date edit exists.
    FormatSettings.ShortDateFormat = "yyyy/MM/dd";
    setFocusPolicy(Qt::ClickFocus);
    eraBox_ = new QComboBox(this);
    ampmBox_ = new QComboBox(this);
    ampmBox_->addItems({QStringLiteral("午前"), QStringLiteral("午後")});
    // Index -1 is the edit's "nothing chosen" state, as ClearExDateEdit and the Delete key also
    // use it.
    ampmBox_->setCurrentIndex(-1);
    for (int b = 0; b < ExDateBoxCount; ++b) {
        QWidget* box = nullptr;
        if (b == dbEra)
            box = eraBox_;
        else if (b == dbAmpm)
            box = ampmBox_;
        else {
            auto* edit = new QLineEdit(this);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            edit->setAttribute(Qt::WA_InputMethodEnabled, false);
            // Two characters to start with; ArrangeFields raises the year box to four where the
            // year is shown in four digits.
            edit->setMaxLength(2);
            // Any text change reports the box itself as sender to OnChange.
            connect(edit, &QLineEdit::textChanged, this, [this, edit] { FieldChange(edit); });
            box = edit;
            labels_[b] = new TLedrixExDateEditLabel(this);
            labels_[b]->SetCaption(QString::fromUtf8(kLabels[b]));
        }
        // Routes the box's keys, focus and mouse presses through this edit's eventFilter.
        box->installEventFilter(this);
        boxes_[b] = box;
    }
    for (QComboBox* combo : {eraBox_, ampmBox_})
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { FieldChange(combo); });
    // The connection is kept so the destructor can drop it, so a focus change while the boxes are
    // being torn down does not reach FocusChanged.
    focusWatch_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* o, QWidget* n) { FocusChanged(o, n); });
    FillEraBox();
    ApplyTabStops(tabStop_);
    ApplyColours();
    ArrangeFields();
}

TLedrixExDateEdit::~TLedrixExDateEdit()
{
    disconnect(focusWatch_);
}

QLineEdit* TLedrixExDateEdit::NumberBox(TExDateBox box) const
{
    return IsCombo(box) ? nullptr : static_cast<QLineEdit*>(Box(box));
}

TLedrixExDateEditLabel* TLedrixExDateEdit::Label(TExDateBox box) const
{
    return labels_[box];
}

bool TLedrixExDateEdit::Owns(const QWidget* w) const
{
    // Null is never owned; the edit itself and any widget inside it are.
    return w != nullptr && (w == this || isAncestorOf(w));
}

QWidget* TLedrixExDateEdit::FocusedBox() const
{
    for (QWidget* box : boxes_)
        if (box->hasFocus())
            return box;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Value

void TLedrixExDateEdit::ClearExDateEdit()
{
    // Clearing a box's text still emits textChanged, so OnChange can fire for each box that held
    // text.
    for (int b = 0; b < ExDateBoxCount; ++b)
        if (!IsCombo(b))
            NumberBox(static_cast<TExDateBox>(b))->clear();
    eraBox_->setCurrentIndex(-1);
    ampmBox_->setCurrentIndex(-1);
    value_ = ExDateEmptyValue();
    empty_ = true;
}

// A combo with nothing chosen is read as index -1.
TExDateBoxes TLedrixExDateEdit::ReadBoxes() const
{
    TExDateBoxes boxes;
    for (int b = 0; b < ExDateBoxCount; ++b)
        if (!IsCombo(b))
            boxes.Text[b] = NumberBox(static_cast<TExDateBox>(b))->text().toStdString();
    boxes.EraIndex = eraBox_->currentIndex();
    boxes.AmpmIndex = ampmBox_->currentIndex();
    return boxes;
}

void TLedrixExDateEdit::WriteBoxes(const TExDateBoxes& boxes)
{
    for (int b = 0; b < ExDateBoxCount; ++b)
        if (!IsCombo(b))
            NumberBox(static_cast<TExDateBox>(b))->setText(QString::fromStdString(boxes.Text[b]));
    // An era index past the end of the current list, which SetMinDate or SetMaxDate can shorten,
    // is written as no era.
    eraBox_->setCurrentIndex(boxes.EraIndex < eraBox_->count() ? boxes.EraIndex : -1);
    ampmBox_->setCurrentIndex(boxes.AmpmIndex);
}

// Starts from the boxes as they stand and writes back whatever ShowExDateValue left in them;
// empty_ is cleared only when it answers true, otherwise it keeps its old state.
void TLedrixExDateEdit::ShowValue(TDateTime value)
{
    TExDateBoxes boxes = ReadBoxes();
    if (ShowExDateValue(value, s_, boxes))
        empty_ = false;
    WriteBoxes(boxes);
}

// Shows the message only when DisplayError is set, moves focus to the faulty box when that box can
// take it, and always throws EAbort, so Validate and the getters and setters built on it never
// return after a failure.
void TLedrixExDateEdit::Fail(const TExDateCheck& check)
{
    if (DisplayError) {
        TUserMessage message;
        message.Text = check.Message;
        message.Caption = DialogCaption.toStdString();
        message.Type = TMsgDlgType::mtInformation;
        ShowUserMessage(message);
    }
    QWidget* box = Box(check.Focus);
    if (box->isVisibleTo(this) && box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
    throw EAbort();
}

TExDateCheck TLedrixExDateEdit::Validate()
{
    // Today is refreshed on each check before the boxes are judged.
    s_.Today = Date();
    const TExDateCheck check = ValidateExDate(ReadBoxes(), s_);
    if (!check.Ok)
        Fail(check);
    // An empty entry is normalised to the cleared state; a valid one is stored and shown again in
    // its formatted form.
    if (check.Empty) {
        ClearExDateEdit();
    } else {
        value_ = check.Value;
        ShowValue(check.Value);
    }
    return check;
}

// Answers true only when the check fails with ExDateMsgBadDate; the caller then stops moving
// focus, since the failure has been reported and a box refocused.
bool TLedrixExDateEdit::RefuseMissingDate()
{
    // Only the one rule: a half-typed entry or another fault waits for the
    // full validation when the value is read.
    s_.Today = Date();
    const TExDateCheck check = ValidateExDate(ReadBoxes(), s_);
    if (check.Ok || check.Message != ExDateMsgBadDate)
        return false;
    try {
        Fail(check);
    } catch (const EAbort&) {
        // Reported and refocused; the walk stops here.
    }
    return true;
}

bool TLedrixExDateEdit::IsLastDateBox(const QWidget* box) const
{
    // The first visible box among day, month and year is the last date box: in a year-month style
    // the day is hidden, so it is the month. A time-only style has none, so the answer is false.
    for (int b : {dbDay, dbMonth, dbYear})
        if (Box(b)->isVisibleTo(this))
            return Box(b) == box;
    return false;
}

void TLedrixExDateEdit::SetExDateEditValue(TDateTime value)
{
    // A non-finite value fails with focus on the first visible box, or on the year when none is
    // visible; Fail throws, so such a value never reaches ExDateKeptValue.
    if (!std::isfinite(value)) {
        TExDateCheck bad;
        bad.Message = ExDateMsgBadValue;
        bad.Focus = dbYear;
        for (int b = 0; b < ExDateBoxCount; ++b)
            if (Box(b)->isVisibleTo(this)) {
                bad.Focus = static_cast<TExDateBox>(b);
                break;
            }
        Fail(bad);
    }
    const TDateTime kept = ExDateKeptValue(value, s_);
    // ExDateKeptValue decides whether the value fits the current settings; a result of 0 or less
    // leaves the edit empty.
    if (kept > 0) {
        value_ = kept;
        ShowValue(kept);
    } else {
        ClearExDateEdit();
    }
}

TDateTime TLedrixExDateEdit::GetExDateEditValue()
{
    const TExDateCheck check = Validate();
    // An empty entry and a value of 0 or less both read as 0.
    return !check.Empty && check.Value > 0 ? check.Value : 0;
}

void TLedrixExDateEdit::SetWarekiTable(const TGengoArray& table)
{
    // Supplying a table switches the table on; the era list is built only from eras inside the min
    // and max dates, and refilling the box clears its selection.
    s_.UseWarekiTable = true;
    table_ = table;
    s_.EraList = BuildEraList(table_, s_.MinDate, s_.MaxDate);
    FillEraBox();
}

// ---------------------------------------------------------------------------
// Settings

void TLedrixExDateEdit::SetEditStyle(TLedrixExDateEditStyle style)
{
    s_.Style = style;
    ArrangeFields();
    // The set of visible boxes changes with the style, so the value is dropped rather than shown
    // in another shape.
    ClearExDateEdit();
}

void TLedrixExDateEdit::SetEditGengo(bool on)
{
    s_.EditGengo = on;
    // Without era entry the reckoning is forced to the Western calendar.
    if (!on)
        s_.Gengo = rsSeireki;
    FillEraBox();
    ArrangeFields();
    if (!empty_)
        ShowValue(value_);
}

void TLedrixExDateEdit::SetEditAmpm(bool on)
{
    s_.EditAmpm = on;
    ArrangeFields();
    if (!empty_)
        ShowValue(value_);
}

void TLedrixExDateEdit::SetGengo(TLedrixExRekiSet gengo)
{
    if (!s_.EditGengo)
        gengo = rsSeireki;
    // The boxes are read in the old reckoning, so they are validated before it changes; a bad
    // entry throws here and the reckoning stays as it was.
    const TExDateCheck check = Validate();
    s_.Gengo = gengo;
    FillEraBox();
    ArrangeFields();
    if (!check.Empty)
        ShowValue(check.Value);
}

void TLedrixExDateEdit::SetYeardigit(TLedrixExYeardigitSet digits)
{
    s_.Yeardigit = digits;
    ArrangeFields();
    if (!empty_)
        ShowValue(value_);
}

void TLedrixExDateEdit::SetMinDate(TDateTime date)
{
    // 0 means no bound and is stored as the empty value; setting the value again lets
    // ExDateKeptValue apply the new bound, which may clear it.
    s_.MinDate = date == 0 ? ExDateEmptyValue() : date;
    s_.EraList = BuildEraList(table_, s_.MinDate, s_.MaxDate);
    FillEraBox();
    if (!empty_)
        SetExDateEditValue(value_);
}

void TLedrixExDateEdit::SetMaxDate(TDateTime date)
{
    s_.MaxDate = date == 0 ? ExDateEmptyValue() : date;
    s_.EraList = BuildEraList(table_, s_.MinDate, s_.MaxDate);
    FillEraBox();
    if (!empty_)
        SetExDateEditValue(value_);
}

void TLedrixExDateEdit::SetUseWarekiTable(bool on)
{
    s_.UseWarekiTable = on;
    FillEraBox();
}

void TLedrixExDateEdit::SetSpaceWidth(int width)
{
    spaceWidth_ = width;
    ArrangeFields();
}

void TLedrixExDateEdit::SetLabelText(TExDateBox box, const QString& text)
{
    // The combo positions have no label, so text for them is ignored.
    if (labels_[box] == nullptr)
        return;
    labels_[box]->SetCaption(text);
    ArrangeFields();
}

void TLedrixExDateEdit::SetLabelColor(const QColor& colour)
{
    labelColor_ = colour;
    for (auto* label : labels_)
        if (label != nullptr)
            label->SetBackground(colour);
}

void TLedrixExDateEdit::SetTabStop(bool on)
{
    tabStop_ = on;
    ApplyTabStops(on);
}

void TLedrixExDateEdit::ApplyTabStops(bool boxesTabStop)
{
    for (QWidget* box : boxes_)
        box->setFocusPolicy(boxesTabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TLedrixExDateEdit::SetColor(const QColor& c)
{
    color_ = c;
    ApplyColours();
}

void TLedrixExDateEdit::SetDisableColor(const QColor& c)
{
    disableColor_ = c;
    ApplyColours();
}

void TLedrixExDateEdit::SetDisableFontColor(const QColor& c)
{
    disableFontColor_ = c;
    ApplyColours();
}

void TLedrixExDateEdit::ApplyColours()
{
    const bool enabled = isEnabled();
    for (int b = 0; b < ExDateBoxCount; ++b) {
        // The morning/afternoon combo keeps its own palette; of the combos, only the era box also
        // gets the button colour.
        if (b == dbAmpm)
            continue;
        QPalette pal = Box(b)->palette();
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            pal.setColor(g, QPalette::Base, enabled ? color_ : disableColor_);
            if (IsCombo(b))
                pal.setColor(g, QPalette::Button, enabled ? color_ : disableColor_);
            // Enabled text takes the edit's own window text colour, so it follows the parent's
            // palette.
            pal.setColor(g, QPalette::Text, enabled ? palette().color(QPalette::WindowText) : disableFontColor_);
            pal.setColor(g, QPalette::ButtonText, enabled ? palette().color(QPalette::WindowText) : disableFontColor_);
        }
        Box(b)->setPalette(pal);
    }
    eraBox_->setEnabled(enabled);
    ampmBox_->setEnabled(enabled);
}

void TLedrixExDateEdit::FillEraBox()
{
    // Refilling is silent, so OnChange does not fire, and it always ends with no era chosen.
    const QSignalBlocker block(eraBox_);
    eraBox_->clear();
    for (const std::string& item : ExDateEraItems(s_))
        eraBox_->addItem(QString::fromStdString(item));
    eraBox_->setCurrentIndex(-1);
}

void TLedrixExDateEdit::ArrangeFields()
{
    const TExDateShown shown = ExDateShownBoxes(s_.Style, s_.EditGengo, s_.EditAmpm);
    // Four digits only with the four-digit setting and a reckoning other than Japanese era; the
    // era year is always two.
    NumberBox(dbYear)->setMaxLength(s_.Yeardigit == yddigit4 && s_.Gengo != rsWareki ? 4 : 2);
    const QFontMetrics fm(font());
    const int row = fm.height() + 8;
    const int comboWidth = fm.horizontalAdvance(QStringLiteral("0000")) + 26;
    const int twoDigits = fm.horizontalAdvance(QStringLiteral("00")) + 16;
    const int yearWidth =
        NumberBox(dbYear)->maxLength() == 4 ? fm.horizontalAdvance(QStringLiteral("0000")) + 20 : twoDigits;
    const bool tightLabels = s_.Style == desYearMonth || s_.Style == desYear;
    eraBox_->view()->setMinimumHeight(0);

    // Parts run left to right; each box is followed by its label, and the next part starts 3
    // pixels back into that label, or 2 pixels back into a box without one. A hidden box gets zero
    // width at x and leaves x where it was.
    int right = 0;  // right end of everything placed
    int x = 0;      // where the next part starts
    int top = 0;
    const auto place = [&](int b, int width) {
        QWidget* box = Box(b);
        box->setVisible(shown[b]);
        if (labels_[b] != nullptr)
            labels_[b]->setVisible(shown[b]);
        if (!shown[b]) {
            box->setGeometry(x, top, 0, row);
            if (labels_[b] != nullptr)
                labels_[b]->setGeometry(x, top, 0, row);
            return;
        }
        box->setGeometry(x, top, width, row);
        int end = x + width;
        if (labels_[b] != nullptr) {
            const int labelWidth = fm.horizontalAdvance(labels_[b]->Caption()) + 14;
            // Year-month and year-only styles pull each label 2 pixels into its box.
            const int labelLeft = tightLabels ? end - 2 : end;
            labels_[b]->setGeometry(labelLeft, top, labelWidth, row);
            end = labelLeft + labelWidth;
            x = end - 3;
        } else {
            x = end - 2;
        }
        right = std::max(right, end);
    };
    place(dbEra, comboWidth);
    if (!shown[dbEra])
        x = 0;
    place(dbYear, yearWidth);
    place(dbMonth, twoDigits);
    place(dbDay, twoDigits);
    int height = row;
    if (ExDateHasDate(s_.Style) && ExDateHasTime(s_.Style)) {
        // A negative space puts the time on a second row with a gap of its size: with a row of 20
        // and a space of -4, the time starts at top 24 and the edit is 44 high. Otherwise the time
        // follows on the same row after the space.
        if (spaceWidth_ < 0) {
            x = 0;
            top = row - spaceWidth_;
            height = 2 * row - spaceWidth_;
        } else {
            x = right + spaceWidth_;
        }
    } else if (!ExDateHasDate(s_.Style)) {
        x = 0;
    }
    ampmBox_->view()->setMinimumHeight(0);
    place(dbAmpm, comboWidth);
    place(dbHour, twoDigits);
    place(dbMinute, twoDigits);
    place(dbSecond, twoDigits);
    // The width never drops below 1, even when every box is hidden.
    setFixedSize(std::max(right, 1), height);
}

// ---------------------------------------------------------------------------
// Boxes

void TLedrixExDateEdit::FieldKeyPress(QObject* sender, QChar& key)
{
    // OnKeyPress runs first and can swallow the key by setting it to null.
    if (OnKeyPress)
        OnKeyPress(sender, key);
    if (key.isNull())
        return;
    const bool combo = sender == eraBox_ || sender == ampmBox_;
    const bool editing = key == QChar('\b') || key == QChar(27);
    // Combos take no typed characters and number boxes take only digits; backspace and Esc always
    // pass.
    if (!editing && (combo || !key.isDigit()))
        key = QChar();
}

void TLedrixExDateEdit::StepBox(QWidget* from, bool forward)
{
    // The boxes in tab order; a walk of one round at most.
    const int start = static_cast<int>(std::find(boxes_.begin(), boxes_.end(), from) - boxes_.begin());
    // A widget that is not one of the boxes is not moved from.
    if (start >= ExDateBoxCount)
        return;
    // Leaving the last date box forward first refuses a date that cannot exist.
    if (forward && IsLastDateBox(from) && RefuseMissingDate())
        return;
    for (int n = 1; n < ExDateBoxCount; ++n) {
        // The double modulo keeps a backward step in range: with eight boxes, stepping back from
        // box 0 gives (-1 % 8 + 8) % 8 = 7. The loop looks at each other box once, and focus stays
        // put when none is visible and enabled.
        const int b = ((start + (forward ? n : -n)) % ExDateBoxCount + ExDateBoxCount) % ExDateBoxCount;
        QWidget* box = Box(b);
        if (box->isVisibleTo(this) && box->isEnabled()) {
            box->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void TLedrixExDateEdit::FieldKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift)
{
    // OnKeyDown runs first; a key it sets to 0 matches no case and is swallowed by eventFilter.
    if (OnKeyDown)
        OnKeyDown(sender, key, shift);
    auto* combo = qobject_cast<QComboBox*>(sender);
    auto* box = qobject_cast<QWidget*>(sender);
    const bool droppedDown = combo != nullptr && combo->view()->isVisible();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter always closes an open list and is always consumed, but moves focus only with
        // EnterNext; Shift+Enter moves back.
        if (droppedDown)
            combo->hidePopup();
        if (EnterNext)
            StepBox(box, !(shift & Qt::ShiftModifier));
        key = 0;
        break;
    case Qt::Key_Tab:
        StepBox(box, !(shift & Qt::ShiftModifier));
        key = 0;
        break;
    case Qt::Key_Backtab:
        StepBox(box, false);
        key = 0;
        break;
    case Qt::Key_Down:
        // With DropDownKey, Down opens a closed list and is consumed even on a number box, where
        // it does nothing else.
        if (DropDownKey && !droppedDown) {
            if (combo != nullptr) {
                combo->showPopup();
            }
            key = 0;
        }
        break;
    case Qt::Key_Delete:
        if (combo != nullptr) {
            const bool had = combo->currentIndex() >= 0;
            // Signals are blocked so the clear does not also reach FieldChange through
            // currentIndexChanged; OnChange fires once, and only when something was chosen. Delete
            // on a number box reaches the box.
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(-1);
            if (had)
                FieldChange(combo);
            key = 0;
        }
        break;
    default:
        break;
    }
}

void TLedrixExDateEdit::FieldChange(QObject* sender)
{
    if (OnChange)
        OnChange(sender);
}

void TLedrixExDateEdit::FieldClick(QObject* sender)
{
    if (OnClick)
        OnClick(sender);
}

void TLedrixExDateEdit::FieldEnter(QObject* sender)
{
    auto* box = qobject_cast<QWidget*>(sender);
    // While focus is in the edit, Tab can reach every box, whatever tabStop_ says.
    if (!tabStop_)
        ApplyTabStops(true);
    box->setToolTip(toolTip());
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, focusedColor_);
    box->setPalette(pal);
    if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        // With AutoSelect the whole text is selected so typing replaces it; otherwise the caret
        // goes to the start.
        if (AutoSelect)
            edit->selectAll();
        else
            edit->setCursorPosition(0);
    }
}

bool TLedrixExDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QWidget*>(watched);
    // Events of anything other than the boxes get the default handling.
    if (box == nullptr || std::find(boxes_.begin(), boxes_.end(), box) == boxes_.end())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        int key = e->key();
        FieldKeyDown(box, key, e->modifiers());
        if (key == 0)
            return true;
        // The Delete key is left out of the character step, so its text is never filtered as a
        // typed character.
        if (!e->text().isEmpty() && key != Qt::Key_Delete) {
            QChar ch = e->text().at(0);
            FieldKeyPress(box, ch);
            if (ch.isNull())
                return true;
        }
        return false;
    }
    case QEvent::FocusIn:
        // Let the box take the focus first, then select in it.
        QMetaObject::invokeMethod(
            this,
            [this, box] {
                // The hasFocus check skips the work when focus has already moved on before the
                // queued call runs.
                if (box->hasFocus())
                    FieldEnter(box);
            },
            Qt::QueuedConnection);
        return false;
    case QEvent::FocusOut: {
        // Puts back the normal or disabled background in place of the focused colour.
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, isEnabled() ? color_ : disableColor_);
        box->setPalette(pal);
        return false;
    }
    case QEvent::MouseButtonPress:
        FieldClick(box);
        return false;
    default:
        return false;
    }
}

void TLedrixExDateEdit::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The container passes its own focus on to the first usable box of the date part (era, then
    // year) or, when there is none, of the time part (morning/afternoon, then hour).
    for (int b : {dbEra, dbYear, dbAmpm, dbHour}) {
        QWidget* box = Box(b);
        if (box->isVisibleTo(this) && box->isEnabled()) {
            box->setFocus(event->reason());
            return;
        }
    }
}

void TLedrixExDateEdit::FocusChanged(QWidget* old, QWidget* now)
{
    const bool wasInside = inside_;
    // Only the move from inside the edit to outside it is acted on; moves between its boxes and
    // moves from elsewhere return early.
    inside_ = Owns(now);
    if (!wasInside || inside_ || !Owns(old))
        return;
    // Leaving the edit: the popup of a box does not count as leaving.
    if (now != nullptr && (now->window()->windowFlags() & Qt::Popup) == Qt::Popup) {
        inside_ = true;
        return;
    }
    if (!tabStop_)
        ApplyTabStops(false);
    if (!ExitCheck)
        return;
    // Fail has already reported and refocused a box, so the abort ends here instead of leaving the
    // focus handler.
    try {
        Validate();
    } catch (const EAbort&) {
        // Reported and refocused; leaving is where it stops.
    }
}

void TLedrixExDateEdit::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The boxes take their colours from the enabled state, so a change of it paints them again.
    if (event->type() == QEvent::EnabledChange)
        ApplyColours();
    if (event->type() == QEvent::FontChange) {
        for (auto* label : labels_)
            if (label != nullptr)
                label->setFont(QFont(font().family(), font().pointSize()));
        ArrangeFields();
    }
}
