/*
 * Reads and writes EXIF data in JPEG photos. Most reads go through readTiff, which loads the EXIF
 * segment into a TiffBlock whose directories and entries are then followed in memory. WriteGPSInfo
 * instead loads the whole photo, edits or creates the EXIF segment in memory and replaces the file
 * as its last step, while GetImageSize walks the JPEG segments and needs no EXIF. Thumbnails take
 * two calls in order: ReadThumbInfo stores the thumbnail's fields in the object, and GetThumbnail
 * uses them to find the bytes.
 */
#include "camera/exif/CExif.h"

#include "camera/exif/GpsDirectoryWriter.h"
#include "camera/exif/GpsPosition.h"
#include "camera/exif/JpegSegments.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QString>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Files this small hold no thumbnail worth reading.
constexpr qint64 kMinimumThumbnailFileSize = 1024;
// TIFF bytes that fit in one APP1 segment behind its length field and "Exif" identifier.
constexpr qint64 kMaxTiffSize = jpeg::kMaxSegmentLength - 2 - jpeg::kExifIdLength;

QString toQString(const std::wstring& path)
{
    return QString::fromStdWString(path);
}

// Degrees + minutes / 60 + seconds / 3600 from three rationals; false for a zero denominator.
bool readCoordinate(const TiffBlock& block, const TiffEntry& entry, float& degrees)
{
    double sum = 0.0;
    constexpr double kDivisors[3] = {1.0, 60.0, 3600.0};
    for (uint32_t i = 0; i < 3; ++i) {
        uint32_t numerator = 0;
        uint32_t denominator = 0;
        if (!block.readRational(entry, i, numerator, denominator) || denominator == 0)
            return false;
        // 48/1, 30/1 and 36/1 give 48 + 0.5 + 0.01 = 48.51. The sum is kept in double and narrowed
        // once at the end; degrees stays untouched if a part fails.
        sum += double(numerator) / double(denominator) / kDivisors[i];
    }
    degrees = float(sum);
    return true;
}

// The first byte of an entry's values: a reference letter or flag.
bool readFirstByte(const TiffBlock& block, const TiffEntry& entry, char& value)
{
    if (entry.count == 0 || !block.contains(entry.valuesAt(), 1))
        return false;
    value = block.bytes().at(entry.valuesAt());
    return true;
}

// Decimal digits of the date text "YYYY:MM:DD"; false unless all of them are digits.
bool readNumber(const QByteArray& text, int from, int length, uint16_t& value)
{
    uint16_t number = 0;
    for (int i = from; i < from + length; ++i) {
        if (text.at(i) < '0' || text.at(i) > '9')
            return false;
        // "2024" builds up as 2, 20, 202, 2024. readDate asks for four digits at most, so the
        // result fits in 16 bits.
        number = uint16_t(number * 10 + (text.at(i) - '0'));
    }
    value = number;
    return true;
}

void readDate(const TiffBlock& block, const TiffEntry& entry, SYSTEMTIME& time)
{
    if (entry.type != tiff::Ascii || entry.count < 10 || !block.contains(entry.valuesAt(), 10))
        return;
    const QByteArray text = block.bytes().mid(entry.valuesAt(), 10);
    // Works on a copy, so a date with one bad part changes nothing, and a time of day already
    // stored by readTime is kept. The separators between the numbers are not compared.
    SYSTEMTIME date = time;
    if (readNumber(text, 0, 4, date.wYear) && readNumber(text, 5, 2, date.wMonth) &&
        readNumber(text, 8, 2, date.wDay))
        time = date;
}

// Collects all three parts before storing any, so a failed part leaves the time as it was. The
// division drops fractions: 2550/100 seconds becomes 25.
void readTime(const TiffBlock& block, const TiffEntry& entry, SYSTEMTIME& time)
{
    uint16_t parts[3] = {0, 0, 0};
    for (uint32_t i = 0; i < 3; ++i) {
        uint32_t numerator = 0;
        uint32_t denominator = 0;
        if (!block.readRational(entry, i, numerator, denominator) || denominator == 0)
            return;
        parts[i] = uint16_t(numerator / denominator);
    }
    time.wHour = parts[0];
    time.wMinute = parts[1];
    time.wSecond = parts[2];
}

std::optional<TiffIfd> readGpsDirectory(const TiffBlock& block)
{
    const std::optional<TiffIfd> ifd0 = block.readIfd(block.ifd0Offset());
    const TiffEntry* pointer = ifd0 ? ifd0->find(tiff::GpsPointer) : nullptr;
    return pointer ? block.followPointer(*pointer) : std::nullopt;
}

