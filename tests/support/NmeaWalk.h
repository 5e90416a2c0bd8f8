#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>

namespace sondrix::test {

// One epoch of a designed walk.
struct WalkFix
{
    double lat = 0;      // degrees, north positive
    double lon = 0;      // degrees, east positive
    double altitude = 0; // metres above mean sea level
    int quality = 1;     // GGA quality; 0 no fix
    int fixMode = 3;     // GSA mode: 1 none, 2 2D, 3 3D
    int satellites = 8;
    double hdop = 0.9;
    double speedKnots = 0;
    double course = 0;
    int minuteDecimals = 4; // of the latitude and longitude minutes
};

// "$" + body + "*" + its checksum in upper-case hex + CR LF.
QByteArray nmeaSentence(const QByteArray& body);

// GGA, RMC and GSA sentences per fix, one second apart from start (UTC).
QByteArray nmeaWalk(const QList<WalkFix>& fixes, const QDateTime& start);

// A walk of count fixes going north from (lat, lon), stepDegrees per second.
QList<WalkFix> straightWalk(double lat, double lon, int count, double stepDegrees);

} // namespace sondrix::test
