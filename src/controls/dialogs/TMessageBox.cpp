/*
 * Builds the older message box at a fixed design size and lays it out again from a TMessageInfoRec
 * on each SetupMessageBox call, so the constructor's default layout is replaced before the box is
 * shown. The kind decides which buttons show and what they return, whether there are memo lines
 * decides the height, and the agree box can hold OK disabled. showEvent then places the box and
 * gives focus to the cancel button, which in kind 1 is the only button and reads OK.
 * ShowMessageBox runs these steps for one modal show.
 */
#include "controls/dialogs/TMessageBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

#include "controls/dialogs/DialogKeys.h"
#include "controls/dialogs/MessageBoxOwner.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxPlButton.h"

namespace {

// Everything from the memo down is placed from these: the agree box sits at 218 (60 + 150 + 8) and
// the buttons at 253, forty pixels above the bottom.
constexpr int DesignWidth = 504;
constexpr int DesignHeight = 293;
constexpr int MemoTop = 60;
constexpr int MemoHeight = 150;
constexpr int AgreeTop = MemoTop + MemoHeight + 8;
constexpr int ButtonTop = DesignHeight - 40;

void SetCaption(TxPlButton* button, const QString& text)
{
    // Only the caption text changes; the rest of the button's caption record is written back as it
    // was read.
    TxPlBtnCaption caption = button->CaptionA();
    caption.Caption = text;
    button->SetCaptionA(caption);
}

}  // namespace

void InitMessageInfo(TMessageInfoRec& info)
{
    info = TMessageInfoRec{};
}

TMessageBox::TMessageBox(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("MessageBox"));
    lblMain = new QLabel(this);
    lblMain->setObjectName(QStringLiteral("lblMain"));
    lblMain->setWordWrap(true);
    lblMain->setTextFormat(Qt::PlainText);
    lblMain->setGeometry(16, 12, DesignWidth - 32, MemoTop - 20);
    MessageArea = new QPlainTextEdit(this);
    MessageArea->setObjectName(QStringLiteral("MessageArea"));
    MessageArea->setReadOnly(true);
    MessageArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MessageArea->setGeometry(16, MemoTop, DesignWidth - 32, MemoHeight);
    cboxAgree = new TxCheckBox(QStringLiteral("同意する"), this);
    cboxAgree->setObjectName(QStringLiteral("cboxAgree"));
    cboxAgree->setGeometry(16, AgreeTop, DesignWidth - 32, 22);
    btnOK = new TxPlButton(QStringLiteral("btnOK"), this);
    btnCancel = new TxPlButton(QStringLiteral("btnCancel"), this);
    // OK runs from 296 to 386 and Cancel from 392 to 482, which leaves 22 pixels at the right
    // edge.
    btnOK->setGeometry(DesignWidth - 2 * 96 - 16, ButtonTop, 90, 28);
    btnCancel->setGeometry(DesignWidth - 96 - 16, ButtonTop, 90, 28);
    // Only kind 2 ties OK to the tick; in kind 3 the agree box shows but OK stays enabled.
    connect(cboxAgree, &QCheckBox::clicked, this, [this] {
        if (kind_ == 2)
            btnOK->setEnabled(cboxAgree->isChecked());
    });
    // The box is laid out once for a default record, so it has a usable layout even if the caller
    // never sets it up.
    SetupMessageBox(TMessageInfoRec{});
}

void TMessageBox::SetupMessageBox(const TMessageInfoRec& info)
{
    kind_ = info.Kind;
    position_ = info.Position;
    cboxAgree->setVisible(kind_ == 2 || kind_ == 3);
    btnOK->setVisible(true);
    btnCancel->setVisible(true);
    SetCaption(btnOK, QStringLiteral("OK"));
    // Both buttons are reset on every call before kind 1 changes them, so a box set up again with
    // another kind does not keep the single-OK layout.
    btnOK->ModalResult = 1;
    SetCaption(btnCancel, QStringLiteral("キャンセル"));
    btnCancel->ModalResult = 2;
    if (kind_ == 1) {
        btnOK->setVisible(false);
        SetCaption(btnCancel, QStringLiteral("OK"));
        btnCancel->ModalResult = 1;
    }
    setWindowTitle(QString::fromStdString(info.Caption));
    // Callers break the headline with "\r" (or "\r\n"); a label breaks only
    // at "\n".
    QString label = QString::fromStdString(info.LabelText);
    label.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lblMain->setText(label);
    QPalette palette = lblMain->palette();
    // The colour is stored as $BBGGRR: the default 255 gives red 255, green 0 and blue 0.
    const std::uint32_t c = info.LabelColor;
    palette.setColor(QPalette::WindowText, QColor(static_cast<int>(c & 0xFF), static_cast<int>(c >> 8 & 0xFF),
                                                  static_cast<int>(c >> 16 & 0xFF)));
    lblMain->setPalette(palette);

    QStringList lines;
    for (const auto& line : info.Lines)
        lines << QString::fromStdString(line);
    MessageArea->setPlainText(lines.join(QLatin1Char('\n')));
    const bool memo = !info.Lines.empty();
    MessageArea->setVisible(memo);
    // Without lines the box is shorter by the memo, and what lies below it
    // moves up.
    const int shift = memo ? 0 : MemoHeight;
    cboxAgree->move(cboxAgree->x(), AgreeTop - shift);
    btnOK->move(btnOK->x(), ButtonTop - shift);
    btnCancel->move(btnCancel->x(), ButtonTop - shift);
    setFixedSize(DesignWidth, DesignHeight - shift);

    // An empty agree text keeps the caption the box already had, which is the constructor's
    // caption by default.
    if (!info.AgreeText.empty())
        cboxAgree->setText(QString::fromStdString(info.AgreeText));
    // The tick is cleared on every setup, so in kind 2 OK starts disabled until the user ticks
    // again.
    cboxAgree->setChecked(false);
    btnOK->setEnabled(kind_ != 2);
}

void TMessageBox::reject()
{
    // Esc and the close box give 2 in every kind, even in kind 1, where the one visible button
    // returns 1.
    done(2);
}

void TMessageBox::keyPressEvent(QKeyEvent* event)
{
    // Presses that SwallowEscapePress reports as taken do not reach QDialog's default handling;
    // every other press does.
    if (!SwallowEscapePress(event))
        QDialog::keyPressEvent(event);
}

void TMessageBox::keyReleaseEvent(QKeyEvent* event)
{
    // Key-ups that HandleDialogKeyUp handles, with OK as the button it may press, stop here.
    if (!HandleDialogKeyUp(this, event, btnOK))
        QDialog::keyReleaseEvent(event);
}

void TMessageBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Position 7 with an owner keeps the place QDialog gave the box; any other position, or no
    // owner, centres it on the available area of its screen.
    if (position_ != 7 || !parentWidget()) {
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
    // Focus starts on the cancel button in every kind; in kind 1 that button is the visible OK.
    btnCancel->setFocus();
}

int ShowMessageBox(const TMessageInfoRec& info)
{
    // Each call builds a fresh box over the widget from MessageBoxOwner(), so no state carries
    // from one message to the next.
    TMessageBox box(MessageBoxOwner());
    box.SetupMessageBox(info);
    return ExecOverOwner(box);
}
