#pragma once

#include <QByteArray>
#include <QDateTime>

namespace demoroot {

// Where the receiver stands: the last fix of the u-blox capture, near Bend, Oregon.
constexpr double kCentreLat = 44.06901;
constexpr double kCentreLon = -121.31430;

// A capture as a receiver sends it: bare LF line ends become CR LF.
QByteArray withCrLf(const QByteArray& capture);

// One fix a second of a walk at walking pace round a loop of radiusMetres whose south point is
// the centre, starting there at start (UTC).
QByteArray loopWalk(int seconds, double radiusMetres, const QDateTime& start);

} // namespace demoroot
