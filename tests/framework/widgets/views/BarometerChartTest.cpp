// The barometer chart over a day of one-second samples in "barometer.db", read back through the
// sampler's interface: scale labels, window spans, navigation limits, curve heights in pressure
// and height (metres and feet), the tapped cross-hair and its time-out, the empty window and the
// calls that must not repaint.

#include "barometer/Barometer.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/widgets/BarometerImp.h"
#include "platform/Clock.h"
#include "platform/DevicePaths.h"
#include "tests/support/PageHarness.h"

#include <QFile>
#include <QPainter>
#include <QWidget>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace BarometerChartTest_cpp {

using namespace sondrix::test;

namespace {

constexpr int64_t kTicks = 10000000;               // file-time units per second
constexpr qint64 kDayStartMSecs = 1395532800000LL; // 2014-03-23 00:00:00 UTC
constexpr int64_t kDayStartFileTime = kDayStartMSecs * 10000 + 116444736000000000LL;
constexpr int kDaySeconds = 86400;
constexpr int kAveragePressure = 100000;
constexpr float kAverageHeight = 100.0f;

const QColor kCurve(0, 128, 0);
const QColor kCrossHair(255, 0, 0);

// The known curves, each averaging to zero over any whole number of its cycles: pressure in
// steps of 30 Pa, height in metres.
int wave(int64_t second)
{
    static const int shape[] = {-1, 0, 1, 0};
    return shape[second % 4];
}

int heightWave(int64_t second)
{
    static const int shape[] = {-1, 0, 1, 0, -3, 0, 3, 0};
    return shape[second % 8];
}

// Counts the repaints the chart asks its owner for.
class Owner : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

class BarometerChartTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        HarnessOptions options;
        options.screen = QSize(GetParam(), GetParam() * 4 / 3);
        harness = std::make_unique<PageHarness>(options);
        rx = harness->scaleX();
        ry = harness->scaleY();
        writeDevice("01014E28.bin", kAveragePressure);
        writeDevice("01014E24.bin", 0);
        harness->setClock(kDayStartMSecs + kDaySeconds * 1000LL);
        Barometer_SetIsSaveData(0);
        // The day is written once, into the database the sampler created; later tests start
        // the sampler over a copy of it.
        static const QByteArray day = [] {
            EXPECT_GT(Barometer_Start(), 0);
            Barometer_Stop();
            fillDay();
            return readFile(databasePath());
        }();
        ASSERT_FALSE(day.isEmpty());
        harness->root().writeFile(QStringLiteral("Program Files/app/barometer.db"), day);
        ASSERT_TRUE(QFile::exists(databasePath()));
        ASSERT_GT(Barometer_Start(), 0);
        owner.resize(GetParam(), GetParam() * 4 / 3);
        owner.show();
    }

    void TearDown() override
    {
        chart.reset();
        Barometer_Stop();
        harness.reset();
    }

    void writeDevice(const char* name, int32_t value)
    {
        QByteArray bytes(4, '\0');
        qToLittleEndian<qint32>(value, bytes.data());
        harness->root().writeFile(QStringLiteral("devices/BMT1/") + name, bytes);
    }

    static QString databasePath() { return platform::programFolder() + "/barometer.db"; }

    // A day at each stored level, straight into the sampler's database: one statement a level
    // generating the rows of the two curves above.
    static void fillDay()
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath()).constData(), &db), SQLITE_OK);
        const std::pair<const char*, int> levels[] = {
            {"barometer", 1}, {"tenbarometer", 10}, {"minbarometer", 60}, {"tenminbarometer", 600}};
        for (const auto& [table, step] : levels) {
            const std::string sql =
                std::string("INSERT INTO ") + table +
                "(time,pressure,barometerheight,longitude,latitude,altitude) "
                "WITH RECURSIVE n(s) AS (SELECT 0 UNION ALL SELECT s + ?1 FROM n WHERE s + ?1 < "
                "?2) "
                "SELECT ?3 + s * ?4, "
                "?5 + 30 * (CASE s % 4 WHEN 0 THEN -1 WHEN 2 THEN 1 ELSE 0 END), "
                "?6 + (CASE s % 8 WHEN 0 THEN -1 WHEN 2 THEN 1 WHEN 4 THEN -3 WHEN 6 THEN 3 "
                "ELSE 0 END), 11.25, 48.5, 512.25 FROM n";
            sqlite3_stmt* insert = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr), SQLITE_OK)
                << sqlite3_errmsg(db);
            sqlite3_bind_int(insert, 1, step);
            sqlite3_bind_int(insert, 2, kDaySeconds);
            sqlite3_bind_int64(insert, 3, kDayStartFileTime);
            sqlite3_bind_int64(insert, 4, kTicks);
            sqlite3_bind_int(insert, 5, kAveragePressure);
            sqlite3_bind_double(insert, 6, kAverageHeight);
            EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
            sqlite3_finalize(insert);
        }
        sqlite3_close(db);
    }

    void create()
    {
        chart = std::make_unique<BarometerImp>(&owner);
        ASSERT_EQ(chart->Create(), 1);
    }

    QImage paint() const
    {
        QImage image(owner.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        chart->Paint(painter);
        return image;
    }

    // Column of the sample that many seconds before the window's end.
    int columnBack(int seconds) const { return static_cast<int>(215.0 * rx - seconds); }

    // Top row of the curve in a column.
    static int curveTop(const QImage& image, int x)
    {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y) == kCurve)
                return y;
        }
        return -1;
    }

    // Seconds before the window's end of a sample of that value, in the middle of the chart.
    static int secondsBackOf(int value, int (*curve)(int64_t) = wave)
    {
        for (int back = 80;; ++back) {
            if (curve(kDaySeconds - back) == value)
                return back;
        }
    }

    std::unique_ptr<PageHarness> harness;
    Owner owner;
    std::unique_ptr<BarometerImp> chart;
    double rx = 1;
    double ry = 1;
};

