#pragma once
// What a user meets on any screen, read generically from its widgets: the
// texts it shows and the room each has, the buttons it offers, and a print
// of its state to tell whether an action changed anything. The walk drives
// a screen through these; the windows a screen opens on its way are noted
// and closed by the sweeper, the way a user answers "no" or cancels.

#include "controls/widgets/TxPlButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QToolButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace screenwalk {

// One text the user reads, where it stands and the room it has there.
struct ShownText {
    QString Where;  // class and object name of the control
    QString Text;
    bool CheckFit = false;
    bool SingleLine = true;
    QRect Room;
    QFont Font;
};

inline QString NameOf(const QWidget* w)
{
    return QString::fromLatin1(w->metaObject()->className()) + "/" + w->objectName();
}

// The caption as drawn: the mnemonic marks are not shown.
inline QString Drawn(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove('&');
    text.replace('\x01', '&');
    return text;
}

inline QString PlainOf(const QLabel* label)
{
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
        QTextDocument doc;
        doc.setHtml(label->text());
        return doc.toPlainText();
    }
    return label->text();
}

inline bool Shown(const QWidget* w, const QWidget* window)
{
    return w->isVisibleTo(window) && w->isVisible();
}

inline QRect ButtonRoom(const QAbstractButton* b)
{
    if (const auto* push = qobject_cast<const QPushButton*>(b)) {
        QStyleOptionButton opt;
        opt.initFrom(push);
        opt.text = push->text();
        opt.icon = push->icon();
        opt.iconSize = push->iconSize();
        QRect r = push->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, push);
        if (!push->icon().isNull())
            r.setLeft(r.left() + push->iconSize().width() + 4);
        return r;
    }
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const bool check = qobject_cast<const QCheckBox*>(b) != nullptr;
    const bool radio = qobject_cast<const QRadioButton*>(b) != nullptr;
    if (check || radio)
        return b->style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt,
                                          b);
    return b->contentsRect();
}

// Every text of the window the user can read, the title first; with
// items, also every item of its lists.
inline std::vector<ShownText> VisibleTexts(QWidget* window, bool items = true)
{
    std::vector<ShownText> texts;
    texts.push_back({QStringLiteral("title"), window->windowTitle(), false, true, {}, {}});
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!Shown(w, window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            const QString text = label->buddy() ? Drawn(PlainOf(label)) : PlainOf(label);
            if (text.isEmpty())
                continue;
            QRect room =
                label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
            const int indent = label->indent() > 0 ? label->indent() : 0;
            room.setLeft(room.left() + ((label->alignment() & Qt::AlignLeft) ? indent : 0));
            texts.push_back({NameOf(w), text, true, !label->wordWrap() && !text.contains('\n'), room, label->font()});
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (qobject_cast<QTabBar*>(w->parentWidget()))
                continue;
            const QString text = Drawn(button->text());
            if (!text.isEmpty())
                texts.push_back({NameOf(w), text, !text.contains('\n'), true, ButtonRoom(button), button->font()});
        } else if (auto* pl = qobject_cast<TxPlButton*>(w)) {
            for (const TxPlBtnCaption* c : {&pl->CaptionA(), &pl->CaptionB()}) {
                const QString text = Drawn(c->Caption);
                if (text.isEmpty())
                    continue;
                const QRect room = pl->rect().adjusted(2 + c->Left, 0, -2 - c->Right, 0);
                texts.push_back({NameOf(w), text, true, true, room, pl->font()});
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (!group->title().isEmpty())
                texts.push_back(
                    {NameOf(w), Drawn(group->title()), true, true, group->rect().adjusted(8, 0, -8, 0), group->font()});
        } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && items) {
            // An editable list offers values to choose or type (names of
            // computers, folders), not captions.
            for (int i = 0; items && i < combo->count() && !combo->isEditable(); ++i)
                texts.push_back({NameOf(w) + "[item]", combo->itemText(i), false, true, {}, {}});
            if (!combo->isEditable() && !combo->currentText().isEmpty()) {
                QStyleOptionComboBox opt;
                opt.initFrom(combo);
                opt.editable = false;
                const QRect room =
                    combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
                texts.push_back({NameOf(w), combo->currentText(), true, true, room, combo->font()});
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (!edit->placeholderText().isEmpty())
                texts.push_back({NameOf(w) + "[placeholder]", edit->placeholderText(), false, true, {}, {}});
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            if (!header->model())
                continue;
            for (int s = 0; s < header->count(); ++s) {
                if (header->isSectionHidden(s) || header->sectionSize(s) == 0)
                    continue;
                const QString text = header->model()->headerData(s, header->orientation()).toString();
                if (text.isEmpty())
                    continue;
                const bool across = header->orientation() == Qt::Horizontal;
                // A header's captions may wrap onto the lines its height gives.
                const QRect room = across ? QRect(0, 0, header->sectionSize(s) - 6, header->height())
                                          : QRect(0, 0, header->width() - 6, header->sectionSize(s));
                texts.push_back({NameOf(w) + "[header]", text, across, false, room, header->font()});
            }
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                texts.push_back({NameOf(w) + "[tab]", tabs->tabText(i), false, true, {}, {}});
        }
    }
    return texts;
}

