#include "dataselect/screens/ListFormFit.h"

#include "controls/widgets/ScreenFit.h"

#include <QRect>
#include <QWidget>

#include <algorithm>

void FitListForm(QWidget& form, const TListFormParts& parts, const QRect& freeArea,
                 const std::function<void(int dx)>& fitButtons)
{
    // The panels' extent, not the window's: a window larger than the screen
    // has already been cut down to it, with its content still overhanging.
    const QSize content(std::max(parts.top->geometry().right(), parts.bottom->geometry().right()) + 1,
                        parts.bottom->geometry().bottom() + 1);
    const int dx = Overhang(content, form, freeArea).width();
    const bool twoRows = KeyRowMustClose(parts.keys, parts.hint->geometry().right() + 1 - dx);
    const int secondRow = twoRows ? parts.keys.front()->height() + ListFormGap : 0;
    const int dy = Overhang(content + QSize(0, secondRow), form, freeArea).height();
    if (dx == 0 && dy == 0 && secondRow == 0)
        return;
    form.setFixedSize(content.width() - dx, content.height() + secondRow - dy);
    // The grid gives up the height the key rows need of the screen.
    parts.top->resize(parts.top->width() - dx, parts.top->height() - dy);
    parts.grid->resize(parts.grid->width() - dx, parts.grid->height() - dy);
    parts.bottom->setGeometry(parts.bottom->x(), parts.bottom->y() - dy, parts.bottom->width() - dx,
                              parts.bottom->height() + secondRow);
    parts.hint->resize(parts.hint->width() - dx, parts.hint->height());
    fitButtons(dx);
    if (twoRows)
        PlaceKeysInRows(parts.keys, parts.hint->geometry().right() + 1, 5, ListFormGap);
    MoveIntoFreeArea(form, freeArea);
    KeepInFreeAreaOnceFramed(form, freeArea);
}
