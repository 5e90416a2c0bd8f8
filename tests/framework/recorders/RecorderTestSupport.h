#pragma once

#include "gnss/CPGpsInfo.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <ctime>

namespace sondrix::test {

// A fix as the receiver manager holds it: 3D unless told, at 2026-05-01 08:00:00 UTC plus
// seconds.
inline CPGpsInfo makeFix(double lat, double lon, double speed, int seconds = 0, int fixMode = 3)
{
    CPGpsInfo fix;
    fix.nQuality = fixMode > 1 ? 1 : 0;
    fix.nFixMode = fixMode;
    fix.dLat = lat;
    fix.dLon = lon;
    fix.dAltitude = 59.9;
    fix.dHeight = 59.9;
    fix.dPdop = 1.8;
    fix.dSpeed = speed;
    fix.tmUtc.tm_year = 126;
    fix.tmUtc.tm_mon = 4;
    fix.tmUtc.tm_mday = 1;
    fix.tmUtc.tm_hour = 8;
    fix.tmUtc.tm_sec = seconds;
    timegm(&fix.tmUtc); // normalises the seconds into minutes, hours and days
    return fix;
}

// Runs a program with arguments; its standard output, or a null string when it cannot run.
QString runTool(const QString& program, const QStringList& arguments,
                const QByteArray& input = QByteArray());

struct Leg
{
    double lat1, lon1, lat2, lon2;
};

// Great-circle distances on the sphere whose arc minute is one nautical mile, by GeodSolve, one
// per leg; empty when the tool is missing or fails.
QVector<double> geodSolveDistances(const QVector<Leg>& legs);

// Radius of that sphere, metres.
constexpr double kNauticalSphere = 6366707.0194937;

} // namespace sondrix::test
