// "barometer.db" on databases seeded by the sqlite3 tool: trimming, levels, strides, gap filling,
// the id path, clearing, values under a comma locale, and files that are not databases.

#include "barometer/BaroDatabase.h"
#include "barometer/CBarometer.h"
#include "tests/barometer/BarometerFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <clocale>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace sondrix::test::DatabaseTest_cpp {
namespace {

constexpr int64_t kSecond = 10000000;
const int64_t kT0 = fileTimeOfMSecs(kStartMSecs);

int64_t local(int64_t utc)
{
    return SystemTimeToLocalTime(utc);
}

using BarometerDatabaseTest = BarometerTest;

TEST_F(BarometerDatabaseTest, TrimmingStartsAtAnIdSpanOf100000)
{
    struct Case
    {
        int64_t largestId; // ids 1 to 2000 and this one: the span without 100000 rows
        bool byStart;      // trimmed by the thread's start (1200) instead of trim(600)
        int64_t firstId;
    };
    const Case cases[] = {{100000, false, 1}, {100001, false, 601}, {100001, true, 1201}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.largestId);
        QFile::remove(databasePath());
        createDatabase();
        seed("barometer", 2000, kT0, 1);
        sql(QStringLiteral("INSERT INTO barometer(id,time,pressure) VALUES (%1,%2,100000)")
                .arg(c.largestId)
                .arg(kT0 + 3000 * kSecond));
        seed("tenbarometer", 1000, kT0, 10);
        seed("minbarometer", 200, kT0, 60);
        seed("tenminbarometer", 20, kT0, 600);
        if (c.byStart) {
            start();
            stop();
        } else {
            dunmere::BaroDatabase database(databasePath());
            ASSERT_TRUE(database.open());
            EXPECT_EQ(database.trim(600), c.firstId > 1 ? 1 : 0);
        }
        EXPECT_EQ(sql("SELECT min(id) FROM barometer").toLongLong(), c.firstId);
        if (c.firstId == 1)
            continue;
        // The coarser tables lose exactly the rows older than the new first second.
        const QString cut = sql("SELECT min(time) FROM barometer");
        for (const char* table : {"tenbarometer", "minbarometer", "tenminbarometer"})
            EXPECT_EQ(sql(QStringLiteral("SELECT min(time) FROM %1").arg(table)), cut) << table;
    }
}

TEST_F(BarometerDatabaseTest, CoarserLevelsAreReadThroughATimeIndex)
{
    createDatabase();
    for (const char* table : {"tenbarometer", "minbarometer", "tenminbarometer"})
        sql(QStringLiteral("DROP INDEX IF EXISTS %1_time").arg(QLatin1String(table)));
    seed("tenbarometer", 1000, kT0, 10);
    {
        // A file from before the index gets it when opened, its rows kept.
        dunmere::BaroDatabase database(databasePath());
        ASSERT_TRUE(database.open());
    }
    EXPECT_EQ(countRows("tenbarometer"), 1000);
    for (const char* table : {"tenbarometer", "minbarometer", "tenminbarometer"}) {
        SCOPED_TRACE(table);
        const QString plan = sql(QStringLiteral("EXPLAIN QUERY PLAN SELECT time,pressure FROM %1 "
                                                "WHERE time>=1 and time<=2 ORDER BY time")
                                     .arg(QLatin1String(table)));
        EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX %1_time").arg(QLatin1String(table))))
            << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
    }
    EXPECT_EQ(sql(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND "
                                 "tbl_name='barometer'")),
              QStringLiteral("0"))
        << "the seconds table is read by id";
}

TEST_F(BarometerDatabaseTest, StepsPickLevelAndStride)
{
    createDatabase();
    seed("barometer", 100, kT0, 1);
    seed("tenbarometer", 100, kT0, 10);
    start();
    struct Case
    {
        int step;
        int64_t from; // seconds after kT0
        int64_t to;
        std::size_t count;
        int64_t firstSecond;
        int64_t secondSecond;
    };
    const Case cases[] = {
        {1, 0, 100, 100, 0, 1},    {0, 0, 100, 100, 0, 1}, // a step below 1 counts as 1
        {-7, 0, 100, 100, 0, 1},   {5, 0, 100, 20, 0, 5},  // level 1, every fifth
        {15, 0, 1000, 100, 0, 10},                         // level 10, every record
        {30, 0, 1000, 34, 0, 30},                          // level 10, every third
        {1, 10, 20, 10, 10, 11}, // a record at the start is listed, one at the end is not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const auto samples =
            query(local(kT0 + c.from * kSecond), local(kT0 + c.to * kSecond), c.step);
        ASSERT_EQ(samples.size(), c.count);
        EXPECT_EQ(samples[0].time, local(kT0 + c.firstSecond * kSecond));
        EXPECT_EQ(samples[1].time, local(kT0 + c.secondSecond * kSecond));
        EXPECT_LT(samples.back().time, local(kT0 + c.to * kSecond));
    }
}

