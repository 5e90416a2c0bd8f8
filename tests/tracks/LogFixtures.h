#pragma once

#include "featurelib/Crc16.h"
#include "tests/tracks/HarnexTestSupport.h"

#include <QByteArray>

#include <cstring>

namespace sondrix::test {

// Point file bytes written straight from the format: uint16 start, uint16 count, then 48-byte
// records (lat, lon, ele, speed as doubles, int32 time, float course, uint16 CRC of bytes 0-39,
// six zero bytes).
inline QByteArray logSlot(const TckPt& p, bool goodCrc = true)
{
    QByteArray slot(48, '\0');
    auto put = [&](int at, const void* value, int size) {
        std::memcpy(slot.data() + at, value, static_cast<std::size_t>(size));
    };
    put(0, &p.dLat, 8);
    put(8, &p.dLon, 8);
    put(16, &p.dEle, 8);
    put(24, &p.dSpeed, 8);
    put(32, &p.lTime, 4);
    put(36, &p.fCourse, 4);
    uint16_t crc = GetCrc16(reinterpret_cast<const unsigned char*>(slot.constData()), 40);
    if (!goodCrc)
        crc ^= 0x5555;
    slot[40] = static_cast<char>(crc & 0xFF);
    slot[41] = static_cast<char>(crc >> 8);
    return slot;
}

inline QByteArray logFile(uint16_t start, const std::vector<TckPt>& records)
{
    QByteArray bytes(4, '\0');
    bytes[0] = static_cast<char>(start & 0xFF);
    bytes[1] = static_cast<char>(start >> 8);
    bytes[2] = static_cast<char>(records.size() & 0xFF);
    bytes[3] = static_cast<char>(records.size() >> 8);
    for (const TckPt& p : records)
        bytes += logSlot(p);
    return bytes;
}

struct DecodedLog
{
    uint16_t start = 0;
    uint16_t count = 0;
    std::vector<TckPt> records;
    bool everySlotChecks = true;
};

// Byte-level decoder of a point file; every slot must end the CRC register at 0xF0B8.
inline DecodedLog decodeLog(const QByteArray& bytes)
{
    DecodedLog log;
    if (bytes.size() < 4)
        return log;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    log.start = static_cast<uint16_t>(b[0] | (b[1] << 8));
    log.count = static_cast<uint16_t>(b[2] | (b[3] << 8));
    for (qsizetype at = 4; at + 48 <= bytes.size(); at += 48) {
        TckPt p;
        std::memcpy(&p.dLat, b + at, 8);
        std::memcpy(&p.dLon, b + at + 8, 8);
        std::memcpy(&p.lTime, b + at + 32, 4);
        log.everySlotChecks = log.everySlotChecks && IsCrc16_OK(b + at, 42);
        log.records.push_back(p);
    }
    return log;
}

} // namespace sondrix::test
