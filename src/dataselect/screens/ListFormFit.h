#pragma once
// What the two list screens (the data selection and the shared data) do
// alike on a screen too small for them: the form shrinks to the free area,
// its top panel and grid give up that width and height (the grid's columns
// keep their widths and it scrolls), the bottom panel and its hint follow,
// and the keys go in two rows of five where one row no longer holds them.
// How the command buttons above the grid give up their room is each
// screen's own. A form that fits is left exactly as laid out.

#include <functional>
#include <vector>

class QRect;
class QWidget;

struct TListFormParts {
    QWidget* top;                // the panel above the grid
    QWidget* grid;               // the list
    QWidget* bottom;             // the panel with the hint and the keys
    QWidget* hint;               // the hint area
    std::vector<QWidget*> keys;  // the key row, left to right
};

// The room left between two controls a fit moves.
inline constexpr int ListFormGap = 4;

// freeArea: the screen's available geometry. fitButtons gets how far the
// form's right edge moved left.
void FitListForm(QWidget& form, const TListFormParts& parts, const QRect& freeArea,
                 const std::function<void(int dx)>& fitButtons);
