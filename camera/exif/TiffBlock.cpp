/*
 * Holds the bytes of a TIFF structure and reads and writes numbers and directories in the byte
 * order its header names. parse() is the way in: it settles the byte order and IFD0 offset that
 * the other methods rely on. Directories come back as decoded copies that remember their positions
 * in the block, so a caller edits the block through those positions, and the copies go stale once
 * bytes move.
 */
#include "camera/exif/TiffBlock.h"

#include <utility>

namespace tiff {
int typeSize(uint16_t type)
{
    static constexpr int kSizes[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    return type <= 12 ? kSizes[type] : 0;
}
} // namespace tiff

qint64 TiffEntry::valueBytes() const
{
    // Widened before multiplying: a 32-bit count times 8 would overflow 32 bits.
    return qint64(count) * tiff::typeSize(type);
}

const TiffEntry* TiffIfd::find(uint16_t tag) const
{
    // The first of several equal tags wins. The pointer leads into entries and is valid only as
    // long as that vector is.
    for (const TiffEntry& entry : entries) {
        if (entry.tag == tag)
            return &entry;
    }
    return nullptr;
}

TiffBlock::TiffBlock(QByteArray bytes, bool bigEndian, uint32_t ifd0)
    : m_bytes(std::move(bytes)), m_bigEndian(bigEndian), m_ifd0(ifd0)
{}

std::optional<TiffBlock> TiffBlock::parse(QByteArray bytes)
{
    if (bytes.size() < 8)
        return std::nullopt;
    bool bigEndian = false;
    if (bytes.startsWith("MM"))
        bigEndian = true;
    else if (!bytes.startsWith("II"))
        return std::nullopt;
    // Built with a provisional IFD0 offset, so that the checked readers can decode the rest of the
    // header.
    TiffBlock block(std::move(bytes), bigEndian, 0);
    uint16_t magic = 0;
    uint32_t ifd0 = 0;
    block.read16(2, magic);
    block.read32(4, ifd0);
    // An offset below 8 would point into the header. Only the entry count is checked to be inside;
    // readIfd checks the entries.
    if (magic != 42 || ifd0 < 8 || !block.contains(ifd0, 2))
        return std::nullopt;
    block.m_ifd0 = ifd0;
    return block;
}

bool TiffBlock::contains(qint64 offset, qint64 length) const
{
    // Subtracts instead of adding offset and length, so large values cannot overflow.
    return offset >= 0 && length >= 0 && offset <= size() && length <= size() - offset;
}

bool TiffBlock::read16(qint64 at, uint16_t& value) const
{
    // On failure the value is left as the caller set it.
    if (!contains(at, 2))
        return false;
    // Read as unsigned bytes; a signed char of 0x80 or more would spill its sign into the upper
    // bits.
    const auto* p = reinterpret_cast<const uint8_t*>(m_bytes.constData() + at);
    value = m_bigEndian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
    return true;
}

bool TiffBlock::read32(qint64 at, uint32_t& value) const
{
    if (!contains(at, 4))
        return false;
    const auto* p = reinterpret_cast<const uint8_t*>(m_bytes.constData() + at);
    value = m_bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                        : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    return true;
}

std::optional<TiffIfd> TiffBlock::readIfd(qint64 offset) const
{
    uint16_t count = 0;
    if (!read16(offset, count) || !contains(offset + 2, qint64(count) * 12))
        return std::nullopt;
    TiffIfd ifd;
    ifd.offset = offset;
    ifd.entries.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        TiffEntry entry;
        entry.at = offset + 2 + 12 * i;
        // The results can be ignored, as the check above covers all entries.
        read16(entry.at, entry.tag);
        read16(entry.at + 2, entry.type);
        read32(entry.at + 4, entry.count);
        read32(entry.at + 8, entry.value);
        ifd.entries.push_back(entry);
    }
    // A block that ends right behind the entries is still accepted; nextAt then stays -1.
    if (read32(ifd.end(), ifd.next))
        ifd.nextAt = ifd.end();
    return ifd;
}

std::optional<TiffIfd> TiffBlock::followPointer(const TiffEntry& pointer) const
{
    if ((pointer.type != tiff::Long && pointer.type != tiff::IfdPointer) || pointer.count != 1)
        return std::nullopt;
    return readIfd(pointer.value);
}

bool TiffBlock::readRational(const TiffEntry& entry, uint32_t index, uint32_t& numerator,
                             uint32_t& denominator) const
{
    if (entry.type != tiff::Rational || index >= entry.count)
        return false;
    // In 64 bits, so that offset plus index cannot wrap around to a place inside the block.
    const qint64 at = qint64(entry.value) + 8 * qint64(index);
    return contains(at, 8) && read32(at, numerator) && read32(at + 4, denominator);
}

QByteArray TiffBlock::encode16(uint16_t value) const
{
    QByteArray out(2, '\0');
    // Index of the high byte: 0x0102 becomes 01 02 in big-endian and 02 01 in little-endian order.
    const int hi = m_bigEndian ? 0 : 1;
    out[hi] = char(value >> 8);
    out[1 - hi] = char(value & 0xff);
    return out;
}

QByteArray TiffBlock::encode32(uint32_t value) const
{
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i) {
        const int shift = 8 * i;
        out[m_bigEndian ? 3 - i : i] = char((value >> shift) & 0xff);
    }
    return out;
}

void TiffBlock::write16(qint64 at, uint16_t value)
{
    replace(at, encode16(value));
}

void TiffBlock::write32(qint64 at, uint32_t value)
{
    replace(at, encode32(value));
}

void TiffBlock::replace(qint64 at, const QByteArray& bytes)
{
    // The assertion does nothing in builds with QT_NO_DEBUG, so the range is the caller's duty.
    Q_ASSERT(contains(at, bytes.size()));
    m_bytes.replace(at, bytes.size(), bytes);
}

// Moves the bytes behind the position but adjusts neither the offsets stored in the block nor
// m_ifd0.
void TiffBlock::insert(qint64 at, const QByteArray& bytes)
{
    Q_ASSERT(contains(at, 0));
    m_bytes.insert(at, bytes);
}

void TiffBlock::append(const QByteArray& bytes)
{
    m_bytes.append(bytes);
}

void TiffBlock::alignEven()
{
    if (m_bytes.size() % 2 != 0)
        m_bytes.append('\0');
}

void TiffBlock::setIfd0Offset(uint32_t offset)
{
    // The header field and the cached offset must change together, or ifd0Offset() would
    // contradict the bytes.
    write32(4, offset);
    m_ifd0 = offset;
}
