/*
 * Plays a Windows metafile onto a QPainter. PlayWmf passes over an optional placeable header,
 * using its box as the window origin and extent. It then checks the standard header and walks
 * records whose size is counted in 16-bit words. Each record is read through a reader cut at the
 * record's end and dispatched by PlayRecord on its function number. Created objects go into the
 * DeviceContext's table through AddObject rather than at an index the record names, so every
 * creating record, palettes and regions included, adds an entry to keep later indices in step.
 * 8-bit text goes through DrawText, which joins CP932 double-byte characters when the font's
 * charset is nonzero.
 */
#include "metafile/WmfPlayer.h"

#include "platform/Cp932.h"
#include "metafile/ByteReader.h"
#include "metafile/DeviceContext.h"
#include "metafile/DibImage.h"
#include "metafile/GdiObjects.h"

namespace metafile {
namespace {

constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;

// Record functions.
enum : std::uint16_t {
    MetaEof = 0x0000,
    MetaRealizePalette = 0x0035,
    MetaSetPalEntries = 0x0037,
    MetaSetBkMode = 0x0102,
    MetaSetMapMode = 0x0103,
    MetaSetRop2 = 0x0104,
    MetaSetRelAbs = 0x0105,
    MetaSetPolyFillMode = 0x0106,
    MetaSetStretchBltMode = 0x0107,
    MetaSetTextCharExtra = 0x0108,
    MetaRestoreDc = 0x0127,
    MetaSelectClipRegion = 0x012C,
    MetaSelectObject = 0x012D,
    MetaSetTextAlign = 0x012E,
    MetaDibCreatePatternBrush = 0x0142,
    MetaDeleteObject = 0x01F0,
    MetaSetBkColor = 0x0201,
    MetaSetTextColor = 0x0209,
    MetaSetTextJustification = 0x020A,
    MetaSetWindowOrg = 0x020B,
    MetaSetWindowExt = 0x020C,
    MetaSetViewportOrg = 0x020D,
    MetaSetViewportExt = 0x020E,
    MetaOffsetWindowOrg = 0x020F,
    MetaOffsetViewportOrg = 0x0211,
    MetaLineTo = 0x0213,
    MetaMoveTo = 0x0214,
    MetaOffsetClipRgn = 0x0220,
    MetaSelectPalette = 0x0234,
    MetaCreatePenIndirect = 0x02FA,
    MetaCreateFontIndirect = 0x02FB,
    MetaCreateBrushIndirect = 0x02FC,
    MetaPolygon = 0x0324,
    MetaPolyline = 0x0325,
    MetaScaleWindowExt = 0x0410,
    MetaScaleViewportExt = 0x0412,
    MetaExcludeClipRect = 0x0415,
    MetaIntersectClipRect = 0x0416,
    MetaEllipse = 0x0418,
    MetaRectangle = 0x041B,
    MetaSetPixel = 0x041F,
    MetaTextOut = 0x0521,
    MetaPolyPolygon = 0x0538,
    MetaRoundRect = 0x061C,
    MetaPatBlt = 0x061D,
    MetaEscape = 0x0626,
    MetaCreateRegion = 0x06FF,
    MetaArc = 0x0817,
    MetaPie = 0x081A,
    MetaChord = 0x0830,
    MetaDibBitBlt = 0x0940,
    MetaExtTextOut = 0x0A32,
    MetaDibStretchBlt = 0x0B41,
    MetaStretchDib = 0x0F43,
    MetaSaveDc = 0x001E,
    MetaCreatePalette = 0x00F7,
};

// A point stored as two 16-bit values, y first as most records have it.
QPointF YX(ByteReader& r)
{
    // Most records store y before x, so y is read first.
    const double y = r.S16();
    const double x = r.S16();
    return QPointF(x, y);
}

QRectF BottomRightTopLeft(ByteReader& r)
{
    // Rectangles are stored in reverse order, bottom first.
    const double bottom = r.S16(), right = r.S16(), top = r.S16(), left = r.S16();
    return DeviceContext::Box(left, top, right, bottom);
}

// Unlike YX, poly points store x before y.
QPolygonF Points(ByteReader& r, std::size_t count)
{
    QPolygonF polygon;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = r.S16();
        const double y = r.S16();
        polygon << QPointF(x, y);
    }
    return polygon;
}

// Text bytes and the per-byte advances of EXTTEXTOUT, as characters: a
// double-byte character advances by both its bytes' widths.
void DrawText(DeviceContext& dc, const QPointF& at, std::string_view bytes, const std::vector<double>& byteDx,
              const std::optional<QRectF>& opaque)
{
    QString text;
    std::vector<double> dx;
    for (std::size_t i = 0; i < bytes.size();) {
        // A lead byte followed by another byte forms one two-byte character, but only when the
        // selected font's charset is nonzero. A lead byte at the very end stays a single byte.
        const std::size_t len =
            dc.S().Font.CharSet != 0 && i + 1 < bytes.size() && cp932::IsLeadByte(static_cast<unsigned char>(bytes[i]))
                ? 2
                : 1;
        const QString c = dc.DecodeAnsi(bytes.substr(i, len));
        if (!byteDx.empty()) {
            double advance = 0;
            // The character's advance is the sum of its bytes' advances. For example, a lead byte
            // and its trail with advances 12 and 12 give one character of advance 24.
            for (std::size_t k = i; k < i + len && k < byteDx.size(); ++k)
                advance += byteDx[k];
            // A character that decodes to more than one unit spreads its advance.
            for (qsizetype u = 0; u < c.size(); ++u)
                dx.push_back(u == 0 ? advance : 0);
        }
        text += c;
        i += len;
    }
    // dx is either empty or holds exactly one entry per text unit, since every decoded unit adds
    // one.
    dc.Text(at, text, dx, opaque);
}

GdiObject FontOf(ByteReader& r, DeviceContext& dc)
{
    GdiObject o;
    o.Type = GdiObject::Kind::Font;
    LogFont& f = o.Font;
    // These are the LOGFONT fields in 16-bit form, read in their stored order.
    f.Height = r.S16();
    f.Width = r.S16();
    f.Escapement = r.S16();
    r.S16();  // orientation
    f.Weight = r.S16();
    f.Italic = r.U8();
    f.Underline = r.U8();
    f.StrikeOut = r.U8();
    f.CharSet = r.U8();
    r.Skip(4);
    // The face name is at most 32 bytes and is cut at the first NUL. With no NUL, all the bytes
    // are used, and they go through the caller's decoder.
    std::string_view face = r.Bytes(std::min<std::size_t>(32, r.Left()));
    face = face.substr(0, face.find('\0'));
    f.Face = dc.DecodeAnsi(face);
    return o;
}

void Bitmap(DeviceContext& dc, ByteReader& r, std::uint16_t function, std::size_t recordWords)
{
    // Parameters are stored in reverse, so the 32-bit raster operation comes first.
    const std::uint32_t rop = r.U32();
    // The high byte of the function is the parameter word count of the form without a bitmap. For
    // example, 0x0B41 gives 11 + 3 = 14 words, so any other record size means a bitmap follows.
    const bool withBitmap = recordWords != static_cast<std::size_t>(function >> 8) + 3u;
    double srcH = 0, srcW = 0, ySrc, xSrc, destH, destW;
    // Only StretchDib has a colour-usage word after the raster operation.
    if (function == MetaStretchDib)
        r.U16();  // colour usage
    if (function != MetaDibBitBlt) {
        srcH = r.S16();
        srcW = r.S16();
    }
    ySrc = r.S16();
    xSrc = r.S16();
    // Only the form without a bitmap has this extra word before the destination size.
    if (!withBitmap)
        r.S16();
    destH = r.S16();
    destW = r.S16();
    const QPointF dest = YX(r);
    // DibBitBlt has no source size, so the source is as large as the destination.
    if (function == MetaDibBitBlt) {
        srcH = destH;
        srcW = destW;
    }
    const QRectF destRect(dest.x(), dest.y(), destW, destH);
    // Without a bitmap, only the raster operation is applied to the destination.
    if (!withBitmap) {
        dc.Blit(destRect, QImage(), QRectF(), BlitOpOf(rop));
        return;
    }
    // The rest of the record is a packed bitmap: its header, its colour table and its pixels. A
    // bitmap that cannot be decoded draws nothing.
    const Dib dib = DecodePackedDib(r.Bytes(r.Left()));
    if (dib.Image.isNull())
        return;
    // Bottom-up rows are flipped as in the EMF player. For example, with height 100, ySrc 10 and
    // srcH 20, the top is 70.
    const double top = dib.BottomUp ? dib.Image.height() - ySrc - srcH : ySrc;
    dc.Blit(destRect, dib.Image, QRectF(xSrc, top, srcW, srcH), BlitOpOf(rop));
}

void PlayRecord(DeviceContext& dc, std::uint16_t function, ByteReader& r, std::size_t words)
{
    // r starts after the 6-byte record header and stops at the record's end.
    DcState& s = dc.S();
    switch (function) {
    case MetaSaveDc:
        dc.Save();
        break;
    case MetaRestoreDc:
        dc.Restore(r.S16());
        break;
    case MetaSetBkColor:
        s.BkColour = ColourRef(r.U32());
        break;
    case MetaSetTextColor:
        s.TextColour = ColourRef(r.U32());
        break;
    case MetaSetBkMode:
        s.Opaque = r.U16() == 2;
        break;
    case MetaSetMapMode:
        s.Mode = r.U16();
        break;
    case MetaSetPolyFillMode:
        s.FillRule = r.U16() == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case MetaSetTextAlign:
        s.TextAlign = r.U16();
        break;
    case MetaSetWindowOrg:
        s.WinOrg = YX(r);
        break;
    case MetaSetWindowExt:
        s.WinExt = YX(r);
        break;
    case MetaSetViewportOrg:
        s.VpOrg = YX(r);
        break;
    case MetaSetViewportExt:
        s.VpExt = YX(r);
        break;
    case MetaOffsetWindowOrg:
        s.WinOrg += YX(r);
        break;
    case MetaOffsetViewportOrg:
        s.VpOrg += YX(r);
        break;
    case MetaScaleWindowExt:
    case MetaScaleViewportExt: {
        // WMF stores these fields in reverse, y denominator first. For example, an extent of 400
        // with x 3/2 becomes 600, and a zero denominator leaves both axes unchanged.
        const double yDen = r.S16(), yNum = r.S16(), xDen = r.S16(), xNum = r.S16();
        QPointF& ext = function == MetaScaleWindowExt ? s.WinExt : s.VpExt;
        if (xDen != 0 && yDen != 0)
            ext = QPointF(ext.x() * xNum / xDen, ext.y() * yNum / yDen);
        break;
    }
    case MetaMoveTo:
        dc.MoveTo(YX(r));
        break;
    case MetaLineTo:
        dc.LineTo(YX(r));
        break;
    case MetaRectangle: {
        QPainterPath path;
        path.addRect(BottomRightTopLeft(r));
        dc.FillAndStroke(path);
        break;
    }
    case MetaRoundRect: {
        // The corner height and width come before the box and are halved into Qt radii.
        const double h = r.S16(), w = r.S16();
        QPainterPath path;
        path.addRoundedRect(BottomRightTopLeft(r), w / 2, h / 2);
        dc.FillAndStroke(path);
        break;
    }
    case MetaEllipse: {
        QPainterPath path;
        path.addEllipse(BottomRightTopLeft(r));
        dc.FillAndStroke(path);
        break;
    }
    case MetaArc:
    case MetaPie:
    case MetaChord: {
        // The end point is stored before the start point, and both come before the box.
        const QPointF end = YX(r);
        const QPointF start = YX(r);
        const QRectF box = BottomRightTopLeft(r);
        dc.Arc(box, start, end,
               function == MetaArc   ? DeviceContext::ArcKind::Arc
               : function == MetaPie ? DeviceContext::ArcKind::Pie
                                     : DeviceContext::ArcKind::Chord);
        break;
    }
    case MetaSetPixel: {
        // The colour comes before the point here.
        const QColor colour = ColourRef(r.U32());
        const QPointF p = YX(r);
        dc.FillRect(QRectF(p, QSizeF(1, 1)), colour);
        break;
    }
    case MetaPolyline:
    case MetaPolygon: {
        const QPolygonF polygon = Points(r, r.U16());
        QPainterPath path;
        path.addPolygon(polygon);
        if (function == MetaPolyline) {
            dc.Stroke(path);
        } else {
            path.closeSubpath();
            dc.FillAndStroke(path);
        }
        break;
    }
    case MetaPolyPolygon: {
        // The layout is the polygon count, one point count per polygon, and then all the points.
        // Every polygon is closed and filled.
        const std::size_t n = r.U16();
        std::vector<std::size_t> counts;
        for (std::size_t i = 0; i < n; ++i)
            counts.push_back(r.U16());
        QPainterPath path;
        for (std::size_t count : counts) {
            path.addPolygon(Points(r, count));
            path.closeSubpath();
        }
        dc.FillAndStroke(path);
        break;
    }
    case MetaTextOut: {
        // The string is padded to a whole word, and the y, x position follows it.
        const std::size_t length = r.U16();
        const std::string_view text = r.Bytes(length);
        if (length % 2)
            r.Skip(1);
        DrawText(dc, YX(r), text, {}, std::nullopt);
        break;
    }
    case MetaExtTextOut: {
        const QPointF at = YX(r);
        const std::size_t length = r.U16();
        const std::uint16_t options = r.U16();
        std::optional<QRectF> rect;
        // The rectangle is present when either of the flags 0x0002 and 0x0004 is set.
        if (options & 0x0006) {
            const double left = r.S16(), top = r.S16(), right = r.S16(), bottom = r.S16();
            rect = DeviceContext::Box(left, top, right, bottom);
        }
        const std::string_view text = r.Bytes(length);
        // The pad byte is skipped only when bytes remain, so a record cut right after the text
        // still plays.
        if (length % 2 && r.Left() > 0)
            r.Skip(1);
        std::vector<double> dx;
        // There is one 16-bit advance per byte. If fewer are present, all of them are dropped and
        // the text is drawn without advances.
        while (dx.size() < length && r.Left() >= 2)
            dx.push_back(r.S16());
        if (dx.size() < length)
            dx.clear();
        // A rectangle read only because of flag 0x0004 is not passed on; only 0x0002 passes it.
        DrawText(dc, at, text, dx, options & 0x0002 ? rect : std::nullopt);
        break;
    }
    case MetaCreatePenIndirect: {
        GdiObject o;
        o.Type = GdiObject::Kind::Pen;
        // The layout is style, width (the x of a point, whose y is dropped), and colour. The pen
        // is never geometric here.
        const std::uint16_t style = r.U16();
        const double width = r.S16();
        r.S16();
        o.Pen = GdiPen(style, width, ColourRef(r.U32()), false);
        dc.AddObject(o);
        break;
    }
    case MetaCreateBrushIndirect: {
        GdiObject o;
        o.Type = GdiObject::Kind::Brush;
        const std::uint16_t style = r.U16();
        const QColor colour = ColourRef(r.U32());
        // The hatch index is a 16-bit value after the colour.
        o.Brush = GdiBrush(style, colour, r.U16());
        dc.AddObject(o);
        break;
    }
    case MetaDibCreatePatternBrush: {
        GdiObject o;
        o.Type = GdiObject::Kind::Brush;
        r.U16();  // style
        r.U16();  // colour usage
        // Everything after the two skipped words is the packed bitmap.
        o.Brush = PatternBrush(DecodePackedDib(r.Bytes(r.Left())).Image);
        dc.AddObject(o);
        break;
    }
    case MetaCreateFontIndirect:
        dc.AddObject(FontOf(r, dc));
        break;
    case MetaCreatePalette:
    case MetaCreateRegion:
        // They take a slot of the table; later records count on it.
        dc.AddObject(GdiObject{});
        break;
    case MetaSelectObject:
        // No stock-object bit is tested; the value is always a table index.
        dc.Select(r.U16());
        break;
    case MetaDeleteObject:
        dc.Delete(r.U16());
        break;
    case MetaSelectClipRegion:
        // The region's index is not read; selecting any region turns clipping off.
        dc.ResetClip();
        break;
    case MetaIntersectClipRect:
        dc.IntersectClip(BottomRightTopLeft(r));
        break;
    case MetaExcludeClipRect:
        dc.ExcludeClip(BottomRightTopLeft(r));
        break;
    case MetaOffsetClipRgn:
        dc.OffsetClipLogical(YX(r));
        break;
    case MetaPatBlt: {
        // The layout is the raster operation, height, width, and then the point in y, x order; it
        // is applied without a source image.
        const std::uint32_t rop = r.U32();
        const double h = r.S16(), w = r.S16();
        const QPointF at = YX(r);
        dc.Blit(QRectF(at.x(), at.y(), w, h), QImage(), QRectF(), BlitOpOf(rop));
        break;
    }
    case MetaStretchDib:
    case MetaDibStretchBlt:
    case MetaDibBitBlt:
        Bitmap(dc, r, function, words);
        break;
    case MetaSetRop2:
    case MetaSetRelAbs:
    case MetaSetStretchBltMode:
    case MetaSetTextCharExtra:
    case MetaSetTextJustification:
    case MetaSelectPalette:
    case MetaRealizePalette:
    case MetaSetPalEntries:
    case MetaEscape:
        break;  // nothing a picture on paper needs
    default:
        dc.Skipped(function);
        break;
    }
}

}  // namespace