TEST_P(BarometerChartTest, ScaleLabelsAndWindowSpans)
{
    create();
    const char* times[] = {"50s", "150s", "500s", "25m", "50m", "150m", "500m", "25h"};
    const char* pressures[] = {"50pa",   "100pa",  "250pa",  "500pa",
                               "1000pa", "2500pa", "5000pa", "25kpa"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(chart->timeScaleIndex(), i);
        EXPECT_EQ(chart->timeScaleLabel(), times[i]) << i;
        if (rx == 1) {
            EXPECT_EQ(chart->valueScaleLabel(), pressures[i]) << i;
        }
        if (i == 0) {
            EXPECT_EQ(chart->windowSeconds(), static_cast<int>(200 * rx));
        }
        if (i == 7) {
            EXPECT_EQ(chart->windowSeconds(), static_cast<int>(360000 * rx));
        }
        chart->OnKeyAddSub(1);
        chart->OnKeyUP();
    }
}

TEST_P(BarometerChartTest, WindowHoldsTheLastSamplesAndNeverPassesNow)
{
    create();
    EXPECT_EQ(chart->loadedCount(), static_cast<int>(200 * rx));
    EXPECT_EQ(chart->selected(), chart->loadedCount() - 1);
    EXPECT_FALSE(chart->selectionShown());
    const int64_t now = GetLocalTime64();
    EXPECT_EQ(chart->windowEnd(), now);
    chart->OnKeyLeft(50);
    EXPECT_EQ(GetTimeDistance(chart->windowEnd(), now), 50);
    chart->OnKeyRight(20);
    EXPECT_EQ(GetTimeDistance(chart->windowEnd(), now), 30);
    chart->OnKeyRight(1000);
    EXPECT_EQ(chart->windowEnd(), now);
    // A coarser scale keeps the centre but is cut at now; the finer one keeps the new centre.
    chart->OnKeyAddSub(1);
    EXPECT_EQ(chart->windowEnd(), now);
    chart->OnKeyAddSub(0);
    EXPECT_EQ(GetTimeDistance(chart->windowEnd(), now), static_cast<int>(200 * rx));
}

TEST_P(BarometerChartTest, PressureCurveStandsOnTheAverage)
{
    create();
    const QImage image = paint();
    const int atAverage = columnBack(secondsBackOf(0));
    const int above = columnBack(secondsBackOf(1));
    const int below = columnBack(secondsBackOf(-1));
    EXPECT_EQ(curveTop(image, atAverage), static_cast<int>(140 * ry));
    EXPECT_EQ(curveTop(image, above), static_cast<int>((140 - 30) * ry)); // 1 Pa a unit
    EXPECT_EQ(curveTop(image, below), static_cast<int>((140 + 30) * ry));
    EXPECT_EQ(image.pixelColor(atAverage, static_cast<int>(235 * ry) - 1), kCurve);
}