// The 16-bit value a thumbnail field keeps: the first two bytes of the value field, or for the
// thumbnail offset and length the 32-bit value cut to 16 bits.
uint16_t thumbValue(const TiffBlock& block, const TiffEntry& entry)
{
    // The cut to 16 bits loses nothing for a thumbnail inside the block, since the content of one
    // APP1 segment is smaller than 65536 bytes.
    if (entry.tag == tiff::JpegInterchangeFormat || entry.tag == tiff::JpegInterchangeFormat + 1)
        return uint16_t(entry.value);
    uint16_t value = 0;
    // Skips the tag (2 bytes), type (2) and count (4) of a TIFF entry to reach its value field.
    block.read16(entry.at + 8, value);
    return value;
}

// Finds the member for a tag through a table of member pointers. False means the tag has no field
// here, which ReadThumbInfo lets pass; a repeated tag overwrites the earlier value.
bool storeThumbField(tag_ThumbInfo& info, uint16_t tag, uint16_t value)
{
    struct Field
    {
        uint16_t tag;
        uint16_t tag_ThumbInfo::*member;
    };
    static constexpr Field kFields[] = {
        {256, &tag_ThumbInfo::ImageWidth},
        {257, &tag_ThumbInfo::ImageLength},
        {258, &tag_ThumbInfo::BitsPerSample},
        {259, &tag_ThumbInfo::Compression},
        {262, &tag_ThumbInfo::PhotometricInterpretation},
        {273, &tag_ThumbInfo::StripOffsets},
        {277, &tag_ThumbInfo::SamplesPerPixel},
        {278, &tag_ThumbInfo::RowsPerStrip},
        {279, &tag_ThumbInfo::StripByteCounts},
        {282, &tag_ThumbInfo::XResolution},
        {283, &tag_ThumbInfo::YResolution},
        {296, &tag_ThumbInfo::ResolutionUnit},
        {513, &tag_ThumbInfo::JPEGInterchangeFormat},
        {514, &tag_ThumbInfo::JPEGInterchangeFormatLength},
    };
    for (const Field& field : kFields) {
        if (field.tag == tag) {
            info.*field.member = value;
            return true;
        }
    }
    return false;
}

// Copies bytes of the block into the caller's buffer when both hold them.
bool copyOut(const TiffBlock& block, qint64 from, qint64 length, unsigned char* buffer,
             std::size_t bufferSize)
{
    // All or nothing: an empty range, one that leaves the block or one larger than the buffer
    // copies no byte.
    if (length <= 0 || !block.contains(from, length) || quint64(length) > bufferSize)
        return false;
    std::memcpy(buffer, block.bytes().constData() + from, size_t(length));
    return true;
}

// The photo with its EXIF segment replaced, or with a new one at the layout's insertion point.
QByteArray rebuiltPhoto(const QByteArray& photo, const jpeg::Layout& layout,
                        const QByteArray& segment)
{
    if (!layout.hasExif())
        return photo.left(layout.insertAt) + segment + photo.mid(layout.insertAt);
    return photo.left(layout.exif.at) + segment + photo.mid(layout.exif.end());
}

// A failure that no call reported: errno says none.
bool unusable()
{
    errno = 0;
    return false;
}

// Replaces the file through a temporary file beside it: synced, then renamed over it.
bool replaceFile(const QString& path, const QByteArray& bytes)
{
    return platform::saveWhole(path, bytes);
}

} // namespace

CExif::CExif() = default;

CExif::~CExif() = default;

std::optional<TiffBlock> CExif::readTiff(const QString& path, qint64 minimumFileSize)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < minimumFileSize)
        return std::nullopt;
    std::optional<TiffBlock> block = TiffBlock::parse(jpeg::readExifTiff(file));
    if (block)
        m_bigEndian = block->bigEndian();
    return block;
}

// Gathers into a local result and copies it out only when both coordinates were read, so *info is
// untouched on failure. Altitude and time are optional and keep their defaults when absent.
bool CExif::ReadGPSInfo(const std::wstring& path, GPSDATAINFO* info)
{
    if (!info)
        return false;
    const std::optional<TiffBlock> block = readTiff(toQString(path));
    const std::optional<TiffIfd> gps = block ? readGpsDirectory(*block) : std::nullopt;
    if (!gps)
        return false;
    // Reset for each photo, so a missing reference entry means north, east or above sea level and
    // does not inherit the previous photo's sign.
    m_latitudeNorth = m_longitudeEast = m_aboveSeaLevel = true;
    GPSDATAINFO read;
    bool haveLatitude = false;
    bool haveLongitude = false;
    readGpsEntries(*block, *gps, read, haveLatitude, haveLongitude);
    if (!haveLatitude || !haveLongitude)
        return false;
    // The references may follow the values they qualify, so signs are applied last.
    if (!m_latitudeNorth)
        read.latitude = -read.latitude;
    if (!m_longitudeEast)
        read.longitude = -read.longitude;
    if (!m_aboveSeaLevel)
        read.altitude = -read.altitude;
    *info = read;
    return true;
}

