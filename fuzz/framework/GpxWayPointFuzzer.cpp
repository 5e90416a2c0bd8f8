// GPX waypoint import of arbitrary bytes: the reader takes a path, so each input becomes a file.
#include "framework/core/frameGlobal.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.gpx"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    QList<void*> points;
    FILETYPE encoding = FILETYPE_LOCAL8BIT;
    frameGlobal::ImportWayPointFromGpx(path, &points, &encoding);
    for (void* point : points)
        delete static_cast<StGpxWayPoint*>(point);
    return 0;
}
