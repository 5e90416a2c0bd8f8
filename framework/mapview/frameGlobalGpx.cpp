// frameGlobal's GPX import lives beside the reader it runs.
#include "framework/core/frameGlobal.h"
#include "framework/mapview/CGPXTransmit.h"

bool frameGlobal::ImportWayPointFromGpx(const QString& path, QList<void*>* wayPoints,
                                        FILETYPE* encoding)
{
    kelvane::CGPXTransmit reader;
    const bool read = reader.ReadWayPointsFromGpx(path);
    if (wayPoints)
        reader.GetWayPointList(*wayPoints);
    if (encoding)
        *encoding = reader.Encoding();
    return read;
}
