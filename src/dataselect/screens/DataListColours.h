#pragma once
// The colours both data lists (the data selection's and the share server's)
// mark their rows with.

#include <QColor>

// The background of a row whose data was found damaged.
inline const QColor DamagedRowBack(255, 0, 0);
// The text of the focused row in a list on a server, and that list's focus
// border.
inline const QColor ServerFocusText(0, 64, 128);
// The odd rows of a list on a server, whatever colours the operator chose.
inline const QColor ServerOddRowBack(225, 240, 255);
// The background of the share server's list, fixed like its odd rows.
inline const QColor ServerListBack(255, 255, 255);
