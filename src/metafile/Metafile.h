#pragma once
// Plays a Windows metafile (WMF, with or without its placeable header) or an
// enhanced metafile (EMF) onto a QPainter, stretched into a rectangle: the
// pictures of forms and logos.
//
// The records read are those such pictures use: the headers, window and
// viewport origin and extent, map modes, pens, brushes, fonts, object
// selection and deletion, lines, polylines, polygons, poly-polygons,
// rectangles, rounded rectangles, ellipses, arcs, chords and pies, text
// (8-bit text through the caller's decoder, CP932 for this program),
// stretched device-independent bitmaps, saved and restored states and
// clipping rectangles. A record of another kind is skipped and reported; a
// damaged record ends the picture there, reported too. Nothing raises.

#include <QPainter>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace metafile {

struct PlayOptions {
    // 8-bit text of the records; Latin-1 when not given.
    std::function<QString(std::string_view)> DecodeAnsi;
};

struct PlayReport {
    bool Recognised = false;             // a WMF or EMF header was found
    std::string Error;                   // why playing stopped early, empty when it did not
    std::vector<std::uint32_t> Skipped;  // record kinds not drawn, each once
};

PlayReport PlayMetafile(std::string_view bytes, QPainter& painter, const QRectF& target,
                        const PlayOptions& options = {});

}  // namespace metafile
