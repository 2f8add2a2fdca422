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
#include <array>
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
    if (overlap <= 0)
        return;
    const int right = shown.back()->geometry().right() + 1;
    const int left = LeftGroupRight(form) + Gap;
    const int count = static_cast<int>(shown.size());
    const int spacing = count > 1 ? shown[1]->x() - shown[0]->geometry().right() - 1 : 0;
    const int width = std::max(1, (right - left - spacing * (count - 1)) / count);
    int x = right;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        x -= width;
        (*it)->setGeometry(x, (*it)->y(), width, (*it)->height());
        x -= spacing;
    }
}

std::array<TxPlButton*, 10> Keys(TDataSentakuBox& form)
{
    return {form.ESC, form.F1, form.F2, form.F3, form.F4, form.F5, form.F6, form.F7, form.F8, form.F12};
}

// The keys were laid out wide enough for every caption they carry (these
// change with the row and the mode); narrower, some would be cut, so a key
// row that must close up goes in two rows of five across the width.
bool KeysNeedTwoRows(TDataSentakuBox& form, int dx)
{
    const int left = form.ESC->x();
    const int oldSpan = form.F12->geometry().right() + 1 - left;
    const int newSpan = form.HintArea->geometry().right() + 1 - dx - left;
    return oldSpan > 0 && newSpan < oldSpan;
}

void PlaceKeysInTwoRows(TDataSentakuBox& form)
{
    const std::array<TxPlButton*, 10> keys = Keys(form);
    const int left = form.ESC->x();
    const int spacing = form.F2->x() - form.F1->geometry().right() - 1;
    const int span = form.HintArea->geometry().right() + 1 - left;
    const int width = (span - 4 * spacing) / 5;
    const int top = form.ESC->y();
    for (int i = 0; i < 10; ++i)
        keys[i]->setGeometry(left + (i % 5) * (width + spacing), top + (i / 5) * (keys[i]->height() + Gap), width,
                             keys[i]->height());
}

}  // namespace

void FitDataSentakuForm(TDataSentakuBox& form, const QRect& freeArea)
{
    // The panels' extent, not the window's: a window larger than the screen
    // has already been cut down to it, with its content still overhanging.
    const QSize content(std::max(form.pnlTop->geometry().right(), form.pnlBottom->geometry().right()) + 1,
                        form.pnlBottom->geometry().bottom() + 1);
    const int dx = Overhang(content, form, freeArea).width();
    const bool twoRows = KeysNeedTwoRows(form, dx);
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
        PlaceKeysInTwoRows(form);
    MoveIntoFreeArea(form, freeArea);
}
