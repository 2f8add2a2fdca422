#pragma once
// The colours both data lists (the data selection's and the share server's)
// mark their rows with.

#include <QColor>

// The background of a row whose data was found damaged.
inline const QColor DamagedRowBack(255, 0, 0);
// The text of the focused row in a list on a server.
inline const QColor ServerFocusText(0, 64, 128);
