/*
 * Builds the widgets the dialogs share: a white header panel with the information icon, labels
 * placed on it, buttons and edits of the program's own widget classes, and captions that resize
 * themselves. Every widget is created with a parent, so Qt's object tree owns and deletes it, and
 * callers keep only raw pointers. FilterKey, paired with IsDigitKey or IsDigitOrLetterKey,
 * restricts the characters that can be typed.
 */
#include "foundation/screens/LogonWidgets.h"

#include "controls/widgets/TxEdit.h"
#include "controls/widgets/TxPlButton.h"

#include <QEvent>
#include <QLabel>
#include <QStyle>
#include <QWidget>

THeaderPanel MakeHeaderPanel(QWidget* form, int height)
{
    THeaderPanel header;
    header.Panel = new QWidget(form);
    header.Panel->setObjectName(QStringLiteral("pnlHeader"));
    // Without auto-fill, the white palette would not paint the panel's background.
    header.Panel->setAutoFillBackground(true);
    QPalette palette = header.Panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    header.Panel->setPalette(palette);
    header.Panel->setGeometry(0, 0, form->width(), height);
    header.Picture = new QLabel(header.Panel);
    header.Picture->setObjectName(QStringLiteral("Image1"));
    const int size = 32;
    // Centers the 32-pixel icon vertically: a height of 56 puts its top at 12.
    header.Picture->setGeometry(12, (height - size) / 2, size, size);
    header.Picture->setPixmap(form->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(size, size));
    return header;
}

QLabel* MakeHeaderLabel(const THeaderPanel& header, const QString& name, int left, int top)
{
    auto* label = new QLabel(header.Panel);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    // Leaves an 8-pixel right margin, with a fixed 18-pixel height for one line of plain text.
    label->setGeometry(left, top, header.Panel->width() - left - 8, 18);
    return label;
}

TxPlButton* MakeDialogButton(const QString& name, const QString& caption, int modalResult, QWidget* parent)
{
    auto* button = new TxPlButton(name, parent);
    // The caption struct is read, changed and set back, so its other fields stay as the button had
    // them.
    TxPlBtnCaption text = button->CaptionA();
    text.Caption = caption;
    button->SetCaptionA(text);
    button->ModalResult = modalResult;
    return button;
}

TxEdit* MakeEdit(const QString& name, QWidget* parent, int left, int top, int width, const QString& hint)
{
    auto* edit = new TxEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(left, top, width, 22);
    if (!hint.isEmpty())
        edit->setToolTip(hint);
    return edit;
}

namespace {

// A caption that keeps the size of its text. The screens take the
// operator's own font when they first show, after their labels were made:
// a label sized once would keep the narrower font's width and cut its text.
class TAutoSizeLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            adjustSize();
    }
};

}  // namespace

QLabel* MakeLabel(const QString& name, const QString& caption, QWidget* parent, int left, int top)
{
    QLabel* label = new TAutoSizeLabel(caption, parent);
    label->setObjectName(name);
    label->move(left, top);
    // Sizes the label to the caption in the current font; TAutoSizeLabel repeats this on each
    // later font change.
    label->adjustSize();
    return label;
}

void FilterKey(QChar& key, bool (*keep)(QChar))
{
    // Control characters are editing keys and shortcuts, not text.
    if (key.unicode() < 0x20 || key.unicode() == 0x7f || keep(key))
        return;
    // The null character marks the key as dropped.
    key = QChar(0);
}

bool IsDigitKey(QChar c)
{
    // Only ASCII digits pass; other Unicode digits are rejected.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsDigitOrLetterKey(QChar c)
{
    return IsDigitKey(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}
