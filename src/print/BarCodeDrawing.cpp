/*
 * Draws a JanCode scaled to a box. The box width is divided into modules (quiet zones plus bars),
 * dark modules are filled as rectangles with guard bars reaching lower, and the digits are spread
 * evenly in the spans under the bars. JanNaturalWidth gives the width that keeps the usual
 * proportion at a given height.
 */
#include "print/BarCodeDrawing.h"

#include <QFont>
#include <QFontMetricsF>

namespace fol {
namespace {

// Quiet zones in modules: a reader needs blank space either side.
struct Zones {
    int Left, Right;
};

Zones QuietZones(const JanCode& code)
{
    // An EAN-13 gets 11 modules on the left so that its first digit fits there; an EAN-8 gets 7 on
    // each side.
    return code.Digits.size() == 13 ? Zones{11, 7} : Zones{7, 7};
}

int TotalModules(const JanCode& code)
{
    const Zones z = QuietZones(code);
    // EAN-13: 11 + 95 + 7 = 113 modules; EAN-8: 7 + 67 + 7 = 81.
    return z.Left + static_cast<int>(code.Modules.size()) + z.Right;
}

// Height of a code one module wide, bars and digits: the usual EAN-13
// proportion (about 80 modules high).
constexpr double ModulesHigh = 80;

}  // namespace

double JanNaturalWidth(const JanCode& code, double height)
{
    // Example: an EAN-13 at height 40 is 40 × 113 / 80 = 56.5 wide.
    return height * TotalModules(code) / ModulesHigh;
}

void DrawJan(QPainter& p, const JanCode& code, const QRectF& box, const QColor& colour,
             const std::optional<QColor>& fill)
{
    if (box.width() <= 0 || box.height() <= 0)
        return;
    p.save();
    // A code needs its light modules light: without a fill the box is white.
    p.fillRect(box, fill.value_or(QColor(Qt::white)));
    const Zones z = QuietZones(code);
    // The module width comes from the box, so the code stretches to whatever width it is given.
    const double module = box.width() / TotalModules(code);
    const double digitHeight = box.height() * 0.18;
    const double barBottom = box.bottom() - digitHeight;
    // Guard bars reach halfway into the digit band, between the digit groups.
    const double guardBottom = box.bottom() - digitHeight * 0.5;
    const double left = box.left() + z.Left * module;
    for (std::size_t i = 0; i < code.Modules.size(); ++i) {
        if (!code.Modules[i])
            continue;
        const double x = left + i * module;
        p.fillRect(QRectF(x, box.top(), module, (code.Guard[i] ? guardBottom : barBottom) - box.top()), colour);
    }

    QFont font("IPAGothic");
    font.setPixelSize(std::max(1, static_cast<int>(digitHeight)));
    p.setFont(font);
    p.setPen(colour);
    const QFontMetricsF fm(font, p.device());
    const double baseline = box.bottom() - fm.descent();
    auto digits = [&](std::size_t from, std::size_t count, double startModule, double modules) {
        const QString text = QString::fromStdString(code.Digits.substr(from, count));
        // Each digit gets an equal share of its span and is centred in it: the six right-hand
        // EAN-13 digits span 42 modules from module 50, so each takes 7, the first centred at
        // 53.5.
        const double step = modules * module / count;
        for (int i = 0; i < text.size(); ++i) {
            const double cx = left + startModule * module + (i + 0.5) * step;
            p.drawText(QPointF(cx - fm.horizontalAdvance(text[i]) / 2, baseline), QString(text[i]));
        }
    };
    if (code.Digits.size() == 13) {
        // Positions count from the first bar, so the first digit sits in the quiet zone, 9 modules
        // wide from module -10.
        digits(0, 1, -z.Left + 1, z.Left - 2);
        // The left group follows the 3-module start guard; the right group follows the 5-module
        // centre guard (3 + 42 + 5 = 50).
        digits(1, 6, 3, 42);
        digits(7, 6, 50, 42);
    } else {
        digits(0, 4, 3, 28);
        digits(4, 4, 36, 28);
    }
    p.restore();
}

}  // namespace fol
