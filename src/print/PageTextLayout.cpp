/*
 * Lays out and draws the records that put text on a page: plain, spread and vertical text,
 * form-field values ("@"), wrapped memo boxes, circled characters and the separator lines of
 * amount columns. Text arrives in CP932 and is split into characters with their byte counts, since
 * spread placement steps 0.1 mm per byte. PageState supplies the painter, the drawing inputs and
 * the offset, origin and ratio arithmetic; DrawText also moves its current position for records
 * that give no X or Y. Field records add to their field's count and total in the shared field
 * tables, so the order "@" records are drawn in changes where later ones land.
 */
#include "print/PageTextLayout.h"

#include "platform/Cp932.h"
#include "platform/NumberText.h"
#include "print/BarCodeDrawing.h"
#include "print/ErrorLog.h"
#include "print/PageState.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace fol {
namespace {

// A text field cut into its characters, each with its CP932 byte count; a
// byte that is no character of CP932 shows as U+FFFD rather than losing the
// record.
struct Glyphs {
    std::vector<QString> Chars;
    // Bytes[i] is the CP932 length of Chars[i]; spreading places characters by these byte counts,
    // not by character index.
    std::vector<int> Bytes;
    QString Text;
    int TotalBytes = 0;
};

// Walks the string by CP932 character length and converts each piece on its own, so Chars, Bytes
// and Text stay aligned. An empty input gives empty vectors, which must not be read with front or
// back.
Glyphs SplitGlyphs(const std::string& sjis)
{
    Glyphs g;
    for (std::size_t i = 0; i < sjis.size();) {
        const std::size_t len = cp932::CharLength(sjis, i);
        const QString c = QString::fromStdString(TextOf(std::string_view(sjis).substr(i, len)));
        g.Chars.push_back(c);
        g.Bytes.push_back(static_cast<int>(len));
        g.Text += c;
        g.TotalBytes += static_cast<int>(len);
        i += len;
    }
    return g;
}

// Given to ResolveFace as its test of whether a face is on this system; it asks Qt's font database
// on each call.
bool FaceInstalled(const std::string& face)
{
    return QFontDatabase::families().contains(QString::fromStdString(face));
}

// What one text record asks for, from its own fields or a form field.
struct TextSpec {
    int X = 0, Y = 0;
    std::string Sjis;
    std::string Face;  // UTF-8, before the font rules
    int Size = 10;
    TextStyle Style;
    TColor Colour = 0;
    std::optional<TColor> Fill;
    TextAlign Align = TextAlign::Left;
    int Width = 0;
    int VCentre = 0;
    int Dy = 0;
    bool Field = false;
};

// topLeft is the top of the line: the baseline is lowered by the ascent. A fill covers exactly the
// text's advance width and line height.
void Paint(QPainter& p, const QFont& font, QPointF topLeft, const QString& text, const std::optional<QColor>& fill,
           const QColor& colour)
{
    const QFontMetricsF fm(font, p.device());
    if (fill)
        p.fillRect(QRectF(topLeft.x(), topLeft.y(), fm.horizontalAdvance(text), fm.height()), *fill);
    p.setFont(font);
    p.setPen(colour);
    p.setBackgroundMode(Qt::TransparentMode);
    p.drawText(QPointF(topLeft.x(), topLeft.y() + fm.ascent()), text);
}

// Draws one character turned a quarter clockwise about the middle of its
// cell, as vertical writing turns dashes, the long-vowel mark and brackets.
void PaintTurned(QPainter& p, const QFont& font, const QRectF& cell, const QString& text,
                 const std::optional<QColor>& fill, const QColor& colour)
{
    if (fill)
        p.fillRect(cell, *fill);
    const QFontMetricsF fm(font, p.device());
    p.save();
    p.translate(cell.center());
    p.rotate(90);
    p.setFont(font);
    p.setPen(colour);
    p.setBackgroundMode(Qt::TransparentMode);
    // After the rotation the origin is the cell's centre, so shifting back by half the advance and
    // half the height centres the glyph box on it.
    p.drawText(QPointF(-fm.horizontalAdvance(text) / 2, -fm.height() / 2 + fm.ascent()), text);
    p.restore();
}

}  // namespace

