#pragma once
// The communication screen's list and keys as a test reaches them: by the
// names the screen gives its own controls.

#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxPlButton.h"

#include <QWidget>

namespace commtest {

inline TPerfectGrid* Grid(const QWidget& screen)
{
    return screen.findChild<TPerfectGrid*>(QStringLiteral("PerfectGrid1"), Qt::FindDirectChildrenOnly);
}

// "ESC", "F1" ... "F12".
inline TxPlButton* Key(const QWidget& screen, const char* name)
{
    return screen.findChild<TxPlButton*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

}  // namespace commtest
