#pragma once
// The data-selection form on a screen too small for it. A large font zooms
// the form at its first show (to 1240 × 705 at 125 %, 1488 × 846 at 150 %),
// and on a 1024 × 768 screen the window then hides its right-hand command
// buttons, the right-hand keys (F12 among them) or the whole key row where
// no scroll bar reaches them. FitDataSentakuForm takes back what overhangs
// the free area of the screen: the form shrinks to it, the grid gives up
// that width and height (its columns keep their widths and it scrolls), the
// command buttons stay right-aligned above the grid (narrower where they
// would run into the data place or the check box on the left), and the keys
// go in two rows of five over the width left, at the foot of the form. A
// form that fits is left exactly as laid out.

class QRect;
class TDataSentakuBox;

// freeArea: the screen's available geometry. The window's decorations are
// counted once the window system knows them; before that a title bar is
// kept free.
void FitDataSentakuForm(TDataSentakuBox& form, const QRect& freeArea);
