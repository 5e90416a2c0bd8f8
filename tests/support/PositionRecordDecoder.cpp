/*
 * Decodes packed position records straight from their bytes, with no struct laid over them.
 * decodePosition checks that a whole record remains, then reads each field at its fixed offset
 * through a RecordCursor; decodePositions checks the blob's size once and calls it for each
 * record.
 */
#include "tests/support/PositionRecordDecoder.h"

#include <cstring>
#include <type_traits>

namespace sondrix::test {

namespace {

// Reads little-endian values at increasing offsets of one record.
class RecordCursor
{
public:
    explicit RecordCursor(const unsigned char* record) : m_record(record) {}

    // Checks no bounds: the caller makes sure that the record holds sizeof(T) bytes from that
    // offset.
    template <typename T>
    T take(int at)
    {
        // Shifting byte by byte gives the same value on any host and at unaligned offsets such as
        // 85: the bytes 34 12 become 0x1234.
        uint64_t raw = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            raw |= static_cast<uint64_t>(m_record[at + i]) << (8 * i);
        if constexpr (sizeof(T) == 8) {
            T value;
            // Copies the bit pattern; a cast would convert the integer's numeric value instead.
            std::memcpy(&value, &raw, 8);
            return value;
        } else if constexpr (std::is_same_v<T, float>) {
            const auto narrow = static_cast<uint32_t>(raw);
            T value;
            std::memcpy(&value, &narrow, 4);
            return value;
        } else {
            return static_cast<T>(raw);
        }
    }

private:
    const unsigned char* m_record;
};

} // namespace

std::optional<DecodedPosition> decodePosition(const QByteArray& bytes, qint64 offset)
{
    if (offset < 0 || static_cast<qint64>(bytes.size()) - offset < kPositionRecordSize)
        return std::nullopt;
    RecordCursor at(reinterpret_cast<const unsigned char*>(bytes.constData()) + offset);
    DecodedPosition p;
    p.lon = at.take<double>(0);
    p.lat = at.take<double>(8);
    p.height = at.take<double>(16);
    p.utc = at.take<uint32_t>(24);
    p.pdop = at.take<double>(28);
    p.dop2 = at.take<double>(36);
    p.speed = at.take<double>(44);
    p.satellites = at.take<uint16_t>(52);
    p.padding = at.take<uint16_t>(54);
    p.hdop = at.take<double>(56);
    p.reserved1 = at.take<double>(64);
    p.reserved2 = at.take<double>(72);
    p.geoidSep = at.take<float>(80);
    p.reserved = at.take<uint8_t>(84);
    p.reserved3 = at.take<double>(85);
    p.reserved4 = at.take<double>(93);
    p.reserved5 = at.take<double>(101);
    return p;
}

std::optional<QList<DecodedPosition>> decodePositions(const QByteArray& bytes)
{
    // An empty blob passes and gives an empty list, not nullopt.
    if (bytes.size() % kPositionRecordSize != 0)
        return std::nullopt;
    QList<DecodedPosition> positions;
    // The size check above leaves a full record at every offset, so the optional always holds a
    // value here.
    for (qint64 offset = 0; offset < bytes.size(); offset += kPositionRecordSize)
        positions.append(*decodePosition(bytes, offset));
    return positions;
}

} // namespace sondrix::test
