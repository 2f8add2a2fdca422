#pragma once
// Draws a JAN code into a box: quiet zones, the bars, the guard bars reaching
// down between the digits, and the digits under the bars (an EAN-13's first
// digit in the left quiet zone). The whole code scales to the box, so the
// record's font size is the code's height.

#include "print/JanCode.h"

#include <QColor>
#include <QPainter>

#include <optional>

namespace fol {

// The box width of the code at a height when the record gives no width: the
// code's usual proportions.
double JanNaturalWidth(const JanCode& code, double height);

void DrawJan(QPainter& painter, const JanCode& code, const QRectF& box, const QColor& colour,
             const std::optional<QColor>& fill);

}  // namespace fol
