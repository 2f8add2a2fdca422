#pragma once
// A device-independent bitmap (the header, its colour table and its pixels,
// as metafiles carry them) decoded into a QImage.

#include <QImage>

#include <string_view>

namespace metafile {

struct Dib {
    QImage Image;          // top row first
    bool BottomUp = true;  // rows stored bottom first (source rectangles count from the bottom)
};

// header: the BITMAPINFO (header and colour table); bits: the pixels. An
// empty image when the bitmap is of a kind not read here (compressed rows,
// palette indices) or does not fit its bytes; MetafileError is not raised.
Dib DecodeDib(std::string_view header, std::string_view bits);
// The BITMAPINFO followed directly by its pixels.
Dib DecodePackedDib(std::string_view packed);

}  // namespace metafile
