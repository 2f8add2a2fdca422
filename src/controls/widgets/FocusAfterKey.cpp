/*
 * Gives a shown form the focus back when no other visible window is active and the application's
 * focus is on nothing visible.
 */
#include "controls/widgets/FocusAfterKey.h"

#include <QApplication>

void TakeBackFocusAfterKey(QWidget* form)
{
    if (!form->isVisible())
        return;
    const QWidget* active = QApplication::activeWindow();
    if (active && active != form && active->isVisible())
        return;
    const QWidget* focus = QApplication::focusWidget();
    if (!active || !focus || !focus->window()->isVisible())
        form->activateWindow();
}
