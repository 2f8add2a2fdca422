#pragma once
// Waiting in a test for what the event loop brings: events are processed
// until the condition holds or a minute passes (a loaded two-core machine
// can be slow; the limit only ends a failing test).

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace testsupport {

template <class Condition>
bool WaitFor(Condition condition)
{
    const QDeadlineTimer deadline(60000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace testsupport
