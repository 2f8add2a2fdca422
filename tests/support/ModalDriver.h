#pragma once
// Acting on a modal window that the code under test is about to open: the
// action runs once the next modal window shows (each showing of a window is
// acted on once), inside its modal loop, as soon as it is the active
// window. When none shows within a minute the test fails: the window often
// follows a database backup or restore that the screen runs first, and on a
// busy two-core machine that alone can take far longer than the box takes
// to answer (the deadline only bounds a test that fails).

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace modal_driver {

constexpr const char* ActedProperty = "modalDriverActed";
constexpr qint64 ShowDeadlineMs = 60000;

// How many actions wait for a modal window: while one waits, a window that
// shows is expected (UnexpectedBoxGuard.h leaves it alone).
inline int& PendingActions()
{
    static int pending = 0;
    return pending;
}

// Clears the mark when the window hides, so that the next showing of the
// same window (a dialog run again) counts as new.
class HideWatch : public QObject {
public:
    explicit HideWatch(QWidget* window) : QObject(window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            watched->setProperty(ActedProperty, false);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

}  // namespace modal_driver

// deadlineMs: how long the window may take to show, longer where a slow
// step (a transfer) comes first.
inline void WhenModalShows(std::function<void(QWidget*)> act, qint64 deadlineMs = modal_driver::ShowDeadlineMs)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    ++modal_driver::PendingActions();
    const QDeadlineTimer deadline(deadlineMs);
    QObject::connect(timer, &QTimer::timeout, [timer, deadline, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool fresh = modal && modal->isVisible() && !modal->property(modal_driver::ActedProperty).toBool();
        // The user works on the window once it is the active one.
        if (fresh && !modal->isActiveWindow())
            modal->activateWindow();
        if (fresh && modal->isActiveWindow()) {
            timer->stop();
            timer->deleteLater();
            --modal_driver::PendingActions();
            modal->setProperty(modal_driver::ActedProperty, true);
            new modal_driver::HideWatch(modal);
            act(modal);
        } else if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            --modal_driver::PendingActions();
            ADD_FAILURE() << "no modal window showed";
        }
    });
    timer->start();
}
