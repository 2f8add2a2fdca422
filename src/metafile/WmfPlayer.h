#pragma once
// The Windows metafile's records (16-bit coordinates, parameters stored last
// first), played through a device context whose window maps onto the target.

#include "metafile/Metafile.h"

namespace metafile {

// True when the bytes start like a WMF (placeable or not).
bool IsWmf(std::string_view bytes);
PlayReport PlayWmf(std::string_view bytes, QPainter& painter, const QRectF& target, const PlayOptions& options);

}  // namespace metafile
