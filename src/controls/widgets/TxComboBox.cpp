/*
 * Extends the combo box with a remembered item and a code search on typed text. remembered_ holds
 * the last item that was activated, set or found by code, and SelectRemembered restores it on
 * focus changes and when the list closes empty. TextChanged looks up an item by the key that
 * ComboSearchKey derives from the text. searching_ marks the box's own text writes so that
 * TextChanged ignores them.
 */
#include "controls/widgets/TxComboBox.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "controlrules/ComboCodeSearch.h"
#include "controls/widgets/FocusMove.h"

TxComboBox::TxComboBox(QWidget* parent) : QComboBox(parent)
{
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentTextChanged, this, [this] { TextChanged(); });
    // Only a real selection is remembered; an index of -1 keeps the earlier one.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            remembered_ = index;
    });
}

void TxComboBox::SetItemIndex(int index)
{
    setCurrentIndex(index);
    if (index >= 0)
        remembered_ = index;
}

bool TxComboBox::ListOpen() const
{
    return view() != nullptr && view()->isVisible();
}

void TxComboBox::TextChanged()
{
    if (searching_)
        return;
    if (KeyLen > 0) {
        const QString text = currentText();
        const std::string key = ComboSearchKey(text.toStdString(), KeyLen, KeyTerm.toStdString());
        if (!key.empty()) {
            // Text that starts with a double-byte character is not searched, and the current
            // index, -1 included, becomes the remembered one.
            if (StartsWithDoubleByte(text.toStdString())) {
                remembered_ = currentIndex();
            } else {
                std::vector<std::string> items;
                for (int i = 0; i < count(); ++i)
                    items.push_back(itemText(i).toStdString());
                const int found = FindItemByCode(items, key, currentIndex());
                if (found >= 0) {
                    remembered_ = found;
                } else {
                    // No match: the selection is cleared and the editable text becomes just the
                    // key, with the caret at its end.
                    searching_ = true;
                    const QString keyText = QString::fromStdString(key);
                    setCurrentIndex(-1);
                    if (isEditable()) {
                        setEditText(keyText);
                        lineEdit()->setCursorPosition(static_cast<int>(keyText.length()));
                    }
                    searching_ = false;
                }
            }
        }
    }
    emit OnChange();
    update();
}

void TxComboBox::SelectRemembered()
{
    // With nothing remembered and nothing selected, the typed text stays:
    // selecting "no item" again would only wipe it.
    if (remembered_ < 0 && currentIndex() < 0)
        return;
    searching_ = true;
    setCurrentIndex(remembered_);
    if (remembered_ >= 0 && isEditable())
        setEditText(itemText(remembered_));
    searching_ = false;
}

void TxComboBox::showPopup()
{
    QComboBox::showPopup();
    if (view() != nullptr)
        view()->setMinimumWidth(DropDownWidth > 0 ? DropDownWidth : width());
}

void TxComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // If an item is current or nothing was remembered, only the editable text is reset to the
    // remembered item's. Otherwise the remembered item is selected again.
    if (currentIndex() >= 0 || remembered_ < 0) {
        if (remembered_ >= 0 && isEditable()) {
            searching_ = true;
            setEditText(itemText(remembered_));
            searching_ = false;
        }
    } else {
        SelectRemembered();
    }
}

void TxComboBox::keyPressEvent(QKeyEvent* e)
{
    int key = e->key();
    if (OnKeyDown) {
        // OnKeyDown may change the key; setting it to 0 swallows the press.
        OnKeyDown(key, e->modifiers());
        if (key == 0)
            return;
    }
    if (key == Qt::Key_Delete) {
        const bool caretAtStart = isEditable() && lineEdit()->cursorPosition() == 0;
        // Delete resets to the first item when the list is open, the caret is at the start or the
        // text is empty. Anywhere else it deletes as usual.
        if (ListOpen() || caretAtStart || currentText().isEmpty()) {
            if (count() > 0) {
                remembered_ = 0;
                SelectRemembered();
            }
            e->accept();
            return;
        }
    }
    // Navigation keys move the focus only while the list is closed.
    if (!ListOpen() && HandleNavKey(this, e, KeyStyles))
        return;
    QComboBox::keyPressEvent(e);
}

void TxComboBox::DropCompleter()
{
    // The platform completes typed text from the items; the code search
    // must see the text as typed.
    if (isEditable() && completer() != nullptr)
        setCompleter(nullptr);
}

void TxComboBox::showEvent(QShowEvent* e)
{
    DropCompleter();
    QComboBox::showEvent(e);
}

void TxComboBox::focusInEvent(QFocusEvent* e)
{
    DropCompleter();
    QComboBox::focusInEvent(e);
    // Focus passing to or from the box's own popup is not a real enter, so the remembered item is
    // not reapplied.
    if (e->reason() != Qt::PopupFocusReason)
        SelectRemembered();
}

void TxComboBox::focusOutEvent(QFocusEvent* e)
{
    if (e->reason() != Qt::PopupFocusReason)
        SelectRemembered();
    QComboBox::focusOutEvent(e);
}

void TxComboBox::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange && isEditable() && hasFocus()) {
        // On a font change the caret and selection are saved before the base handling and restored
        // after it.
        const int pos = lineEdit()->cursorPosition();
        const int selStart = lineEdit()->selectionStart();
        const int selLength = static_cast<int>(lineEdit()->selectedText().length());
        QComboBox::changeEvent(e);
        if (selStart >= 0)
            lineEdit()->setSelection(selStart, selLength);
        else
            lineEdit()->setCursorPosition(pos);
        update();
        return;
    }
    QComboBox::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        update();
}
