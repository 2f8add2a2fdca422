/*
 * Plays an enhanced metafile onto a QPainter. PlayEmf reads the header and builds a transform that
 * stretches the header's picture frame onto the target rectangle. It then walks the records, each
 * bounded by its own size field, and hands each one to PlayRecord. PlayRecord dispatches by type,
 * either to a helper that draws through the one DeviceContext or to a direct change of that
 * context's current DcState. Object records store pens, brushes and fonts in the context's table
 * under the index the record names. A thrown exception ends playback and its message goes into the
 * report, and record types not handled are passed to the context as skipped.
 */
#include "metafile/EmfPlayer.h"

#include "metafile/ByteReader.h"
#include "metafile/DeviceContext.h"
#include "metafile/DibImage.h"
#include "metafile/GdiObjects.h"

#include <cmath>

namespace metafile {
namespace {

constexpr std::uint32_t EmfSignature = 0x464D4520;  // " EMF"

// Record types.
enum : std::uint32_t {
    EmrHeader = 1,
    EmrPolyBezier = 2,
    EmrPolygon = 3,
    EmrPolyline = 4,
    EmrPolyBezierTo = 5,
    EmrPolylineTo = 6,
    EmrPolyPolyline = 7,
    EmrPolyPolygon = 8,
    EmrSetWindowExtEx = 9,
    EmrSetWindowOrgEx = 10,
    EmrSetViewportExtEx = 11,
    EmrSetViewportOrgEx = 12,
    EmrSetBrushOrgEx = 13,
    EmrEof = 14,
    EmrSetPixelV = 15,
    EmrSetMapperFlags = 16,
    EmrSetMapMode = 17,
    EmrSetBkMode = 18,
    EmrSetPolyFillMode = 19,
    EmrSetRop2 = 20,
    EmrSetStretchBltMode = 21,
    EmrSetTextAlign = 22,
    EmrSetTextColor = 24,
    EmrSetBkColor = 25,
    EmrOffsetClipRgn = 26,
    EmrMoveToEx = 27,
    EmrSetMetaRgn = 28,
    EmrExcludeClipRect = 29,
    EmrIntersectClipRect = 30,
    EmrScaleViewportExtEx = 31,
    EmrScaleWindowExtEx = 32,
    EmrSaveDc = 33,
    EmrRestoreDc = 34,
    EmrSetWorldTransform = 35,
    EmrModifyWorldTransform = 36,
    EmrSelectObject = 37,
    EmrCreatePen = 38,
    EmrCreateBrushIndirect = 39,
    EmrDeleteObject = 40,
    EmrEllipse = 42,
    EmrRectangle = 43,
    EmrRoundRect = 44,
    EmrArc = 45,
    EmrChord = 46,
    EmrPie = 47,
    EmrSelectPalette = 48,
    EmrCreatePalette = 49,
    EmrRealizePalette = 52,
    EmrLineTo = 54,
    EmrArcTo = 55,
    EmrSetArcDirection = 57,
    EmrSetMiterLimit = 58,
    EmrGdiComment = 70,
    EmrExtSelectClipRgn = 75,
    EmrBitBlt = 76,
    EmrStretchBlt = 77,
    EmrStretchDiBits = 81,
    EmrExtCreateFontIndirectW = 82,
    EmrExtTextOutA = 83,
    EmrExtTextOutW = 84,
    // Polys maps types 85 to 91 onto 2 to 8 by subtracting 83, so this run must keep the order and
    // spacing of the 32-bit run above.
    EmrPolyBezier16 = 85,
    EmrPolygon16 = 86,
    EmrPolyline16 = 87,
    EmrPolyBezierTo16 = 88,
    EmrPolylineTo16 = 89,
    EmrPolyPolyline16 = 90,
    EmrPolyPolygon16 = 91,
    EmrCreateDibPatternBrushPt = 94,
    EmrExtCreatePen = 95,
    EmrSetIcmMode = 98,
    EmrSetLayout = 115,
};

QRectF RectL(ByteReader& r)
{
    // One declaration with several initialisers is read left to right, so the four fields come in
    // their stored order, which function arguments would not guarantee.
    const double left = r.S32(), top = r.S32(), right = r.S32(), bottom = r.S32();
    return DeviceContext::Box(left, top, right, bottom);
}

QPointF PointL(ByteReader& r)
{
    // Separate statements fix the order x then y; inside one call the two reads could happen in
    // either order.
    const double x = r.S32();
    const double y = r.S32();
    return QPointF(x, y);
}

// With small set, each point is two signed 16-bit values; otherwise it is two signed 32-bit
// values. For example, a count of 10 small points with 36 bytes left is refused, because 36 / 4 =
// 9.
QPolygonF Points(ByteReader& r, std::size_t count, bool small)
{
    // Each point takes at least four bytes: a count the record cannot hold
    // is refused before anything is allocated.
    if (count > r.Left() / (small ? 4 : 8))
        throw MetafileError("more points than the record holds");
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(count));
    for (std::size_t i = 0; i < count; ++i) {
        if (small) {
            // x is read in its own statement so that it is taken before the y read in the next
            // line.
            const double x = r.S16();
            polygon << QPointF(x, r.S16());
        } else {
            polygon << PointL(r);
        }
    }
    return polygon;
}

QTransform XForm(ByteReader& r)
{
    // The six values are read in the stored order: the 2x2 matrix by rows, then the translation.
    const double m11 = r.F32(), m12 = r.F32(), m21 = r.F32(), m22 = r.F32(), dx = r.F32(), dy = r.F32();
    // A NaN or infinity would carry into every point mapped after it, so the whole record is
    // refused instead.
    for (double v : {m11, m12, m21, m22, dx, dy})
        if (!std::isfinite(v))
            throw MetafileError("transform not finite");
    return QTransform(m11, m12, m21, m22, dx, dy);
}

// The bitmap a record carries at offsets from its start.
Dib RecordDib(std::string_view record, std::uint32_t offBmi, std::uint32_t cbBmi, std::uint32_t offBits,
              std::uint32_t cbBits)
{
    // The offsets and sizes are compared by subtraction so that a large offset plus size cannot
    // wrap around. A zero header size, or any range outside the record, gives an empty Dib: a null
    // image with BottomUp left true.
    if (cbBmi == 0 || offBmi > record.size() || cbBmi > record.size() - offBmi || offBits > record.size() ||
        cbBits > record.size() - offBits)
        return {};
    return DecodeDib(record.substr(offBmi, cbBmi), record.substr(offBits, cbBits));
}

void Polys(DeviceContext& dc, std::uint32_t type, ByteReader& r)
{
    // Every type this function receives is either 2 to 8 or 85 to 91, so anything at or above 85
    // is a 16-bit variant.
    const bool small = type >= EmrPolyBezier16;
    // For example, type 87 (Polyline16) becomes 87 - 85 + 2 = 4, which is EmrPolyline.
    const std::uint32_t base = small ? type - EmrPolyBezier16 + EmrPolyBezier : type;
    r.Skip(16);  // bounds
    if (base == EmrPolyPolyline || base == EmrPolyPolygon) {
        // The poly-poly layout is the polygon count, the total point count, one count per polygon,
        // and then all the points together.
        const std::size_t polys = r.U32();
        const std::size_t total = r.U32();
        // Each count takes four bytes, so a polygon count the record cannot hold is refused before
        // the vector grows.
        if (polys > r.Left() / 4)
            throw MetafileError("more polygons than the record holds");
        std::vector<std::size_t> counts;
        for (std::size_t i = 0; i < polys; ++i)
            counts.push_back(r.U32());
        const QPolygonF all = Points(r, total, small);
        QPainterPath path;
        qsizetype at = 0;
        for (std::size_t count : counts) {
            // Each polygon must fit in the points still unused. If the counts add up to less than
            // the total, the trailing points are never drawn.
            if (count > static_cast<std::size_t>(all.size() - at))
                throw MetafileError("polygon counts exceed the points");
            path.addPolygon(all.mid(at, static_cast<qsizetype>(count)));
            if (base == EmrPolyPolygon)
                path.closeSubpath();
            at += static_cast<qsizetype>(count);
        }
        if (base == EmrPolyPolygon)
            dc.FillAndStroke(path);
        else
            dc.Stroke(path);
        return;
    }
    // The single-poly layout is a point count followed by the points.
    const QPolygonF points = Points(r, r.U32(), small);
    // With no points nothing is drawn, and for the To variants the current position stays where it
    // was.
    if (points.isEmpty())
        return;
    QPainterPath path;
    const bool continues = base == EmrPolyBezierTo || base == EmrPolylineTo;
    // The To variants start at the current position, so every point is a target and drawing begins
    // at index 0. The others start at their first point and begin at index 1.
    path.moveTo(continues ? dc.S().Current : points.front());
    const bool bezier = base == EmrPolyBezier || base == EmrPolyBezierTo;
    qsizetype i = continues ? 0 : 1;
    if (bezier) {
        // Each Bezier segment takes three points, and one or two points left over at the end are
        // ignored. For example, PolyBezier with 7 points moves to p0 and draws (p1,p2,p3) and
        // (p4,p5,p6), then stops at i = 7.
        for (; i + 2 < points.size(); i += 3)
            path.cubicTo(points[i], points[i + 1], points[i + 2]);
    } else {
        for (; i < points.size(); ++i)
            path.lineTo(points[i]);
    }
    // Only the To variants move the current position, and they move it to the end of the drawn
    // path.
    if (continues)
        dc.S().Current = path.currentPosition();
    // Only the polygon types close and fill. PolyBezier, Polyline and their To forms are stroked
    // only.
    if (base == EmrPolygon) {
        path.closeSubpath();
        dc.FillAndStroke(path);
    } else {
        dc.Stroke(path);
    }
}

void TextOut(DeviceContext& dc, std::uint32_t type, ByteReader& r, std::string_view record)
{
    // The 28 bytes skipped are the 16-byte bounds, the graphics mode, and the two scale floats.
    r.Skip(16 + 12);  // bounds, graphics mode, scales
    const QPointF at = PointL(r);
    const std::uint32_t chars = r.U32();
    const std::uint32_t offString = r.U32();
    const std::uint32_t options = r.U32();
    const QRectF rect = RectL(r);
    const std::uint32_t offDx = r.U32();
    // The W form stores UTF-16 code units of two bytes each; the A form stores 8-bit bytes.
    const std::size_t unit = type == EmrExtTextOutW ? 2 : 1;
    // The check uses division so that chars * unit cannot overflow; text reaching past the record
    // ends the picture.
    if (offString > record.size() || chars > (record.size() - offString) / unit)
        throw MetafileError("text past the end of the record");
    ByteReader text(record, offString);
    QString string;
    if (unit == 2) {
        // Each code unit becomes one QChar, so a surrogate pair passes through as its two units.
        for (std::uint32_t i = 0; i < chars; ++i)
            string += QChar(text.U16());
    } else {
        // 8-bit text goes through the caller's decoder, which may throw; PlayEmf catches that and
        // ends the picture.
        string = dc.DecodeAnsi(text.Bytes(chars));
    }
    std::vector<double> dx;
    // There is one signed 32-bit advance per stored character. If the offset is zero or the
    // advances do not fit in the record, the text is drawn with no advances.
    if (offDx != 0 && offDx <= record.size() && chars <= (record.size() - offDx) / 4) {
        ByteReader advances(record, offDx);
        for (std::uint32_t i = 0; i < chars; ++i)
            dx.push_back(advances.S32());
        // For example, 4 bytes that decode to 3 characters give 4 advances for 3 characters, so
        // the advances are dropped.
        if (unit == 1 && static_cast<std::size_t>(string.size()) != dx.size())
            dx.clear();  // a double-byte character has its advance in two entries
    }
    // Bit 0x0002 asks for the rectangle to be filled behind the text; without it, no rectangle is
    // passed.
    dc.Text(at, string, dx, options & 0x0002 ? std::optional<QRectF>(rect) : std::nullopt);
}

void Bitmap(DeviceContext& dc, std::uint32_t type, ByteReader& r, std::string_view record)
{
    r.Skip(16);  // bounds
    const double xDest = r.S32(), yDest = r.S32();
    if (type == EmrStretchDiBits) {
        // The StretchDIBits layout after the destination point is: the source rectangle, the
        // bitmap offsets and sizes, the usage, the raster operation, and then the destination
        // size.
        const double xSrc = r.S32(), ySrc = r.S32(), cxSrc = r.S32(), cySrc = r.S32();
        const std::uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
        r.U32();  // usage
        const std::uint32_t rop = r.U32();
        const double cxDest = r.S32(), cyDest = r.S32();
        const Dib dib = RecordDib(record, offBmi, cbBmi, offBits, cbBits);
        // Source rows in a bottom-up bitmap count from the bottom, so the top edge is flipped. For
        // example, with height 100, ySrc 10 and cySrc 20, the top is 100 - 10 - 20 = 70.
        const double top = dib.BottomUp ? dib.Image.height() - ySrc - cySrc : ySrc;
        dc.Blit(QRectF(xDest, yDest, cxDest, cyDest), dib.Image, QRectF(xSrc, top, cxSrc, cySrc), BlitOpOf(rop));
        return;
    }
    // The BitBlt and StretchBlt layout is: the destination size, the raster operation, the source
    // point, the source transform, the background colour, the usage, the bitmap offsets, and, for
    // StretchBlt only, the source size.
    const double cxDest = r.S32(), cyDest = r.S32();
    const std::uint32_t rop = r.U32();
    const double xSrc = r.S32(), ySrc = r.S32();
    r.Skip(24 + 4 + 4);  // source transform, background colour, usage
    const std::uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
    // BitBlt has no source size of its own; its source is as large as its destination.
    double cxSrc = cxDest, cySrc = cyDest;
    if (type == EmrStretchBlt) {
        cxSrc = r.S32();
        cySrc = r.S32();
    }
    const QRectF dest(xDest, yDest, cxDest, cyDest);
    // With no bitmap, the record applies only the raster operation to the destination, so a null
    // image is passed.
    if (cbBmi == 0) {
        dc.Blit(dest, QImage(), QRectF(), BlitOpOf(rop));
        return;
    }
    const Dib dib = RecordDib(record, offBmi, cbBmi, offBits, cbBits);
    const double top = dib.BottomUp ? dib.Image.height() - ySrc - cySrc : ySrc;
    dc.Blit(dest, dib.Image, QRectF(xSrc, top, cxSrc, cySrc), BlitOpOf(rop));
}

void ClipRegion(DeviceContext& dc, ByteReader& r)
{
    // The record starts with the size of its region data and the combine mode.
    const std::uint32_t size = r.U32();
    const int mode = static_cast<int>(r.U32());
    // Less than 32 bytes cannot hold the region header, so no rectangles are read. Mode 5 then
    // turns clipping off, and any other mode leaves the clip as it is.
    if (size < 32) {
        if (mode == 5)
            dc.ResetClip();  // a copy of no region: clipping off
        return;
    }
    // This skips the region header's own size and type fields.
    r.Skip(8);
    const std::uint32_t count = r.U32();
    // This skips the region's byte size and its bounding rectangle, leaving only the rectangles.
    r.Skip(4 + 16);
    // Each rectangle takes 16 bytes, so a count the record cannot hold is refused before anything
    // is added.
    if (count > r.Left() / 16)
        throw MetafileError("more rectangles than the region holds");
    QPainterPath region;
    for (std::uint32_t i = 0; i < count; ++i)
        region.addRect(RectL(r));
    // Simplifying merges overlapping rectangles into one outline before it is combined with the
    // clip.
    dc.CombineClipDevice(region.simplified(), mode);
}

GdiObject FontOf(ByteReader& r)
{
    GdiObject o;
    o.Type = GdiObject::Kind::Font;
    LogFont& f = o.Font;
    // The fields follow the LOGFONTW layout: height, width, escapement, orientation (read and
    // dropped), weight, and four single bytes.
    f.Height = r.S32();
    f.Width = r.S32();
    f.Escapement = r.S32();
    r.S32();
    f.Weight = r.S32();
    f.Italic = r.U8();
    f.Underline = r.U8();
    f.StrikeOut = r.U8();
    f.CharSet = r.U8();
    // This skips the four precision, quality, and pitch-and-family bytes.
    r.Skip(4);
    // The face name is at most 32 UTF-16 units. It ends at the first NUL or when the record runs
    // out.
    for (int i = 0; i < 32 && r.Left() >= 2; ++i) {
        const char16_t c = r.U16();
        if (c == 0)
            break;
        f.Face += QChar(c);
    }
    return o;
}

void PlayRecord(DeviceContext& dc, std::uint32_t type, ByteReader& r, std::string_view record)
{
    // r is already past the type and size fields.
    DcState& s = dc.S();
    switch (type) {
    case EmrPolyBezier:
    case EmrPolygon:
    case EmrPolyline:
    case EmrPolyBezierTo:
    case EmrPolylineTo:
    case EmrPolyPolyline:
    case EmrPolyPolygon:
    case EmrPolyBezier16:
    case EmrPolygon16:
    case EmrPolyline16:
    case EmrPolyBezierTo16:
    case EmrPolylineTo16:
    case EmrPolyPolyline16:
    case EmrPolyPolygon16:
        Polys(dc, type, r);
        break;
    case EmrSetWindowExtEx:
        s.WinExt = PointL(r);
        break;
    case EmrSetWindowOrgEx:
        s.WinOrg = PointL(r);
        break;
    case EmrSetViewportExtEx:
        s.VpExt = PointL(r);
        break;
    case EmrSetViewportOrgEx:
        s.VpOrg = PointL(r);
        break;
    case EmrScaleViewportExtEx:
    case EmrScaleWindowExtEx: {
        // Each extent is multiplied by its numerator and divided by its denominator. For example,
        // an extent of 1000 scaled by 1/2 becomes 500. A zero denominator leaves both axes
        // unchanged.
        const double xNum = r.S32(), xDen = r.S32(), yNum = r.S32(), yDen = r.S32();
        QPointF& ext = type == EmrScaleWindowExtEx ? s.WinExt : s.VpExt;
        if (xDen != 0 && yDen != 0)
            ext = QPointF(ext.x() * xNum / xDen, ext.y() * yNum / yDen);
        break;
    }
    case EmrSetPixelV: {
        const QPointF p = PointL(r);
        // One pixel is drawn as a 1x1 rectangle in logical units, in the record's colour.
        dc.FillRect(QRectF(p, QSizeF(1, 1)), ColourRef(r.U32()));
        break;
    }
    case EmrSetMapMode:
        s.Mode = static_cast<int>(r.U32());
        break;
    case EmrSetBkMode:
        // Only mode 2 makes the background opaque; every other value is treated as transparent.
        s.Opaque = r.U32() == 2;
        break;
    case EmrSetPolyFillMode:
        // Mode 2 is winding; every other value fills alternately.
        s.FillRule = r.U32() == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case EmrSetTextAlign:
        s.TextAlign = static_cast<int>(r.U32());
        break;
    case EmrSetTextColor:
        s.TextColour = ColourRef(r.U32());
        break;
    case EmrSetBkColor:
        s.BkColour = ColourRef(r.U32());
        break;
    case EmrOffsetClipRgn:
        dc.OffsetClipLogical(PointL(r));
        break;
    case EmrMoveToEx:
        dc.MoveTo(PointL(r));
        break;
    case EmrLineTo:
        dc.LineTo(PointL(r));
        break;
    case EmrExcludeClipRect:
        dc.ExcludeClip(RectL(r));
        break;
    case EmrIntersectClipRect:
        dc.IntersectClip(RectL(r));
        break;
    case EmrSaveDc:
        dc.Save();
        break;
    case EmrRestoreDc:
        // The signed value is passed through unchanged, so a negative value counts back from the
        // latest saved state.
        dc.Restore(r.S32());
        break;
    case EmrSetWorldTransform:
        s.World = XForm(r);
        break;
    case EmrModifyWorldTransform: {
        const QTransform x = XForm(r);
        const std::uint32_t mode = r.U32();
        // Mode 1 resets to identity. Mode 2 puts the new transform before the current one, because
        // Qt's x * World applies x first. Mode 3 puts it after, and mode 4 replaces the current
        // transform. Any other mode leaves the world transform unchanged.
        if (mode == 1)
            s.World = QTransform();
        else if (mode == 2)
            s.World = x * s.World;
        else if (mode == 3)
            s.World = s.World * x;
        else if (mode == 4)
            s.World = x;
        break;
    }
    case EmrSelectObject: {
        const std::uint32_t index = r.U32();
        // The high bit marks a stock object, and the low 31 bits give its number.
        if (index & 0x80000000u)
            dc.SelectStock(index & 0x7FFFFFFFu);
        else
            dc.Select(index);
        break;
    }
    case EmrCreatePen: {
        const std::uint32_t index = r.U32();
        GdiObject o;
        o.Type = GdiObject::Kind::Pen;
        // The layout is style, width (the x of a point, whose y is dropped), and colour. The pen
        // is not geometric, so a width of 1 or less is one device pixel.
        const std::uint32_t style = r.U32();
        const double width = r.S32();
        r.S32();
        o.Pen = GdiPen(style, width, ColourRef(r.U32()), false);
        dc.PutObject(index, o);
        break;
    }
    case EmrExtCreatePen: {
        const std::uint32_t index = r.U32();
        r.Skip(16);  // the pattern bitmap's offsets
        GdiObject o;
        o.Type = GdiObject::Kind::Pen;
        const std::uint32_t style = r.U32();
        // The width here is unsigned. After the colour comes a hatch field, which is not read.
        const double width = r.U32();
        const std::uint32_t brushStyle = r.U32();
        const QColor colour = ColourRef(r.U32());
        // Brush style 1 (hollow) gives no pen at all. Style bit 0x10000 makes the pen geometric,
        // so even a narrow width is kept in logical units.
        o.Pen = brushStyle == 1 ? QPen(Qt::NoPen) : GdiPen(style, width, colour, style & 0x10000);
        dc.PutObject(index, o);
        break;
    }
    case EmrCreateBrushIndirect: {
        const std::uint32_t index = r.U32();
        GdiObject o;
        o.Type = GdiObject::Kind::Brush;
        const std::uint32_t style = r.U32();
        const QColor colour = ColourRef(r.U32());
        o.Brush = GdiBrush(style, colour, r.U32());
        dc.PutObject(index, o);
        break;
    }
    case EmrCreateDibPatternBrushPt: {
        const std::uint32_t index = r.U32();
        r.U32();  // usage
        const std::uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
        GdiObject o;
        o.Type = GdiObject::Kind::Brush;
        // A bitmap that cannot be decoded gives the solid black brush that PatternBrush falls back
        // to.
        o.Brush = PatternBrush(RecordDib(record, offBmi, cbBmi, offBits, cbBits).Image);
        dc.PutObject(index, o);
        break;
    }
    case EmrExtCreateFontIndirectW: {
        const std::uint32_t index = r.U32();
        dc.PutObject(index, FontOf(r));
        break;
    }
    case EmrCreatePalette:
        // An empty object still fills the index the record names.
        dc.PutObject(r.U32(), GdiObject{});
        break;
    case EmrDeleteObject:
        dc.Delete(r.U32());
        break;
    case EmrEllipse:
    case EmrRectangle: {
        QPainterPath path;
        if (type == EmrEllipse)
            path.addEllipse(RectL(r));
        else
            path.addRect(RectL(r));
        dc.FillAndStroke(path);
        break;
    }
    case EmrRoundRect: {
        const QRectF box = RectL(r);
        const double w = r.S32(), h = r.S32();
        QPainterPath path;
        // The record gives the full width and height of the corner ellipse, but Qt takes radii.
        // For example, 20 becomes 10.
        path.addRoundedRect(box, w / 2, h / 2);
        dc.FillAndStroke(path);
        break;
    }
    case EmrArc:
    case EmrChord:
    case EmrPie: {
        const QRectF box = RectL(r);
        const QPointF start = PointL(r);
        const QPointF end = PointL(r);
        dc.Arc(box, start, end,
               type == EmrArc   ? DeviceContext::ArcKind::Arc
               : type == EmrPie ? DeviceContext::ArcKind::Pie
                                : DeviceContext::ArcKind::Chord);
        break;
    }
    case EmrSetArcDirection:
        // Only 2 means clockwise; every other value is counterclockwise.
        s.Clockwise = r.U32() == 2;
        break;
    case EmrExtSelectClipRgn:
        ClipRegion(dc, r);
        break;
    case EmrBitBlt:
    case EmrStretchBlt:
    case EmrStretchDiBits:
        Bitmap(dc, type, r, record);
        break;
    case EmrExtTextOutA:
    case EmrExtTextOutW:
        TextOut(dc, type, r, record);
        break;
    case EmrSetBrushOrgEx:
    case EmrSetMapperFlags:
    case EmrSetRop2:
    case EmrSetStretchBltMode:
    case EmrSetMetaRgn:
    case EmrSelectPalette:
    case EmrRealizePalette:
    case EmrSetMiterLimit:
    case EmrGdiComment:
    case EmrSetIcmMode:
    case EmrSetLayout:
        break;  // nothing a picture on paper needs
    default:
        // Types not handled go to the context, and the report lists each of them once.
        dc.Skipped(type);
        break;
    }
}

}  // namespace

