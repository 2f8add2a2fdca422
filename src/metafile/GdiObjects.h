#pragma once
// Pens, brushes and colours as the metafile records describe them, as Qt's.

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPen>

#include <cstdint>

namespace metafile {

// A COLORREF: red in the low byte.
QColor ColourRef(std::uint32_t value);
// A logical pen; width in logical units, 0 (or 1 for a cosmetic pen) is
// one device pixel.
QPen GdiPen(std::uint32_t style, double width, const QColor& colour, bool geometric);
// A logical brush: solid, hollow or hatched (pattern brushes are made from
// their bitmap by the players).
QBrush GdiBrush(std::uint32_t style, const QColor& colour, std::uint32_t hatch);
QBrush PatternBrush(const QImage& image);

}  // namespace metafile
