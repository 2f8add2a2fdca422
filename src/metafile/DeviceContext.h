#pragma once
// The drawing state a metafile changes record by record, as the platform's
// device context keeps it: the selected pen, brush and font, colours and
// modes, the mapping from logical units to the picture, the clipping, the
// current position and the stack of saved states; and the drawing
// operations both players share, carried out on a QPainter.
//
// Everything is drawn in the picture's target rectangle: the frame
// transform takes the metafile's device space there, and drawing is clipped
// to it.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace metafile {

struct LogFont {
    int Height = 0;
    int Width = 0;
    int Escapement = 0;  // tenths of a degree, counter-clockwise
    int Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int CharSet = 1;
    QString Face;
};

struct GdiObject {
    enum class Kind { Pen, Brush, Font, Other } Type = Kind::Other;
    QPen Pen;
    QBrush Brush;
    LogFont Font;
};

enum MapMode { MmText = 1, MmLoMetric, MmHiMetric, MmLoEnglish, MmHiEnglish, MmTwips, MmIsotropic, MmAnisotropic };

struct DcState {
    QPen Pen{QColor(Qt::black), 0};
    QBrush Brush{QColor(Qt::white)};
    LogFont Font;
    QColor TextColour{Qt::black};
    QColor BkColour{Qt::white};
    bool Opaque = true;  // background mode
    int TextAlign = 0;
    Qt::FillRule FillRule = Qt::OddEvenFill;
    int Mode = MmText;
    QPointF WinOrg{0, 0}, WinExt{1, 1}, VpOrg{0, 0}, VpExt{1, 1};
    QTransform World;
    QPointF Current;
    bool Clockwise = false;            // arc direction
    std::optional<QPainterPath> Clip;  // in target coordinates
};

// Raster operations of the bitmap records that are drawn.
enum class BlitOp { Copy, And, Or, Xor, NotCopy, Pattern, Black, White, None };
BlitOp BlitOpOf(std::uint32_t rop);

class DeviceContext final {
public:
    // windowIsFrame: the window (origin and extent) maps onto the target, as
    // an old metafile expects of its player; otherwise the page mapping of
    // the map mode applies and frame takes device space to the target.
    DeviceContext(QPainter& painter, const QRectF& target, const QTransform& frame, bool windowIsFrame,
                  double devicePixelsPerMM, std::function<QString(std::string_view)> decodeAnsi);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    DcState& S() { return state_; }

    // Object table: WMF puts a new object in the lowest free slot, EMF names
    // the slot.
    void AddObject(const GdiObject& object);
    void PutObject(std::size_t index, const GdiObject& object);
    void Select(std::size_t index);
    void SelectStock(std::uint32_t index);
    void Delete(std::size_t index);

    void Save();
    void Restore(int which);  // negative: relative to the top

    QTransform LogicalToTarget() const;
    // A rectangle from its corners, in logical units.
    static QRectF Box(double left, double top, double right, double bottom);

    void MoveTo(const QPointF& p) { state_.Current = p; }
    void LineTo(const QPointF& p);
    void Stroke(const QPainterPath& logical);
    void FillAndStroke(const QPainterPath& logical);
    void FillRect(const QRectF& logical, const QBrush& brush);
    // ARC, CHORD, PIE from the bounding box and the two radial points.
    enum class ArcKind { Arc, Chord, Pie };
    void Arc(const QRectF& box, const QPointF& start, const QPointF& end, ArcKind kind);
    // Text at a logical point; dx: advances in logical units per character,
    // may be empty. opaque: the rectangle an option fills with the
    // background colour first.
    void Text(const QPointF& at, const QString& text, const std::vector<double>& dx,
              const std::optional<QRectF>& opaque);
    QString DecodeAnsi(std::string_view bytes) const { return decodeAnsi_(bytes); }
    void Blit(const QRectF& destLogical, const QImage& image, QRectF source, BlitOp op);

    // Clipping in logical units, and regions in device units (EMF).
    void IntersectClip(const QRectF& logical);
    void ExcludeClip(const QRectF& logical);
    void ResetClip() { state_.Clip.reset(); }
    void CombineClipDevice(const QPainterPath& device, int mode);
    void OffsetClipLogical(const QPointF& by);

    // A record kind the player does not know: reported once each.
    void Skipped(std::uint32_t type);
    const std::vector<std::uint32_t>& SkippedTypes() const { return skipped_; }

private:
    QTransform PageTransform() const;
    void Begin(const QTransform& transform);  // painter ready for one primitive
    QPainterPath ClipOrTarget() const;

    QPainter& painter_;
    QRectF target_;
    QTransform frame_;
    bool windowIsFrame_;
    double pixelsPerMM_;
    std::function<QString(std::string_view)> decodeAnsi_;
    DcState state_;
    std::vector<DcState> saved_;
    std::vector<std::optional<GdiObject>> objects_;
    std::vector<std::uint32_t> skipped_;
};

}  // namespace metafile
