#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class QIODevice;

// The marker segments of a JPEG file in front of its image data: start of image (FF D8), then
// segments of a 0xFF byte, a marker byte and a big-endian 16-bit length that counts itself,
// up to start of scan (FF DA) or end of image (FF D9).
namespace jpeg {

constexpr uint8_t kApp0 = 0xE0;
constexpr uint8_t kApp1 = 0xE1;
constexpr uint8_t kSof0 = 0xC0;
constexpr uint8_t kSos = 0xDA;
constexpr uint8_t kEoi = 0xD9;
// The largest length field: 65535 bytes counting its own two.
constexpr qint64 kMaxSegmentLength = 0xFFFF;
// "Exif", two zero bytes, then the TIFF structure.
constexpr qint64 kExifIdLength = 6;

struct Segment
{
    uint8_t marker = 0;
    qint64 at = 0;     // offset of the 0xFF byte
    qint64 length = 0; // the length field (counts itself, not the marker)

    qint64 payloadAt() const { return at + 4; }
    qint64 payloadSize() const { return length - 2; }
    qint64 end() const { return at + 2 + length; }
};

enum class WalkEnd
{
    Stopped,     // the visitor asked to stop
    ImageData,   // start of scan or end of image reached
    NoMarker,    // a byte other than 0xFF where a marker should stand, or no start of image
    PastTheFile, // a segment would reach beyond the file
};

// Visits each segment in front of the image data; the visitor returns false to stop. The
// device must be open, random-access and positioned anywhere.
WalkEnd walk(QIODevice& device, const std::function<bool(const Segment&)>& visitor);

// The error text for a segment that would reach beyond the file.
QString pastTheFileText();

// Where the EXIF segment stands and where a new one belongs.
struct Layout
{
    qint64 insertAt = 2; // behind start of image and a leading APP0
    Segment exif;        // the first "Exif" APP1; marker 0 when there is none
    qint64 imageDataAt = -1;

    bool hasExif() const { return exif.marker == kApp1; }
};

// The layout of a file whose segments all lie inside it up to the image data; false otherwise.
bool readLayout(QIODevice& device, Layout& layout);

// The TIFF bytes of the first "Exif" APP1 segment in front of the image data; empty when there is
// none or the walk to it fails.
QByteArray readExifTiff(QIODevice& device);

// A whole APP1 segment (marker, length, "Exif" identifier) around TIFF bytes that fit in one.
QByteArray exifSegment(const QByteArray& tiff);

} // namespace jpeg
