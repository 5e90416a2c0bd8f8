// The temporary track at the program's end: a walk replayed into the program's own start-up with
// the time strategy at 1 s, whose 40 fixes stay below the strategy's batch of 60, so none reaches
// "Log.dat" while the program runs. Whichever way the program ends (the home page's power button,
// SIGTERM, the window closed) the file then holds every kept point, and after a restart the track
// data page shows them with their dates.

#include "tests/support/NmeaWalk.h"
#include "tests/support/Patience.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace TrackQuitTest_cpp {

using sondrix::test::readFile;
using sondrix::test::TempDeviceRoot;
using sondrix::test::WalkFix;

namespace {

// Epochs without a fix first: time for the start's track folder scan, which drops fixes.
constexpr int kNoFixEpochs = 5;
constexpr int kFixes = 40;
constexpr int kRecordSize = 48;
constexpr int kHeaderSize = 4;
const QDateTime kWalkStart(QDate(2024, 5, 1), QTime(8, 0, 0), Qt::UTC);
const double kWalkLat = 30.5;
const double kWalkLon = 114.3;
const double kWalkStep = 1e-5;

// CRC-16/X.25 (reflected 0x1021, start and final xor 0xFFFF), written here from its definition.
uint16_t crc16X25(const unsigned char* bytes, int length)
{
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0x8408)
                            : static_cast<uint16_t>(crc >> 1);
    }
    return static_cast<uint16_t>(~crc);
}

struct LogPoint
{
    double lat = 0;
    double lon = 0;
    int32_t time = 0;
    bool crcGood = false;
};

// The point file by its layout: uint16 start, uint16 count, then 48-byte records (latitude and
// longitude doubles at 0 and 8, int32 time at 32, the CRC of bytes 0-39 at 40), little-endian.
struct LogFile
{
    qsizetype size = 0;
    uint16_t start = 0;
    uint16_t count = 0;
    std::vector<LogPoint> points;
};

LogFile readLog(const QString& path)
{
    const QByteArray bytes = readFile(path);
    LogFile log;
    log.size = bytes.size();
    if (bytes.size() < kHeaderSize)
        return log;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    log.start = qFromLittleEndian<uint16_t>(b);
    log.count = qFromLittleEndian<uint16_t>(b + 2);
    for (qsizetype at = kHeaderSize; at + kRecordSize <= bytes.size(); at += kRecordSize) {
        LogPoint point;
        point.lat = qFromLittleEndian<double>(b + at);
        point.lon = qFromLittleEndian<double>(b + at + 8);
        point.time = qFromLittleEndian<int32_t>(b + at + 32);
        point.crcGood = qFromLittleEndian<uint16_t>(b + at + 40) == crc16X25(b + at, 40);
        log.points.push_back(point);
    }
    return log;
}

// How the track data page writes a time, in the session's zone (UTC).
QString shownTime(int32_t utcSeconds)
{
    return QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::UTC)
        .toString(QStringLiteral("MM.dd.yyyy hh:mm:ss"));
}

struct QuitCase
{
    const char* end; // power, sigterm or close
    const char* screen;
};