TEST_F(BarometerDatabaseTest, ListHandlesRefuseIndexesOutside)
{
    createDatabase();
    seed("barometer", 10, kT0, 1);
    start();
    HBAROMETERLIST list = Barometer_GetData(local(kT0), local(kT0 + 10 * kSecond), 1);
    ASSERT_EQ(Barometer_GetDataCount(list), 10);
    EXPECT_NE(Barometer_GetDataAt(list, 9), nullptr);
    EXPECT_EQ(Barometer_GetDataAt(list, 10), nullptr);
    EXPECT_EQ(Barometer_GetDataAt(list, -1), nullptr);
    Barometer_ReleaseData(list);
    EXPECT_EQ(Barometer_GetDataCount(nullptr), 0);
    EXPECT_EQ(Barometer_GetDataAt(nullptr, 0), nullptr);
    Barometer_ReleaseData(nullptr);
}

TEST_F(BarometerDatabaseTest, ShortGapsOfTheSecondLevelAreFilled)
{
    createDatabase();
    sql(QStringLiteral("INSERT INTO barometer(time,pressure,barometerheight,longitude,latitude,"
                       "altitude) VALUES (%1,100000,10.0,11.25,48.5,500),(%2,100030,13.0,11.25,"
                       "48.5,500),(%3,100080,18.0,11.25,48.5,500);"
                       "INSERT INTO tenbarometer(time,pressure,barometerheight,longitude,latitude,"
                       "altitude) VALUES (%1,100000,10.0,11.25,48.5,500),(%2,100030,13.0,11.25,"
                       "48.5,500);")
            .arg(kT0)
            .arg(kT0 + 3 * kSecond)
            .arg(kT0 + 8 * kSecond));
    start();
    const auto seconds = query(local(kT0), local(kT0 + 10 * kSecond), 1);
    ASSERT_EQ(seconds.size(), 5u); // 0, 1, 2, 3 and 8: five seconds apart is not filled
    EXPECT_EQ(seconds[1].time, local(kT0 + kSecond));
    EXPECT_EQ(seconds[1].pressure, 100010);
    EXPECT_FLOAT_EQ(seconds[1].barometerheight, 11.0f);
    EXPECT_EQ(seconds[2].pressure, 100020);
    EXPECT_FLOAT_EQ(seconds[2].barometerheight, 12.0f);
    EXPECT_EQ(seconds[2].longitude, 0.0);
    EXPECT_EQ(seconds[2].latitude, 0.0);
    EXPECT_EQ(seconds[2].altitude, 0.0f);
    EXPECT_EQ(seconds[3].longitude, 11.25);
    EXPECT_EQ(seconds[4].time, local(kT0 + 8 * kSecond));
    // The ten-second level never interpolates.
    EXPECT_EQ(query(local(kT0), local(kT0 + 100 * kSecond), 10).size(), 2u);
}

TEST_F(BarometerDatabaseTest, LargeSecondTableIsReadThroughTheIdWindow)
{
    for (const int rows : {9999, 20000}) {
        SCOPED_TRACE(rows);
        QFile::remove(databasePath());
        createDatabase();
        seed("barometer", rows, kT0, 1);
        start();
        // 2000 s at one second: the time query and the id window (wider than 600 ids on either
        // side for a range this long) both list every sample.
        const auto samples = query(local(kT0 + 5000 * kSecond), local(kT0 + 7000 * kSecond), 1);
        ASSERT_EQ(samples.size(), 2000u);
        EXPECT_EQ(samples.front().time, local(kT0 + 5000 * kSecond));
        EXPECT_EQ(samples.back().time, local(kT0 + 6999 * kSecond));
        stop();
        resetSampler();
    }
}