bool TurnsInVerticalText(const QString& c)
{
    static const QString turning =
        QString::fromUtf8("ー～〜－―—‐…‥＝（）「」『』【】〔〕［］｛｝〈〉《》＜＞()[]{}<>-~");
    // Only single UTF-16 units match, so a character outside the BMP never turns.
    return c.size() == 1 && turning.contains(c);
}

QFont RecordFont(const std::string& faceUtf8, int pixelHeight, const TextStyle& style)
{
    QFont font(QString::fromStdString(faceUtf8));
    // A zero or negative height becomes one pixel, as Qt ignores pixel sizes below one.
    font.setPixelSize(std::max(1, pixelHeight));
    font.setBold(style.Bold);
    font.setItalic(style.Italic);
    // Qt has a single underline only; DrawText draws the second line of a double underline itself.
    font.setUnderline(style.Underline || style.DoubleUnderline);
    font.setStrikeOut(style.StrikeOut);
    font.setFixedPitch(false);
    return font;
}

void InstallFontSubstitutes()
{
    static const std::pair<const char*, const char*> faces[] = {
        {"ＭＳ 明朝", "IPAMincho"},
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
    };
    // A substitution is inserted only when the face does not already map to the target, so
    // repeated calls do not add it again.
    for (const auto& [windows, here] : faces)
        if (QFont::substitute(QString::fromUtf8(windows)).compare(QString::fromUtf8(here), Qt::CaseInsensitive) != 0)
            QFont::insertSubstitution(QString::fromUtf8(windows), QString::fromUtf8(here));
}

