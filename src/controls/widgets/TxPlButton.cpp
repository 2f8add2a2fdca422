/*
 * Owner-drawn button widget. Each paint fills the background (a gradient, the parent's colour or
 * its own colour), then draws a picture, up to two captions, a frame chosen by the style and a
 * focus rectangle. pressed_ marks a left press that began on the button, and showPressed_ marks
 * the sunken look, which leaving the button lifts and re-entering restores. Click ends a
 * containing QDialog with ModalResult and then runs OnClick. The button filters its top-level
 * window's key presses so that a Cancel button takes Esc.
 */
#include "controls/widgets/TxPlButton.h"

#include "controls/widgets/KeyReleaseGuard.h"

#include <QDialog>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

#include "controls/widgets/VclColors.h"

namespace {
TRgb ToRgb(const QColor& c)
{
    // Converts a colour to the component form GradientRow takes.
    return {c.red(), c.green(), c.blue()};
}
}  // namespace

TxPlButton::TxPlButton(const QString& name, QWidget* parent)
    : QWidget(parent), gradBegin_(vcl::clWhite), gradEnd_(vcl::clSilver), color_(vcl::clBtnFace())
{
    setObjectName(name);
    captionA_.Caption = name;
    // Default size 75×26; caption A starts out as the object name.
    resize(75, 26);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    KeyReleaseGuard::Install();
}

void TxPlButton::SetButtonStyle(TxPlButtonStyle style)
{
    style_ = style;
    ApplyShape();
    update();
}

void TxPlButton::SetFlatFrameType(TxPlBtnFrameType type)
{
    frameType_ = type;
    update();
}

void TxPlButton::SetGradation(bool on)
{
    gradation_ = on;
    // Gradation and parent colour do not combine: turning gradation on drops the parent colour,
    // and SetColor drops it too.
    if (on)
        parentColor_ = false;
    update();
}

void TxPlButton::SetGradBeginColor(const QColor& c)
{
    gradBegin_ = c;
    update();
}

void TxPlButton::SetGradEndColor(const QColor& c)
{
    gradEnd_ = c;
    update();
}

void TxPlButton::SetColor(const QColor& c)
{
    color_ = c;
    parentColor_ = false;
    update();
}

void TxPlButton::SetParentColor(bool on)
{
    parentColor_ = on;
    update();
}

void TxPlButton::SetCaptionA(const TxPlBtnCaption& caption)
{
    captionA_ = caption;
    update();
}

void TxPlButton::SetCaptionB(const TxPlBtnCaption& caption)
{
    captionB_ = caption;
    update();
}

void TxPlButton::SetCaptionLineSpace(int pixels)
{
    lineSpace_ = pixels;
    update();
}

void TxPlButton::SetCaptionTop(int top)
{
    captionTop_ = top;
    // An explicit top turns vertical centring off.
    vertCenter_ = false;
    update();
}

void TxPlButton::SetCaptionVertCenter(bool on)
{
    vertCenter_ = on;
    update();
}

void TxPlButton::SetImage(const TxPlBtnImage& image)
{
    image_ = image;
    update();
}

void TxPlButton::SetHasFocus(bool on)
{
    hasFocus_ = on;
    // HasFocus decides whether the button can take focus. It also gates the pressed caption shift,
    // the etched disabled look, the Enter click, the Esc click and the focus frame.
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

void TxPlButton::Click()
{
    pressed_ = showPressed_ = false;
    // Inside a QDialog, a nonzero ModalResult closes the dialog through done. Zero only sets the
    // result to 0 and leaves the dialog open.
    if (auto* dialog = qobject_cast<QDialog*>(window())) {
        if (ModalResult != 0)
            dialog->done(ModalResult);
        else
            dialog->setResult(0);
    }
    if (OnClick)
        OnClick(this);
    update();
}

void TxPlButton::ApplyShape()
{
    if (style_ == bsRoundRect || style_ == bsRoundRectNoFrame) {
        QPainterPath path;
        // The rounded path is one pixel larger than the widget and has radius 5. resizeEvent
        // reapplies the mask because the mask depends on the size.
        path.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), 5, 5);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    } else {
        clearMask();
    }
}

