/*
 * Gives view tests satellites from two sources to compare: skyReports reads them from the JSON
 * lines of a .chk file, and replayFixes gets them by running a capture through CGpsAnaThread.
 * skySecondOf turns a fix into the key to look up in the map of reports, and findPlanet picks the
 * satellite to compare out of the fix. The screen factors are global, so a ScreenFactors object
 * must live as long as the code that depends on them.
 */
#include "tests/framework/widgets/views/ViewsFixture.h"

#include "framework/core/frameGlobal.h"
#include "gnss/CGpsAnaThread.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sondrix::test {

ScreenFactors::ScreenFactors(int screenWidth)
    : m_oldX(frameGlobal::GetResizeX()), m_oldY(frameGlobal::GetResizeY())
{
    // Multiplies before dividing to stay exact in integers: 240 * 4 / 3 is 320, while 240 * (4 /
    // 3) would be 240.
    frameGlobal::SetResizeFromScreen(screenWidth, screenWidth * 4 / 3);
}

ScreenFactors::~ScreenFactors()
{
    frameGlobal::SetResizeX(m_oldX);
    frameGlobal::SetResizeY(m_oldY);
}

std::map<qint64, QVector<SkySatellite>> skyReports(const QString& chkPath)
{
    std::map<qint64, QVector<SkySatellite>> reports;
    QFile file(chkPath);
    if (!file.open(QIODevice::ReadOnly))
        return reports;
    qint64 second = -1;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("{\"class\":\"TPV\"")) {
            const QJsonObject tpv = QJsonDocument::fromJson(line).object();
            const QDateTime time =
                QDateTime::fromString(tpv.value("time").toString(), Qt::ISODateWithMs);
            // After a TPV without a readable time the previous second stays in force for the SKY
            // lines that follow.
            if (time.isValid())
                second = time.toSecsSinceEpoch();
            continue;
        }
        if (!line.startsWith("{\"class\":\"SKY\"") || second < 0)
            continue;
        const QJsonArray list =
            QJsonDocument::fromJson(line).object().value("satellites").toArray();
        if (list.isEmpty())
            continue;
        QVector<SkySatellite> satellites;
        for (const QJsonValue& value : list) {
            const QJsonObject s = value.toObject();
            SkySatellite sat;
            sat.prn = s.value("PRN").toInt();
            sat.glonass = s.value("gnssid").toInt() == 6;
            sat.azimuth = s.value("az").toDouble();
            sat.elevation = s.value("el").toDouble();
            sat.snr = static_cast<int>(s.value("ss").toDouble());
            sat.used = s.value("used").toBool();
            satellites.append(sat);
        }
        // A later report of the same second replaces the earlier one; empty lists were skipped
        // above, so they cannot wipe it.
        reports[second] = satellites;
    }
    return reports;
}

QVector<CPGpsInfo> replayFixes(const QString& testDataFile)
{
    QByteArray bytes;
    const QByteArray raw = readFile(testDataPath(testDataFile));
    for (qsizetype i = 0; i < raw.size(); ++i) {
        // Completes a bare line feed to "\r\n" and leaves existing pairs alone: "A\nB\r\n" becomes
        // "A\r\nB\r\n".
        if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r'))
            bytes += '\r';
        bytes += raw[i];
    }
    QVector<CPGpsInfo> fixes;
    CGpsAnaThread reader;
    reader.SetPacing({0, 0, 0});
    QObject::connect(&reader, &CGpsAnaThread::GPSUpdated, &reader,
                     [&fixes](const CPGpsInfo& info) { fixes.append(info); });
    reader.FeedBytes(bytes.constData(), static_cast<int>(bytes.size()));
    return fixes;
}

qint64 secondsOf(const CPGpsInfo& fix)
{
    const std::tm& utc = fix.tmUtc;
    const QDateTime time(QDate(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday),
                         QTime(utc.tm_hour, utc.tm_min, utc.tm_sec), Qt::UTC);
    return time.isValid() ? time.toSecsSinceEpoch() : -1;
}

qint64 skySecondOf(const CPGpsInfo& fix)
{
    // An undated fix gives -2, which matches no report, since skyReports stores no negative
    // seconds.
    return secondsOf(fix) - 1;
}

const PLANET_INFO* findPlanet(const CPGpsInfo& fix, int number)
{
    for (const PLANET_INFO& p : fix.lstPlanet) {
        // The system is not compared, so where two constellations share a number the first in the
        // list is returned.
        if (p.nSatNum == number)
            return &p;
    }
    return nullptr;
}

PLANET_INFO planet(int number, int system, double elevation, double azimuth, int snr, bool used)
{
    PLANET_INFO p;
    p.nSatNum = number;
    p.nSystem = system;
    p.dElevation = elevation;
    p.dAzimuth = azimuth;
    p.nSnr = snr;
    p.bUsed = used;
    return p;
}

} // namespace sondrix::test