void CExif::readGpsEntries(const TiffBlock& block, const TiffIfd& gps, GPSDATAINFO& info,
                           bool& haveLatitude, bool& haveLongitude)
{
    for (const TiffEntry& entry : gps.entries) {
        char letter = 0;
        uint32_t numerator = 0;
        uint32_t denominator = 0;
        switch (entry.tag) {
        case tiff::GpsLatitudeRef:
            // A reference entry that is unreadable or holds anything but 'N' means south; the
            // preset north survives only when the entry is absent. The longitude and altitude
            // references work alike, with 'E' and byte 0.
            m_latitudeNorth = readFirstByte(block, entry, letter) && letter == 'N';
            break;
        case tiff::GpsLatitude:
            haveLatitude = readCoordinate(block, entry, info.latitude);
            break;
        case tiff::GpsLongitudeRef:
            m_longitudeEast = readFirstByte(block, entry, letter) && letter == 'E';
            break;
        case tiff::GpsLongitude:
            haveLongitude = readCoordinate(block, entry, info.longitude);
            break;
        case tiff::GpsAltitudeRef:
            m_aboveSeaLevel = readFirstByte(block, entry, letter) && letter == 0;
            break;
        case tiff::GpsAltitude:
            // Division to whole metres, 1234/10 giving 123; ReadGPSInfo applies the sign once all
            // entries are read.
            if (block.readRational(entry, 0, numerator, denominator) && denominator != 0)
                info.altitude = int32_t(numerator / denominator);
            break;
        case tiff::GpsTimeStamp:
            readTime(block, entry, info.time);
            break;
        case tiff::GpsDateStamp:
            readDate(block, entry, info.time);
            break;
        default:
            break;
        }
    }
}

bool CExif::WriteGPSInfo(const wchar_t* path, float longitude, float latitude)
{
    if (!path || !gps::validLatitude(latitude) || !gps::validLongitude(longitude))
        return unusable();
    const QString name = QString::fromWCharArray(path);
    QFile file(name);
    jpeg::Layout layout;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (!jpeg::readLayout(file, layout) || !file.seek(0))
        return unusable();
    const QByteArray photo = file.readAll();
    // A short read has to stop here, or the replacement would lose the end of the photo.
    if (photo.size() != file.size())
        return false;
    file.close();

    const GpsDirectoryWriter writer(longitude, latitude);
    if (!layout.hasExif())
        return replaceFile(name, rebuiltPhoto(photo, layout, writer.newExifSegment()));

    // Offsets inside TIFF data count from its first byte, so the block is cut out exactly behind
    // the "Exif" identifier.
    const qint64 tiffAt = layout.exif.payloadAt() + jpeg::kExifIdLength;
    std::optional<TiffBlock> block =
        TiffBlock::parse(photo.mid(tiffAt, layout.exif.end() - tiffAt));
    // The writer changes the block in memory, so its size is checked afterwards against what one
    // APP1 segment can hold. Nothing has reached the disk yet, and failing here leaves the photo
    // unchanged.
    if (!block || !writer.write(*block) || block->size() > kMaxTiffSize)
        return unusable();
    m_bigEndian = block->bigEndian();
    return replaceFile(name, rebuiltPhoto(photo, layout, jpeg::exifSegment(block->bytes())));
}

// Looks only for the GPS pointer in IFD0 and does not follow it, so true does not promise that
// ReadGPSInfo succeeds.
bool CExif::HasGPSInfo(const std::wstring& path)
{
    const std::optional<TiffBlock> block = readTiff(toQString(path));
    if (!block)
        return false;
    const std::optional<TiffIfd> ifd0 = block->readIfd(block->ifd0Offset());
    return ifd0 && ifd0->find(tiff::GpsPointer);
}

