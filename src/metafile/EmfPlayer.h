#pragma once
// The enhanced metafile's records (32-bit, and 16-bit point variants),
// played through a device context with the map modes and world transform,
// the header's frame stretched onto the target.

#include "metafile/Metafile.h"

namespace metafile {

bool IsEmf(std::string_view bytes);
PlayReport PlayEmf(std::string_view bytes, QPainter& painter, const QRectF& target, const PlayOptions& options);

}  // namespace metafile