void PageTextLayout::DrawText(const FolRecord& r, PageState& s)
{
    QPainter& p = *s.Painter;
    const std::string& k = s.Keyword;
    const DrawInputs& in = s.In;
    TextSpec t;
    // An "@" record fills a form field. Field 1 names it, 2 is the text, 3 an optional size, 4 an
    // optional style and 5 a lift for tabbed lines. Placement, face, colours and alignment come
    // from the field's definition on the current form page.
    if (k == "@") {
        t.Field = true;
        t.Sjis = r.Text(2);
        TDataField* f = fields_.Find(in.FormPage, r.Text(1));
        FormPageFields* page = fields_.Page(in.FormPage);
        if (!f || f->Name.empty()) {
            t.Sjis.clear();
        } else {
            // A field marked Once keeps only its first value. Later records still add to its total
            // and advance its count before the empty text returns below.
            if (f->Once == 1 && f->Count > 0)
                t.Sjis.clear();
            double number = 0;
            // Totals are kept as integers in ten-thousandths, so "12.5" adds 125000 and long sums
            // stay exact to four decimals.
            if (TryStrToFloat(TextOf(r.Text(2)), number))
                f->Total += static_cast<std::int64_t>(std::llround(number * 10000));
            t.X = f->X;
            t.Y = f->Y;
            // The first entry's width on the form page is the line pitch: each use of a field
            // moves it one pitch lower, capped 10 mm above the paper's bottom. For example, with
            // pitch 50, Y 300 and Count 2, the text lands at 400.
            const int pitch = page ? page->Fields[0].Width : 0;
            if (pitch > 0) {
                t.Y = std::min(f->Y + f->Count * pitch, Round((paperHeightMM_ - 10) * 10));
                ++f->Count;
            }
            t.Face = f->FontName;
            // A record size of zero takes the field's size.
            t.Size = r.Int(3) != 0 ? r.Int(3) : f->Size;
            t.Style = ResolveStyle(r.Text(4).empty() ? f->Style : r.Text(4));
            t.Colour = f->Colour;
            t.Fill = f->Fill;
            t.Align = f->Alignment;
            t.Width = f->Width;
            t.VCentre = f->VCentre;
        }
        t.Dy = r.Int(5);
    } else {
        t.X = r.Int(1);
        t.Y = r.Int(2);
        t.Sjis = r.Text(3);
        t.Face = TextOf(r.Text(4));
        t.Size = r.Int(5, 10);
        t.Style = ResolveStyle(r.Text(6));
        t.Colour = ResolveColour(r.Text(7), settings_.Colours);
        t.Fill = ResolveFill(r.Text(8), settings_.Colours);
        t.Align = ResolveAlignment(r.Text(9));
        t.Width = r.Int(10);
        t.VCentre = r.Int(11);
    }
    if (t.Sjis.empty())
        return;
    std::string face = ResolveFace(t.Face, FaceInstalled);
    std::optional<JanCode> janCode;
    if (face == BarCodeFace) {
        janCode = EncodeJan(TextOf(t.Sjis));
        if (!janCode) {
            WriteErrorLog("ImageOut.(" + k + ")", TextOf(t.Sjis) + " はJANコードではありません");
            face = ResolveFace("", FaceInstalled);
        }
    }

    // Converts points to pixels at the input's Dpi. With a vertical ratio other than 1000, the
    // ratio scales the size and the final division by 72 is an integer one. For example, size 10
    // at Dpi 600 with ratio 950 gives 5700 / 72 = 79 pixels, against 83 without the ratio.
    auto pixelHeight = [&](int size) {
        if (size <= 0)
            size = 10;
        if (s.VRatio != 0 && s.VRatio != 1000)
            return Round(size * in.Dpi * s.VRatio * 0.001) / 72;
        return Round(size * static_cast<double>(in.Dpi) / 72.0);
    };
    // Not const, because spreading a field may shrink it by one point.
    int size = t.Size;
    QFont font = RecordFont(face, pixelHeight(size), t.Style);
    const QColor colour = ToQColor(AdjustColour(t.Colour, s.FormGrey, settings_.GreyScale));
    std::optional<QColor> fill;
    if (t.Fill)
        fill = ToQColor(AdjustColour(*t.Fill, s.FormGrey, settings_.GreyScale));
    const Glyphs g = SplitGlyphs(t.Sjis);
    QFontMetricsF fm(font, p.device());
    const int height = pixelHeight(size);
    // Vertically centred text is lifted by about half its height; for example, height 83 gives
    // Round(40.95) = 41.
    const int q = t.VCentre == 1 ? Round(height * 0.5 - 0.55) : 0;
    const double textWidth = fm.horizontalAdvance(g.Text);
    // Only the record's X is scaled and ratioed here; the offset and origin are added later as
    // base, so the alignment shifts below work in the same units.
    int x0 = s.H(Round(t.X * in.HFactor));
    // Centred and right alignment pull the start back by half or all of the text's width.
    // Left-aligned, vertically centred text is instead centred on its first character.
    if (t.Align == TextAlign::Centre)
        x0 -= Round(textWidth / 2);
    else if (t.Align == TextAlign::Right)
        x0 -= Round(textWidth);
    else if (t.VCentre == 1)
        x0 -= Round(fm.horizontalAdvance(g.Chars.front()) / 2);
    const int base = s.H(s.OriginX + s.OffsetX);
    // The top goes through the full Y mapping, which includes ratio, offset and origin.
    const int top = s.Y(t.Y) - q;

    if (janCode) {
        // The code takes the text's place: its height is the font's, its
        // width the record's when it gives one.
        const double boxWidth = t.Width > 0 ? s.H(Round(t.Width * in.HFactor)) : JanNaturalWidth(*janCode, height);
        double left = s.H(Round(t.X * in.HFactor));
        if (t.Align == TextAlign::Centre)
            left -= boxWidth / 2;
        else if (t.Align == TextAlign::Right)
            left -= boxWidth;
        DrawJan(p, *janCode, QRectF(base + left, top, boxWidth, height), colour, fill);
        return;
    }

    // Characters placed one step (0.1 mm per byte) apart from start.
    auto spread = [&](double start, bool fit) {
        const std::size_t n = g.Chars.size();
        // b counts the bytes before the last character, so the last character ends at Width. For
        // example, Width 300, four one-byte characters and a last glyph 20 units wide at HFactor 2
        // give a step of (300 − 10) / 3 ≈ 96.7 (0.1 mm).
        const int b = g.TotalBytes - g.Bytes.back();
        // The step is measured again from the current font, because the font may just have been
        // shrunk or stretched.
        auto stepOf = [&] {
            const QFontMetricsF m(font, p.device());
            return b > 0 ? (t.Width - m.horizontalAdvance(g.Chars.back()) / in.HFactor) / b : 0.0;
        };
        double step = stepOf();
        const QFontMetricsF m(font, p.device());
        // The first character being wider than one step means neighbours would overlap.
        const bool firstTooWide = m.horizontalAdvance(g.Chars.front()) > step * in.HFactor;
        // A field shrinks the font once by one point when not fitting, or when fitting and the
        // whole text overflows. Otherwise, a fit record whose text overflows is condensed by
        // stretch, the box-to-text ratio as a percentage within Qt's 1 to 4000. For example, a box
        // of 600 units and text of 800 gives stretch 75.
        if (t.Field && firstTooWide && (!fit || m.horizontalAdvance(g.Text) > t.Width * in.HFactor)) {
            font = RecordFont(face, pixelHeight(--size), t.Style);
            step = stepOf();
        } else if (fit && firstTooWide && m.horizontalAdvance(g.Text) > t.Width * in.HFactor &&
                   m.horizontalAdvance(g.Text) > 0) {
            font.setStretch(std::clamp(Round(t.Width * in.HFactor / m.horizontalAdvance(g.Text) * 100), 1, 4000));
            step = stepOf();
        }
        // A single character, or a step of zero or less, falls back to one run at the aligned
        // start.
        if (n <= 1 || step <= 0) {
            Paint(p, font, QPointF(base + x0, top), g.Text, fill, colour);
            return;
        }
        int before = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // Each character starts at its byte offset times the step from start. For example,
            // with step 96.7, the character after a two-byte first one sits at start + 193.4.
            const int x = base + s.H(Round((start + before * step) * in.HFactor));
            Paint(p, font, QPointF(x, top), g.Chars[i], fill, colour);
            before += g.Bytes[i];
        }
    };
    // When fitting, the spread begins where a box of Width would start under the alignment; for
    // example, X 1000 and Width 300 centred start at 850.
    auto fitStart = [&] {
        if (t.Align == TextAlign::Centre)
            return t.X - t.Width / 2.0;
        if (t.Align == TextAlign::Right)
            return static_cast<double>(t.X - t.Width);
        return static_cast<double>(t.X);
    };

    // Vertical text runs down the column. first is the line height in 0.1 mm, and the rest of
    // Width is shared over the gaps, rounded to whole 0.1 mm. For example, Width 500, first 40 and
    // five characters give a step of 115. Fewer than three characters take the whole remainder,
    // which also avoids dividing by zero for one character.
    if (k == "VTEXT") {
        const std::size_t n = g.Chars.size();
        const double first = fm.height() / in.VFactor;
        const double step = n < 3 ? t.Width - first : std::round((t.Width - first) / (n - 1));
        // A step under 0.1 mm would stack the characters, so the text is drawn as one horizontal
        // run instead.
        if (step < 1) {
            Paint(p, font, QPointF(base + x0, top), g.Text, fill, colour);
            return;
        }
        for (std::size_t i = 0; i < n; ++i) {
            // Each character's Y goes through the full mapping, so ratio and offsets apply per
            // character.
            const int y = s.Y(Round(t.Y + i * step)) - q;
            if (TurnsInVerticalText(g.Chars[i])) {
                // The long-vowel mark is drawn one point smaller, as the
                // vertical faces have it.
                const QFont turned = g.Chars[i] == QString::fromUtf8("ー")
                                         ? RecordFont(face, pixelHeight(std::max(1, size - 1)), t.Style)
                                         : font;
                PaintTurned(p, turned, QRectF(base + x0, y, fm.horizontalAdvance(g.Chars[i]), fm.height()), g.Chars[i],
                            fill, colour);
                continue;
            }
            Paint(p, font, QPointF(base + x0, y), g.Chars[i], fill, colour);
        }
        return;
    }
    // UTEXT, and any field with a width, spread their characters over the width: from the aligned
    // box when fitting, otherwise from X.
    if (k == "UTEXT" || (t.Field && t.Width > 0)) {
        if (t.Width <= 0 || g.Chars.size() <= 1) {
            Paint(p, font, QPointF(base + x0, top), g.Text, fill, colour);
            return;
        }
        spread(t.Style.Fit ? fitStart() : t.X, t.Style.Fit);
        return;
    }
    // Other records with the fit style are spread only when the text overflows the width and has
    // more than one character.
    if (t.Style.Fit && t.Width > 0 && textWidth > t.Width * in.HFactor && g.Chars.size() > 1) {
        spread(fitStart(), true);
        return;
    }
    // Tabs split the text into lines one line height apart. A negative Dy, set only by "@"
    // records, lifts the block; for example, Dy −30 at VFactor 2 lifts it 60 units.
    if (g.Text.contains('\t')) {
        const QStringList lines = g.Text.split('\t');
        const int lift = t.Dy < 0 ? Round(-t.Dy * in.VFactor) : 0;
        for (int i = 0; i < lines.size(); ++i)
            Paint(p, font, QPointF(base + x0, top - lift + i * fm.height()), lines[i], fill, colour);
        return;
    }
    // A zero X or Y continues from where the previous text ended, each axis on its own.
    const double x = t.X == 0 ? s.Current.x() : base + x0;
    const double y = t.Y == 0 ? s.Current.y() : top;
    Paint(p, font, QPointF(x, y), g.Text, fill, colour);
    if (t.Style.DoubleUnderline) {
        // The second underline is drawn as underlined spaces, one per byte (1 to 126), 0.4 mm
        // lower.
        const int spaces = std::clamp(g.TotalBytes, 1, 126);
        Paint(p, font, QPointF(x, y + Round(4 * in.VFactor)), QString(spaces, ' '), std::nullopt, colour);
    }
    // A following record with zero X then starts after this text.
    s.Current = QPointF(x + textWidth, y);
}

