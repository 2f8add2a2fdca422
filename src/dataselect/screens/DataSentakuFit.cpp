/*
 * Hands the data-selection form's widgets to the shared FitListForm routine and supplies the step
 * that fits the top panel's command buttons after they shift left by dx. That step moves every
 * button, then measures how far the leftmost shown button runs into the left group. It first
 * narrows the data-place combo by up to half its width, then closes the buttons up from the right
 * if they still overlap.
 */
#include "dataselect/screens/DataSentakuFit.h"

#include "controls/widgets/ScreenFit.h"
#include "controls/widgets/TPerfectGrid.h"
#include "controls/widgets/TxCheckBox.h"
#include "controls/widgets/TxPlButton.h"
#include "dataselect/screens/ListFormFit.h"
#include "dataselect/screens/TDataSentakuBox.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QRect>

#include <algorithm>
#include <vector>

namespace {

constexpr int Gap = ListFormGap;

// The right edge of what the top panel shows left of the command buttons.
int LeftGroupRight(TDataSentakuBox& form)
{
    int right = 0;
    if (!form.pnlDataMan->isHidden())
        right = std::max(right, form.pnlDataMan->x() + form.btnDataMan->geometry().right() + 1);
    if (!form.cboxKyoyuDataAuto->isHidden()) {
        TxCheckBox* box = form.cboxKyoyuDataAuto;
        // The check box is shrunk to its size hint, so its spare width does not count as taken.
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
    // Overlap is how far the left group, plus the gap, reaches past the leftmost shown button. For
    // example, with the group ending at 400, a gap of 6 and the button at 390, the overlap is 16.
    int overlap = LeftGroupRight(form) + Gap - shown.front()->x();
    if (overlap > 0 && !form.pnlDataMan->isHidden()) {
        QComboBox* list = form.cmbDataMan;
        const int give = std::min(overlap, list->width() / 2);
        list->resize(list->width() - give, list->height());
        // The combo's button and the panel shrink by the same amount as the combo, so the panel's
        // right edge follows the combo.
        form.btnDataMan->move(form.btnDataMan->x() - give, form.btnDataMan->y());
        form.pnlDataMan->resize(form.pnlDataMan->width() - give, form.pnlDataMan->height());
        // Measured again, because the left group's edge has moved.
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
    FitListForm(form, {form.pnlTop, form.PerfectGrid1, form.pnlBottom, form.HintArea, Keys(form)}, freeArea,
                [&form](int dx) { FitCommandButtons(form, dx); });
}
