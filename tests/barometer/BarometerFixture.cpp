/*
 * Runs the barometer sampler in a temporary device root with its clock, pressure and GPS fix under
 * the test's control. The constructor sets the zone, renews the sampler and writes the device
 * values; start() and stop() then drive the sampling thread through the stepped clock. Database
 * contents are written and read with the sqlite3 tool, apart from the sampler's own code, and
 * TearDown() checks the file after the sampler is gone.
 */
#include "tests/barometer/BarometerFixture.h"

#include "barometer/BaroDatabase.h"
#include "barometer/CBarometer.h"
#include "platform/SystemTime.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <ctime>

namespace sondrix::test {

BAROMETER_GPS g_fix{};

// The fix is copied in either case; the result is 1 only when fixType is not 0, so a zeroed g_fix
// means no fix.
int copyFix(BAROMETER_GPS* gps)
{
    *gps = g_fix;
    return g_fix.fixType != 0;
}

// One millisecond is 10000 units of 100 ns, so 1000 ms gives 10000000 plus the offset of the Unix
// epoch.
int64_t fileTimeOfMSecs(qint64 msecs)
{
    return msecs * 10000 + platform::kUnixEpochFileTime;
}

// Waits without a time limit. On failure it marks the test as failed and returns a null string,
// which countRows() turns into 0.
QString sqliteCli(const QString& database, const QString& sql)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), database, sql});
    if (!tool.waitForFinished(-1) || tool.exitCode() != 0) {
        ADD_FAILURE() << "sqlite3 failed: " << tool.readAllStandardError().toStdString();
        return QString();
    }
    QString out = QString::fromUtf8(tool.readAllStandardOutput());
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

BarometerTest::BarometerTest()
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    resetSampler();
    // g_fix is global and would otherwise carry a fix over from an earlier test.
    g_fix = BAROMETER_GPS{};
    root.writeFile(QStringLiteral("devices/BMT1/01014E24.bin"), QByteArray(4, '\0'));
    setPressure(100000);
}

void BarometerTest::SetUp()
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        GTEST_SKIP() << "the sqlite3 tool is not installed (scripts/install-deps installs it)";
}

void BarometerTest::TearDown()
{
    // Also runs after a test that stopped the sampler itself, so Barometer_Stop() has to answer 1
    // then as well.
    stop();
    dunmere::CBarometer::resetInstance();
    if (QFileInfo::exists(databasePath())) {
        EXPECT_EQ(sql(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
}

void BarometerTest::resetSampler()
{
    dunmere::CBarometer::resetInstance();
    // A new instance needs its pause function again. The lambda holds this, so the instance must
    // not outlive the fixture; TearDown() resets it.
    dunmere::CBarometer::instance().SetPause([this](int ms) { clock.pause(ms); });
    Barometer_RegisterGPSFunc(&copyFix);
}

void BarometerTest::setPressure(int32_t pascals)
{
    QByteArray bytes(4, '\0');
    // Low byte first whatever the host: 100000 is stored as A0 86 01 00.
    qToLittleEndian<qint32>(pascals, bytes.data());
    root.writeFile(QStringLiteral("devices/BMT1/01014E28.bin"), bytes);
}

void BarometerTest::start()
{
    // Rearmed before the thread starts, so that its first pass is not missed.
    clock.rearm();
    ASSERT_GT(Barometer_Start(), 0);
    ASSERT_TRUE(clock.waitFirstPass());
}

void BarometerTest::stop()
{
    clock.release();
    EXPECT_EQ(Barometer_Stop(), 1);
}

QString BarometerTest::databasePath() const
{
    return root.filePath(QStringLiteral("Program Files/app/barometer.db"));
}

QString BarometerTest::sql(const QString& statement) const
{
    return sqliteCli(databasePath(), statement);
}

void BarometerTest::createDatabase() const
{
    // SQLite creates a missing file but not its folder.
    root.makeFolder(QStringLiteral("Program Files/app"));
    dunmere::BaroDatabase database(databasePath());
    ASSERT_TRUE(database.open());
}

// The recursion yields i from 0 to count - 1: for count 3 the limit is 2 and the rows are 0, 1 and
// 2. Row 0 is inserted unconditionally, so count must be at least 1. The spacing is widened to 64
// bits because an int overflows from 215 seconds on.
void BarometerTest::seed(const QString& table, int count, int64_t firstUtc, int secondsApart) const
{
    sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                       "INSERT INTO %2(time,pressure,barometerheight,longitude,latitude,altitude) "
                       "SELECT %3+i*%4, 100000+i, 10.5+i, 11.25, 48.5, 512.25 FROM n;")
            .arg(count - 1)
            .arg(table)
            .arg(firstUtc)
            .arg(int64_t{secondsApart} * 10000000));
}

int64_t BarometerTest::countRows(const QString& table) const
{
    return sql(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
}

std::vector<int64_t> BarometerTest::storedTimes() const
{
    // Ordered by id, which shows the order of storing even where the times run backwards.
    std::vector<int64_t> times;
    const QString out = sql(QStringLiteral("SELECT time FROM barometer ORDER BY id"));
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        times.push_back(line.toLongLong());
    return times;
}

std::vector<BAROMETER_DATA> BarometerTest::query(int64_t start, int64_t end, int step)
{
    std::vector<BAROMETER_DATA> samples;
    HBAROMETERLIST list = Barometer_GetData(start, end, step);
    for (int i = 0; i < Barometer_GetDataCount(list); ++i)
        samples.push_back(*Barometer_GetDataAt(list, i));
    Barometer_ReleaseData(list);
    return samples;
}

} // namespace sondrix::test
