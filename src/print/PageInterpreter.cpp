/*
 * Draws a print file onto a QPainter, one page per DrawPrintPage call. Page counts and page
 * numbers are gathered first by SetPageCount. Each page is then read up to its "E" record, with a
 * page-number record put in front when numbering is on, and DrawRecord dispatches each record by
 * keyword: text kinds go to the text drawer, and FORM records are drawn by a nested DrawPrintPage.
 * A PageState carries the page's offsets, origin, pen and current point, and LEFTMARGIN and
 * TOPMARGIN change the held margins only until the page ends. Drawing errors go to the error log
 * instead of propagating.
 */
#include "print/PageInterpreter.h"

#include "platform/Cp932.h"
#include "print/ErrorLog.h"
#include "print/PageNumberFormat.h"
#include "print/PageState.h"
#include "metafile/Metafile.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <filesystem>
#include <fstream>

namespace fol {
namespace {

Qt::PenStyle QtPenStyle(PenStyle style)
{
    switch (style) {
    case PenStyle::Dash:
        return Qt::DashLine;
    case PenStyle::Dot:
        return Qt::DotLine;
    case PenStyle::DashDot:
        return Qt::DashDotLine;
    case PenStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case PenStyle::Clear:
        return Qt::NoPen;
    case PenStyle::Solid:
        break;
    }
    // Solid, and any value outside the listed cases, draws a solid line.
    return Qt::SolidLine;
}

Qt::BrushStyle QtBrushStyle(BrushStyle style)
{
    switch (style) {
    case BrushStyle::Clear:
        return Qt::NoBrush;
    case BrushStyle::Horizontal:
        return Qt::HorPattern;
    case BrushStyle::Vertical:
        return Qt::VerPattern;
    case BrushStyle::FDiagonal:
        return Qt::FDiagPattern;
    case BrushStyle::BDiagonal:
        return Qt::BDiagPattern;
    case BrushStyle::Cross:
        return Qt::CrossPattern;
    case BrushStyle::DiagCross:
        return Qt::DiagCrossPattern;
    case BrushStyle::Solid:
        break;
    }
    return Qt::SolidPattern;
}

std::string ErrorText(const std::exception& e)
{
    return e.what();
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    // An empty path or a folder counts as missing, and filesystem errors are swallowed.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// A pen as the platform makes it: width 0 is one device unit; a wide pen
// with a broken style is a geometric pen with flat ends and mitred joins.
QPen MakePen(int width, int style, const QColor& colour)
{
    QPen pen(colour);
    pen.setStyle(QtPenStyle(PenStyleOf(style)));
    pen.setWidth(width);
    // Only a broken pen wider than 1 gets flat ends; a pen of width 0 or 1, and any solid pen, is
    // round.
    if (width > 1 && PenStyleOf(style) != PenStyle::Solid) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
    } else {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

QColor ToQColor(TColor colour)
{
    int r, g, b;
    ColourToRgb(colour, r, g, b);
    return QColor(r, g, b);
}

PageInterpreter::PageInterpreter(TFOLDEF& settings) : settings_(settings)
{
    vRatio_ = settings.VRatio;
    hRatio_ = settings.HRatio;
}

void PageInterpreter::SetAdjustedMargins(int left, int top)
{
    adjLeft_ = left;
    adjTop_ = top;
}

void PageInterpreter::UpdateRatios(int documentPaper, int printerPaper)
{
    // The same paper size on both sides restores the ratios from the settings.
    if (documentPaper == printerPaper) {
        vRatio_ = settings_.VRatio;
        hRatio_ = settings_.HRatio;
        return;
    }
    struct Pair {
        int From, To, Vertical, Horizontal;
    };
    static constexpr Pair pairs[] = {
        {8, 9, 704, 704},  {8, 12, 843, 842},   {9, 11, 707, 705},   {9, 13, 865, 867},  {12, 13, 726, 728},
        {12, 9, 839, 840}, {13, 9, 1156, 1154}, {9, 12, 1192, 1190}, {9, 8, 1414, 1414}, {12, 8, 1186, 1188},
    };
    // Example: document size 9 printed on size 12 gives 1192 vertical and 1190 horizontal. A pair
    // that is not in the table leaves the ratios as they were, not at the settings' values.
    for (const auto& p : pairs)
        if (p.From == documentPaper && p.To == printerPaper) {
            vRatio_ = p.Vertical;
            hRatio_ = p.Horizontal;
        }
}

int PageInterpreter::LoadFormFields(const std::string& formFile, int xOffset, int yOffset)
{
    FolFile file;
    if (!file.Open(formFile)) {
        fields_.Clear();
        // A form that cannot be opened leaves no fields, rather than keeping those of an earlier
        // form.
        return 0;
    }
    return fields_.Load(file.Lines(), xOffset, yOffset, settings_.Colours);
}

int PageInterpreter::CountPages(const std::string& fileName, bool numbering, bool form)
{
    // No file name means one page.
    if (fileName.empty())
        return 1;
    FolFile file;
    if (!file.Open(fileName)) {
        const std::string text = "<" + fileName + "> が見つかりません。";
        if (messageHook_)
            messageHook_(text);
        else
            WriteErrorLog(text);
        // A missing data file still numbers its single page as 1.
        if (numbering && settings_.PageNumbers.Switch) {
            pageNumbers_ = {1};
            numberedPages_ = 1;
        }
        return 1;
    }
    if (numbering && settings_.PageNumbers.Switch) {
        pageNumbers_ = PageNumberList(file.Lines());
        numberedPages_ = 0;
        // The total in "page n of m" is the highest number listed, not the count of pages.
        for (int n : pageNumbers_)
            numberedPages_ = std::max(numberedPages_, n);
    }
    return CountPagesOf(file.Lines(), form);
}

int PageInterpreter::SetPageCount()
{
    return SetPageCount(settings_.FormFile(), settings_.DataFile());
}

int PageInterpreter::SetPageCount(const std::string& formFile, const std::string& dataFile)
{
    // The form is counted without numbering, so only the data file fills pageNumbers_.
    const int formPages = CountPages(formFile, false, true);
    const int dataPages = CountPages(dataFile, true);
    return DocumentPages(formPages, dataPages);
}

void PageInterpreter::ComputeOffsets(PageState& s) const
{
    const DrawInputs& in = s.In;
    // Example: adjLeft 100 on an even sheet with EvenShift 30 and HFactor 0.5 gives left 130 and
    // an offset of 65.
    const int even = in.EvenSheet ? settings_.EvenShift : 0;
    int left = adjLeft_ + even;
    int top = adjTop_;
    // Form margins apply only to a page drawn as the form, and the printer's corrections only when
    // printing.
    if (in.Kind == DrawKind::Fom) {
        left += settings_.FormLeftMargin;
        top += settings_.FormTopMargin;
    }
    if (in.Printer) {
        left += settings_.LeftCorrect;
        top += settings_.TopCorrect;
    }
    s.OffsetX = Round(in.HFactor * left);
    s.OffsetY = Round(in.VFactor * top);
}

std::vector<std::string> PageInterpreter::ReadPage(FolFile& file, const DrawInputs& in, bool& endedWithE)
{
    std::vector<std::string> list;
    const TPAGEBANGO& numbers = settings_.PageNumbers;
    const bool numbering = in.Kind == DrawKind::Dat && numbers.Switch;
    // The number record comes first on the page. It is built in UTF-8 and converted because file
    // lines are CP932, and "*AUTO*" marks it as inserted.
    if (numbering && (numbers.Placeholders == 1 || numbers.Placeholders == 2)) {
        const auto index = static_cast<std::size_t>(in.Page - 1);
        // A page beyond the list, or one numbered 0, gets a "*" placeholder line instead.
        const int number = index < pageNumbers_.size() ? pageNumbers_[index] : 0;
        std::string text;
        if (number != 0 && FormatPageNumber(numbers.Format, number, numberedPages_, text)) {
            list.push_back(cp932::FromUtf8("TEXT;" + std::to_string(numbers.X) + ";" + std::to_string(numbers.Y) + ";" +
                                           text + ";" + numbers.FontName + ";" + std::to_string(numbers.FontSize) +
                                           ";;黒;OFF;" + std::to_string(numbers.Alignment) + ";0;0;*AUTO*"));
        } else {
            list.push_back("*");
        }
    }
    endedWithE = false;
    // Reads through the page's "E" record, which is kept in the list; without one, reading goes to
    // the end of the file.
    while (const auto line = file.ReadLine()) {
        const FolRecord record(*line);
        list.push_back(record.Line());
        if (record.Keyword() == "E") {
            endedWithE = true;
            break;
        }
    }
    // Only a page that received an inserted number record is checked.
    if (numbering && !list.empty() && list.front().find("*AUTO*") != std::string::npos) {
        // A page without content gets no number.
        const bool bare = list.size() == 1 || (list.size() == 2 && (FolRecord(list[1]).Keyword() == "ORIENTATION" ||
                                                                    FolRecord(list[1]).Keyword() == "LINE" ||
                                                                    FolRecord(list[1]).Keyword() == "E"));
        // The number record is marked with a leading "*", like the placeholder above.
        if (bare)
            list.front().insert(0, "*");
    }
    return list;
}

bool PageInterpreter::DrawPrintPage(FolFile& file, QPainter& painter, const DrawInputs& in)
{
    pendingMessage_.clear();
    // Only the outermost page resets the flag, so a page together with its forms logs at most one
    // off-page message.
    if (depth_ == 0)
        outsideLogged_ = false;
    PageState s;
    s.Painter = &painter;
    s.In = in;
    s.OriginX = in.OriginX;
    s.OriginY = in.OriginY;
    s.VRatio = vRatio_;
    s.HRatio = hRatio_;
    // With form printing off, a sub-form is drawn without the paper ratios, and form records are
    // greyed.
    s.ApplyRatio = !(in.Kind == DrawKind::SubForm && !settings_.FormPrint);
    s.FormGrey = in.Kind != DrawKind::Dat && !settings_.FormPrint;
    // LEFTMARGIN and TOPMARGIN records change adjLeft_ and adjTop_; these copies restore them when
    // the page ends.
    s.SavedLeft = adjLeft_;
    s.SavedTop = adjTop_;
    ComputeOffsets(s);
    // A sub-form keeps the field counts of the page it sits on.
    if (in.Kind != DrawKind::SubForm)
        fields_.ResetCounts(in.FormPage);

    bool endedWithE = false;
    std::vector<std::string> list;
    try {
        list = ReadPage(file, in, endedWithE);
    } catch (const std::exception& e) {
        WriteErrorLog("ImageOut.(" + s.Keyword + ")", ErrorText(e));
        // A page that cannot be read is logged, and false is returned.
        return false;
    }

    painter.save();
    // Zoom counts tenths, so 15 draws at 1.5 times.
    painter.scale(in.Zoom / 10.0, in.Zoom / 10.0);
    s.Current = QPointF(s.H(s.OffsetX + s.OriginX), s.V(s.OffsetY + s.OriginY));
    try {
        // FRECT mode 1 fills before every other record of the page.
        for (const auto& line : list) {
            const FolRecord r(line);
            // Mode 1 fills are done in this first pass so that every other record draws over them,
            // wherever they stand on the page.
            if (r.Keyword() != "FRECT" || r.Int(6) != 1)
                continue;
            s.Keyword = r.Keyword();
            const QRect rect(QPoint(s.X(r.Int(1)), s.Y(r.Int(2))), QPoint(s.X(r.Int(3)), s.Y(r.Int(4))));
            // The bottom-right corner is pulled in by one unit so the fill ends before x2 and y2,
            // as DrawRecord's rect does.
            painter.fillRect(
                QRect(rect.topLeft(), rect.bottomRight() - QPoint(1, 1)),
                ToQColor(AdjustColour(ResolveColour(r.Text(5), settings_.Colours), s.FormGrey, settings_.GreyScale)));
        }
        ComputeOffsets(s);
        for (const auto& line : list) {
            const FolRecord r(line);
            s.Keyword = r.Keyword();
            // Records after "E" are not drawn.
            if (s.Keyword == "E")
                break;
            DrawRecord(r, s);
        }
    } catch (const std::exception& e) {
        // The first failing record stops the page; what was already drawn stays, and the painter
        // and margins are still restored below.
        WriteErrorLog("ImageOut.(" + s.Keyword + ")", ErrorText(e));
    }
    painter.restore();
    adjLeft_ = s.SavedLeft;
    adjTop_ = s.SavedTop;
    // True when the file ran out without an "E" record.
    return !endedWithE;
}

namespace {

// The page as the painter reaches it, in the painter's coordinates.
QRect PageArea(const QPainter& p)
{
    const QPaintDevice* device = p.device();
    // The device rectangle is mapped back through the inverse of the painter's transform, so it
    // can be compared with coordinates the painter has not yet scaled.
    QRectF area = p.worldTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
    if (p.hasClipping())
        area = area.intersected(p.clipBoundingRect());
    return area.toAlignedRect();
}

}  // namespace

std::optional<QRect> PageInterpreter::OnPage(const QRect& box, const PageState& s)
{
    // normalized accepts corners given in either order.
    const QRect visible = box.normalized().intersected(PageArea(*s.Painter));
    if (!visible.isEmpty())
        return visible;
    if (!outsideLogged_) {
        outsideLogged_ = true;
        // QRect's right and bottom are inclusive, so adding 1 reports the corners as the record
        // gave them.
        WriteErrorLog("ImageOut.(" + s.Keyword + ")", std::to_string(box.left()) + ";" + std::to_string(box.top()) +
                                                          ";" + std::to_string(box.right() + 1) + ";" +
                                                          std::to_string(box.bottom() + 1) +
                                                          " 用紙の外にあるため描画しません");
    }
    return std::nullopt;
}

void PageInterpreter::DrawRecord(const FolRecord& r, PageState& s)
{
    QPainter& p = *s.Painter;
    const std::string& k = s.Keyword;
    // Colours follow the form's grey rule unless false is passed, which exempts a brush.
    auto colour = [&](std::size_t field, bool formGrey = true) {
        return ToQColor(
            AdjustColour(ResolveColour(r.Text(field), settings_.Colours), formGrey && s.FormGrey, settings_.GreyScale));
    };
    auto rect = [&]() {
        // The corners come from fields 1-4, and the bottom-right is pulled in by one unit because
        // QRect includes its right and bottom edges.
        return QRect(QPoint(s.X(r.Int(1)), s.Y(r.Int(2))), QPoint(s.X(r.Int(3)), s.Y(r.Int(4))) - QPoint(1, 1));
    };
    // Field layout from penField: width (default 1), pen style, pen colour, brush colour, brush
    // style.
    auto shapeSetup = [&](std::size_t penField, bool formGreyBrush) {
        p.setPen(MakePen(s.Width(r.Int(penField, 1)), r.Int(penField + 1), colour(penField + 2)));
        QBrush brush(colour(penField + 3, formGreyBrush), QtBrushStyle(BrushStyleOf(r.Int(penField + 4))));
        p.setBrush(brush);
        // An opaque white background fills the gaps of a hatched brush and of a broken pen.
        p.setBackground(Qt::white);
        p.setBackgroundMode(Qt::OpaqueMode);
    };

    if (k == "LEFTMARGIN" || k == "TOPMARGIN") {
        const int n = r.Int(1);
        if (n == 0)
            return;
        (k == "LEFTMARGIN" ? adjLeft_ : adjTop_) = (k == "LEFTMARGIN" ? s.SavedLeft : s.SavedTop) + n;
        ComputeOffsets(s);
    } else if (k == "MESSAGE") {
        // A message is kept only when printing, and it outlives the page for the caller.
        if (s.In.Printer)
            pendingMessage_ = TextOf(r.Text(1));
    } else if (k == "FORM") {
        DrawForm(r, s);
    } else if (k == "TEXT" || k == "NTEXT" || k == "UTEXT" || k == "VTEXT" || k == "@") {
        text_.DrawText(r, s);
    } else if (k == "MEMO") {
        text_.DrawMemo(r, s);
    } else if (k == "BP") {
        // BP sets the origin for later coordinates, and the pen and start point for LINEB.
        s.OriginX = Round(r.Int(1) * s.In.HFactor);
        s.OriginY = Round(r.Int(2) * s.In.VFactor);
        s.Pen = MakePen(s.Width(r.Int(3)), r.Int(4), colour(5));
        s.Current = QPointF(s.H(s.OffsetX + s.OriginX), s.V(s.OffsetY + s.OriginY));
    } else if (k == "LINEB") {
        const QPointF to(s.X(r.Int(1)), s.Y(r.Int(2)));
        p.setPen(s.Pen);
        p.setBackgroundMode(Qt::TransparentMode);
        // LINEB records chain: each draws from the current point and moves it to the line's end.
        p.drawLine(s.Current, to);
        s.Current = to;
    } else if (k == "LINE" || k == "ELINE") {
        // ELINE widths are tenths scaled by the horizontal factor: 25 at HFactor 2 draws 5 wide.
        const int width = k == "LINE" ? s.Width(r.Int(5, 1)) : Round(r.Int(5, 1) * 0.1 * s.In.HFactor);
        p.setPen(MakePen(width, r.Int(6), colour(7)));
        p.setBackgroundMode(Qt::TransparentMode);
        p.drawLine(QPoint(s.X(r.Int(1)), s.Y(r.Int(2))), QPoint(s.X(r.Int(3)), s.Y(r.Int(4))));
    } else if (k == "BOX") {
        shapeSetup(5, true);
        p.drawRect(rect());
    } else if (k == "CIRCLE") {
        // A circle's brush is not greyed with the form.
        shapeSetup(5, false);
        p.drawEllipse(rect());
    } else if (k == "RRECT") {
        p.setPen(MakePen(s.Width(r.Int(7, 1)), r.Int(8), colour(9)));
        p.setBrush(QBrush(colour(10, false), QtBrushStyle(BrushStyleOf(r.Int(11)))));
        p.setBackground(Qt::white);
        p.setBackgroundMode(Qt::OpaqueMode);
        // Its corners take the page offsets but not the BP origin.
        const auto px = [&](int x) { return s.H(Round(x * s.In.HFactor) + s.OffsetX); };
        const auto py = [&](int y) { return s.V(Round(y * s.In.VFactor) + s.OffsetY); };
        const QRect box(QPoint(px(r.Int(1)), py(r.Int(2))), QPoint(px(r.Int(3)), py(r.Int(4))) - QPoint(1, 1));
        const int cw = s.H(Round(r.Int(5) * s.In.HFactor) + 1);
        const int ch = s.V(Round(r.Int(6) * s.In.VFactor) + 1);
        // Qt takes radii, so the record's corner width and height are halved.
        p.drawRoundedRect(box, cw / 2.0, ch / 2.0);
    } else if (k == "FRECT") {
        const int mode = r.Int(6);
        const QRect box = rect();
        const QColor fill = colour(5);
        // The bitmap covers only what the page shows of the rectangle: one
        // as large as the record says could take gigabytes.
        const std::optional<QRect> visible = mode == 0 || mode == 2 ? OnPage(box, s) : std::nullopt;
        if (mode == 0 && visible) {
            p.fillRect(box, fill);
        } else if (mode == 2 && visible) {
            // Example: a record 100000 units wide of which 500 show yields a bitmap 500 wide.
            QImage bitmap(visible->size(), QImage::Format_RGB32);
            bitmap.fill(fill);
            DrawBitmap(bitmap, *visible, false,
                       "FRECT " + std::to_string(box.left()) + ";" + std::to_string(box.top()) + ";" +
                           std::to_string(box.right() + 1) + ";" + std::to_string(box.bottom() + 1),
                       s);
        }
    } else if (k == "SLINE") {
        text_.DrawSLine(r, s);
    } else if (k == "MARUMOJI") {
        text_.DrawMaruMoji(r, s);
    } else if (k == "IMAGE") {
        DrawImage(r, s);
    }
    // CHART: no chart source is registered here, so it draws nothing.
    // ORIENTATION is read by the paging; unknown keywords draw nothing.
}

void PageInterpreter::DrawBitmap(const QImage& image, const QRect& target, bool combine, const std::string& label,
                                 PageState& s)
{
    if (image.isNull()) {
        WriteErrorLog(label + " ビットマップイメージの取得ができない　GETDIB()");
        return;
    }
    QPainter& p = *s.Painter;
    // The mode is restored so that later records draw normally.
    const auto mode = p.compositionMode();
    // Combining keeps what lies under the picture where the picture is white.
    if (combine)
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(target, image);
    p.setCompositionMode(mode);
}

void PageInterpreter::DrawImage(const FolRecord& r, PageState& s)
{
    const std::string path = TextOf(r.Text(5));
    if (!FileExists(path))
        return;
    const std::string ext = UpperAscii(std::filesystem::path(path).extension().string());
    const QPoint from(s.X(r.Int(1)), s.Y(r.Int(2)));
    const QPoint to(s.X(r.Int(3)), s.Y(r.Int(4)));
    // Unlike rect() in DrawRecord, the size is the plain difference of the corners.
    const QRect target(from, QSize(to.x() - from.x(), to.y() - from.y()));
    if (!OnPage(target, s))
        return;
    if (ext == ".WMF" || ext == ".EMF") {
        DrawMetafile(path, target, s);
        return;
    }
    // Other file types draw nothing.
    if (ext != ".BMP" && ext != ".JPG")
        return;
    QImageReader reader(QString::fromStdString(path), ext == ".BMP" ? "bmp" : "jpeg");
    const QImage image = reader.read();
    // A nonzero field 6 combines the picture with what lies under it.
    DrawBitmap(image, target, r.Int(6) != 0, path, s);
}

void PageInterpreter::DrawMetafile(const std::string& path, const QRect& target, PageState& s)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    // A picture on a form is small; a file far beyond that is no picture.
    constexpr std::streamsize MaxBytes = 64 * 1024 * 1024;
    bytes.resize(static_cast<std::size_t>(MaxBytes) + 1);
    // Reading one byte past the limit tells a file of exactly 64 MiB from a larger one.
    in.read(bytes.data(), MaxBytes + 1);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > static_cast<std::size_t>(MaxBytes)) {
        WriteErrorLog("ImageOut.(IMAGE)", path + " メタファイルが大きすぎます");
        return;
    }
    metafile::PlayOptions options;
    // Texts in the metafile are decoded by the same TextOf as the print file's records.
    options.DecodeAnsi = [](std::string_view sjis) { return QString::fromStdString(TextOf(sjis)); };
    const metafile::PlayReport report = metafile::PlayMetafile(bytes, *s.Painter, QRectF(target), options);
    if (!report.Error.empty())
        WriteErrorLog("ImageOut.(IMAGE)", path + " メタファイルを最後まで描画できません(" + report.Error + ")");
    if (!report.Skipped.empty()) {
        std::string kinds;
        for (std::uint32_t kind : report.Skipped)
            kinds += (kinds.empty() ? "" : ",") + std::to_string(kind);
        WriteErrorLog("ImageOut.(IMAGE)", path + " 未対応のレコードを飛ばしました[" + kinds + "]");
    }
}

void PageInterpreter::DrawForm(const FolRecord& r, PageState& s)
{
    // With form printing off, forms are left out of a print but still shown in a preview.
    if (!settings_.FormPrint && s.In.Printer)
        return;
    const std::string path = TextOf(r.Text(1));
    if (!FileExists(path))
        return;
    // A form that names itself, or a ring of forms, would draw forever.
    if (depth_ >= MaxFormDepth) {
        WriteErrorLog("ImageOut.(FORM)", path + " フォームの入れ子が深すぎます");
        return;
    }
    const int x = r.Int(3);
    const int y = r.Int(4);
    // A second field of "TRUE", in any case, also loads the form's fields at its position.
    if (UpperAscii(r.Text(2)) == "TRUE")
        LoadFormFields(path, x, y);
    FolFile form;
    if (!form.Open(path))
        return;
    DrawInputs sub = s.In;
    sub.Kind = DrawKind::SubForm;
    // The form's origin is its position scaled to the device.
    sub.OriginY = Round(y * s.In.VFactor);
    sub.OriginX = Round(x * s.In.HFactor);
    sub.FormPage = 0;
    sub.Zoom = 10;  // the outer page's zoom is already on the painter
    // While depth_ is above zero, the nested page does not reset outsideLogged_.
    ++depth_;
    // The nested DrawPrintPage clears pendingMessage_, so the outer page's message is put back
    // afterwards.
    const std::string pending = pendingMessage_;
    DrawPrintPage(form, *s.Painter, sub);
    --depth_;
    pendingMessage_ = pending;
}

}  // namespace fol
