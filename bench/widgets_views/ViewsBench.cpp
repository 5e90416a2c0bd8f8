// Per-fix painting of the sky plot and the signal bars with 40 satellites at 480 x 640, beside
// the bare drawing of 40 labelled circles and bars; and the barometer chart's redraw (window
// load through Barometer_GetData, body, scales and texts) over a week of one-second samples at
// each of its eight time scales, beside the sqlite3 command-line tool running the same range
// query. With --scale=N the store holds N weeks; the window stays a quarter of a week before the
// end.

#include "barometer/Barometer.h"
#include "bench/support/Scale.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/BarometerImp.h"
#include "framework/widgets/CPSNRControl.h"
#include "framework/widgets/CPSatControl.h"
#include "platform/Clock.h"
#include "platform/DevicePaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int kSatellites = 40;
constexpr int64_t kTicks = 10000000;
constexpr int64_t kWeekSeconds = 7 * 86400;
// The span held in the store: a week, times --scale=N.
int64_t storedSeconds()
{
    return kWeekSeconds * sondrix::bench::scale();
}
constexpr qint64 kStartMSecs = 1395568800000LL; // 2014-03-23 10:00:00 UTC
constexpr int64_t kStartFileTime = kStartMSecs * 10000 + 116444736000000000LL;

// A fix with 40 satellites spread over the sky, GPS and GLONASS, used and not.
CPGpsInfo fortySatellites(int epoch)
{
    CPGpsInfo fix;
    fix.nFixMode = 3;
    for (int i = 0; i < kSatellites; ++i) {
        PLANET_INFO p;
        p.nSatNum = i < 24 ? i + 1 : 65 + i - 24;
        p.nSystem = i < 24 ? 1 : 2;
        p.dAzimuth = (i * 37 + epoch) % 360;
        p.dElevation = (i * 11) % 90;
        p.nSnr = (i * 7 + epoch) % 50;
        p.bUsed = i % 3 != 0;
        fix.lstPlanet.append(p);
    }
    return fix;
}

template <typename View>
void colour(View& view)
{
    view.SetUsedColor(QColor(0, 160, 0));
    view.SetUnUsedColor(QColor(200, 0, 0));
    view.SetUsedGlonassColor(QColor(0, 0, 200));
    view.SetUnUsedGlonassColor(QColor(200, 150, 0));
}

void SkyPlotPerFix(benchmark::State& state)
{
    frameGlobal::SetResizeFromScreen(480, 640);
    CPSatControl plot(nullptr);
    colour(plot);
    plot.SetBrushColor(QColor(235, 235, 250));
    plot.resize(480, 480);
    QImage target(plot.size(), QImage::Format_RGB32);
    int epoch = 0;
    for (auto _ : state) {
        plot.Gpsupdate(fortySatellites(epoch++));
        plot.render(&target);
    }
}

void SignalBarsPerFix(benchmark::State& state)
{
    frameGlobal::SetResizeFromScreen(480, 640);
    CPSNRControl bars(nullptr);
    colour(bars);
    bars.SetPenBgColor(QColor(150, 150, 150));
    bars.resize(480, 240);
    QImage target(bars.size(), QImage::Format_RGB32);
    int epoch = 0;
    for (auto _ : state) {
        bars.Gpsupdate(fortySatellites(epoch++));
        bars.render(&target);
    }
}

// The peer: 40 antialiased labelled circles and 40 bars drawn straight into images.
void PlainCirclesAndBars(benchmark::State& state)
{
    QImage sky(480, 480, QImage::Format_RGB32);
    QImage bars(480, 240, QImage::Format_RGB32);
    int epoch = 0;
    for (auto _ : state) {
        const CPGpsInfo fix = fortySatellites(epoch++);
        sky.fill(Qt::white);
        {
            QPainter painter(&sky);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawEllipse(QRect(10, 10, 460, 460));
            for (const PLANET_INFO& p : fix.lstPlanet) {
                const QRect box(static_cast<int>(p.dAzimuth), static_cast<int>(p.dElevation * 4),
                                40, 40);
                painter.setBrush(p.bUsed ? Qt::green : Qt::red);
                painter.drawEllipse(box);
                painter.drawText(box, Qt::AlignCenter, QString::number(p.nSatNum));
            }
        }
        bars.fill(Qt::white);
        QPainter painter(&bars);
        for (int i = 0; i < fix.lstPlanet.size(); ++i) {
            const PLANET_INFO& p = fix.lstPlanet[i];
            painter.fillRect(QRect(12 + i * 11, 200 - p.nSnr * 4, 10, p.nSnr * 4), Qt::green);
            painter.drawText(QRect(12 + i * 11, 200, 20, 20), Qt::AlignCenter,
                             QString::number(p.nSatNum));
        }
    }
}

