#pragma once
// Acting on a modal window that the code under test is about to open: the
// action runs once the next modal window shows (each showing of a window is
// acted on once), inside its modal loop, as soon as it is the active
// window. When none shows within a minute the test fails: the window often
// follows a database backup or restore that the screen runs first, and on a
// busy two-core machine that alone can take far longer than the box takes
// to answer (the deadline only bounds a test that fails).
//
// WhenModalShows<T> waits for a window of class T and leaves every other
// window alone: where several actions wait at once (the logon box, then the
// screen it leads to), each acts on its own window whichever of their
// timers fires first. An action that records a failure and leaves its
// window open (an ASSERT that returned before the key that closes it)
// gets the window closed for it, so the test ends with its failure instead
// of waiting in the window's modal loop.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <functional>
#include <string>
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

// The failed parts the running test has recorded so far.
inline int FailedParts()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr)
        return 0;
    const ::testing::TestResult* result = test->result();
    int failed = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        if (result->GetTestPartResult(i).failed())
            ++failed;
    return failed;
}

// Runs the action on the window; when the action failed and the window is
// still open, the window is closed as its Esc would.
inline void ActOn(QWidget* window, const std::function<void(QWidget*)>& act)
{
    window->setProperty(ActedProperty, true);
    new HideWatch(window);
    const QPointer<QWidget> acted(window);
    const int failedBefore = FailedParts();
    try {
        act(window);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "the action on " << window->metaObject()->className() << " threw: " << error.what();
    }
    if (!acted || !acted->isVisible() || FailedParts() == failedBefore)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(acted.data()))
        dialog->done(QDialog::Rejected);
    else
        acted->close();
}

// Polls for the next window that matches and acts on it once it is the
// active modal window; fails the test at the deadline.
inline void WhenShows(std::function<QWidget*()> find, std::function<void(QWidget*)> act, qint64 deadlineMs,
                      std::string what)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    ++PendingActions();
    const QDeadlineTimer deadline(deadlineMs);
    QObject::connect(timer, &QTimer::timeout,
                     [timer, deadline, find = std::move(find), act = std::move(act), what = std::move(what)] {
                         QWidget* window = find();
                         const bool fresh = window && window->isVisible() &&
                                            !window->property(ActedProperty).toBool() &&
                                            QApplication::activeModalWidget() == window;
                         // The user works on the window once it is the active one.
                         if (fresh && !window->isActiveWindow())
                             window->activateWindow();
                         if (fresh && window->isActiveWindow()) {
                             timer->stop();
                             timer->deleteLater();
                             --PendingActions();
                             ActOn(window, act);
                         } else if (deadline.hasExpired()) {
                             timer->stop();
                             timer->deleteLater();
                             --PendingActions();
                             ADD_FAILURE() << "no " << what << " showed";
                         }
                     });
    timer->start();
}

}  // namespace modal_driver

// deadlineMs: how long the window may take to show, longer where a slow
// step (a transfer) comes first. The action runs on the next modal window,
// whatever it is.
inline void WhenModalShows(std::function<void(QWidget*)> act, qint64 deadlineMs = modal_driver::ShowDeadlineMs)
{
    modal_driver::WhenShows([] { return QApplication::activeModalWidget(); }, std::move(act), deadlineMs,
                            "modal window");
}

// The action runs on the next modal window of class Window (a QObject with
// Q_OBJECT), found among the application's windows by its class.
template <class Window, class Act>
void WhenModalShows(Act act, qint64 deadlineMs = modal_driver::ShowDeadlineMs)
{
    modal_driver::WhenShows(
        [] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (qobject_cast<Window*>(window) && window->isVisible() && window->isModal() &&
                    !window->property(modal_driver::ActedProperty).toBool())
                    return window;
            return static_cast<QWidget*>(nullptr);
        },
        [act = std::move(act)](QWidget* window) { act(static_cast<Window*>(window)); }, deadlineMs,
        Window::staticMetaObject.className());
}
