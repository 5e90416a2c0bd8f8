#pragma once

#include <QByteArray>
#include <QDateTime>

namespace demoroot {

// Where the receiver stands: the last fix of the u-blox capture, near Bend, Oregon.
constexpr double kCentreLat = 44.06901;
constexpr double kCentreLon = -121.31430;

// A capture as a receiver sends it: bare LF line ends become CR LF.
QByteArray withCrLf(const QByteArray& capture);

// One fix a second of a walk round a loop of radiusMetres about the centre at walking pace,
// starting at start (UTC).
QByteArray loopWalk(int seconds, double radiusMetres, const QDateTime& start);

} // namespace demoroot