// Words of the English language in a text: runs of two or more Latin
// letters, the names printed on the keys aside (they name the key, in any
// language).
inline QStringList EnglishWords(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-zＡ-Ｚａ-ｚ]{2,}"));
    static const QRegularExpression keyName(
        QStringLiteral("^(F[0-9]{1,2}|ESC|Esc|Enter|ENTER|Tab|TAB|Shift|SHIFT|Ctrl|CTRL|Alt|ALT|Space|SPACE|Home|End|"
                       "PageUp|PageDown|Insert|INS|Del|DEL|BS)$"));
    QStringList words;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const QString w = it.next().captured();
        if (!keyName.match(w).hasMatch())
            words << w;
    }
    return words;
}

// Why a text does not fit its control, or empty.
inline QString FitFault(const ShownText& t)
{
    if (!t.CheckFit)
        return {};
    const QFontMetrics fm(t.Font);
    const QStringList lines = t.Text.split('\n');
    if (t.SingleLine) {
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, fm.horizontalAdvance(line));
        const int high = fm.height() * static_cast<int>(lines.size());
        if (widest > t.Room.width() + 1)
            return QStringLiteral("needs %1 px across, has %2").arg(widest).arg(t.Room.width());
        if (high > t.Room.height() + 2)
            return QStringLiteral("needs %1 px down, has %2").arg(high).arg(t.Room.height());
        return {};
    }
    // Wrapping text: the lines it wraps into must fit the height.
    const QRect needed =
        fm.boundingRect(QRect(0, 0, std::max(1, t.Room.width()), 100000), Qt::TextWordWrap | Qt::AlignLeft, t.Text);
    if (needed.height() > t.Room.height() + 2)
        return QStringLiteral("wraps into %1 px down, has %2").arg(needed.height()).arg(t.Room.height());
    return {};
}

// The controls a user presses: push buttons, check and radio buttons, the
// screens' own buttons.
inline std::vector<QWidget*> Buttons(QWidget* window)
{
    std::vector<QWidget*> buttons;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!Shown(w, window))
            continue;
        if (qobject_cast<QTabBar*>(w->parentWidget()))
            continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<TxPlButton*>(w))
            buttons.push_back(w);
    }
    return buttons;
}

// Where a user clicks a button: a check or radio button on its box.
inline QPoint ClickPoint(QWidget* button)
{
    auto* b = qobject_cast<QAbstractButton*>(button);
    const bool check = qobject_cast<QCheckBox*>(button) != nullptr;
    if (!b || (!check && !qobject_cast<QRadioButton*>(button)))
        return button->rect().center();
    QStyleOptionButton opt;
    opt.initFrom(b);
    return b->style()
        ->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, b)
        .center();
}

// A choice already made stays made when pressed again: the chosen radio
// button, the tool button held down for the mode in use (the file dialog's
// list or detail view).
inline bool IsChosen(QWidget* button)
{
    if (auto* radio = qobject_cast<QRadioButton*>(button))
        return radio->isChecked();
    auto* tool = qobject_cast<QToolButton*>(button);
    return tool && tool->isDown();
}

inline QString CaptionOf(QWidget* button)
{
    if (auto* b = qobject_cast<QAbstractButton*>(button))
        return Drawn(b->text());
    auto* pl = qobject_cast<TxPlButton*>(button);
    return (Drawn(pl->CaptionA().Caption) + " " + Drawn(pl->CaptionB().Caption)).trimmed();
}

// A key's caption that names the key and nothing it does ("F2:") is none.
inline bool CaptionIsBlank(QWidget* button)
{
    static const QRegularExpression keyOnly(QStringLiteral("^((F[0-9]{1,2}|ESC)\\s*[:：]?)?\\s*$"));
    return keyOnly.match(CaptionOf(button)).hasMatch();
}

// A folder or file the screen shows is a value, not a caption, also where
// a message quotes it in brackets.
inline bool IsPath(const QString& text)
{
    static const QRegularExpression path(QStringLiteral("(^|[\\s(「『<])(/|~/)[^\\s]"));
    return path.match(text).hasMatch();
}

inline bool HasPicture(QWidget* button)
{
    if (auto* tool = qobject_cast<QToolButton*>(button); tool && tool->arrowType() != Qt::NoArrow)
        return true;
    if (auto* b = qobject_cast<QAbstractButton*>(button))
        return !b->icon().isNull();
    auto* pl = qobject_cast<TxPlButton*>(button);
    return !pl->Image().Picture.isNull() && pl->Image().Visible;
}

