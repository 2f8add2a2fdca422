#pragma once
// The shared-data screen on a screen too small for it. A large font zooms
// the form at its first show (to 1240 × 708 at 125 %, 1488 × 849 at 150 %),
// and on a 1024 × 768 screen the window then hides the command buttons on
// the right (更新 first), the right-hand keys or the whole key row and the
// foot of the hint. FitServerSentakuForm takes back what overhangs the free
// area of the screen, as the data selection does: the form shrinks to it,
// the grid gives up that width and height (its columns keep their widths
// and it scrolls), the command buttons stay right-aligned above the grid,
// and the keys go in two rows of five over the width left, at the foot of
// the form. Where the command buttons would run into what the drive row
// shows on the left, the drive list gives up width (down to half of it),
// then the check box goes under the drive row (the grid starting below
// it), then the buttons close up. A form that fits is left exactly as laid
// out.

class QRect;
class TServerSentakuBox;

// freeArea: the screen's available geometry. The window's decorations are
// counted once the window system knows them; before that a title bar is
// kept free.
void FitServerSentakuForm(TServerSentakuBox& form, const QRect& freeArea);
