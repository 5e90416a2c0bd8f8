#include "camera/program/WholeJpeg.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cstdint>

namespace camera_still {
namespace {

constexpr uint8_t kMarkerLead = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kFirstRestart = 0xD0;
constexpr uint8_t kLastRestart = 0xD7;
constexpr uint8_t kTemporary = 0x01;
constexpr uint8_t kStuffed = 0x00;

bool isRestart(uint8_t marker)
{
    return marker >= kFirstRestart && marker <= kLastRestart;
}

} // namespace

// Layout walked: FF D8, then segments of FF, a marker byte and a big-endian length that counts
// itself; FF fill bytes may stand before a marker; restart and TEM markers carry no length. After
// the header of a start of scan come entropy-coded bytes, in which FF is followed by 00 (a
// stuffed data byte) or a restart marker; any other FF xx ends the scan. FF D9 ends the image.
bool endsWithEndOfImage(const QByteArray& bytes)
{
    const qint64 size = bytes.size();
    const auto at = [&bytes](qint64 i) { return static_cast<uint8_t>(bytes[i]); };
    if (size < 4 || at(0) != kMarkerLead || at(1) != kStartOfImage)
        return false;
    qint64 position = 2;
    while (position + 1 < size) {
        if (at(position) != kMarkerLead)
            return false;
        const uint8_t marker = at(position + 1);
        if (marker == kMarkerLead) {
            ++position;
            continue;
        }
        if (marker == kEndOfImage)
            return true;
        if (isRestart(marker) || marker == kTemporary) {
            position += 2;
            continue;
        }
        if (position + 3 >= size)
            return false;
        const qint64 length = (qint64{at(position + 2)} << 8) | at(position + 3);
        if (length < 2)
            return false;
        position += 2 + length;
        if (position > size)
            return false;
        if (marker != kStartOfScan)
            continue;
        while (position + 1 < size &&
               !(at(position) == kMarkerLead && at(position + 1) != kStuffed &&
                 !isRestart(at(position + 1))))
            ++position;
    }
    return false;
}

bool isWholeJpeg(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (!endsWithEndOfImage(bytes))
        return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    return !reader.read().isNull();
}

} // namespace camera_still
