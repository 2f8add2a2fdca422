#include "dataselect/screens/DataSentakuFit.h"

#include "controls/widgets/ScreenFit.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/screens/TDataSentakuBox.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QRect>

#include <algorithm>
#include <vector>

namespace {

constexpr int Gap = 4;

// The right edge of what the top panel shows left of the command buttons.
int LeftGroupRight(TDataSentakuBox& form)
{
    int right = 0;
    if (!form.pnlDataMan->isHidden())
        right = std::max(right, form.pnlDataMan->x() + form.btnDataMan->geometry().right() + 1);
    if (!form.cboxKyoyuDataAuto->isHidden()) {
        TxCheckBox* box = form.cboxKyoyuDataAuto;
        box->resize(std::min(box->width(), box->sizeHint().width()), box->height());
        right = std::max(right, box->geometry().right() + 1);
    }
    return right;
}

// The data place's list gives up width first (down to half of it), then the
// command buttons close up from the right.
void FitCommandButtons(TDataSentakuBox& form, int dx)
{
    std::vector<QWidget*> shown;
    for (QWidget* button :
         std::initializer_list<QWidget*>{form.btnCloudShare, form.btnKyoyuDataUp, form.btnKyoyuDataDown,
                                         form.btnSearchCancel, form.btnSearch, form.btnDataInfo, form.btnListUpdate}) {
        button->move(button->x() - dx, button->y());
        if (!button->isHidden())
            shown.push_back(button);
    }
    if (shown.empty())
        return;
    std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    int overlap = LeftGroupRight(form) + Gap - shown.front()->x();
    if (overlap > 0 && !form.pnlDataMan->isHidden()) {
        QComboBox* list = form.cmbDataMan;
        const int give = std::min(overlap, list->width() / 2);
        list->resize(list->width() - give, list->height());
        form.btnDataMan->move(form.btnDataMan->x() - give, form.btnDataMan->y());
        form.pnlDataMan->resize(form.pnlDataMan->width() - give, form.pnlDataMan->height());
        overlap = LeftGroupRight(form) + Gap - shown.front()->x();
    }
    if (overlap > 0)
        CloseUpFromRight(shown, LeftGroupRight(form) + Gap);
}

std::vector<QWidget*> Keys(TDataSentakuBox& form)
{
    return {form.ESC, form.F1, form.F2, form.F3, form.F4, form.F5, form.F6, form.F7, form.F8, form.F12};
}

}  // namespace

void FitDataSentakuForm(TDataSentakuBox& form, const QRect& freeArea)
{
    // The panels' extent, not the window's: a window larger than the screen
    // has already been cut down to it, with its content still overhanging.
    const QSize content(std::max(form.pnlTop->geometry().right(), form.pnlBottom->geometry().right()) + 1,
                        form.pnlBottom->geometry().bottom() + 1);
    const int dx = Overhang(content, form, freeArea).width();
    const bool twoRows = KeyRowMustClose(Keys(form), form.HintArea->geometry().right() + 1 - dx);
    const int secondRow = twoRows ? form.ESC->height() + Gap : 0;
    const int dy = Overhang(content + QSize(0, secondRow), form, freeArea).height();
    if (dx == 0 && dy == 0 && secondRow == 0)
        return;
    form.setFixedSize(content.width() - dx, content.height() + secondRow - dy);
    // The grid gives up the height the key rows need of the screen.
    form.pnlTop->resize(form.pnlTop->width() - dx, form.pnlTop->height() - dy);
    form.PerfectGrid1->resize(form.PerfectGrid1->width() - dx, form.PerfectGrid1->height() - dy);
    form.pnlBottom->setGeometry(form.pnlBottom->x(), form.pnlBottom->y() - dy, form.pnlBottom->width() - dx,
                                form.pnlBottom->height() + secondRow);
    form.HintArea->resize(form.HintArea->width() - dx, form.HintArea->height());
    FitCommandButtons(form, dx);
    if (twoRows)
        PlaceKeysInRows(Keys(form), form.HintArea->geometry().right() + 1, 5, Gap);
    MoveIntoFreeArea(form, freeArea);
    KeepInFreeAreaOnceFramed(form, freeArea);
}
