/*
 * Chooses the player from the data's header, trying EMF first and then WMF, and reports "not a
 * metafile" when neither matches.
 */
#include "metafile/Metafile.h"

#include "metafile/EmfPlayer.h"
#include "metafile/WmfPlayer.h"

namespace metafile {

PlayReport PlayMetafile(std::string_view bytes, QPainter& painter, const QRectF& target, const PlayOptions& options)
{
    if (IsEmf(bytes))
        return PlayEmf(bytes, painter, target, options);
    if (IsWmf(bytes))
        return PlayWmf(bytes, painter, target, options);
    PlayReport report;
    report.Error = "not a metafile";
    return report;
}

}  // namespace metafile
