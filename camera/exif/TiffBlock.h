#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

// TIFF field types and tags that the EXIF GPS reader and writer use.
namespace tiff {
enum Type : uint16_t
{
    Ascii = 2,
    Long = 4,
    Rational = 5,
    IfdPointer = 13,
};
enum Tag : uint16_t
{
    GpsLatitudeRef = 1,
    GpsLatitude = 2,
    GpsLongitudeRef = 3,
    GpsLongitude = 4,
    GpsAltitudeRef = 5,
    GpsAltitude = 6,
    GpsTimeStamp = 7,
    GpsDateStamp = 29,
    StripOffsets = 273,
    JpegInterchangeFormat = 513,
    SubIfds = 330,
    ExifPointer = 34665,
    GpsPointer = 34853,
    MakerNote = 37500,
    InteropPointer = 40965,
    DngPrivateData = 50740,
};
// Bytes per value of a type: 0 for type 0 and for the invalid types above 12.
int typeSize(uint16_t type);
} // namespace tiff

// One 12-byte directory entry: tag, type, count, then the value itself when it fits in 4 bytes or
// else the offset of the values.
struct TiffEntry
{
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    uint32_t value = 0; // the raw value field read as a 32-bit number
    qint64 at = 0;      // offset of the entry itself

    bool validType() const { return type <= 12; }
    qint64 valueBytes() const;
    bool outOfLine() const { return valueBytes() > 4; }
    // Where the values stand: the entry's value field or the offset it holds.
    qint64 valuesAt() const { return outOfLine() ? qint64(value) : at + 8; }
};

// A directory: a 16-bit entry count, the entries and (where the block holds it) the 32-bit offset
// of the next directory.
struct TiffIfd
{
    qint64 offset = 0;
    std::vector<TiffEntry> entries;
    qint64 nextAt = -1; // -1: the block ends before the next-directory offset
    uint32_t next = 0;

    const TiffEntry* find(uint16_t tag) const;
    qint64 end() const { return offset + 2 + 12 * qint64(entries.size()); }
};

// The TIFF structure of an EXIF segment: the 8-byte header ("II" little-endian or "MM"
// big-endian, 42, IFD0 offset) and everything it points to. Offsets count from the header's
// first byte; every read is checked against the block's size.
class TiffBlock
{
public:
    // Null unless the bytes start with a valid header whose IFD0 lies inside them.
    static std::optional<TiffBlock> parse(QByteArray bytes);

    bool bigEndian() const { return m_bigEndian; }
    uint32_t ifd0Offset() const { return m_ifd0; }
    const QByteArray& bytes() const { return m_bytes; }
    qint64 size() const { return m_bytes.size(); }

    bool contains(qint64 offset, qint64 length) const;
    bool read16(qint64 at, uint16_t& value) const;
    bool read32(qint64 at, uint32_t& value) const;
    // A directory whose count and entries lie inside the block.
    std::optional<TiffIfd> readIfd(qint64 offset) const;
    // The directory a pointer entry (LONG or IFD, count 1) leads to.
    std::optional<TiffIfd> followPointer(const TiffEntry& pointer) const;
    // Numerator and denominator of the index-th rational of an entry; false outside the block.
    bool readRational(const TiffEntry& entry, uint32_t index, uint32_t& numerator,
                      uint32_t& denominator) const;

    QByteArray encode16(uint16_t value) const;
    QByteArray encode32(uint32_t value) const;
    // Writers inside the block; the caller has checked the range.
    void write16(qint64 at, uint16_t value);
    void write32(qint64 at, uint32_t value);
    void replace(qint64 at, const QByteArray& bytes);
    void insert(qint64 at, const QByteArray& bytes);
    void append(const QByteArray& bytes);
    // Pads with a zero byte to an even size, the alignment TIFF asks of values.
    void alignEven();
    void setIfd0Offset(uint32_t offset);

private:
    TiffBlock(QByteArray bytes, bool bigEndian, uint32_t ifd0);

    QByteArray m_bytes;
    bool m_bigEndian = false;
    uint32_t m_ifd0 = 0;
};
