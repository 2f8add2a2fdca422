#pragma once
// A function key's action may open a window over its form and close it
// again before the key is let go. Where the desktop does not hand the focus
// back to the form (the offscreen platform, some window managers), the
// application's focus stays on the hidden window and the next key reaches
// nothing: the form takes the focus back itself. A window the action left
// open keeps it.

#include <QWidget>

void TakeBackFocusAfterKey(QWidget* form);