// The function key a button stands for (0 none): by its name ("F5",
// "btnF5") or by a caption that starts with the key ("F5:削除").
inline int FunctionKeyOf(QWidget* button)
{
    static const QRegularExpression name(QStringLiteral("^(btn)?F([0-9]{1,2})$"));
    static const QRegularExpression caption(QStringLiteral("^F([0-9]{1,2})(:|：|\\s)"));
    if (const auto m = name.match(button->objectName()); m.hasMatch())
        return m.captured(2).toInt();
    if (const auto m = caption.match(CaptionOf(button)); m.hasMatch())
        return m.captured(1).toInt();
    return 0;
}

// A print of everything a user could see change on the window.
inline QString StateOf(QWidget* window)
{
    QStringList parts{window->windowTitle(), window->isVisible() ? "shown" : "hidden"};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QString s = NameOf(w) + (w->isVisible() ? "+" : "-") + (w->isEnabled() ? "e" : "d");
        // A picture drawn larger or smaller, a panel moved.
        s += QStringLiteral(" %1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height());
        if (!w->toolTip().isEmpty())
            s += " tip:" + w->toolTip();
        if (auto* label = qobject_cast<QLabel*>(w))
            s += " " + label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            s += " " + button->text() + (button->isChecked() ? "[x]" : "[ ]");
        else if (auto* pl = qobject_cast<TxPlButton*>(w))
            s += " " + pl->CaptionA().Caption + "|" + pl->CaptionB().Caption;
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            s += " " + edit->text();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
            s += " " + memo->toPlainText();
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            s += QStringLiteral(" %1/%2").arg(combo->currentIndex()).arg(combo->count()) + combo->currentText();
        else if (auto* stack = qobject_cast<QStackedWidget*>(w))
            s += QStringLiteral(" page %1").arg(stack->currentIndex());
        else if (auto* table = qobject_cast<QTableWidget*>(w)) {
            s += QStringLiteral(" %1x%2 at %3,%4")
                     .arg(table->rowCount())
                     .arg(table->columnCount())
                     .arg(table->currentRow())
                     .arg(table->currentColumn());
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    if (const QTableWidgetItem* item = table->item(r, c))
                        s += "|" + item->text();
        }
        parts << s;
    }
    return parts.join('\n');
}

// Notes and closes every window that shows beside the ones the walk knows
// (a question, a message, a dialog a button opens), cancelling it as a
// user who changes their mind would. Runs inside their modal loops.
class Sweeper final {
public:
    Sweeper()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Sweep(); });
        timer_.start(2);
    }

    void Know(QWidget* window) { known_.emplace_back(window); }
    void Forget(QWidget* window) { known_.erase(std::remove(known_.begin(), known_.end(), window), known_.end()); }
    int Opened() const { return opened_; }

    // A text or fit fault of a window that opened on the way.
    std::vector<std::string> Faults;

    void Sweep()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || Known(top) || qobject_cast<QMenu*>(top) || top->windowType() == Qt::ToolTip ||
                top->windowType() == Qt::Popup)
                continue;
            // The row answers it, now or at a later sweep once it is
            // ready for its user; it counts as opened once.
            if (Answer && Answer(top)) {
                if (std::find(answered_.begin(), answered_.end(), top) == answered_.end()) {
                    answered_.emplace_back(top);
                    ++opened_;
                }
                continue;
            }
            ++opened_;
            const QString title = NameOf(top) + " \"" + top->windowTitle() + "\"";
            const QString screen = QString::fromLatin1(top->metaObject()->className());
            // The toolkit's own lists (paper sizes, units) name things; a
            // message of the program's may quote the engine's own report.
            const bool toolkit = screen.startsWith('Q');
            for (const ShownText& t : VisibleTexts(top, false))
                if (!IsPath(t.Text) && (toolkit || !t.Where.startsWith(QStringLiteral("QLabel"))) &&
                    !EnglishWords(t.Text).isEmpty() && !Allowed(screen, t.Text))
                    Faults.push_back(
                        QStringLiteral("%1 shows English: %2 \"%3\"").arg(title, t.Where, t.Text).toStdString());
            if (auto* dialog = qobject_cast<QDialog*>(top))
                dialog->reject();
            else
                top->close();
        }
    }

    // How the row answers a window, when it does (true); asked at every
    // sweep while the window shows, so it acts once the window is ready.
    std::function<bool(QWidget*)> Answer;
    // Whether a window (named by its class) may show a text in English.
    std::function<bool(const QString&, const QString&)> Allowed = [](const QString&, const QString&) { return false; };

private:
    // A window the walk knows, while it lives: a box made on the stack
    // and gone may leave its address to the next one, which is new.
    bool Known(QWidget* window)
    {
        for (auto* list : {&known_, &answered_})
            list->erase(
                std::remove_if(list->begin(), list->end(), [](const QPointer<QWidget>& w) { return w.isNull(); }),
                list->end());
        return std::find(known_.begin(), known_.end(), window) != known_.end();
    }

    QTimer timer_;
    std::vector<QPointer<QWidget>> known_;
    std::vector<QPointer<QWidget>> answered_;
    int opened_ = 0;
};

}  // namespace screenwalk
