#include "controls/widgets/KeyReleaseGuard.h"

#include <QApplication>
#include <QKeyEvent>

void KeyReleaseGuard::Install()
{
    if (!qApp)
        return;
    static QPointer<KeyReleaseGuard> guard;
    if (!guard)
        guard = new KeyReleaseGuard(qApp);
    // Installing again moves the filter to the front.
    qApp->installEventFilter(guard);
}

bool KeyReleaseGuard::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (type == QEvent::KeyPress) {
        presses_[key] = Press{widget->window()};
        return false;
    }
    const auto press = presses_.find(key);
    if (press == presses_.end())
        return false;
    // A release passed on from a control to its parents comes here once per
    // receiver: the first one settles it.
    const bool elsewhere = press->second.Window != widget->window();
    presses_.erase(press);
    return elsewhere;
}
