#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

namespace sondrix::test {

// One stored position decoded from its packed 109-byte little-endian record, written from the
// record's table on its own (not through the library's reader), so tests can check what the
// library wrote:
//    0 lon double | 8 lat double | 16 height double | 24 utc uint32 | 28 pdop double
//   36 dop2 double | 44 speed double | 52 satellites uint16 | 54 two zero bytes
//   56 hdop double | 64 reserved1 double | 72 reserved2 double | 80 geoidSep float
//   84 reserved uint8 | 85 reserved3 double | 93 reserved4 double | 101 reserved5 double
struct DecodedPosition
{
    double lon = 0;
    double lat = 0;
    double height = 0;
    uint32_t utc = 0;
    double pdop = 0;
    double dop2 = 0;
    double speed = 0;
    uint16_t satellites = 0;
    uint16_t padding = 0;
    double hdop = 0;
    double reserved1 = 0;
    double reserved2 = 0;
    float geoidSep = 0;
    uint8_t reserved = 0;
    double reserved3 = 0;
    double reserved4 = 0;
    double reserved5 = 0;
};

constexpr int kPositionRecordSize = 109;

// The record at offset; nothing when fewer than 109 bytes remain there.
std::optional<DecodedPosition> decodePosition(const QByteArray& bytes, qint64 offset = 0);

// Every record of a blob of consecutive records; nothing when the size is not a multiple of 109.
std::optional<QList<DecodedPosition>> decodePositions(const QByteArray& bytes);

} // namespace sondrix::test