bool CExif::GetImageSize(const std::wstring& path, int* width, int* height)
{
    if (!width || !height)
        return false;
    *width = 0;
    *height = 0;
    QFile file(toQString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool found = false;
    // The callback returns true to go on to the next segment and false to stop. The walk ends at
    // the first baseline frame, whether or not its size could be read; a photo without one gives
    // false and 0 by 0.
    const jpeg::WalkEnd end = jpeg::walk(file, [&](const jpeg::Segment& segment) {
        if (segment.marker != jpeg::kSof0)
            return true;
        // Payload: sample precision, height and width (big-endian 16-bit), components.
        unsigned char frame[5];
        // Bytes 08 0C 00 10 00 give height 0x0C00 = 3072 and width 0x1000 = 4096.
        if (segment.payloadSize() >= 5 && file.seek(segment.payloadAt()) &&
            file.read(reinterpret_cast<char*>(frame), 5) == 5) {
            *height = frame[1] << 8 | frame[2];
            *width = frame[3] << 8 | frame[4];
            found = true;
        }
        return false;
    });
    if (end == jpeg::WalkEnd::PastTheFile)
        qWarning("IOException processing Jpeg file: %s", qPrintable(jpeg::pastTheFileText()));
    return found;
}

// Goes from IFD0 to the directory after it, which describes the thumbnail. One entry with an
// invalid type or values outside the block rejects the whole directory, and the stored information
// changes only after every entry has passed.
bool CExif::ReadThumbInfo(const std::wstring& path, tag_ThumbInfo* info)
{
    if (!info)
        return false;
    const std::optional<TiffBlock> block = readTiff(toQString(path), kMinimumThumbnailFileSize);
    const std::optional<TiffIfd> ifd0 = block ? block->readIfd(block->ifd0Offset()) : std::nullopt;
    if (!ifd0 || ifd0->nextAt < 0 || ifd0->next == 0)
        return false;
    const std::optional<TiffIfd> ifd1 = block->readIfd(ifd0->next);
    if (!ifd1)
        return false;
    tag_ThumbInfo thumb;
    for (const TiffEntry& entry : ifd1->entries) {
        if (!entry.validType() ||
            (entry.outOfLine() && !block->contains(entry.value, entry.valueBytes())))
            return false;
        storeThumbField(thumb, entry.tag, thumbValue(*block, entry));
    }
    m_thumbInfo = thumb;
    m_hasThumbInfo = 1;
    *info = thumb;
    return true;
}

// Needs an earlier ReadThumbInfo on the same photo: the offsets come from m_thumbInfo, the bytes
// from the file at path. The return value does not tell whether anything was copied.
int CExif::GetThumbnail(const std::wstring& path, unsigned char* buffer, std::size_t bufferSize)
{
    if (!m_hasThumbInfo || !buffer)
        return 0;
    const std::optional<TiffBlock> block = readTiff(toQString(path), kMinimumThumbnailFileSize);
    if (!block)
        return 0;
    // In TIFF, compression 1 with photometric interpretation 2 is uncompressed RGB, and
    // compression 6 is JPEG. Other combinations leave the buffer alone.
    if (m_thumbInfo.Compression == 1 && m_thumbInfo.PhotometricInterpretation == 2)
        copyUncompressedThumbnail(*block, buffer, bufferSize);
    else if (m_thumbInfo.Compression == 6)
        copyJpegThumbnail(*block, buffer, bufferSize);
    return 0;
}

void CExif::copyUncompressedThumbnail(const TiffBlock& block, unsigned char* buffer,
                                      std::size_t bufferSize) const
{
    const qint64 length = m_thumbInfo.StripByteCounts;
    if (!copyOut(block, m_thumbInfo.StripOffsets, length, buffer, bufferSize))
        return;
    // Rows of 24-bit pixels padded to 32 bits; RGB becomes BGR.
    const qint64 width = m_thumbInfo.ImageWidth;
    // Width 5 gives (120 + 31) / 32 * 4 = 16 bytes a row, of which 15 are pixels; the last byte is
    // padding that the swap must skip.
    const qint64 stride = (width * 24 + 31) / 32 * 4;
    const qint64 span = std::min(width * 3, stride);
    for (qint64 row = 0; row < m_thumbInfo.ImageLength; ++row) {
        const qint64 rowAt = row * stride;
        // Keeps the swaps inside the bytes copied. With width 5 and length 40, the rows at 0 and
        // 16 are swapped; the row at 32 would end at 47, so the loop stops.
        if (rowAt + span > length)
            return;
        for (qint64 pixel = rowAt; pixel + 3 <= rowAt + span; pixel += 3)
            std::swap(buffer[pixel], buffer[pixel + 2]);
    }
}

// Hands over the JPEG stream as stored, without decoding it. A thumbnail larger than the buffer is
// not copied at all.
void CExif::copyJpegThumbnail(const TiffBlock& block, unsigned char* buffer,
                              std::size_t bufferSize) const
{
    copyOut(block, m_thumbInfo.JPEGInterchangeFormat, m_thumbInfo.JPEGInterchangeFormatLength,
            buffer, bufferSize);
}

int CExif::HasThumbInfo()
{
    return m_hasThumbInfo;
}