void PageTextLayout::DrawMemo(const FolRecord& r, PageState& s)
{
    QPainter& p = *s.Painter;
    const DrawInputs& in = s.In;
    const std::string face = ResolveFace(TextOf(r.Text(7)), FaceInstalled);
    // A missing or non-positive size means 10 points; unlike DrawText, the ratio does not change
    // the pixel size.
    const int size = r.Int(8, 10) > 0 ? r.Int(8, 10) : 10;
    const QFont font = RecordFont(face, Round(size * static_cast<double>(in.Dpi) / 72.0), ResolveStyle(r.Text(9)));
    const QColor colour =
        ToQColor(AdjustColour(ResolveColour(r.Text(10), settings_.Colours), s.FormGrey, settings_.GreyScale));
    const int frame = r.Int(6);
    // A negative frame width draws no frame. Zero or more draws a white-filled rectangle, which
    // also blanks the box under the text; width 0 gives Qt's one-unit cosmetic pen.
    if (frame >= 0) {
        // Five device units outside the box, without the ratio.
        const auto dx = [&](int x) { return Round(x * in.HFactor) + s.OffsetX + s.OriginX; };
        const auto dy = [&](int y) { return Round(y * in.VFactor) + s.OffsetY + s.OriginY; };
        QPen pen(colour);
        pen.setWidth(Round(frame * in.HFactor));
        p.setPen(pen);
        p.setBrush(Qt::white);
        p.drawRect(QRect(QPoint(dx(r.Int(1)) - 5, dy(r.Int(2)) - 5), QPoint(dx(r.Int(3)) + 5, dy(r.Int(4)) + 5)));
    }
    const QFontMetricsF fm(font, p.device());
    // Lines are wrapped against the box's width in device units, without the ratio.
    const double boxWidth = (r.Int(3) - r.Int(1)) * in.HFactor;
    const int x = s.X(r.Int(1));
    const int bottom = s.Y(r.Int(4));
    double y = s.Y(r.Int(2));
    const Glyphs g = SplitGlyphs(r.Text(5));
    QStringList lines = g.Text.split(QRegularExpression("\r\n|\r|\n"));
    for (const QString& line : lines) {
        int at = 0;
        // An empty line still takes one line height, so the loop runs once for it with at at 0.
        while (at < line.size() || (line.isEmpty() && at == 0)) {
            // Greedy, but at least one character a piece, so a box narrower
            // than one character still ends.
            int len = 1;
            while (at + len < line.size() && fm.horizontalAdvance(line.mid(at, len + 1)) <= boxWidth)
                ++len;
            // Drawing stops at the first line that would cross the box's bottom, and the rest of
            // the memo is dropped.
            if (y + fm.height() > bottom)
                return;
            if (!line.isEmpty())
                Paint(p, font, QPointF(x, y), line.mid(at, len), std::nullopt, colour);
            y += fm.height();
            at += line.isEmpty() ? 1 : len;
        }
    }
}

