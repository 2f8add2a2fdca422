/*
 * Watches a widget's events through a filter object parented to it and, at the first paint, queues
 * the call once.
 */
#include "app/main/FirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QWidget& widget, std::function<void()> call) : QObject(&widget), call_(std::move(call))
    {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && call_) {
            watched->removeEventFilter(this);
            // Queued, so that the paint itself is done first.
            QTimer::singleShot(0, std::move(call_));
            // Emptied so that a later event on this filter can never queue the call again.
            call_ = nullptr;
        }
        // False lets the paint reach the widget.
        return false;
    }

private:
    std::function<void()> call_;
};

}  // namespace

void CallAfterFirstPaint(QWidget& widget, std::function<void()> call)
{
    new FirstPaintWatch(widget, std::move(call));
}
