#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>

namespace exiftest {

// A JPEG as the camera program writes it: QImage's writer, start of image, a 16-byte APP0
// segment, no EXIF. Progressive on request.
QByteArray cameraJpeg(int width = 64, int height = 48, bool progressive = false);

// The whole segment (marker, length, payload) starting at offset at.
QByteArray segmentAt(const QByteArray& jpeg, qint64 at);
// Offset of the first segment with the marker in front of the image data, or -1.
qint64 findSegment(const QByteArray& jpeg, uint8_t marker);
// The first "Exif" APP1 segment, whole; empty when there is none.
QByteArray exifSegmentOf(const QByteArray& jpeg);
// Number of "Exif" APP1 segments in front of the image data.
int exifSegmentCount(const QByteArray& jpeg);
// Everything from the start-of-scan marker on.
QByteArray imageData(const QByteArray& jpeg);
// A comment (COM) segment with the text.
QByteArray commentSegment(const QByteArray& text);

// Byte readers for checking written structures field by field.
uint16_t be16(const QByteArray& bytes, qint64 at);
uint16_t le16(const QByteArray& bytes, qint64 at);
uint32_t le32(const QByteArray& bytes, qint64 at);

std::wstring wide(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);

// An outside tool's run: exit code (-1 when it did not start), standard output and error.
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};
bool haveTool(const QString& program);
ToolRun runTool(const QString& program, const QStringList& arguments);

// `exiftool -a -G1 -s` without the GPS, file and composite tags and the offsets that a new
// layout moves: what a GPS write must leave as it was.
QStringList tagsBesidesGps(const QString& path);
// Latitude and longitude as `exiftool -n` reads them.
bool exiftoolPosition(const QString& path, double& latitude, double& longitude);

} // namespace exiftest