void PageTextLayout::DrawMaruMoji(const FolRecord& r, PageState& s)
{
    QPainter& p = *s.Painter;
    const DrawInputs& in = s.In;
    const TextStyle style = ResolveStyle(r.Text(7));
    const std::string face = ResolveFace(TextOf(r.Text(5)), FaceInstalled);
    const int size = r.Int(6, 10) > 0 ? r.Int(6, 10) : 10;
    const QFont font = RecordFont(face, Round(size * static_cast<double>(in.Dpi) / 72.0), style);
    const QColor colour =
        ToQColor(AdjustColour(ResolveColour(r.Text(8), settings_.Colours), s.FormGrey, settings_.GreyScale));
    const int cx = s.X(r.Int(1));
    const int cy = s.Y(r.Int(2));
    QPen pen(colour);
    // A bold style makes the ring two 0.1 mm wide instead of one.
    pen.setWidth(Round((style.Bold ? 2 : 1) * in.HFactor));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.setBackgroundMode(Qt::TransparentMode);
    // Field 3 is the diameter, halved and scaled by VFactor for both axes; for example, 100 at
    // VFactor 2 gives radius 100.
    const int radius = Round(r.Int(3) * 0.5 * in.VFactor);
    p.drawEllipse(QPoint(cx, cy), radius, radius);
    const Glyphs g = SplitGlyphs(r.Text(4));
    const QFontMetricsF fm(font, p.device());
    // The text is centred on the circle by its advance and line height.
    Paint(p, font, QPointF(cx - Round(fm.horizontalAdvance(g.Text) / 2), cy - Round(fm.height() / 2)), g.Text,
          std::nullopt, colour);
}