// Ids missing inside the range (rows stored with ids apart, by another program) leave fewer
// seconds in the id window than it has ids: the rows on both sides of the jump are listed. The
// search stops in the missing ids, and the window reaches the rows after them to the range's
// end but not the ones before them.
TEST_F(BarometerDatabaseTest, RowsWithIdsApartAreAllListed)
{
    createDatabase();
    seed("barometer", 10000, kT0, 1);
    sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE "
                       "i<11799) INSERT INTO barometer(id,time,pressure) SELECT 12000+i, %1+i*%2, "
                       "110000+i FROM n;")
            .arg(kT0 + 10000 * kSecond)
            .arg(kSecond));
    start();
    for (const int64_t from : {9700, 9900, 9990}) {
        SCOPED_TRACE(from);
        const auto samples =
            query(local(kT0 + from * kSecond), local(kT0 + (from + 400) * kSecond), 1);
        ASSERT_EQ(samples.size(), 400u);
        for (std::size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(samples[i].time, local(kT0 + (from + static_cast<int64_t>(i)) * kSecond))
                << i;
    }
}

// The row before the start still fills a gap that reaches into the window.
TEST_F(BarometerDatabaseTest, GapAtTheStartIsFilledOnTheIdPath)
{
    createDatabase();
    seed("barometer", 20000, kT0, 1);
    sql(QStringLiteral("DELETE FROM barometer WHERE time IN (%1,%2)")
            .arg(kT0 + 5000 * kSecond)
            .arg(kT0 + 5001 * kSecond));
    start();
    const auto samples = query(local(kT0 + 5000 * kSecond), local(kT0 + 5100 * kSecond), 1);
    ASSERT_EQ(samples.size(), 100u);
    EXPECT_EQ(samples[0].time, local(kT0 + 5000 * kSecond));
    EXPECT_EQ(samples[0].pressure, 105000);
    EXPECT_EQ(samples[0].longitude, 0.0); // filled
    EXPECT_EQ(samples[1].pressure, 105001);
    EXPECT_EQ(samples[2].pressure, 105002);
    EXPECT_EQ(samples[2].longitude, 11.25); // stored
}

TEST_F(BarometerDatabaseTest, NewestRowComesByTheIdPath)
{
    createDatabase();
    seed("barometer", 20000, kT0, 1);
    start();
    const int64_t newest = kT0 + 19999 * kSecond;
    const auto samples = query(local(newest - 49 * kSecond), local(newest + kSecond), 1);
    ASSERT_EQ(samples.size(), 50u);
    EXPECT_EQ(samples.back().time, local(newest));
    EXPECT_EQ(samples.back().pressure, 100000 + 19999);
}

// A clock set ahead for a while left a block of rows whose times lie ahead of the samples stored
// after it, so id order is no longer time order: a range reaching from before the block into the
// samples after it lists both sides, whatever the block's size.
TEST_F(BarometerDatabaseTest, RowsOnBothSidesOfABlockAheadAreListed)
{
    const int64_t ahead = kT0 + 2 * 86400 * kSecond;
    for (const int blockAhead : {100, 1000, 20000}) {
        SCOPED_TRACE(blockAhead);
        stop();
        resetSampler();
        QFile::remove(databasePath());
        createDatabase();
        seed("barometer", 20000, kT0, 1);
        seed("barometer", blockAhead, ahead, 1);
        seed("barometer", 100, kT0 + 20000 * kSecond, 1);
        start();
        const auto samples = query(local(kT0 + 19900 * kSecond), local(kT0 + 20100 * kSecond), 1);
        ASSERT_EQ(samples.size(), 200u);
        for (std::size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(samples[i].time, local(kT0 + (19900 + static_cast<int64_t>(i)) * kSecond))
                << i;
    }
}

// The chart's listings as sqlite3 finds them: "local time|pressure" of every stride-th row of
// the range in time order.
QStringList expectedListing(const QStringList& lines)
{
    QStringList listing;
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('|'));
        listing << QStringLiteral("%1|%2")
                       .arg(local(fields.value(0).toLongLong()))
                       .arg(fields.value(1));
    }
    return listing;
}

QString firstDifference(const QStringList& listed, const QStringList& expected)
{
    const qsizetype shared = std::min(listed.size(), expected.size());
    qsizetype at = 0;
    while (at < shared && listed[at] == expected[at])
        ++at;
    return QStringLiteral("%1 listed, %2 stored; first difference at %3: %4 against %5")
        .arg(listed.size())
        .arg(expected.size())
        .arg(at)
        .arg(listed.value(at, QStringLiteral("none")), expected.value(at, QStringLiteral("none")));
}

