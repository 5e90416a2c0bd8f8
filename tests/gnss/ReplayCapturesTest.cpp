// Every receiver capture in tests/data replayed from its file through the reader and the
// receiver manager, compared with the independent decode stored beside it.

#include "gnss/CGPSMan.h"
#include "gnss/CGpsAnaThread.h"
#include "tests/gnss/ReplayEnd.h"
#include "tests/support/Patience.h"
#include "tests/support/TempDeviceRoot.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ReplayCapturesTest_cpp {

namespace {

struct Report
{
    int mode = 0;
    double lat = 0;
    double lon = 0;
    bool hasAlt = false;
    double alt = 0;
};

// The last TPV report of each whole UTC second, keyed by seconds since 1970.
QMap<qint64, Report> readReports(const QString& chkPath)
{
    QMap<qint64, Report> reports;
    QFile file(chkPath);
    if (!file.open(QIODevice::ReadOnly))
        return reports;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.startsWith("{\"class\":\"TPV\""))
            continue;
        const QJsonObject tpv = QJsonDocument::fromJson(line).object();
        const QDateTime time =
            QDateTime::fromString(tpv.value("time").toString(), Qt::ISODateWithMs);
        if (!time.isValid())
            continue;
        Report report;
        report.mode = tpv.value("mode").toInt();
        report.lat = tpv.value("lat").toDouble();
        report.lon = tpv.value("lon").toDouble();
        const char* altKey = tpv.contains("altMSL") ? "altMSL" : "alt";
        report.hasAlt = tpv.contains(altKey);
        report.alt = tpv.value(altKey).toDouble();
        // A position reported in a second outweighs a later no-fix report of the same second.
        Report& kept = reports[time.toSecsSinceEpoch()];
        if (report.mode >= 2 || kept.mode < 2)
            kept = report;
    }
    return reports;
}

qint64 secondsOf(const std::tm& utc)
{
    const QDateTime time(QDate(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday),
                         QTime(utc.tm_hour, utc.tm_min, utc.tm_sec), Qt::UTC);
    return time.isValid() ? time.toSecsSinceEpoch() : -1;
}

// Receivers end sentences with CR LF; captures saved with bare LF get their CR back.
QByteArray crLfForm(const QByteArray& bytes)
{
    QByteArray fixed;
    fixed.reserve(bytes.size() + bytes.size() / 16);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            fixed += '\r';
        fixed += bytes[i];
    }
    return fixed;
}

QByteArray bareLfForm(QByteArray bytes)
{
    return bytes.replace("\r\n", "\n");
}

QString withCrLf(const QString& capture, const sondrix::test::TempDeviceRoot& root)
{
    return root.writeFile("replay.nmea", crLfForm(sondrix::test::readFile(capture)));
}

// The fixes a reader publishes for bytes handed to it directly.
QVector<CPGpsInfo> decode(const QByteArray& bytes)
{
    QVector<CPGpsInfo> fixes;
    CGpsAnaThread reader;
    reader.SetPacing({0, 0, 0});
    QObject::connect(&reader, &CGpsAnaThread::GPSUpdated, &reader,
                     [&fixes](const CPGpsInfo& info) { fixes.append(info); });
    reader.FeedBytes(bytes.constData(), static_cast<int>(bytes.size()));
    return fixes;
}

QVector<CPGpsInfo> replay(const QString& path)
{
    QVector<CPGpsInfo> fixes;
    qint64 bytes = 0;
    CGPSMan man; // no correction functions: the height is the altitude
    man.Reader().SetPacing({0, 2, 0});
    QObject::connect(&man, &CGPSMan::GPSUpdated, &man,
                     [&fixes](const CPGpsInfo& info) { fixes.append(info); });
    QObject::connect(&man, &CGPSMan::GPSBINUpdated, &man,
                     [&bytes](const QByteArray& raw) { bytes += raw.size(); });
    if (!man.InitGPS(path, 0, true))
        return fixes;
    if (!sondrix::test::waitUntilReplayHandled(path, bytes))
        ADD_FAILURE() << "the reader did not handle " << path.toStdString() << " whole";
    man.RequestExit();
    man.wait(sondrix::test::kPatienceMs);
    QCoreApplication::processEvents();
    if (!fixes.isEmpty())
        fixes.removeLast(); // the empty fix published when the reader ends
    return fixes;
}

class ReplayCapturesTest : public ::testing::TestWithParam<std::string>
{};

