/*
 * Walks the marker segments of a JPEG file and hands each to a visitor; finding the EXIF data and
 * finding the place for new data are both visitors on that walk. The walk seeks for every read, so
 * visitors may move the device. A separate function builds a new EXIF segment in memory.
 */
#include "camera/exif/JpegSegments.h"

#include <QIODevice>

namespace jpeg {
namespace {

// A short read counts as failure.
bool readAt(QIODevice& device, qint64 at, char* out, qint64 size)
{
    return device.seek(at) && device.read(out, size) == size;
}

bool isExifSegment(QIODevice& device, const Segment& segment)
{
    if (segment.marker != kApp1 || segment.payloadSize() < kExifIdLength)
        return false;
    char id[kExifIdLength];
    // Compares "Exif" and the first zero byte; the value of the sixth byte does not matter.
    return readAt(device, segment.payloadAt(), id, kExifIdLength) &&
           QByteArray(id, 5) == QByteArray("Exif\0", 5);
}

} // namespace

QString pastTheFileText()
{
    return QStringLiteral("segment size would extend beyond file stream length");
}

WalkEnd walk(QIODevice& device, const std::function<bool(const Segment&)>& visitor)
{
    const qint64 fileSize = device.size();
    unsigned char head[4];
    if (!readAt(device, 0, reinterpret_cast<char*>(head), 2) || head[0] != 0xFF || head[1] != 0xD8)
        return WalkEnd::NoMarker;
    qint64 at = 2;
    // Each segment moves at least 4 bytes on, so the walk ends within the file.
    while (true) {
        if (!readAt(device, at, reinterpret_cast<char*>(head), 2) || head[0] != 0xFF)
            return WalkEnd::NoMarker;
        // Checked before the length is read, since image data, not a further segment, follows
        // here.
        if (head[1] == kSos || head[1] == kEoi)
            return WalkEnd::ImageData;
        if (!readAt(device, at + 2, reinterpret_cast<char*>(head + 2), 2))
            return WalkEnd::PastTheFile;
        Segment segment;
        segment.marker = head[1];
        segment.at = at;
        segment.length = qint64(head[2]) << 8 | head[3];
        // The length counts its own two bytes, so a smaller value would make the payload size
        // negative.
        if (segment.length < 2)
            return WalkEnd::NoMarker;
        if (segment.end() > fileSize)
            return WalkEnd::PastTheFile;
        if (!visitor(segment))
            return WalkEnd::Stopped;
        at = segment.end();
    }
}

bool readLayout(QIODevice& device, Layout& layout)
{
    layout = Layout();
    bool first = true;
    qint64 lastEnd = 2;
    const WalkEnd end = walk(device, [&](const Segment& segment) {
        // An APP0 moves the insertion point only as the very first segment; a later one is
        // ignored.
        if (first && segment.marker == kApp0)
            layout.insertAt = segment.end();
        first = false;
        if (!layout.hasExif() && isExifSegment(device, segment))
            layout.exif = segment;
        lastEnd = segment.end();
        return true;
    });
    // The layout may be partly filled at this point, so callers must not use it after false.
    if (end != WalkEnd::ImageData)
        return false;
    // The end of the last segment is where the closing marker stands; it is 2 when there are no
    // segments.
    layout.imageDataAt = lastEnd;
    return true;
}

QByteArray readExifTiff(QIODevice& device)
{
    Segment found;
    walk(device, [&](const Segment& segment) {
        if (!isExifSegment(device, segment))
            return true;
        found = segment;
        return false;
    });
    // The marker stays 0 unless the visitor found a segment, so the result of the walk is not
    // needed.
    if (found.marker != kApp1)
        return {};
    const qint64 size = found.payloadSize() - kExifIdLength;
    if (!device.seek(found.payloadAt() + kExifIdLength))
        return {};
    QByteArray tiff = device.read(size);
    return tiff.size() == size ? tiff : QByteArray();
}

QByteArray exifSegment(const QByteArray& tiff)
{
    // Must not exceed kMaxSegmentLength, as only two bytes are written. 128 TIFF bytes give 136,
    // and 138 with the marker.
    const qint64 length = 2 + kExifIdLength + tiff.size();
    QByteArray segment("\xff\xe1", 2);
    segment.append(char(length >> 8)).append(char(length & 0xff));
    segment.append("Exif\0\0", 6);
    return segment + tiff;
}

} // namespace jpeg
