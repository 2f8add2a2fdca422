/*
 * Carries out metafile records on a QPainter. Records change the current DcState through S() and
 * through the object table, stack and clip methods. Each drawing method calls Begin, which returns
 * the painter to the state the constructor saved, clips and sets the transform, so nothing one
 * primitive sets on the painter reaches the next. Points pass from logical units through the world
 * transform, PageTransform and the frame into target coordinates, where the clip is kept.
 */
#include "metafile/DeviceContext.h"

#include "metafile/ByteReader.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace metafile {
namespace {

// Object tables and saved states of a damaged file must not grow without end.
constexpr std::size_t MaxObjects = 65536;
constexpr std::size_t MaxSaved = 4096;

// Gives 1 for 0, so a zero extent or radius never divides; any other value passes through,
// negative ones included.
double NonZero(double v)
{
    return v == 0 ? 1 : v;
}

QPainterPath RectPath(const QPolygonF& polygon)
{
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

// Dividing by the radii gives a point on the ellipse its parametric angle, in degrees
// counter-clockwise from the x axis as QPainterPath::arcTo expects; y is negated because it grows
// downwards. Example: the top middle of the box gives 90.
double AngleOf(const QRectF& box, const QPointF& p)
{
    const QPointF c = box.center();
    const double rx = NonZero(box.width() / 2);
    const double ry = NonZero(box.height() / 2);
    return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / std::numbers::pi;
}

}  // namespace

// An unknown raster operation code is drawn as a plain copy.
BlitOp BlitOpOf(std::uint32_t rop)
{
    switch (rop) {
    case 0x00CC0020:
        return BlitOp::Copy;
    case 0x008800C6:
        return BlitOp::And;
    case 0x00EE0086:
        return BlitOp::Or;
    case 0x00660046:
        return BlitOp::Xor;
    case 0x00330008:
        return BlitOp::NotCopy;
    case 0x00F00021:
        return BlitOp::Pattern;
    case 0x00000042:
        return BlitOp::Black;
    case 0x00FF0062:
        return BlitOp::White;
    case 0x00AA0029:  // the destination left as it is
        return BlitOp::None;
    default:
        return BlitOp::Copy;
    }
}

DeviceContext::DeviceContext(QPainter& painter, const QRectF& target, const QTransform& frame, bool windowIsFrame,
                             double devicePixelsPerMM, std::function<QString(std::string_view)> decodeAnsi)
    : painter_(painter),
      target_(target.normalized()),
      frame_(frame),
      windowIsFrame_(windowIsFrame),
      pixelsPerMM_(devicePixelsPerMM > 0 ? devicePixelsPerMM : 96 / 25.4),
      decodeAnsi_(std::move(decodeAnsi))
{
    if (!decodeAnsi_)
        decodeAnsi_ = [](std::string_view bytes) { return QString::fromLatin1(bytes.data(), bytes.size()); };
    // With the window as frame, the default extent is the target's own size, so the page scale is
    // 1 until a window record changes it.
    if (windowIsFrame_)
        state_.WinExt = QPointF(target_.width(), target_.height());
    painter_.save();
}

DeviceContext::~DeviceContext()
{
    painter_.restore();
}

void DeviceContext::AddObject(const GdiObject& object)
{
    // A slot freed by Delete is reused first, the lowest such slot; the table grows only when no
    // slot is free.
    for (auto& slot : objects_)
        if (!slot) {
            slot = object;
            return;
        }
    if (objects_.size() >= MaxObjects)
        throw MetafileError("object table full");
    objects_.push_back(object);
}

void DeviceContext::PutObject(std::size_t index, const GdiObject& object)
{
    if (index >= MaxObjects)
        throw MetafileError("object index out of range");
    if (index >= objects_.size())
        objects_.resize(index + 1);
    objects_[index] = object;
}

void DeviceContext::Select(std::size_t index)
{
    // An index out of range, or one whose object was deleted, selects nothing and keeps the
    // current pen, brush and font.
    if (index >= objects_.size() || !objects_[index])
        return;
    const GdiObject& o = *objects_[index];
    switch (o.Type) {
    case GdiObject::Kind::Pen:
        state_.Pen = o.Pen;
        break;
    case GdiObject::Kind::Brush:
        state_.Brush = o.Brush;
        break;
    case GdiObject::Kind::Font:
        state_.Font = o.Font;
        break;
    case GdiObject::Kind::Other:
        break;
    }
}

void DeviceContext::SelectStock(std::uint32_t index)
{
    static const int greys[] = {255, 192, 128, 64, 0};
    // Indices 0 to 4 are solid brushes from white to black in even grey steps; 9 and anything
    // above 19 change nothing.
    if (index <= 4)
        state_.Brush = QBrush(QColor(greys[index], greys[index], greys[index]));
    else if (index == 5)
        state_.Brush = Qt::NoBrush;
    else if (index == 6)
        state_.Pen = QPen(QColor(Qt::white), 0);
    else if (index == 7 || index == 19)
        state_.Pen = QPen(QColor(Qt::black), 0);
    else if (index == 8)
        state_.Pen = Qt::NoPen;
    else if (index >= 10 && index <= 17)
        state_.Font = LogFont{};
    else if (index == 18)
        state_.Brush = QBrush(QColor(Qt::white));
}

void DeviceContext::Delete(std::size_t index)
{
    if (index < objects_.size())
        objects_[index].reset();
}

void DeviceContext::Save()
{
    if (saved_.size() >= MaxSaved)
        throw MetafileError("too many saved states");
    saved_.push_back(state_);
}

void DeviceContext::Restore(int which)
{
    std::size_t keep;
    // Negative which counts down from the top (-1 is the top saved state); positive which counts
    // up from 1 at the bottom. The restored state and every state above it leave the stack, and a
    // level that does not exist is ignored. Example: with three saved, both 2 and -2 restore
    // saved_[1] and leave one state saved.
    if (which < 0) {
        const std::size_t back = static_cast<std::size_t>(-static_cast<long>(which));
        if (back > saved_.size())
            return;
        keep = saved_.size() - back;
    } else {
        if (which == 0 || static_cast<std::size_t>(which) > saved_.size())
            return;
        keep = static_cast<std::size_t>(which) - 1;
    }
    state_ = saved_[keep];
    saved_.resize(keep);
}

QTransform DeviceContext::PageTransform() const
{
    const DcState& s = state_;
    double sx = 1, sy = 1;
    QPointF to = s.VpOrg;
    if (windowIsFrame_) {
        sx = target_.width() / NonZero(s.WinExt.x());
        sy = target_.height() / NonZero(s.WinExt.y());
        to = target_.topLeft();
    } else if (s.Mode == MmIsotropic || s.Mode == MmAnisotropic) {
        sx = s.VpExt.x() / NonZero(s.WinExt.x());
        sy = s.VpExt.y() / NonZero(s.WinExt.y());
        if (s.Mode == MmIsotropic) {
            // Isotropic gives both axes the smaller magnitude, each keeping its own sign: viewport
            // extent (200, 100) over window (100, 100) gives 2 and 1, and both become 1.
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
    } else if (s.Mode >= MmLoMetric && s.Mode <= MmTwips) {
        static const double unitMM[] = {0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
        // The table follows the MapMode order from MmLoMetric. Example: at 96 dpi, one 0.1 mm unit
        // is about 0.378 pixels.
        sx = unitMM[s.Mode - MmLoMetric] * pixelsPerMM_;
        sy = -sx;  // these modes count y upwards
    }
    // QTransform applies the left factor first: subtract the window origin, then scale, then add
    // the viewport origin.
    return QTransform::fromTranslate(-s.WinOrg.x(), -s.WinOrg.y()) * QTransform::fromScale(sx, sy) *
           QTransform::fromTranslate(to.x(), to.y());
}

QTransform DeviceContext::LogicalToTarget() const
{
    return state_.World * PageTransform() * frame_;
}

QRectF DeviceContext::Box(double left, double top, double right, double bottom)
{
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

QPainterPath DeviceContext::ClipOrTarget() const
{
    if (state_.Clip)
        return *state_.Clip;
    QPainterPath path;
    path.addRect(target_);
    return path;
}

void DeviceContext::Begin(const QTransform& transform)
{
    // Returning to the constructor's saved painter state drops the previous primitive's transform
    // and composition mode; any clip the caller's painter had is intersected with the current
    // clip.
    painter_.restore();
    painter_.save();
    painter_.setClipPath(ClipOrTarget(), painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // The clip is set before this so that it stays in target coordinates; true combines with the
    // painter's transform.
    painter_.setWorldTransform(transform, true);
    painter_.setBackground(state_.BkColour);
    painter_.setBackgroundMode(state_.Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
}

void DeviceContext::LineTo(const QPointF& p)
{
    QPainterPath path(state_.Current);
    path.lineTo(p);
    Stroke(path);
    state_.Current = p;
}

void DeviceContext::Stroke(const QPainterPath& logical)
{
    Begin(LogicalToTarget());
    painter_.setPen(state_.Pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(logical);
}

void DeviceContext::FillAndStroke(const QPainterPath& logical)
{
    // The path is copied because the state's fill rule must be set on the path itself.
    QPainterPath path = logical;
    path.setFillRule(state_.FillRule);
    Begin(LogicalToTarget());
    painter_.setPen(state_.Pen);
    painter_.setBrush(state_.Brush);
    painter_.drawPath(path);
}

void DeviceContext::FillRect(const QRectF& logical, const QBrush& brush)
{
    Begin(LogicalToTarget());
    painter_.fillRect(logical, brush);
}

void DeviceContext::Arc(const QRectF& box, const QPointF& start, const QPointF& end, ArcKind kind)
{
    const double a0 = AngleOf(box, start);
    double sweep = AngleOf(box, end) - a0;
    // The sweep is brought into (0, 360], so equal start and end points draw a full ellipse
    // counter-clockwise; clockwise turns the sweep into its negative complement. Example: start 90
    // and end 0 give 270, or -90 clockwise.
    while (sweep <= 0)
        sweep += 360;
    if (state_.Clockwise)
        sweep -= 360;
    QPainterPath path;
    // A pie joins both arc ends to the centre and a chord joins them to each other; only the plain
    // arc is left unfilled.
    if (kind == ArcKind::Pie) {
        path.moveTo(box.center());
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, sweep);
        if (kind == ArcKind::Chord)
            path.closeSubpath();
    }
    if (kind == ArcKind::Arc)
        Stroke(path);
    else
        FillAndStroke(path);
}

void DeviceContext::Text(const QPointF& at, const QString& text, const std::vector<double>& dx,
                         const std::optional<QRectF>& opaque)
{
    if (opaque)
        FillRect(*opaque, state_.BkColour);
    if (text.isEmpty())
        return;
    const QTransform t = LogicalToTarget();
    // These are the lengths of the mapped x and y unit vectors, which turn logical lengths into
    // pixels under any rotation.
    const double sx = std::hypot(t.m11(), t.m12());
    const double sy = std::hypot(t.m21(), t.m22());
    const LogFont& f = state_.Font;
    // A positive height is the character cell, a negative one the character
    // itself; the cell is about a sixth taller.
    double px = (f.Height == 0 ? 12.0 : std::abs(static_cast<double>(f.Height))) * sy;
    if (f.Height > 0)
        px *= 0.86;
    QFont font(f.Face);
    font.setPixelSize(std::clamp(static_cast<int>(std::lround(px)), 1, 2000));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(f.Weight == 0 ? 400 : f.Weight, 100, 900)));
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    font.setStrikeOut(f.StrikeOut);
    const QFontMetricsF fm(font, painter_.device());

    std::vector<double> advances;
    double width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Given advances are in logical units and are scaled to pixels; characters beyond them use
        // the font's own advance.
        const double a = index < dx.size() ? dx[index] * sx : fm.horizontalAdvance(text.at(i));
        advances.push_back(a);
        width += a;
    }
    // Alignment bits: 1 draws from the current position and moves it on. 6 together centre the
    // text, 2 alone right-aligns it, and otherwise it is left-aligned. 24 together put the
    // baseline at the point, 8 alone puts the bottom there, and otherwise the top.
    const bool updateCp = state_.TextAlign & 1;
    const QPointF ref = updateCp ? state_.Current : at;
    double x = 0;
    if ((state_.TextAlign & 6) == 6)
        x = -width / 2;
    else if (state_.TextAlign & 2)
        x = -width;
    double baseline = fm.ascent();
    if ((state_.TextAlign & 24) == 24)
        baseline = 0;
    else if (state_.TextAlign & 8)
        baseline = -fm.descent();

    // Text is drawn in pixels at the mapped reference point, rotated by the escapement; the minus
    // sign makes a counter-clockwise angle turn counter-clockwise on a screen whose y grows
    // downwards.
    QTransform place = QTransform::fromTranslate(t.map(ref).x(), t.map(ref).y());
    place.rotate(-static_cast<double>(f.Escapement) / 10.0);
    Begin(place);
    // The background box is filled here once, and drawText is made transparent below so that it
    // does not fill behind each character again.
    if (state_.Opaque)
        painter_.fillRect(QRectF(x, baseline - fm.ascent(), width, fm.height()), state_.BkColour);
    painter_.setFont(font);
    painter_.setPen(state_.TextColour);
    painter_.setBackgroundMode(Qt::TransparentMode);
    for (qsizetype i = 0; i < text.size(); ++i) {
        painter_.drawText(QPointF(x, baseline), QString(text.at(i)));
        x += advances[static_cast<std::size_t>(i)];
    }
    if (updateCp)
        state_.Current = ref + QPointF(width / NonZero(sx), 0);
}

void DeviceContext::Blit(const QRectF& destLogical, const QImage& image, QRectF source, BlitOp op)
{
    switch (op) {
    case BlitOp::None:
        return;
    case BlitOp::Pattern:
        FillRect(destLogical, state_.Brush);
        return;
    case BlitOp::Black:
    case BlitOp::White:
        FillRect(destLogical, QColor(op == BlitOp::Black ? Qt::black : Qt::white));
        return;
    default:
        break;
    }
    if (image.isNull())
        return;
    // Only the part of the source inside the image is copied; toAlignedRect rounds it outwards to
    // whole pixels.
    source = source.intersected(QRectF(image.rect()));
    if (source.isEmpty())
        return;
    QImage picture = image.copy(source.toAlignedRect());
    if (op == BlitOp::NotCopy)
        picture.invertPixels();
    const bool flipX = destLogical.width() < 0;
    const bool flipY = destLogical.height() < 0;
    if (flipX || flipY)
        picture = picture.mirrored(flipX, flipY);
    Begin(LogicalToTarget());
    if (op == BlitOp::And)
        painter_.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    else if (op == BlitOp::Or)
        painter_.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    else if (op == BlitOp::Xor)
        painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter_.drawImage(destLogical.normalized(), picture);
}

void DeviceContext::IntersectClip(const QRectF& logical)
{
    // The rectangle is mapped as a polygon so that rotation is kept; with no clip yet, it is
    // intersected with the whole target.
    state_.Clip = ClipOrTarget().intersected(RectPath(LogicalToTarget().map(QPolygonF(logical))));
}

void DeviceContext::ExcludeClip(const QRectF& logical)
{
    state_.Clip = ClipOrTarget().subtracted(RectPath(LogicalToTarget().map(QPolygonF(logical))));
}

void DeviceContext::CombineClipDevice(const QPainterPath& device, int mode)
{
    const QPainterPath region = frame_.map(device);
    QPainterPath whole;
    whole.addRect(target_);
    switch (mode) {
    case 1:  // and
        state_.Clip = ClipOrTarget().intersected(region);
        break;
    case 2:  // or
        // With no clip the whole target is already open, so an or leaves it unchanged.
        if (state_.Clip)
            state_.Clip = state_.Clip->united(region).intersected(whole);
        break;
    case 3: {  // xor
        const QPainterPath current = ClipOrTarget();
        state_.Clip = current.united(region).subtracted(current.intersected(region)).intersected(whole);
        break;
    }
    case 4:  // diff
        state_.Clip = ClipOrTarget().subtracted(region);
        break;
    default:  // copy
        state_.Clip = region.intersected(whole);
        break;
    }
}

void DeviceContext::OffsetClipLogical(const QPointF& by)
{
    if (!state_.Clip)
        return;
    const QTransform t = LogicalToTarget();
    // Only the displacement of the mapped offset is used, so the clip moves by the logical vector
    // in target units, without the origin's translation.
    state_.Clip->translate(t.map(by) - t.map(QPointF(0, 0)));
}

void DeviceContext::Skipped(std::uint32_t type)
{
    if (std::find(skipped_.begin(), skipped_.end(), type) == skipped_.end())
        skipped_.push_back(type);
}

}  // namespace metafile