// A device root with the barometer driver and a week (or N) at every stored level, the sampler
// started and the clock at the end of the samples.
class Week
{
public:
    Week()
    {
        platform::setDeviceRoot(m_root.path());
        QDir().mkpath(m_root.path() + "/devices/BMT1");
        writeDevice("01014E24.bin", 0);
        writeDevice("01014E28.bin", 100000);
        platform::Clock::setSource([] { return kStartMSecs + storedSeconds() * 1000; });
        Barometer_SetIsSaveData(0);
        Barometer_Start(); // creates barometer.db
        m_path = platform::programFolder() + "/barometer.db";
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(m_path).constData(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        fill(db, "barometer", 1);
        fill(db, "tenbarometer", 10);
        fill(db, "minbarometer", 60);
        fill(db, "tenminbarometer", 600);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    const QString& path() const { return m_path; }

private:
    void writeDevice(const char* name, int32_t value) const
    {
        QByteArray bytes(4, '\0');
        qToLittleEndian<qint32>(value, bytes.data());
        QFile file(m_root.path() + "/devices/BMT1/" + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    static void fill(sqlite3* db, const char* table, int step)
    {
        const std::string sql = std::string("INSERT INTO ") + table +
                                "(time,pressure,barometerheight,longitude,latitude,altitude) "
                                "VALUES (?,?,?,11.25,48.5,512.25)";
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr);
        for (int64_t s = 0; s < storedSeconds(); s += step) {
            sqlite3_bind_int64(insert, 1, kStartFileTime + s * kTicks);
            sqlite3_bind_int(insert, 2, 100000 + static_cast<int>(s % 500));
            sqlite3_bind_double(insert, 3, 110.5 + static_cast<double>(s % 500) / 10);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }

    QTemporaryDir m_root;
    QString m_path;
};

Week& week()
{
    static Week* shared = new Week; // lives until the process ends
    return *shared;
}

const char* const kLevelTables[] = {"barometer",       "barometer",      "tenbarometer",
                                    "tenbarometer",    "minbarometer",   "minbarometer",
                                    "tenminbarometer", "tenminbarometer"};
constexpr int kSecondsPerPixel[] = {1, 3, 10, 30, 60, 180, 600, 1800};

// One redraw after a move: the window is loaded again and the body drawn anew.
void ChartRedraw(benchmark::State& state)
{
    week();
    frameGlobal::SetResizeFromScreen(480, 640);
    BarometerImp chart(nullptr);
    chart.Create();
    for (int i = 0; i < state.range(0); ++i)
        chart.OnKeyAddSub(1);
    // Move the window into the week's middle, where every scale finds samples.
    chart.OnKeyLeft(static_cast<int>(kWeekSeconds / 4 / kSecondsPerPixel[state.range(0)]));
    QImage target(480, 640, QImage::Format_RGB32);
    int direction = 0;
    for (auto _ : state) {
        if (direction ^= 1)
            chart.OnKeyLeft(1);
        else
            chart.OnKeyRight(1);
        QPainter painter(&target);
        chart.Paint(painter);
    }
    state.counters["samples"] = chart.loadedCount();
}

// The peer: the sqlite3 tool running the range query of the same window, process start included.
void SqliteCliRangeQuery(benchmark::State& state)
{
    const Week& data = week();
    const int index = static_cast<int>(state.range(0));
    const int64_t span = static_cast<int64_t>(kSecondsPerPixel[index]) * 2 * 200;
    const int64_t end = kStartFileTime + (storedSeconds() - kWeekSeconds / 4) * kTicks;
    const QString sql = QStringLiteral("SELECT time,pressure,barometerheight FROM %1 "
                                       "WHERE time >= %2 AND time < %3 ORDER BY time;")
                            .arg(QLatin1String(kLevelTables[index]))
                            .arg(end - span * kTicks)
                            .arg(end);
    int rows = 0;
    for (auto _ : state) {
        QProcess tool;
        tool.start("sqlite3", {data.path(), sql});
        tool.waitForFinished(30000);
        rows = tool.readAllStandardOutput().count('\n');
    }
    state.counters["rows"] = rows;
}

BENCHMARK(SkyPlotPerFix)->Unit(benchmark::kMillisecond);
BENCHMARK(SignalBarsPerFix)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainCirclesAndBars)->Unit(benchmark::kMillisecond);
BENCHMARK(ChartRedraw)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);
BENCHMARK(SqliteCliRangeQuery)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    sondrix::bench::takeScale(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Barometer_Stop();
    return 0;
}
