#include "controls/dialogs/MessageBoxOwner.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace {

// A window a box may sit over: shown, and not a transient pop-up, tool tip
// or splash of its own.
bool CanOwn(const QWidget* window)
{
    if (window == nullptr || !window->isVisible() || !window->isWindow())
        return false;
    const Qt::WindowType type = window->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

}  // namespace

QWidget* MessageBoxOwner()
{
    if (QWidget* modal = QApplication::activeModalWidget(); CanOwn(modal))
        return modal;
    if (QWidget* active = QApplication::activeWindow(); CanOwn(active))
        return active;
    // No window is active: the most recently shown modal dialog still
    // open, else a visible main window.
    QWidget* owner = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!CanOwn(window))
            continue;
        if (window->isModal())
            return window;
        if (owner == nullptr || window->windowType() == Qt::Window)
            owner = window;
    }
    return owner;
}

int ExecOverOwner(QDialog& box)
{
    const QPointer<QWidget> owner = box.parentWidget();
    // Once the box is on the screen it goes to the top and takes the keys.
    QTimer::singleShot(0, &box, [&box] {
        if (!box.isVisible())
            return;
        box.raise();
        box.activateWindow();
    });
    const int result = box.exec();
    if (owner && owner->isVisible()) {
        owner->raise();
        owner->activateWindow();
    }
    return result;
}
