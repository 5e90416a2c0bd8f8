#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

// Receiver streams written from the boards' published framings, for the raw recorder tests.
namespace sondrix::test::raw {

// UBX: B5 62, class, id, length, payload, Fletcher checksum over class through payload.
QByteArray ubx(uint8_t messageClass, uint8_t id, const QByteArray& payload);
// A payload of n bytes that holds no sync pattern, no "$G" and no CR LF.
QByteArray filler(int n, uint8_t seed = 1);
// "$BIN", block id, data length, data, checksum, CR LF.
QByteArray hemisphere(uint16_t blockId, const QByteArray& data);
// AA 44 12, header length 28, message id, ..., message length at 8, message, 4 CRC bytes.
QByteArray novatel(uint16_t messageId, const QByteArray& message, uint8_t headerLength = 28);
// One NMEA sentence with its checksum and CR LF.
QByteArray nmea(const QByteArray& body);

// A mixed receiver stream: NMEA sentences between RXM-RAW, RXM-EPH and NAV-SOL frames, and
// the frames alone in order.
struct MixedStream
{
    QByteArray bytes;
    QList<QByteArray> frames;
    int rawEpochs = 0;
};
MixedStream mixedUbloxStream(int epochs, uint32_t seed);

// The bytes in random chunk sizes from 1 to maxChunk.
QList<QByteArray> randomChunks(const QByteArray& bytes, int maxChunk, uint32_t seed);

} // namespace sondrix::test::raw