bool IsEmf(std::string_view bytes)
{
    // The header is at least 44 bytes. Its type field is at offset 0 and its signature at offset
    // 40.
    if (bytes.size() < 44)
        return false;
    ByteReader r(bytes);
    const std::uint32_t type = r.U32();
    r.Seek(40);
    return type == EmrHeader && r.U32() == EmfSignature;
}

PlayReport PlayEmf(std::string_view bytes, QPainter& painter, const QRectF& target, const PlayOptions& options)
{
    PlayReport report;
    QTransform frame;
    double pixelsPerMM = 0;
    std::size_t first = 0;
    try {
        ByteReader r(bytes);
        // The record type is not checked again here; PlayMetafile only calls this after IsEmf.
        r.U32();
        // The header record's size is where the first ordinary record begins.
        first = r.U32();
        // The first rectangle is the bounds in device units; the second is the frame in hundredths
        // of a millimetre.
        const QRectF bounds = RectL(r);
        const QRectF frame01mm = RectL(r);
        // This skips everything between the frame and the reference device's size in pixels and
        // millimetres.
        r.Skip(4 + 4 + 4 + 4 + 2 + 2 + 4 + 4 + 4);  // signature .. palette entries
        const double deviceW = r.S32(), deviceH = r.S32(), mmW = r.S32(), mmH = r.S32();
        // The picture's frame in device pixels: the header's frame (0.01 mm)
        // at the reference device's resolution, else the drawn bounds.
        QRectF picture = bounds.adjusted(0, 0, 1, 1);
        if (mmW > 0 && mmH > 0 && deviceW > 0 && deviceH > 0 && !frame01mm.isEmpty()) {
            // pixelsPerMM comes from the horizontal axis only.
            pixelsPerMM = deviceW / mmW;
            // For example, a frame 21000 wide (210 mm) on a device of 1920 pixels over 480 mm
            // gives 21000 * 1920 / 48000 = 840 pixels.
            picture = QRectF(frame01mm.left() * deviceW / (mmW * 100), frame01mm.top() * deviceH / (mmH * 100),
                             frame01mm.width() * deviceW / (mmW * 100), frame01mm.height() * deviceH / (mmH * 100));
        }
        if (picture.width() <= 0 || picture.height() <= 0)
            throw MetafileError("empty picture frame");
        // The picture's top-left moves to the origin, is scaled to the target's size, and then
        // moves to the target's top-left. For example, an 840-pixel picture on a 420-wide target
        // is scaled by 0.5.
        frame = QTransform::fromTranslate(-picture.left(), -picture.top()) *
                QTransform::fromScale(target.width() / picture.width(), target.height() / picture.height()) *
                QTransform::fromTranslate(target.left(), target.top());
        // The header size must be at least a record header, lie inside the data, and be a multiple
        // of four. Failing this returns before Recognised is set.
        if (first < 8 || first > bytes.size() || first % 4)
            throw MetafileError("header size out of range");
    } catch (const MetafileError& e) {
        report.Error = e.what();
        return report;
    }
    report.Recognised = true;
    DeviceContext dc(painter, target, frame, false, pixelsPerMM, options.DecodeAnsi);
    try {
        ByteReader r(bytes, first);
        // Every record starts with a 4-byte type and a 4-byte size.
        while (r.Left() >= 8) {
            const std::size_t start = r.Pos();
            const std::uint32_t type = r.U32();
            const std::uint32_t size = r.U32();
            // The size includes the 8 bytes already read, so a record may reach exactly to the end
            // of the data but no further.
            if (size < 8 || size % 4 || size > r.Left() + 8)
                throw MetafileError("record size out of range");
            // The end record stops the walk before any of its fields are read.
            if (type == EmrEof)
                break;
            // The view starts at the record's own start, so the offsets inside a record, such as
            // for text or bitmaps, count from there.
            const std::string_view record = bytes.substr(start, size);
            ByteReader fields(record, 8);
            PlayRecord(dc, type, fields, record);
            // The walk resumes at the next record boundary whatever the handler read, so a partly
            // read record does not move the next one.
            r.Seek(start + size);
        }
    } catch (const std::exception& e) {
        // A damaged record, or text the decoder refuses: the picture ends.
        report.Error = e.what();
    }
    // Skipped kinds are reported even when a damaged record ended the walk early.
    report.Skipped = dc.SkippedTypes();
    return report;
}

}  // namespace metafile
