#include "dataselect/screens/ServerSentakuFit.h"

#include "controls/widgets/ScreenFit.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/screens/TServerSentakuBox.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRect>

#include <algorithm>
#include <vector>

namespace {

constexpr int Gap = 4;

std::vector<QWidget*> Keys(TServerSentakuBox& form)
{
    return {form.ESC, form.F1, form.F2, form.F3, form.F4, form.F5, form.F6, form.F7, form.F8, form.F12};
}

// The command buttons moved left with the form's right edge; those shown,
// from left to right.
std::vector<QWidget*> MovedCommandButtons(TServerSentakuBox& form, int dx)
{
    std::vector<QWidget*> shown;
    for (QWidget* button : {static_cast<QWidget*>(form.btnSearchCancel), static_cast<QWidget*>(form.btnSearch),
                            static_cast<QWidget*>(form.btnDataInfo), static_cast<QWidget*>(form.btnListUpdate)}) {
        button->move(button->x() - dx, button->y());
        if (!button->isHidden())
            shown.push_back(button);
    }
    std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    return shown;
}

// The right edge of what the drive row shows left of the command buttons,
// the check box counted while it is on that row.
int DriveRowRight(TServerSentakuBox& form, bool checkBoxOnRow)
{
    int right = form.cmbDrive->geometry().right() + 1;
    if (!form.btnMount->isHidden())
        right = std::max(right, form.btnMount->geometry().right() + 1);
    if (checkBoxOnRow && !form.cboxDataListUpdate->isHidden())
        right = std::max(right, form.cboxDataListUpdate->geometry().right() + 1);
    return right;
}

// The drive list gives up width; what follows it on the row moves with it.
void NarrowDriveList(TServerSentakuBox& form, int give)
{
    QComboBox* list = form.cmbDrive;
    list->resize(list->width() - give, list->height());
    for (QWidget* next : {static_cast<QWidget*>(form.btnMount), static_cast<QWidget*>(form.cboxDataListUpdate)})
        if (next->x() > list->x())
            next->move(next->x() - give, next->y());
}

// The check box under the drive row, in line with its caption; the grid
// starts below it and gives up that height.
void CheckBoxUnderDriveRow(TServerSentakuBox& form)
{
    TxCheckBox* box = form.cboxDataListUpdate;
    box->move(form.lblDrive->x(), form.cmbDrive->geometry().bottom() + 1 + Gap);
    TPerfectGrid* grid = form.PerfectGrid1;
    const int down = box->geometry().bottom() + 1 + Gap - grid->y();
    if (down > 0)
        grid->setGeometry(grid->x(), grid->y() + down, grid->width(), grid->height() - down);
}

void FitDriveRowAndButtons(TServerSentakuBox& form, int dx)
{
    const std::vector<QWidget*> shown = MovedCommandButtons(form, dx);
    if (shown.empty())
        return;
    TxCheckBox* box = form.cboxDataListUpdate;
    box->resize(std::min(box->width(), box->sizeHint().width()), box->height());
    const int canGive = form.cmbDrive->width() / 2;
    bool boxOnRow = !box->isHidden();
    if (boxOnRow && DriveRowRight(form, true) + Gap - shown.front()->x() > canGive) {
        CheckBoxUnderDriveRow(form);
        boxOnRow = false;
    }
    const int overlap = DriveRowRight(form, boxOnRow) + Gap - shown.front()->x();
    if (overlap > 0)
        NarrowDriveList(form, std::min(overlap, canGive));
    if (DriveRowRight(form, boxOnRow) + Gap > shown.front()->x())
        CloseUpFromRight(shown, DriveRowRight(form, boxOnRow) + Gap);
}

}  // namespace

void FitServerSentakuForm(TServerSentakuBox& form, const QRect& freeArea)
{
    // The panels' extent, not the window's: a window larger than the screen
    // has already been cut down to it, with its content still overhanging.
    const QSize content(std::max(form.pnlClient->geometry().right(), form.pnlBottom->geometry().right()) + 1,
                        form.pnlBottom->geometry().bottom() + 1);
    const int dx = Overhang(content, form, freeArea).width();
    const bool twoRows = KeyRowMustClose(Keys(form), form.HintArea->geometry().right() + 1 - dx);
    const int secondRow = twoRows ? form.ESC->height() + Gap : 0;
    const int dy = Overhang(content + QSize(0, secondRow), form, freeArea).height();
    if (dx == 0 && dy == 0 && secondRow == 0)
        return;
    form.setFixedSize(content.width() - dx, content.height() + secondRow - dy);
    // The grid gives up the height the key rows need of the screen.
    form.pnlClient->resize(form.pnlClient->width() - dx, form.pnlClient->height() - dy);
    form.PerfectGrid1->resize(form.PerfectGrid1->width() - dx, form.PerfectGrid1->height() - dy);
    form.pnlBottom->setGeometry(form.pnlBottom->x(), form.pnlBottom->y() - dy, form.pnlBottom->width() - dx,
                                form.pnlBottom->height() + secondRow);
    form.HintArea->resize(form.HintArea->width() - dx, form.HintArea->height());
    FitDriveRowAndButtons(form, dx);
    if (twoRows)
        PlaceKeysInRows(Keys(form), form.HintArea->geometry().right() + 1, 5, Gap);
    MoveIntoFreeArea(form, freeArea);
    KeepInFreeAreaOnceFramed(form, freeArea);
}
