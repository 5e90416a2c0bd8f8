#pragma once

#include "framework/mapview/GpxWayPoint.h"
#include "kelvane_export.h"

#include <QList>
#include <QString>

#include <cstdint>

// The framework's GPX waypoint reader. Its own namespace keeps it apart from the track store's
// reader of the same class name.
namespace kelvane {

class KELVANE_EXPORT CGPXTransmit
{
public:
    // GPX files come from anywhere: larger files and deeper element nesting are refused.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
    static constexpr int kMaxDepth = 128;

    CGPXTransmit() = default;
    CGPXTransmit(const CGPXTransmit&) = delete;
    CGPXTransmit& operator=(const CGPXTransmit&) = delete;
    virtual ~CGPXTransmit();

    // Reads the wpt children of the root gpx element into new StGpxWayPoint records; a wpt whose
    // lat or lon is missing or no possible coordinate is refused and counted, an elevation that
    // is no finite float is left out and counted. The file is only read. False for a refused
    // name, a UTF-16 file, an unreadable, oversized, too deeply nested or malformed file, or a
    // file without a gpx root; records read before a failure stay.
    bool ReadWayPointsFromGpx(const QString& path);
    // Replaces the list with the records read; the caller owns and deletes them.
    void GetWayPointList(QList<void*>& list) const;
    FILETYPE Encoding() const { return m_encoding; }
    // The wpt elements of the last read refused for their coordinates.
    int RefusedCount() const { return m_refused; }
    // The records of the last read whose elevation was left out (0): not a finite number, or
    // more than the record's float holds.
    int DroppedElevationCount() const { return m_droppedElevations; }

    // The encoding code of a file's first bytes.
    static FILETYPE ProbeEncoding(const QString& path);

private:
    bool ParseDocument(char* text);

    QList<void*> m_list;
    FILETYPE m_encoding = FILETYPE_LOCAL8BIT;
    int m_refused = 0;
    int m_droppedElevations = 0;
};

} // namespace kelvane
