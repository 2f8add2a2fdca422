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

void SetShrinkAnchors(QWidget& control, Qt::Edges edges);

// The anchored children of parent follow what parent gave up (by); parent
// itself has been resized already.
void ShrinkAnchoredChildren(QWidget& parent, const QSize& by);
