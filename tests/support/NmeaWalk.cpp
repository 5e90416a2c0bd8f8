/*
 * Builds the NMEA text a receiver would send for a designed walk. straightWalk() makes the fixes,
 * and nmeaWalk() turns each into a GGA, an RMC and a GSA sentence, with nmeaSentence() adding the
 * frame and checksum. One running time stamps the sentences, so time and date move together.
 */
#include "tests/support/NmeaWalk.h"

#include <QtMath>

#include <cmath>

namespace sondrix::test {

namespace {

// ddmm.mmmm / dddmm.mmmm (as many minute decimals as asked) with the hemisphere letter.
QByteArray angle(double degrees, int degreeDigits, char positive, char negative, int decimals)
{
    // The sign goes into the letter alone. For 30.5 with two degree digits and four decimals,
    // whole is 30 and minutes 30.0, which gives "3030.0000,N".
    const double value = std::fabs(degrees);
    const int whole = static_cast<int>(value);
    const double minutes = (value - whole) * 60.0;
    QByteArray text = QByteArray::number(whole).rightJustified(degreeDigits, '0');
    // The width is two minute digits, the point and the decimals, so 5.25 minutes becomes
    // "05.2500".
    text += QByteArray::number(minutes, 'f', decimals).rightJustified(3 + decimals, '0');
    return text + ',' + (degrees < 0 ? negative : positive);
}

QByteArray number(double value, int decimals)
{
    return QByteArray::number(value, 'f', decimals);
}

} // namespace

QByteArray nmeaSentence(const QByteArray& body)
{
    // The checksum is the XOR of the characters between "$" and "*", both left out.
    quint8 sum = 0;
    for (const char c : body)
        sum ^= static_cast<quint8>(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

QByteArray nmeaWalk(const QList<WalkFix>& fixes, const QDateTime& start)
{
    QByteArray out;
    QDateTime time = start.toUTC();
    for (const WalkFix& fix : fixes) {
        const QByteArray hms = time.toString(QStringLiteral("HHmmss")).toLatin1() + ".00";
        const QByteArray date = time.toString(QStringLiteral("ddMMyy")).toLatin1();
        const QByteArray lat = angle(fix.lat, 2, 'N', 'S', fix.minuteDecimals);
        const QByteArray lon = angle(fix.lon, 3, 'E', 'W', fix.minuteDecimals);
        // GGA: time, lat, lon, quality, satellites, HDOP, altitude M, geoid separation M, -, -
        out += nmeaSentence("GPGGA," + hms + ',' + lat + ',' + lon + ',' +
                            QByteArray::number(fix.quality) + ',' +
                            QByteArray::number(fix.satellites).rightJustified(2, '0') + ',' +
                            number(fix.hdop, 1) + ',' + number(fix.altitude, 1) + ",M,0.0,M,,");
        // RMC: time, status, lat, lon, speed knots, course, date, magnetic variation, mode
        out += nmeaSentence("GPRMC," + hms + ',' + (fix.quality > 0 ? 'A' : 'V') + ',' + lat + ',' +
                            lon + ',' + number(fix.speedKnots, 2) + ',' + number(fix.course, 1) +
                            ',' + date + ",,,A");
        // GSA: auto, fix mode, twelve satellite satelliteSlots, PDOP, HDOP, VDOP
        QByteArray satelliteSlots;
        // The sentence has twelve slots whatever the count: 8 satellites fill 01 to 08 and leave
        // four empty, and fix mode 1 leaves all twelve empty.
        for (int i = 0; i < 12; ++i) {
            satelliteSlots += ',';
            if (i < fix.satellites && fix.fixMode > 1)
                satelliteSlots += QByteArray::number(i + 1).rightJustified(2, '0');
        }
        out += nmeaSentence("GPGSA,A," + QByteArray::number(fix.fixMode) + satelliteSlots +
                            ",1.6," + number(fix.hdop, 1) + ",1.2");
        // Adding to the full date and time carries a walk over midnight into the next day's RMC
        // date.
        time = time.addSecs(1);
    }
    return out;
}

QList<WalkFix> straightWalk(double lat, double lon, int count, double stepDegrees)
{
    QList<WalkFix> fixes;
    for (int i = 0; i < count; ++i) {
        WalkFix fix;
        // Multiplying from the start keeps rounding errors from adding up over a long walk.
        fix.lat = lat + i * stepDegrees;
        fix.lon = lon;
        fix.altitude = 100.0;
        fixes.append(fix);
    }
    return fixes;
}

} // namespace sondrix::test
