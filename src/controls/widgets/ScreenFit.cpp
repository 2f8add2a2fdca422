#include "controls/widgets/ScreenFit.h"

#include <QRect>
#include <QStyle>
#include <QVariant>
#include <QWidget>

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

}  // namespace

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
