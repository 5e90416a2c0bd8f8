/*
 * Builds the receiver's replay text in two parts that the caller joins: a capture with its line
 * ends evened out, and a computed walk. The walk turns elapsed seconds into an angle on a circle
 * and each angle into a fix, then hands the fixes to nmeaWalk for the text. Neither function keeps
 * state between calls.
 */
#include "tools/demoroot/DemoWalk.h"

#include "tests/support/NmeaWalk.h"

#include <QtMath>

#include <cmath>

namespace demoroot {

namespace {

constexpr double kMetresPerDegree = 111120.0;
constexpr double kWalkingSpeed = 1.3; // metres a second
constexpr double kKnotsPerMetrePerSecond = 3600.0 / 1852.0;
constexpr double kAltitude = 1112.8;

} // namespace

QByteArray withCrLf(const QByteArray& capture)
{
    QByteArray out;
    out.reserve(capture.size() + capture.size() / 40);
    for (qsizetype i = 0; i < capture.size(); ++i) {
        // An existing CR LF passes unchanged, so no CR is doubled.
        if (capture[i] == '\n' && (i == 0 || capture[i - 1] != '\r'))
            out += '\r';
        out += capture[i];
    }
    return out;
}

QByteArray loopWalk(int seconds, double radiusMetres, const QDateTime& start)
{
    const double radiansPerSecond = kWalkingSpeed / radiusMetres;
    const double lonScale = std::cos(qDegreesToRadians(kCentreLat));
    QList<sondrix::test::WalkFix> fixes;
    fixes.reserve(seconds);
    for (int t = 0; t < seconds; ++t) {
        // Starts where the capture ends, the loop's south point, and walks anticlockwise (east
        // first).
        const double angle = t * radiansPerSecond;
        sondrix::test::WalkFix fix;
        // With a 120 m radius the offset is 0 at the start and 240 m after half a turn.
        fix.lat = kCentreLat + radiusMetres * (1.0 - std::cos(angle)) / kMetresPerDegree;
        fix.lon = kCentreLon + radiusMetres * std::sin(angle) / (kMetresPerDegree * lonScale);
        fix.altitude = kAltitude + 2.0 * std::sin(angle * 3.0);
        fix.satellites = 9 + (t / 120) % 3;
        fix.hdop = 0.9 + 0.1 * ((t / 60) % 3);
        fix.speedKnots = kWalkingSpeed * kKnotsPerMetrePerSecond;
        // The added ten turns keep fmod's input positive on a default walk; 10 degrees round the
        // loop gives 80.
        fix.course = std::fmod(90.0 - qRadiansToDegrees(angle) + 3600.0, 360.0);
        fix.minuteDecimals = 5;
        fixes.append(fix);
    }
    return sondrix::test::nmeaWalk(fixes, start);
}

} // namespace demoroot
