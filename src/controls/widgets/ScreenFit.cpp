#include "controls/widgets/ScreenFit.h"

#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

constexpr const char* AnchorsProperty = "ledrixShrinkAnchors";

// How far a control moves and how much it gives up along one axis, given
// whether it is pinned to the near (left, top) and the far edge.
struct AxisShift {
    int move = 0;
    int shrink = 0;
};

AxisShift ShiftAlong(bool near, bool far, int by)
{
    if (far && near)
        return {0, by};
    if (far)
        return {by, 0};
    return {};
}

// Watches the form's window until the window system has framed it and the
// frame lies inside the free area.
class FramedPlacement final : public QObject {
public:
    FramedPlacement(QWidget& form, QWindow& window, const QRect& freeArea)
        : QObject(&form), form_(&form), window_(&window), freeArea_(freeArea)
    {
        window.installEventFilter(this);
        // A window manager that frames a window where it stands may send the
        // window nothing it would act on: the frame is looked for now and
        // then as well, for a while.
        connect(&poll_, &QTimer::timeout, this, [this] {
            if (++polls_ > MaxPolls) {
                Stop();
                return;
            }
            Check();
        });
        poll_.start(PollMs);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == window_ && form_ && (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize))
            Check();
        return false;
    }

private:
    // The window's own frame, as the window system now tells it: the form's
    // frame geometry is learnt only when the form moves or resizes, and a
    // window manager that frames a window where it stands moves neither.
    void Check()
    {
        if (!form_ || !window_ || !form_->isVisible() || window_->frameMargins().isNull())
            return;  // not framed yet
        const QRect frame = window_->frameGeometry();
        if (!freeArea_.contains(frame)) {
            const int left = std::clamp(frame.x(), freeArea_.left(),
                                        std::max(freeArea_.left(), freeArea_.right() + 1 - frame.width()));
            const int top = std::clamp(frame.y(), freeArea_.top(),
                                       std::max(freeArea_.top(), freeArea_.bottom() + 1 - frame.height()));
            window_->setFramePosition(QPoint(left, top));
            // A frame larger than the area is placed once; it cannot lie
            // inside.
            if (frame.width() <= freeArea_.width() && frame.height() <= freeArea_.height())
                return;
        }
        Stop();
    }

    void Stop()
    {
        poll_.stop();
        if (window_)
            window_->removeEventFilter(this);
        deleteLater();
    }

    static constexpr int PollMs = 100;
    static constexpr int MaxPolls = 100;
    QTimer poll_;
    int polls_ = 0;
    QPointer<QWidget> form_;
    QPointer<QWindow> window_;
    QRect freeArea_;
};

}  // namespace

void KeepInFreeAreaOnceFramed(QWidget& form, const QRect& freeArea)
{
    if (QWindow* window = form.windowHandle())
        new FramedPlacement(form, *window, freeArea);
}

QSize WindowDecorations(const QWidget& form)
{
    const QSize extra = form.frameGeometry().size() - form.size();
    if (extra.width() > 0 || extra.height() > 0)
        return extra;
    return {0, form.style()->pixelMetric(QStyle::PM_TitleBarHeight)};
}

QSize Overhang(const QSize& content, const QWidget& form, const QRect& freeArea)
{
    const QSize needed = content + WindowDecorations(form);
    return {std::max(0, needed.width() - freeArea.width()), std::max(0, needed.height() - freeArea.height())};
}

void MoveIntoFreeArea(QWidget& form, const QRect& freeArea)
{
    const QSize extra = WindowDecorations(form);
    const int left = std::clamp(form.x(), freeArea.left(),
                                std::max(freeArea.left(), freeArea.right() + 1 - form.width() - extra.width()));
    const int top = std::clamp(form.y(), freeArea.top(),
                               std::max(freeArea.top(), freeArea.bottom() + 1 - form.height() - extra.height()));
    form.move(left, top);
}

void SetShrinkAnchors(QWidget& control, Qt::Edges edges)
{
    control.setProperty(AnchorsProperty, QVariant::fromValue(static_cast<int>(edges)));
}

void ShrinkAnchoredChildren(QWidget& parent, const QSize& by)
{
    if (by.isNull())
        return;
    for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant anchors = child->property(AnchorsProperty);
        if (!anchors.isValid() || child->isWindow())
            continue;
        const Qt::Edges edges(anchors.toInt());
        const AxisShift x = ShiftAlong(edges.testFlag(Qt::LeftEdge), edges.testFlag(Qt::RightEdge), by.width());
        const AxisShift y = ShiftAlong(edges.testFlag(Qt::TopEdge), edges.testFlag(Qt::BottomEdge), by.height());
        const QRect was = child->geometry();
        child->setGeometry(was.x() - x.move, was.y() - y.move, was.width() - x.shrink, was.height() - y.shrink);
        // What the control really gave up: one that keeps a size of its own
        // (a strip of equal cells) may give up more than asked.
        ShrinkAnchoredChildren(*child, was.size() - child->size());
    }
}

bool KeyRowMustClose(const std::vector<QWidget*>& keys, int right)
{
    if (keys.empty())
        return false;
    const int left = keys.front()->x();
    const int span = keys.back()->geometry().right() + 1 - left;
    return span > 0 && right - left < span;
}

void PlaceKeysInRows(const std::vector<QWidget*>& keys, int right, int perRow, int rowGap)
{
    if (keys.size() < 3 || perRow < 1)
        return;
    const int left = keys[0]->x();
    const int top = keys[0]->y();
    const int spacing = keys[2]->x() - keys[1]->geometry().right() - 1;
    const int width = std::max(1, (right - left - (perRow - 1) * spacing) / perRow);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int column = static_cast<int>(i) % perRow;
        const int line = static_cast<int>(i) / perRow;
        keys[i]->setGeometry(left + column * (width + spacing), top + line * (keys[i]->height() + rowGap), width,
                             keys[i]->height());
    }
}

void CloseUpFromRight(const std::vector<QWidget*>& shown, int left)
{
    if (shown.empty())
        return;
    const int right = shown.back()->geometry().right() + 1;
    const int count = static_cast<int>(shown.size());
    const int spacing = count > 1 ? shown[1]->x() - shown[0]->geometry().right() - 1 : 0;
    const int width = std::max(1, (right - left - spacing * (count - 1)) / count);
    int x = right;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        x -= width;
        (*it)->setGeometry(x, (*it)->y(), width, (*it)->height());
        x -= spacing;
    }
}
