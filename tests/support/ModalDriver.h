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
// screen it leads to), each acts on its own window. A window goes to the
// earliest set-up action that takes it, so actions that take any window act
// in the order the test set them up. An action that records a failure and leaves its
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
#include <list>
#include <string>
#include <vector>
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

// The actions that wait, in the order the test set them up. A window goes
// to the earliest waiting action that takes its kind: two actions that both
// take any window act in the order they were set up, whichever of their
// timers a busy machine fires first.
struct Waiting {
    int ticket;
    std::function<bool(QWidget*)> takes;
    QTimer* timer;
    std::string what;
};
inline std::list<Waiting>& WaitingActions()
{
    static std::list<Waiting> waiting;
    return waiting;
}
inline bool EarliestToTake(int ticket, QWidget* window)
{
    for (const Waiting& w : WaitingActions()) {
        if (w.ticket == ticket)
            return true;
        if (w.takes(window))
            return false;
    }
    return false;
}
inline void StopWaiting(int ticket)
{
    WaitingActions().remove_if([ticket](const Waiting& w) { return w.ticket == ticket; });
    --PendingActions();
}

// Polls for the next active modal window the action takes and acts on it
// once it is the active window; fails the test at the deadline.
inline void WhenShows(std::function<bool(QWidget*)> takes, std::function<void(QWidget*)> act, qint64 deadlineMs,
                      std::string what)
{
    static int lastTicket = 0;
    const int ticket = ++lastTicket;
    auto* timer = new QTimer;
    WaitingActions().push_back({ticket, takes, timer, what});
    timer->setInterval(5);
    ++PendingActions();
    const QDeadlineTimer deadline(deadlineMs);
    QObject::connect(timer, &QTimer::timeout,
                     [timer, ticket, deadline, takes = std::move(takes), act = std::move(act), what = std::move(what)] {
                         QWidget* window = QApplication::activeModalWidget();
                         const bool fresh = window && window->isVisible() &&
                                            !window->property(ActedProperty).toBool() && takes(window) &&
                                            EarliestToTake(ticket, window);
                         // The user works on the window once it is the active one.
                         if (fresh && !window->isActiveWindow())
                             window->activateWindow();
                         if (fresh && window->isActiveWindow()) {
                             timer->stop();
                             timer->deleteLater();
                             StopWaiting(ticket);
                             ActOn(window, act);
                         } else if (deadline.hasExpired()) {
                             timer->stop();
                             timer->deleteLater();
                             StopWaiting(ticket);
                             ADD_FAILURE() << "no " << what << " showed";
                         }
                     });
    timer->start();
}

// A case's actions end with the case: one still waiting would act on the
// next case's windows with what it captured of this one. Stops them and
// answers what each waited for.
inline std::vector<std::string> EndWaitingActions()
{
    std::vector<std::string> left;
    for (const Waiting& w : WaitingActions()) {
        w.timer->stop();
        w.timer->deleteLater();
        --PendingActions();
        left.push_back(w.what);
    }
    WaitingActions().clear();
    return left;
}

}  // namespace modal_driver

// deadlineMs: how long the window may take to show, longer where a slow
// step (a transfer) comes first. The action runs on the next modal window,
// whatever it is.
inline void WhenModalShows(std::function<void(QWidget*)> act, qint64 deadlineMs = modal_driver::ShowDeadlineMs)
{
    modal_driver::WhenShows([](QWidget*) { return true; }, std::move(act), deadlineMs, "modal window");
}

// The action runs on the next modal window of class Window (a QObject with
// Q_OBJECT), found among the application's windows by its class.
template <class Window, class Act>
void WhenModalShows(Act act, qint64 deadlineMs = modal_driver::ShowDeadlineMs)
{
    modal_driver::WhenShows([](QWidget* window) { return qobject_cast<Window*>(window) && window->isModal(); },
                            [act = std::move(act)](QWidget* window) { act(static_cast<Window*>(window)); }, deadlineMs,
                            Window::staticMetaObject.className());
}