void TxPlButton::DrawCaption(QPainter& p, const TxPlBtnCaption& caption, int top)
{
    if (caption.Caption.isEmpty())
        return;
    const QFontMetrics fm(font());
    // A pressed, focusable button shifts its caption one pixel down and to the right.
    const int shift = showPressed_ && hasFocus_ ? 1 : 0;
    const auto draw = [&](int x, const QString& text) {
        const auto drawAt = [&](int dx, int dy, const QColor& colour) {
            p.setPen(colour);
            p.drawText(x + dx, top + dy + fm.ascent(), text);
        };
        if (!isEnabled() && hasFocus_) {
            // A disabled, focusable button draws etched text: a highlight copy one pixel
            // down-right under a shadow copy.
            drawAt(1, 1, vcl::clBtnHighlight());
            drawAt(0, 0, vcl::clBtnShadow());
        } else {
            drawAt(shift, shift, isEnabled() ? palette().color(QPalette::ButtonText) : vcl::clGrayText);
        }
    };
    TxPlBtnAlignment alignment = caption.Alignment;
    // Even spreading of a single character is replaced by centring.
    if (alignment == taEven && caption.Caption.length() == 1)
        alignment = taCenter;
    const int textWidth = fm.horizontalAdvance(caption.Caption);
    switch (alignment) {
    case taCenter:
        // Example: width 75 and text width 31 give x = 22.
        draw((width() - textWidth) / 2, caption.Caption);
        break;
    case taLeft:
        draw(caption.Left + 2, caption.Caption);
        break;
    case taRight:
        draw(width() - caption.Right - 2 - textWidth, caption.Caption);
        break;
    case taEven: {
        std::vector<int> widths;
        std::vector<QString> chars;
        // Each character, or surrogate pair, is measured separately. EvenPositions places the
        // characters between the Left and Right margins, each inset by 2 pixels.
        for (int i = 0; i < caption.Caption.length(); ++i) {
            // A surrogate pair is one character, drawn whole.
            const int len = caption.Caption.at(i).isHighSurrogate() && i + 1 < caption.Caption.length() ? 2 : 1;
            chars.push_back(caption.Caption.mid(i, len));
            widths.push_back(fm.horizontalAdvance(chars.back()));
            i += len - 1;
        }
        const std::vector<int> lefts = EvenPositions(widths, caption.Left + 2, width() - caption.Right - 2);
        for (std::size_t i = 0; i < chars.size(); ++i)
            draw(lefts[i], chars[i]);
        break;
    }
    }
}

void TxPlButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    // 1. Background.
    if (gradation_) {
        // The gradient is drawn one horizontal line per row, with GradientRow giving each row's
        // colour.
        for (int y = 0; y < h; ++y) {
            const TRgb c = GradientRow(ToRgb(gradBegin_), ToRgb(gradEnd_), y, h);
            p.setPen(QColor(c.R, c.G, c.B));
            p.drawLine(0, y, w - 1, y);
        }
    } else {
        const QColor fill =
            parentColor_ && parentWidget() != nullptr ? parentWidget()->palette().color(QPalette::Window) : color_;
        p.fillRect(rect(), fill);
    }
    // 2. Picture.
    if (image_.Visible && !image_.Picture.isNull()) {
        // Centring writes the result into image_.Left/Top, so the stored position becomes the
        // centred one.
        if (image_.VertCenter)
            image_.Top = (h - image_.Picture.height()) / 2;
        if (image_.HorzCenter)
            image_.Left = (w - image_.Picture.width()) / 2;
        QPixmap picture = image_.Picture;
        if (image_.TransParent) {
            const QImage img = picture.toImage();
            // In transparent mode, every pixel with the bottom-left pixel's colour is masked out.
            // The picture is then drawn without the pressed shift or the disabled look.
            const QColor key = img.pixelColor(0, img.height() - 1);
            picture.setMask(QBitmap::fromImage(img.createMaskFromColor(key.rgb(), Qt::MaskInColor)));
            p.drawPixmap(image_.Left, image_.Top, picture);
        } else {
            const int shift = showPressed_ ? 1 : 0;
            if (!isEnabled() && hasFocus_) {
                QStyleOption option;
                option.initFrom(this);
                // A disabled, focusable button draws the style's disabled version of the picture.
                picture = style()->generatedIconPixmap(QIcon::Disabled, picture, &option);
            }
            p.drawPixmap(image_.Left + shift, image_.Top + shift, picture);
        }
    }
    // 3, 4. Captions.
    p.setFont(font());
    const QFontMetrics fm(font());
    const TCaptionTops tops = CaptionTops(vertCenter_, captionTop_, h, fm.height(), !captionA_.Caption.isEmpty(),
                                          fm.height(), !captionB_.Caption.isEmpty(), lineSpace_);
    if (vertCenter_)
        captionTop_ = captionA_.Caption.isEmpty() ? tops.Second : tops.First;
    drawnTops_ = tops;
    DrawCaption(p, captionA_, tops.First);
    DrawCaption(p, captionB_, tops.Second);
    // 5. Frame.
    const QRect r = rect();
    switch (style_) {
    case bsNormal:
        // Pressed: a shadow outline with a gray inner line. Otherwise the raised button frame. The
        // gray round-rect outline below follows the shape of the mask.
        if (showPressed_) {
            qDrawPlainRect(&p, r, vcl::clBtnShadow(), 1);
            qDrawPlainRect(&p, r.adjusted(1, 1, -1, -1), vcl::clGray, 1);
        } else {
            qDrawWinButton(&p, r, palette(), false);
        }
        break;
    case bsFlat:
        if (frameType_ == bffFlat)
            qDrawPlainRect(&p, r, vcl::clBtnShadow(), 1);
        else
            qDrawShadeRect(&p, r, palette(), frameType_ == bffEtched, 1, 0);
        break;
    case bsRoundRect:
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(117, 117, 117), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRect(0, 0, w - 1, h - 1), 5, 5);
        break;
    case bsFlatNoFrame:
    case bsRoundRectNoFrame:
        break;
    }
    // 6. Focus frame.
    if (hasFocus_ && hasFocus()) {
        if (style_ == bsRoundRect || style_ == bsRoundRectNoFrame) {
            p.setPen(QPen(QColor(32, 32, 32), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRect(2, 2, w - 4, h - 4), 4, 4);
        } else {
            QRect focus = r.adjusted(3, 3, -3, -3);
            if (style_ == bsFlat && frameType_ == bffBump)
                focus.adjust(0, 0, 1, 1);
            if (style_ == bsFlat && frameType_ == bffEtched)
                focus.adjust(0, 0, -1, -1);
            // The dotted focus rectangle, drawn whatever the style thinks of
            // showing focus only after keyboard moves.
            p.setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(focus.adjusted(0, 0, -1, -1));
        }
    }
}

void TxPlButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        // A press takes the focus only if the button is focusable. OnMouseDown runs for every
        // button.
        if (hasFocus_)
            setFocus(Qt::MouseFocusReason);
        pressed_ = showPressed_ = true;
        update();
    }
    const QPoint pos = e->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(this, e->button(), e->modifiers(), pos.x(), pos.y());
}

void TxPlButton::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
        // It is a click only when the left press began on the button and is released inside it.
        // OnMouseUp runs before Click.
        const bool click = pressed_ && rect().contains(pos);
        pressed_ = showPressed_ = false;
        update();
        if (OnMouseUp)
            OnMouseUp(this, e->button(), e->modifiers(), pos.x(), pos.y());
        if (click)
            Click();
        return;
    }
    if (OnMouseUp)
        OnMouseUp(this, e->button(), e->modifiers(), pos.x(), pos.y());
}

void TxPlButton::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier && hasFocus_) {
            Click();
        } else {
            // Enter with a modifier reaches the button's own handling: the
            // click event without the dialog's result.
            showPressed_ = true;
            update();
            if (OnClick)
                OnClick(this);
        }
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TxPlButton::keyReleaseEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        showPressed_ = false;
        update();
    }
    QWidget::keyReleaseEvent(e);
}

void TxPlButton::enterEvent(QEnterEvent* e)
{
    QWidget::enterEvent(e);
    const QPoint pos = e->position().toPoint();
    if (OnMouseEnter)
        OnMouseEnter(this, Qt::NoModifier, pos.x(), pos.y());
    // Re-entering during a press restores the sunken look. Leaving lifts it but keeps pressed_, so
    // a later release inside still clicks.
    if (pressed_) {
        showPressed_ = true;
        update();
    }
}

void TxPlButton::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    // The leave event carries no position, so the cursor position is used.
    const QPoint pos = mapFromGlobal(QCursor::pos());
    if (OnMouseLeave)
        OnMouseLeave(this, Qt::NoModifier, pos.x(), pos.y());
    showPressed_ = false;
    update();
}

void TxPlButton::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    ApplyShape();
}

void TxPlButton::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    if (hasFocus_)
        update();
}

void TxPlButton::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    if (hasFocus_)
        update();
}

void TxPlButton::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        update();
    if (e->type() == QEvent::PaletteChange && parentColor_)
        update();
}

bool TxPlButton::event(QEvent* e)
{
    // The top-level window can change when the button is reparented or shown, so the watched
    // window is checked again at both times.
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show)
        WatchWindow();
    return QWidget::event(e);
}

void TxPlButton::WatchWindow()
{
    QWidget* w = window();
    // Nothing is watched when the button is itself a top-level window. The filter moves from the
    // old window to the new one.
    if (w == watchedWindow_ || w == this)
        return;
    if (watchedWindow_ != nullptr)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = w;
    watchedWindow_->installEventFilter(this);
}

bool TxPlButton::eventFilter(QObject* watched, QEvent* e)
{
    // Esc that no control of the window took clicks the Cancel button.
    if (watched == watchedWindow_ && e->type() == QEvent::KeyPress && Cancel && hasFocus_ && isEnabled() &&
        isVisible()) {
        auto* key = static_cast<QKeyEvent*>(e);
        // The keypad flag is ignored; Esc with any other modifier is passed on.
        if (key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