void PageTextLayout::DrawSLine(const FolRecord& r, PageState& s)
{
    QPainter& p = *s.Painter;
    const DrawInputs& in = s.In;
    const std::string face = ResolveFace(TextOf(r.Text(8)), FaceInstalled);
    const int size = r.Int(9, 10) > 0 ? r.Int(9, 10) : 10;
    const QFont font = RecordFont(face, Round(size * static_cast<double>(in.Dpi) / 72.0), TextStyle{});
    const QFontMetricsF fm(font, p.device());
    // One digit group is the width of "000" in the record's face.
    const int digits = Round(fm.horizontalAdvance(QStringLiteral("000")));
    p.setPen(
        MakePen(s.Width(r.Int(5)), r.Int(6),
                ToQColor(AdjustColour(ResolveColour(r.Text(7), settings_.Colours), s.FormGrey, settings_.GreyScale))));
    const int y1 = s.Y(r.Int(2));
    const int y2 = s.Y(r.Int(3));
    // An amount column has a handful of digit groups; a wild count must not
    // stall the page.
    const int count = std::min(r.Int(4), 64);
    for (int k = 1; k <= count; ++k) {
        const int d = k * digits + 1;
        const int x = s.H(Round(r.Int(1) * in.HFactor) + s.OffsetX + s.OriginX - d);
        p.drawLine(QPoint(x, y1), QPoint(x, y2));
    }
}

}  // namespace fol