bool IsWmf(std::string_view bytes)
{
    ByteReader r(bytes);
    // The placeable key alone is enough here; the standard header behind it is checked later by
    // PlayWmf.
    if (r.Left() >= 4 && r.U32() == PlaceableKey)
        return true;
    r.Seek(0);
    if (r.Left() < 18)
        return false;
    const std::uint16_t type = r.U16();
    const std::uint16_t headerWords = r.U16();
    // Type 1 or 2 with a header of 9 words (18 bytes) is accepted.
    return (type == 1 || type == 2) && headerWords == 9;
}

PlayReport PlayWmf(std::string_view bytes, QPainter& painter, const QRectF& target, const PlayOptions& options)
{
    PlayReport report;
    ByteReader r(bytes);
    std::optional<QRectF> frame;
    try {
        if (r.U32() == PlaceableKey) {
            // This skips the handle word before the box.
            r.U16();
            const double left = r.S16(), top = r.S16(), right = r.S16(), bottom = r.S16();
            frame = QRectF(QPointF(left, top), QPointF(right, bottom));
            // This skips the units per inch, the reserved field and the checksum.
            r.Skip(8);
        } else {
            r.Seek(0);
        }
        const std::uint16_t type = r.U16();
        const std::uint16_t headerWords = r.U16();
        if ((type != 1 && type != 2) || headerWords != 9)
            throw MetafileError("no metafile header");
        // This skips the rest of the 18-byte header.
        r.Skip(14);
    } catch (const MetafileError& e) {
        report.Error = e.what();
        return report;
    }
    report.Recognised = true;
    // The frame is identity and pixelsPerMM is zero; any stretch comes from the window and
    // viewport state set below and by the records.
    DeviceContext dc(painter, target, QTransform(), true, 0, options.DecodeAnsi);
    // A placeable box of zero width or height leaves the window to the records' own window
    // settings.
    if (frame && frame->width() != 0 && frame->height() != 0) {
        dc.S().WinOrg = frame->topLeft();
        dc.S().WinExt = QPointF(frame->width(), frame->height());
    }
    try {
        while (r.Left() >= 6) {
            const std::size_t start = r.Pos();
            // A record header is a 32-bit size in words followed by a 16-bit function.
            const std::uint32_t words = r.U32();
            const std::uint16_t function = r.U16();
            // The end record is recognised before its size is checked.
            if (function == MetaEof)
                break;
            // The size counts the three header words. For example, with 10 bytes left after the
            // header, at most (10 + 6) / 2 = 8 words are allowed.
            if (words < 3 || words > (r.Left() + 6) / 2)
                throw MetafileError("record size out of range");
            // The reader sees the bytes up to the record's end and starts at its parameters.
            ByteReader record(bytes.substr(0, start + words * 2), r.Pos());
            PlayRecord(dc, function, record, words);
            // The walk resumes at the next record boundary whatever the handler read.
            r.Seek(start + words * 2);
        }
    } catch (const std::exception& e) {
        // A damaged record, or text the decoder refuses: the picture ends.
        report.Error = e.what();
    }
    report.Skipped = dc.SkippedTypes();
    return report;
}

}  // namespace metafile