TEST_P(BarometerChartTest, HeightCurveKeepsItsScaleInMetresAndFeet)
{
    for (const enumHeightUnit unit : {HeightMetric, HeightFoot}) {
        harness->document().GetSettings().SetHeightUnit(unit);
        create();
        chart->setModel(0);
        const QImage image = paint();
        const auto topOf = [&](int metres) {
            return curveTop(image, columnBack(secondsBackOf(metres, heightWave)));
        };
        EXPECT_EQ(topOf(0), static_cast<int>(140 * ry)) << unit;
        // At 0.1 m a unit, ten units a metre whatever unit the texts use: 3 m stand 30 units
        // up in feet too, where dividing feet by a whole 3 would give 32.
        EXPECT_EQ(topOf(1), static_cast<int>(130 * ry)) << unit;
        EXPECT_EQ(topOf(3), static_cast<int>(110 * ry)) << unit;
        EXPECT_EQ(topOf(-3), static_cast<int>(170 * ry)) << unit;
    }
}

TEST_P(BarometerChartTest, TapShowsTheCrossHairUntilTheSeventeenthPoll)
{
    create();
    ASSERT_TRUE(PageHarness::waitFor([] {
        BAROMETER_DATA sample{};
        return Barometer_GetCurrentData(&sample) == 1;
    }));
    const int back = secondsBackOf(1);
    const int x = columnBack(back);
    chart->setCurSel(x);
    ASSERT_TRUE(chart->selectionShown());
    EXPECT_EQ(chart->selected(), chart->loadedCount() - back);
    const QImage tapped = paint();
    EXPECT_EQ(tapped.pixelColor(x, static_cast<int>(200 * ry)), kCrossHair);
    EXPECT_EQ(tapped.pixelColor(static_cast<int>(100 * rx), static_cast<int>(110 * ry)),
              kCrossHair);

    for (int poll = 1; poll <= 16; ++poll) {
        chart->OnTimer();
        EXPECT_TRUE(chart->selectionShown()) << poll;
    }
    chart->OnTimer();
    EXPECT_FALSE(chart->selectionShown());
    const QImage after = paint();
    EXPECT_NE(after.pixelColor(x, static_cast<int>(200 * ry)), kCrossHair);
}

TEST_P(BarometerChartTest, EmptyWindowShowsOnlyBodyGridScalesAndTexts)
{
    create();
    chart->OnKeyLeft(kDaySeconds * 2);
    ASSERT_EQ(chart->loadedCount(), 0);
    chart->setCurSel(static_cast<int>(100 * rx));
    EXPECT_FALSE(chart->selectionShown());
    const QImage image = paint();
    int grid = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            ASSERT_NE(c, kCurve) << x << "," << y;
            ASSERT_NE(c, kCrossHair) << x << "," << y;
            grid += c == QColor(128, 128, 128);
        }
    }
    EXPECT_GT(grid, 0);
    EXPECT_EQ(image.pixelColor(static_cast<int>(40 * rx), static_cast<int>(150 * ry)),
              QColor(255, 255, 255));
}

TEST_P(BarometerChartTest, CallsThatChangeNothingDoNotRepaint)
{
    create();
    for (int i = 0; i < 7; ++i) {
        chart->OnKeyAddSub(1);
        chart->OnKeyUP();
    }
    ASSERT_TRUE(PageHarness::waitFor([this] { return owner.paints > 0; }));
    QCoreApplication::processEvents();
    const int before = owner.paints;
    chart->OnKeyAddSub(1);
    chart->OnKeyUP();
    PageHarness::settle();
    EXPECT_EQ(owner.paints, before);
    EXPECT_EQ(chart->timeScaleIndex(), 7);
    EXPECT_EQ(chart->valueScaleIndex(), 7);

    chart->OnKeyAddSub(0);
    EXPECT_TRUE(PageHarness::waitFor([&] { return owner.paints > before; }));
}

INSTANTIATE_TEST_SUITE_P(Screens, BarometerChartTest, ::testing::Values(240, 480));

} // namespace

} // namespace BarometerChartTest_cpp
