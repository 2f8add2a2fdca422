/*
 * Turns GDI pen, brush and colour values into Qt pens, brushes and colours. In a pen style, the
 * low nibble chooses the dash pattern, and separate bit fields choose the cap and the join.
 * Hatched brushes map their index through a fixed table, and anything unknown falls back to a
 * solid fill.
 */
#include "metafile/GdiObjects.h"

#include <algorithm>

namespace metafile {
namespace {

// The widest pen the toolkit takes.
constexpr double MaxPenWidth = 32767;

}  // namespace

QColor ColourRef(std::uint32_t value)
{
    // For example, 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF; the top byte is ignored.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QPen GdiPen(std::uint32_t style, double width, const QColor& colour, bool geometric)
{
    QPen pen(colour);
    // Style 5 (null) returns no pen before the width or caps are set. Any value not listed,
    // including 0, is solid.
    switch (style & 0xF) {
    case 1:
        pen.setStyle(Qt::DashLine);
        break;
    case 2:
        pen.setStyle(Qt::DotLine);
        break;
    case 3:
        pen.setStyle(Qt::DashDotLine);
        break;
    case 4:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    case 5:
        return Qt::NoPen;
    default:
        pen.setStyle(Qt::SolidLine);
        break;
    }
    // A cosmetic pen is one device pixel whatever the mapping; a width past
    // any page is cut to one that still covers it.
    pen.setWidthF(!geometric && width <= 1 ? 0 : std::clamp(width, 0.0, MaxPenWidth));
    // Cap bits 0x100 give a square cap and 0x200 a flat cap; anything else is round.
    switch (style & 0xF00) {
    case 0x100:
        pen.setCapStyle(Qt::SquareCap);
        break;
    case 0x200:
        pen.setCapStyle(Qt::FlatCap);
        break;
    default:
        pen.setCapStyle(Qt::RoundCap);
        break;
    }
    // Join bits 0x1000 give a bevel join and 0x2000 a mitre join; anything else is round.
    switch (style & 0xF000) {
    case 0x1000:
        pen.setJoinStyle(Qt::BevelJoin);
        break;
    case 0x2000:
        pen.setJoinStyle(Qt::MiterJoin);
        break;
    default:
        pen.setJoinStyle(Qt::RoundJoin);
        break;
    }
    return pen;
}

QBrush GdiBrush(std::uint32_t style, const QColor& colour, std::uint32_t hatch)
{
    // Style 1 is hollow and style 2 is hatched. Any other style is a solid fill in the colour.
    if (style == 1)
        return Qt::NoBrush;
    if (style == 2) {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // Hatch indices 0 to 5 choose a pattern; a larger index gives a solid fill.
        return QBrush(colour, hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
    }
    return QBrush(colour);
}

QBrush PatternBrush(const QImage& image)
{
    // A bitmap that could not be decoded falls back to solid black.
    if (image.isNull())
        return QBrush(Qt::black);
    return QBrush(image);
}

}  // namespace metafile
