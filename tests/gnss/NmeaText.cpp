/*
 * Builds receiver input for the tests: text sentences closed by an XOR checksum, and binary frames
 * closed by an additive one.
 */
#include "tests/gnss/NmeaText.h"

namespace sondrix::test {

QByteArray nmea(const QByteArray& body)
{
    unsigned char sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    return "$" + body + "*" + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

QByteArray binFrame(const QByteArray& payload, int sumDelta)
{
    unsigned sum = 0;
    for (char c : payload)
        sum += static_cast<unsigned char>(c);
    // The cast wraps, so a negative delta works too: sum 5 with -6 gives 0xFFFF.
    sum = (sum + static_cast<unsigned>(sumDelta)) & 0xFFFF;
    const auto length = static_cast<unsigned>(payload.size());
    QByteArray frame("$BIN");
    frame += '\x01';
    frame += '\x00';
    // Low byte first: 300 is sent as 2C 01.
    frame += static_cast<char>(length & 0xFF);
    frame += static_cast<char>(length >> 8);
    frame += payload;
    frame += static_cast<char>(sum & 0xFF);
    frame += static_cast<char>(sum >> 8);
    frame += "\r\n";
    return frame;
}

} // namespace sondrix::test
