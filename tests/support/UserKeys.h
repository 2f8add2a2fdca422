#pragma once
// A key pressed and let go the way a keyboard delivers them: the press goes
// to the control with the focus, the release to whatever has the focus once
// the press has been handled. When the press closed its window, the desktop
// makes the window under it the active one before the release arrives; the
// offscreen platform does not, so this does it in its place.

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

inline QWidget* KeyboardTarget()
{
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

inline void UserKeyClick(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = KeyboardTarget();
    if (!target)
        return;
    QPointer<QWidget> window = target->window();
    QPointer<QWidget> under = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    QTest::keyPress(target, key, modifiers);
    QApplication::processEvents();
    if ((!window || !window->isVisible()) && !KeyboardTarget() && under && under->isVisible()) {
        under->activateWindow();
        QApplication::processEvents();
    }
    if (QWidget* after = KeyboardTarget())
        QTest::keyRelease(after, key, modifiers);
    QApplication::processEvents();
}
