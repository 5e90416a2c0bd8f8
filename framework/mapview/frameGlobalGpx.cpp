// frameGlobal's GPX import lives beside the reader it runs.
#include "framework/core/frameGlobal.h"
#include "framework/mapview/CGPXTransmit.h"

// Runs a reader that lives only for this call and copies its results out; each out-parameter may
// be null when the caller has no use for it.
bool frameGlobal::ImportWayPointFromGpx(const QString& path, QList<void*>* wayPoints,
                                        FILETYPE* encoding, int* refused, int* droppedElevations)
{
    kelvane::CGPXTransmit reader;
    const bool read = reader.ReadWayPointsFromGpx(path);
    // The list and the counts are handed over even when the read failed.
    if (wayPoints)
        reader.GetWayPointList(*wayPoints);
    if (encoding)
        *encoding = reader.Encoding();
    if (refused)
        *refused = reader.RefusedCount();
    if (droppedElevations)
        *droppedElevations = reader.DroppedElevationCount();
    return read;
}