// The chart asks for 200 points (240x320) or 400 (480x640) at each of its eight steps. Every
// listing holds the rows stored in its range at the chart's stride, as sqlite3 finds them by
// time, wherever the range lies: over rows stored in time only, and after an hour stored while
// the clock was an hour ahead, put right then, so that the rows stored after it reach into the
// block's times (some of the block still ahead of the newest row, or all of it passed).
TEST_F(BarometerDatabaseTest, ChartListingsHoldEveryStoredRowOfTheirRange)
{
    constexpr int64_t kInTimeSeconds = 30000;
    constexpr int64_t kHourSeconds = 3600;
    const int64_t putRight = kT0 + kInTimeSeconds * kSecond; // the clock was set ahead here
    struct Stored
    {
        const char* what;
        int64_t afterSeconds; // stored after the clock was put right; 0: never set ahead
    };
    const Stored variants[] = {
        {"in time", 0}, {"block partly ahead", 3000}, {"block passed", 5000}};
    struct ChartStep
    {
        int step;
        int level;
    };
    const ChartStep chartSteps[] = {{1, 1},   {3, 1},    {10, 10},   {30, 10},
                                    {60, 60}, {180, 60}, {600, 600}, {1800, 600}};
    for (const Stored& variant : variants) {
        SCOPED_TRACE(variant.what);
        stop();
        resetSampler();
        QFile::remove(databasePath());
        createDatabase();
        for (const int level : dunmere::kLevels) {
            const char* table = dunmere::tableOfLevel(level);
            seed(table, static_cast<int>(kInTimeSeconds / level), kT0, level);
            if (variant.afterSeconds == 0)
                continue;
            seed(table, static_cast<int>(kHourSeconds / level),
                 putRight + kHourSeconds * kSecond + kSecond / 2, level);
            seed(table, static_cast<int>(variant.afterSeconds / level),
                 putRight + kHourSeconds * kSecond, level);
        }
        const int64_t newest =
            sql("SELECT time FROM barometer ORDER BY id DESC LIMIT 1").toLongLong();
        std::vector<int64_t> ends = {kT0 + 300 * kSecond, kT0 + 15000 * kSecond,
                                     putRight + 4800 * kSecond, newest + kSecond};
        std::sort(ends.begin(), ends.end());
        for (const int64_t end : ends) {
            SCOPED_TRACE((end - kT0) / kSecond);
            // A fresh sampler, and within it every range reaches further back than the one
            // before it at its level: each listing comes from the database, not a cache.
            stop();
            resetSampler();
            start();
            QString script;
            for (const auto [step, level] : chartSteps) {
                for (const int points : {200, 400}) {
                    script += QStringLiteral("SELECT time,pressure FROM (SELECT time,pressure,"
                                             "row_number() OVER (ORDER BY time) AS n FROM %1 "
                                             "WHERE time>=%2 AND time<%3) WHERE (n-1)%%4=0 "
                                             "ORDER BY time; SELECT '#';")
                                  .arg(QLatin1String(dunmere::tableOfLevel(level)))
                                  .arg(end - int64_t{points} * step * kSecond)
                                  .arg(end)
                                  .arg(step / level);
                }
            }
            const QStringList answers = sql(script).split(QStringLiteral("#"));
            qsizetype answer = 0;
            for (const auto [step, level] : chartSteps) {
                for (const int points : {200, 400}) {
                    SCOPED_TRACE(
                        QStringLiteral("%1 s, %2 points").arg(step).arg(points).toStdString());
                    const QStringList expected = expectedListing(
                        answers.value(answer++).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
                    QStringList listed;
                    for (const BAROMETER_DATA& sample :
                         query(local(end - int64_t{points} * step * kSecond), local(end), step))
                        listed << QStringLiteral("%1|%2").arg(sample.time).arg(sample.pressure);
                    EXPECT_TRUE(listed == expected)
                        << firstDifference(listed, expected).toStdString();
                }
            }
        }
    }
}

TEST_F(BarometerDatabaseTest, QueryAfterClearIsEmpty)
{
    createDatabase();
    seed("barometer", 100, kT0, 1);
    seed("tenbarometer", 10, kT0, 10);
    start();
    EXPECT_EQ(query(local(kT0), local(kT0 + 100 * kSecond), 1).size(), 100u);
    EXPECT_EQ(Barometer_ClearBarometerData(), 1);
    ASSERT_TRUE(clock.stepToNextSecond()); // the thread empties the tables at its next pass
    EXPECT_TRUE(query(local(kT0), local(kT0 + 100 * kSecond), 1).empty());
    for (const char* table : {"barometer", "tenbarometer", "minbarometer", "tenminbarometer"})
        EXPECT_EQ(countRows(table), 0) << table;
}

// Around the spring change of Europe/Berlin (2014-03-30 01:00 UTC) every listed time carries
// the offset of its own instant, at the fine and the coarse levels.
TEST_F(BarometerDatabaseTest, TimesAcrossAZoneChangeTakeTheirOwnOffset)
{
    const int64_t change = fileTimeOfMSecs(1396141200000LL);
    struct Case
    {
        const char* table;
        int step;
        int rows;
    };
    const Case cases[] = {{"barometer", 1, 7200},
                          {"tenbarometer", 10, 720},
                          {"minbarometer", 60, 400},
                          {"tenminbarometer", 600, 400}};
    createDatabase();
    for (const Case& c : cases)
        seed(c.table, c.rows, change - c.rows / 2 * c.step * kSecond, c.step);
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const int64_t first = change - 100 * c.step * kSecond;
        const auto samples = query(local(first), local(first + 200 * c.step * kSecond), c.step);
        ASSERT_EQ(samples.size(), 200u);
        for (std::size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(samples[i].time, local(first + static_cast<int64_t>(i) * c.step * kSecond))
                << i;
        EXPECT_EQ(samples[100].time - samples[99].time, 36000000000LL + c.step * kSecond);
    }
}

TEST_F(BarometerDatabaseTest, CoveredQueryIsServedFromTheCache)
{
    createDatabase();
    seed("barometer", 100, kT0, 1);
    start();
    EXPECT_EQ(query(local(kT0), local(kT0 + 50 * kSecond), 1).size(), 50u);
    sql("DELETE FROM barometer");
    EXPECT_EQ(query(local(kT0), local(kT0 + 50 * kSecond), 1).size(), 50u); // the same again
    EXPECT_EQ(query(local(kT0 + 10 * kSecond), local(kT0 + 40 * kSecond), 1).size(), 30u);
    EXPECT_TRUE(query(local(kT0), local(kT0 + 60 * kSecond), 1).empty()); // not covered: refilled
}

// The chart asks again with a later end after new samples were stored: the newest sample its
// step can show must be there, not the one the earlier answer ended with.
TEST_F(BarometerDatabaseTest, TheNewestStoredSampleIsListedAtEveryChartStep)
{
    struct Case
    {
        int step;
        const char* table;
        int level;
        std::size_t samples;
        int64_t lastRow; // index of the last listed row
    };
    // The cache is filled with rows 0 .. 20r-1 (r = step / level), r + 2 rows follow, and the
    // second request ends one step after the last cached row.
    const Case cases[] = {
        {1, "barometer", 1, 20, 19},           {3, "barometer", 1, 21, 60},
        {10, "tenbarometer", 10, 20, 19},      {30, "tenbarometer", 10, 21, 60},
        {60, "minbarometer", 60, 20, 19},      {180, "minbarometer", 60, 21, 60},
        {600, "tenminbarometer", 600, 20, 19}, {1800, "tenminbarometer", 600, 21, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        stop();
        resetSampler();
        QFile::remove(databasePath());
        createDatabase();
        const int stride = c.step / c.level;
        const auto rowTime = [&](int64_t row) { return kT0 + row * c.level * kSecond; };
        const int cached = 20 * stride;
        seed(c.table, cached, kT0, c.level);
        start();
        ASSERT_EQ(query(local(kT0), local(rowTime(cached)), c.step).size(), 20u);
        seed(c.table, stride + 2, rowTime(cached), c.level);
        const auto samples =
            query(local(kT0), local(rowTime(cached - 1) + c.step * kSecond), c.step);
        ASSERT_EQ(samples.size(), c.samples);
        EXPECT_EQ(samples.back().time, local(rowTime(c.lastRow)));
    }
}

TEST_F(BarometerDatabaseTest, ValuesAreStoredAsNumbersUnderACommaLocale)
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not generated";
    g_fix = {48.987654321, 11.123456789, 512.25f, 2};
    start();
    Barometer_SetIsSaveData(1);
    ASSERT_TRUE(clock.stepToNextSecond());
    BAROMETER_DATA sample{};
    ASSERT_EQ(Barometer_GetCurrentData(&sample), 1);
    stop();
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(sql("SELECT typeof(time),typeof(pressure),typeof(barometerheight),"
                  "typeof(longitude),typeof(latitude),typeof(altitude),pressure,longitude,"
                  "latitude,altitude FROM barometer LIMIT 1")
                  .toStdString(),
              "integer|integer|real|real|real|real|100000|11.123456789|48.987654321|512.25");
    // The tool prints 15 significant digits.
    EXPECT_NEAR(sql("SELECT barometerheight FROM barometer LIMIT 1").toDouble(),
                static_cast<double>(sample.barometerheight), 1e-9);
}

TEST_F(BarometerDatabaseTest, MalformedFilesBecomeFourEmptyTablesOrAreReadSafely)
{
    QByteArray valid;
    {
        createDatabase();
        seed("barometer", 500, kT0, 1);
        valid = readFile(databasePath());
        QFile::remove(databasePath());
    }
    QRandomGenerator random(22);
    QByteArray noise(8192, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random.bounded(256));
    struct Case
    {
        const char* what;
        QByteArray bytes;
        QString extraSql; // run on the file after it is written
        int64_t rowsKept; // -1: the file is recreated empty
    };
    const QString hostile =
        QStringLiteral(
            "INSERT INTO barometer(id,time,pressure,barometerheight,longitude,latitude,altitude) "
            "VALUES (9223372036854775000,9223372036854775807,1099511627776,1e300,-1e308,1e308,"
            "-1e300),(9223372036854775806,-9223372036854775808,-2147483648,'x',NULL,0,0),"
            "(9223372036854775807,%1,0,0,0,0,0);"
            "INSERT INTO tenbarometer(time,pressure) VALUES (9223372036854775807,1),(%1,-1);")
            .arg(kT0);
    const Case cases[] = {
        {"random bytes", noise, QString(), -1},
        {"empty file", QByteArray(), QString(), 0},
        {"text", QByteArray("time,pressure\n1,2\n"), QString(), -1},
        {"cut short", valid.left(valid.size() / 2), QString(), -1},
        {"other schema", QByteArray(), "CREATE TABLE barometer(x TEXT);", -1},
        // The huge ids make the span exceed 100000: the start's trim takes the 500 seeded rows.
        {"hostile values", valid, hostile, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        root.writeFile("Program Files/app/barometer.db", c.bytes);
        if (!c.extraSql.isEmpty())
            sql(c.extraSql);
        start();
        BAROMETER_DATA sample{};
        EXPECT_EQ(Barometer_GetCurrentData(&sample), 1);
        for (int step : {1, 3, 10, 30, 60, 180, 600, 1800}) {
            const int64_t end = local(kT0 + 200LL * step * kSecond);
            query(local(kT0), end, step);
            query(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), step);
        }
        stop();
        EXPECT_EQ(sql("SELECT count(*) FROM sqlite_master WHERE type='table' AND name LIKE "
                      "'%barometer'"),
                  "4");
        EXPECT_EQ(countRows("barometer"), std::max<int64_t>(c.rowsKept, 0));
        EXPECT_EQ(sql("PRAGMA integrity_check"), "ok");
        QFile::remove(databasePath());
        resetSampler();
    }
}

// The store keeps a write-ahead log beside the file; a log left by another file must not be
// replayed into the file created in place of one that does not open.
TEST_F(BarometerDatabaseTest, LogBesideAFileThatDoesNotOpenIsNotReplayed)
{
    createDatabase();
    seed("barometer", 500, kT0, 1);
    QByteArray log;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath()).constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; DELETE FROM barometer WHERE id>400;", nullptr,
                     nullptr, nullptr);
        log = readFile(databasePath() + "-wal");
        sqlite3_close(db);
    }
    ASSERT_FALSE(log.isEmpty());
    root.writeFile("Program Files/app/barometer.db", QByteArray(4096, '\x5a'));
    root.writeFile("Program Files/app/barometer.db-wal", log);
    start();
    stop();
    EXPECT_EQ(countRows("barometer"), 0);
    EXPECT_EQ(sql("PRAGMA integrity_check"), "ok");
}