// A device root whose program replays the walk and records the track by time, every second.
class WalkDevice
{
public:
    WalkDevice()
    {
        m_root.makeFolder(QStringLiteral("Storage Card"));
        m_root.makeFolder(QStringLiteral("devices/BMT1"));
        WalkFix none;
        none.lat = kWalkLat;
        none.lon = kWalkLon;
        none.quality = 0;
        none.fixMode = 1;
        none.satellites = 0;
        QList<WalkFix> walk(kNoFixEpochs, none);
        walk += sondrix::test::straightWalk(kWalkLat, kWalkLon, kFixes, kWalkStep);
        // The reader hands on an epoch when the next one begins.
        walk.append(none);
        m_root.writeFile(QStringLiteral("Program Files/app/walk.nmea"),
                         sondrix::test::nmeaWalk(walk, kWalkStart));
        QSettings ini(appIni(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("gps/Machine"), 1);
        ini.setValue(QStringLiteral("gps/opened"), true);
        ini.setValue(QStringLiteral("gps/is_diskfile"), true);
        ini.setValue(QStringLiteral("gps/diskfile"),
                     QStringLiteral("\\Program Files\\app\\walk.nmea"));
        ini.setValue(QStringLiteral("TrackManager/IsRecord"), 1);
        ini.setValue(QStringLiteral("TrackManager/TrackMode"), 0);
        ini.setValue(QStringLiteral("TrackManager/TrackDis"), 1);
        ini.sync();
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
    }

    QString appIni() const { return m_root.filePath(QStringLiteral("Program Files/app/app.ini")); }
    QString logFile() const { return m_root.filePath(QStringLiteral("Program Files/app/Log.dat")); }
    QString log() const
    {
        return QString::fromUtf8(
            readFile(m_root.filePath(QStringLiteral("Program Files/app/log.txt"))));
    }

    // The restart only looks: the replay's fixes must not add to the track it shows.
    void stopRecording() const
    {
        QSettings ini(appIni(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("TrackManager/IsRecord"), 0);
    }

    // A session of the program; its printed lines, empty when it did not end by itself.
    QStringList session(const QStringList& arguments, int* exitCode) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SONDRIX_ROOT"), m_root.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        env.remove(QStringLiteral("SONDRIX_SCREEN"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(SONDRIX_TRACK_QUIT_SESSION), arguments);
        if (!process.waitForFinished(sondrix::test::kPatienceMs * 2)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    }

private:
    TempDeviceRoot m_root;
    QTemporaryDir m_runtime;
};

// The rest of the line that begins with the word, or a null string.
QString lineOf(const QStringList& lines, const QString& word)
{
    for (const QString& line : lines)
        if (line.startsWith(word + QLatin1Char(' ')))
            return line.mid(word.size() + 1);
    return QString();
}

class TrackQuitTest : public testing::TestWithParam<QuitCase>
{};

TEST_P(TrackQuitTest, HeldPointsReachTheLogAndShowAfterARestart)
{
    const QuitCase& c = GetParam();
    const QString screen = QString::fromLatin1(c.screen);
    WalkDevice device;
    const int32_t walkStart = static_cast<int32_t>(kWalkStart.toSecsSinceEpoch());
    const int32_t lastFix = walkStart + kNoFixEpochs + kFixes - 1;

    int code = -1;
    const QStringList recorded = device.session(
        {screen, QStringLiteral("record"), QString::fromLatin1(c.end), QString::number(lastFix)},
        &code);
    ASSERT_EQ(code, 0) << recorded.join('\n').toStdString() << device.log().toStdString();
    ASSERT_TRUE(recorded.contains(QStringLiteral("ended")));
    const QString keptLine = lineOf(recorded, QStringLiteral("kept"));
    std::vector<int32_t> kept;
    for (const QString& time : keptLine.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        kept.push_back(time.toInt());
    // The scan at the start may drop the first fixes; the rest are kept, one a second.
    ASSERT_GE(kept.size(), static_cast<size_t>(kFixes / 2)) << keptLine.toStdString();
    ASSERT_EQ(kept.back(), lastFix);

    const LogFile log = readLog(device.logFile());
    EXPECT_EQ(log.size, kHeaderSize + kRecordSize * qsizetype(kept.size()));
    EXPECT_EQ(log.start, 0);
    ASSERT_EQ(log.count, kept.size());
    ASSERT_EQ(log.points.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        const LogPoint& point = log.points[i];
        EXPECT_TRUE(point.crcGood) << i;
        EXPECT_EQ(point.time, kept[i]) << i;
        const int fix = point.time - walkStart - kNoFixEpochs;
        ASSERT_GE(fix, 0) << i;
        EXPECT_NEAR(point.lat, kWalkLat + fix * kWalkStep, 1e-6) << i;
        EXPECT_NEAR(point.lon, kWalkLon, 1e-6) << i;
    }

    device.stopRecording();
    const QStringList shown = device.session({screen, QStringLiteral("show")}, &code);
    ASSERT_EQ(code, 0) << shown.join('\n').toStdString() << device.log().toStdString();
    EXPECT_EQ(lineOf(shown, QStringLiteral("count")), QString::number(kept.size()));
    EXPECT_EQ(lineOf(shown, QStringLiteral("start")), shownTime(kept.front()));
    EXPECT_EQ(lineOf(shown, QStringLiteral("end")), shownTime(lastFix));
}

std::string screenOf(const testing::TestParamInfo<QuitCase>& info)
{
    return std::string("s") + info.param.screen;
}

// Each end and screen a suite of its own, so they run side by side: each waits for its walk in
// real time.
INSTANTIATE_TEST_SUITE_P(PowerButton, TrackQuitTest, testing::Values(QuitCase{"power", "240x320"}),
                         screenOf);
INSTANTIATE_TEST_SUITE_P(PowerButtonLarge, TrackQuitTest,
                         testing::Values(QuitCase{"power", "480x640"}), screenOf);
INSTANTIATE_TEST_SUITE_P(Sigterm, TrackQuitTest, testing::Values(QuitCase{"sigterm", "480x640"}),
                         screenOf);
INSTANTIATE_TEST_SUITE_P(WindowClosed, TrackQuitTest, testing::Values(QuitCase{"close", "240x320"}),
                         screenOf);

} // namespace

} // namespace TrackQuitTest_cpp
