#pragma once
// A form laid out at a fixed size on a screen too small for it (1024 × 768
// at a 150 % font leaves 683 × 512 of the form's own pixels): what the
// window around the form takes, how far the form overhangs the free area
// of the screen, and where the form goes so that it lies inside it. The
// forms that fit themselves to the screen share these; how each gives up
// the room is its own.
//
// Controls that follow the form when it gives up room say so with
// SetShrinkAnchors, as a form laid out by hand pins its controls: a control
// anchored right and left narrows by what its parent gives up, one anchored
// right only moves left by it; the same for bottom and top. A control
// without anchors keeps its place and size (top-left). A control that
// narrows or shortens passes what it gave up on to its own anchored
// controls.

#include <QSize>
#include <Qt>

#include <vector>

class QRect;
class QWidget;

// The room the window system's decorations take around form. Before the
// window system knows them (the first show) a title bar is kept free.
QSize WindowDecorations(const QWidget& form);

// How far a form whose content is content overhangs freeArea (the screen's
// available geometry), its decorations included; never negative.
QSize Overhang(const QSize& content, const QWidget& form, const QRect& freeArea);

// Moves form to where it lies inside freeArea, decorations included, as far
// as it fits.
void MoveIntoFreeArea(QWidget& form, const QRect& freeArea);

// A fit places the form as soon as it shows, and a window manager may frame
// it only later: the title bar then goes above the place the form was given,
// off the top of the screen (the form's own place stays as it was). Once the
// window system has framed the form, this puts it back inside freeArea where
// the frame left part of it off; from the first time the framed form lies
// inside, it watches no more, and the operator moves it where he likes.
void KeepInFreeAreaOnceFramed(QWidget& form, const QRect& freeArea);

void SetShrinkAnchors(QWidget& control, Qt::Edges edges);

// The anchored children of parent follow what parent gave up (by); parent
// itself has been resized already.
void ShrinkAnchoredChildren(QWidget& parent, const QSize& by);

// A row of keys laid out wide enough for every caption they carry (these
// change with the row and the mode): narrower, some would be cut, so a row
// that must close up goes in rows over the width instead.

// Whether the row, keys[0] to keys.back(), is wider than the room from
// keys[0] to right.
bool KeyRowMustClose(const std::vector<QWidget*>& keys, int right);

// The keys in rows of perRow from keys[0]'s place to right, the spacing
// between keys[1] and keys[2] kept, rowGap between the rows.
void PlaceKeysInRows(const std::vector<QWidget*>& keys, int right, int perRow, int rowGap);

// Buttons in a row that ends at the last one's right edge close up to start
// at left: equal widths, the spacing between the first two kept. shown is in
// order from left to right.
void CloseUpFromRight(const std::vector<QWidget*>& shown, int left);
