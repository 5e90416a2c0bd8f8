/*
 * Builds receiver bytes for the tests: single messages in the UBX, "$BIN", NovAtel and NMEA
 * framings, and a whole stream mixed from them. The small put functions append little-endian
 * fields to a payload, and the framing functions wrap it with sync, length and ending.
 * mixedUbloxStream() joins framed messages and sentences and keeps the frames apart as the
 * expected result, while randomChunks() splits any bytes for feeding. Random values come from
 * seeded generators, so the same arguments give the same bytes.
 */
#include "tests/app/raw/RawTestStreams.h"

#include <QRandomGenerator>
#include <QTime>
#include <QtEndian>

#include <cstring>

namespace sondrix::test::raw {

namespace {

// Low byte first: 1000 is 0x03E8 and goes out as E8 03.
void put16(QByteArray& bytes, uint16_t value)
{
    bytes.append(char(value & 0xFF)).append(char(value >> 8));
}

void put32(QByteArray& bytes, uint32_t value)
{
    put16(bytes, uint16_t(value & 0xFFFF));
    put16(bytes, uint16_t(value >> 16));
}

void putDouble(QByteArray& bytes, double value)
{
    char raw[8];
    // Writes through a byte array, so the value needs no alignment in the message.
    qToLittleEndian(value, raw);
    bytes.append(raw, 8);
}

void putFloat(QByteArray& bytes, float value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

// RXM-RAW: iTOW (ms, i4), week (i2), numSV (u1), reserved (u1); per satellite cpMes (r8),
// prMes (r8), doMes (r4), sv (u1), mesQI (i1), cno (i1), lli (u1).
QByteArray rxmRaw(uint32_t towMs, uint16_t week, QRandomGenerator& random)
{
    QByteArray payload;
    const int satellites = 6;
    put32(payload, towMs);
    put16(payload, week);
    payload.append(char(satellites)).append('\0');
    for (int i = 0; i < satellites; ++i) {
        // One range from 2.0e7 up to 2.3e7 feeds both of the first two fields, so they agree with
        // each other. The payload comes to 8 + 6 * 24 = 152 bytes, the frame to 160.
        const double range = 2.0e7 + random.bounded(3.0e6);
        putDouble(payload, range / 0.19029367279836487);
        putDouble(payload, range);
        putFloat(payload, float(random.bounded(2000.0) - 1000.0));
        payload.append(char(3 + i * 4)).append(char(7)).append(char(40)).append('\0');
    }
    return ubx(0x02, 0x10, payload);
}

// NAV-SOL: 52 bytes; only iTOW, week and the fix kind matter here.
QByteArray navSol(uint32_t towMs, uint16_t week)
{
    QByteArray payload(52, '\0');
    qToLittleEndian<uint32_t>(towMs, payload.data());
    // The week sits at offset 8; the four bytes between it and the time stay zero.
    qToLittleEndian<uint16_t>(week, payload.data() + 8);
    payload[10] = 3;
    payload[11] = 0x0D;
    return ubx(0x01, 0x06, payload);
}

// RXM-EPH: svid (u4), how (u4): the short form without subframes.
QByteArray rxmEph(uint32_t svid)
{
    QByteArray payload;
    put32(payload, svid);
    put32(payload, 0);
    return ubx(0x02, 0x31, payload);
}

} // namespace

QByteArray ubx(uint8_t messageClass, uint8_t id, const QByteArray& payload)
{
    QByteArray frame("\xB5\x62", 2);
    frame.append(char(messageClass)).append(char(id));
    // The length field has 16 bits, so a payload must stay below 65536 bytes.
    put16(frame, uint16_t(payload.size()));
    frame.append(payload);
    uint8_t a = 0;
    uint8_t b = 0;
    // Starts at 2 to leave the sync bytes out. Both sums wrap at 256, and b adds up the running a,
    // which makes it depend on byte order. For 06 08 06 00 E8 03 01 00 01 00 the result is a = 01,
    // b = 39.
    for (int i = 2; i < frame.size(); ++i) {
        a = uint8_t(a + uint8_t(frame[i]));
        b = uint8_t(b + a);
    }
    frame.append(char(a)).append(char(b));
    return frame;
}

QByteArray filler(int n, uint8_t seed)
{
    QByteArray bytes(n, '\0');
    // 7 and 26 share no factor, so all 26 letters pass before the pattern repeats. Seed 1 starts
    // with 'b', then 'i'.
    for (int i = 0; i < n; ++i)
        bytes[i] = char('a' + (i * 7 + seed) % 26); // letters only: no sync, no "$G", no CR LF
    return bytes;
}

QByteArray hemisphere(uint16_t blockId, const QByteArray& data)
{
    QByteArray message("$BIN");
    put16(message, blockId);
    put16(message, uint16_t(data.size()));
    message.append(data);
    // Covers the data only and wraps at 65536. The cast to uint8_t keeps bytes from 0x80 up from
    // counting as negative where char is signed.
    uint16_t sum = 0;
    for (const char c : data)
        sum = uint16_t(sum + uint8_t(c));
    put16(message, sum);
    message.append("\r\n");
    return message;
}

QByteArray novatel(uint16_t messageId, const QByteArray& message, uint8_t headerLength)
{
    QByteArray header("\xAA\x44\x12", 3);
    header.append(char(headerLength));
    put16(header, messageId);
    header.append(char(0)).append(char(0x20));
    put16(header, uint16_t(message.size()));
    // Pads the 10 bytes so far to 28 whatever headerLength says, so a wrong value changes one byte
    // and not the layout.
    header.append(QByteArray(28 - header.size(), 'x'));
    return header + message + QByteArray("crc!");
}

QByteArray nmea(const QByteArray& body)
{
    // XOR of the body without "$" and "*", written as two upper-case hex digits: 7 becomes "07".
    uint8_t sum = 0;
    for (const char c : body)
        sum ^= uint8_t(c);
    return "$" + body + "*" + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

MixedStream mixedUbloxStream(int epochs, uint32_t seed)
{
    QRandomGenerator random(seed);
    MixedStream stream;
    const uint16_t week = 2400;
    for (int i = 0; i < epochs; ++i) {
        // Milliseconds, one second per epoch, in step with the sentence times.
        const uint32_t tow = 345600000u + uint32_t(i) * 1000u;
        // Seconds after 08:01, the time of the harness's walks.
        const QByteArray time =
            QTime(8, 1).addSecs(i).toString(QStringLiteral("hhmmss")).toLatin1();
        stream.bytes += nmea("GPGGA," + time +
                             ".00,3030.0000,N,11418.0000,E,1,08,0.9,25.0,M,"
                             "-10.0,M,,");
        const QByteArray frames[] = {rxmRaw(tow, week, random), navSol(tow, week),
                                     rxmEph(uint32_t(1 + i % 32))};
        // A sentence follows each frame, so no two frames touch and the stream ends in a sentence.
        for (const QByteArray& frame : frames) {
            stream.bytes += frame;
            stream.frames.append(frame);
            stream.bytes += nmea("GPGSA,A,3,04,05,09,12,,,,,,,,,2.5,1.3,2.1");
        }
        stream.bytes += nmea("GPRMC," + time +
                             ".00,A,3030.0000,N,11418.0000,E,0.0,0.0,"
                             "010526,,,A");
        ++stream.rawEpochs;
    }
    return stream;
}

QList<QByteArray> randomChunks(const QByteArray& bytes, int maxChunk, uint32_t seed)
{
    QRandomGenerator random(seed);
    QList<QByteArray> chunks;
    for (qsizetype at = 0; at < bytes.size();) {
        // bounded() gives 0 to maxChunk - 1, so a chunk has at least one byte and the loop ends.
        // The last chunk is cut to what remains; empty input gives no chunks.
        const qsizetype size = qMin<qsizetype>(1 + random.bounded(maxChunk), bytes.size() - at);
        chunks.append(bytes.mid(at, size));
        at += size;
    }
    return chunks;
}

} // namespace sondrix::test::raw
