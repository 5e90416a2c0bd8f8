#pragma once

#include <QByteArray>

namespace sondrix::test {

// "$" + body + "*" + its checksum in upper-case hex + CR LF.
QByteArray nmea(const QByteArray& body);

// A "$BIN" frame around a payload, with its 16-bit payload sum (or the given wrong sum).
QByteArray binFrame(const QByteArray& payload, int sumDelta = 0);

} // namespace sondrix::test