TEST_P(ReplayCapturesTest, PublishedFixesAgreeWithIndependentDecode)
{
    const QString log = sondrix::test::testDataPath("nmea/" + QString::fromStdString(GetParam()));
    const QMap<qint64, Report> reports = readReports(log + ".chk");
    sondrix::test::TempDeviceRoot root;
    const QVector<CPGpsInfo> fixes = replay(withCrLf(log, root));

    // Rules where our epochs differ from the independent decode:
    // - only the first fix published with a given UTC second is compared: an RMC with status "V"
    //   stores no time, so the no-fix epochs after it repeat the last good time;
    // - our fix mode follows the GGA quality (1 or 2 is three-dimensional), the other decoder
    //   calls a fix without an altitude two-dimensional.
    int compared = 0;
    qint64 lastSecond = -1;
    for (const CPGpsInfo& fix : fixes) {
        const qint64 second = secondsOf(fix.tmUtc);
        const auto found = reports.constFind(second);
        if (second == lastSecond || found == reports.constEnd())
            continue;
        lastSecond = second;
        const Report& report = *found;
        ++compared;
        const QString at = QDateTime::fromSecsSinceEpoch(second, Qt::UTC).toString(Qt::ISODate);
        SCOPED_TRACE(at.toStdString());
        if (!(fix.nFixMode == 3 && report.mode == 2 && !report.hasAlt)) {
            EXPECT_EQ(fix.nFixMode, report.mode);
        }
        if (report.mode < 2)
            continue;
        EXPECT_NEAR(fix.dLat, report.lat, 1e-6);
        EXPECT_NEAR(fix.dLon, report.lon, 1e-6);
        if (report.hasAlt && fix.nFixMode == 3) {
            EXPECT_NEAR(fix.dHeight, report.alt, 0.01);
        }
    }
    if (reports.size() > 1) {
        EXPECT_GT(compared, 0) << fixes.size() << " fixes published";
    }
}

TEST_P(ReplayCapturesTest, BareLfCopyGivesTheSameFixes)
{
    const QString log = sondrix::test::testDataPath("nmea/" + QString::fromStdString(GetParam()));
    const QByteArray bytes = sondrix::test::readFile(log);
    const QVector<CPGpsInfo> crLf = decode(crLfForm(bytes));
    const QVector<CPGpsInfo> bareLf = decode(bareLfForm(bytes));
    ASSERT_EQ(bareLf.size(), crLf.size());
    for (int i = 0; i < crLf.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bareLf[i].nTimeKey, crLf[i].nTimeKey);
        EXPECT_EQ(bareLf[i].nFixMode, crLf[i].nFixMode);
        EXPECT_EQ(bareLf[i].dLat, crLf[i].dLat);
        EXPECT_EQ(bareLf[i].dLon, crLf[i].dLon);
        EXPECT_EQ(bareLf[i].dAltitude, crLf[i].dAltitude);
        EXPECT_EQ(bareLf[i].lstPlanet.size(), crLf[i].lstPlanet.size());
    }
}

// The most satellites the independent decode reports in one sky view, each counted once by its
// constellation and number (it lists one entry per signal).
int mostSatellitesInOneSky(const QString& chkPath)
{
    QFile file(chkPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int most = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.startsWith("{\"class\":\"SKY\""))
            continue;
        QSet<QPair<int, int>> satellites;
        for (const QJsonValue& satellite :
             QJsonDocument::fromJson(line).object().value("satellites").toArray()) {
            const QJsonObject entry = satellite.toObject();
            satellites.insert({entry.value("gnssid").toInt(), entry.value("svid").toInt()});
        }
        most = std::max(most, static_cast<int>(satellites.size()));
    }
    return most;
}

// A receiver of four constellations with colliding satellite numbers: every satellite of the
// independent decode's fullest sky view is listed, and none twice.
TEST(ReplayCaptures, MultiConstellationReceiverListsEverySatelliteOnce)
{
    const QString log = sondrix::test::testDataPath("nmea/unicore-um621.log");
    const int expected = mostSatellitesInOneSky(log + ".chk");
    ASSERT_GT(expected, 40);
    int most = 0;
    for (const CPGpsInfo& fix : decode(crLfForm(sondrix::test::readFile(log)))) {
        QSet<QPair<int, int>> keys;
        for (const PLANET_INFO& planet : fix.lstPlanet)
            keys.insert({planet.nSystem, planet.nSatNum});
        EXPECT_EQ(keys.size(), fix.lstPlanet.size()) << "a satellite listed twice";
        most = std::max(most, static_cast<int>(fix.lstPlanet.size()));
    }
    EXPECT_EQ(most, expected);
}

std::vector<std::string> captures()
{
    std::vector<std::string> names;
    const QDir folder(sondrix::test::testDataPath("nmea"));
    for (const QString& name : folder.entryList({"*.log"}, QDir::Files, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

// The parameterised suite silently runs nothing over an empty folder; this one says so.
TEST(ReplayCaptures, EveryCarriedCaptureIsThere)
{
    EXPECT_EQ(captures().size(), 18u) << sondrix::test::testDataPath("nmea").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Captures, ReplayCapturesTest, ::testing::ValuesIn(captures()),
    [](const ::testing::TestParamInfo<std::string>& info) {
        QString name = QString::fromStdString(info.param);
        name.chop(4);
        return name.replace(QRegularExpression("[^A-Za-z0-9]"), "_").toStdString();
    });

} // namespace

} // namespace ReplayCapturesTest_cpp