QStringList setAsideFiles(const QString& database)
{
    const QFileInfo info(database);
    return QDir(info.path())
        .entryList({info.fileName() + QStringLiteral(".*.bad")},
                   QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

// A file that does not open is never deleted: a damaged or unreadable one goes aside under a
// dated name with its bytes as they were, a locked one stays untouched until it is free. The
// tests run as root, which ignores file modes, so "unreadable" is a folder where the file
// should be: the open fails on it as it fails on a file without read permission.
TEST_F(BarometerDatabaseTest, FilesThatDoNotOpenAreKeptAndReported)
{
    createDatabase();
    seed("barometer", 2000, kT0 - 3000 * kSecond, 1);
    sql("PRAGMA journal_mode=DELETE");
    const QByteArray healthy = readFile(databasePath());
    QByteArray damaged = healthy;
    ASSERT_GT(damaged.size(), 16384);
    damaged.replace(12288, 4096, QByteArray(4096, '\x5a'));
    QFile::remove(databasePath());

    struct Case
    {
        const char* what;
        std::function<void()> prepare;
        int state; // Barometer_GetDatabaseState at start
        QByteArray keptAside;
    };
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> holder(nullptr, sqlite3_close);
    const Case cases[] = {
        {"damaged past its header",
         [&] { root.writeFile("Program Files/app/barometer.db", damaged); }, 1, damaged},
        {"unreadable (a folder in its place)",
         [&] { root.makeFolder("Program Files/app/barometer.db/history"); }, 1, QByteArray()},
        {"locked by another program",
         [&] {
             root.writeFile("Program Files/app/barometer.db", healthy);
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath()).constData(), &db), SQLITE_OK);
             holder.reset(db);
             ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         2, QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        Barometer_SetIsSaveData(1);
        start();
        wchar_t aside[512] = {};
        EXPECT_EQ(Barometer_GetDatabaseState(aside, 512), c.state);
        const QStringList kept = setAsideFiles(databasePath());
        if (c.state == 1) {
            ASSERT_EQ(kept.size(), 1);
            const QString keptPath = QFileInfo(databasePath()).path() + u'/' + kept.front();
            EXPECT_EQ(QString::fromWCharArray(aside), keptPath);
            if (QFileInfo(keptPath).isDir())
                EXPECT_TRUE(QFileInfo::exists(keptPath + QStringLiteral("/history")));
            else
                EXPECT_EQ(readFile(keptPath), c.keptAside);
            ASSERT_TRUE(clock.stepFor(3000));
            stop();
            EXPECT_GE(countRows("barometer"), 2) << "a new record was started";
            QDir(keptPath).removeRecursively();
            QFile::remove(keptPath);
        } else {
            EXPECT_TRUE(kept.isEmpty());
            EXPECT_TRUE(QString::fromWCharArray(aside).isEmpty());
            holder.reset();
            // Once the other program lets go, the sampler opens the same file and adds to it.
            ASSERT_TRUE(clock.stepFor(15000));
            EXPECT_EQ(Barometer_GetDatabaseState(nullptr, 0), 0);
            stop();
            EXPECT_GT(countRows("barometer"), 2000);
            EXPECT_EQ(sql("SELECT count(*) FROM barometer WHERE pressure BETWEEN 100000 AND "
                          "101999 AND longitude=11.25"),
                      "2000");
        }
        QFile::remove(databasePath());
        resetSampler();
    }
}

TEST_F(BarometerDatabaseTest, DamageWhileRunningLosesSamplesNotTheSampler)
{
    Barometer_SetIsSaveData(1);
    start();
    ASSERT_TRUE(clock.stepFor(2000));
    QByteArray noise(4096, '\x5a');
    root.writeFile("Program Files/app/barometer.db", noise);
    ASSERT_TRUE(clock.stepFor(3000));
    BAROMETER_DATA sample{};
    EXPECT_EQ(Barometer_GetCurrentData(&sample), 1);
    stop();
    // The next start finds a file that does not open and creates the tables anew.
    start();
    Barometer_SetIsSaveData(1);
    ASSERT_TRUE(clock.stepFor(3000));
    EXPECT_GE(countRows("barometer"), 2);
}

} // namespace
} // namespace sondrix::test::DatabaseTest_cpp
