#include "dataselect/screens/ServerSentakuFit.h"

#include "controls/widgets/ScreenFit.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/screens/ListFormFit.h"
#include "dataselect/screens/TServerSentakuBox.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRect>

#include <algorithm>
#include <vector>

namespace {

constexpr int Gap = ListFormGap;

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
    FitListForm(form, {form.pnlClient, form.PerfectGrid1, form.pnlBottom, form.HintArea, Keys(form)}, freeArea,
                [&form](int dx) { FitDriveRowAndButtons(form, dx); });
}
