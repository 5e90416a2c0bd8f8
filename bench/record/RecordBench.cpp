// The point recorder at 10 Hz for one hour (--scale=N: N hours), and its periodic geometry write
// beside plain SQLite.
// PointRecorderFixes: 36 000 parsed fixes an hour handed to the receiver manager one by one, each
// running the point recorder's averaging and the activity layer's redraw of the point, then one
// turn of the event loop, which runs the every-30th geometry write; mean and p99 of the time per
// fix, and of the fix with its turn, as counters. GeometryWrite: the recorder's write of its mean
// (CPProject::UpdatePointGeometry, the 109-byte record replacing the point's geometry row).
// PlainPreparedUpdate: the peer, one prepared "update Geometry set Geometry = ? where ID = ?" of
// the same 109-byte blob through the SQLite C API on the same database file.

#include "bench/support/Scale.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "gnss/CGPSMan.h"
#include "platform/DevicePaths.h"
#include "platform/ScreenSize.h"
#include "projectdb/CPProject.h"
#include "tests/support/NmeaWalk.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// An hour at 10 Hz, times --scale=N.
int fixCount()
{
    return 36000 * sondrix::bench::scale();
}

// A loaded frame and document over a temporary device root; the recorder collects one point.
class RecordingDevice
{
public:
    RecordingDevice()
    {
        platform::setDeviceRoot(m_root.path());
        platform::setScreenOverride(QStringLiteral("480x640"));
        m_frame = new CPMainFrame();
        g_MainFrm = m_frame;
        m_frame->GetDoc()->Load();
    }
    ~RecordingDevice()
    {
        CPGisRecorder::threadBelong = ThreadBelongNone;
        delete m_frame;
        g_MainFrm = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::setScreenOverride(QString());
        platform::setDeviceRoot(QString());
    }

    CGPSMan& gps() { return *m_frame->GetDoc()->GetGpsMain(); }
    CPGisRecordCtrl& ctrl() { return *m_frame->GetDoc()->GetRecordCtrl(); }

    // Fixes of a walk at 10 Hz as Curvale parses them.
    std::vector<CPGpsInfo> parsedFixes(int count)
    {
        std::vector<CPGpsInfo> fixes;
        fixes.reserve(count);
        const QMetaObject::Connection spy = QObject::connect(
            &gps(), &CGPSMan::GPSUpdated, [&](const CPGpsInfo& fix) { fixes.push_back(fix); });
        gps().Reader().SetPacing(CGpsAnaThread::Pacing{0, 0, 0});
        QList<sondrix::test::WalkFix> walk =
            sondrix::test::straightWalk(30.5, 114.3, count + 1, 1e-6);
        walk.last().quality = 0;
        walk.last().fixMode = 1;
        const QByteArray bytes =
            sondrix::test::nmeaWalk(walk, QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
        gps().Reader().FeedBytes(bytes.constData(), static_cast<int>(bytes.size()));
        QObject::disconnect(spy);
        return fixes;
    }

private:
    QTemporaryDir m_root;
    CPMainFrame* m_frame = nullptr;
};

void PointRecorderFixes(benchmark::State& state)
{
    RecordingDevice device;
    std::vector<CPGpsInfo> fixes = device.parsedFixes(fixCount());
    if (static_cast<int>(fixes.size()) < fixCount()) {
        state.SkipWithError("the walk did not parse into every fix");
        return;
    }
    device.gps().OnGpsRefresh(fixes.front());
    CPPointRecorder* recorder = device.ctrl().GetPointRecorder();
    if (recorder->Start() != ERR_THREAD_OK) {
        state.SkipWithError("the recorder did not start");
        return;
    }
    std::vector<double> fixMicros;
    std::vector<double> withTurnMicros;
    fixMicros.reserve(fixCount());
    withTurnMicros.reserve(fixCount());
    using Clock = std::chrono::steady_clock;
    const auto micros = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::micro>(to - from).count();
    };
    for (auto _ : state) {
        fixMicros.clear();
        withTurnMicros.clear();
        for (const CPGpsInfo& fix : fixes) {
            const auto begin = Clock::now();
            device.gps().OnGpsRefresh(fix);
            const auto handled = Clock::now();
            QCoreApplication::processEvents();
            const auto turned = Clock::now();
            fixMicros.push_back(micros(begin, handled));
            withTurnMicros.push_back(micros(begin, turned));
        }
    }
    const auto summary = [&state](std::vector<double>& values, const std::string& prefix) {
        double sum = 0;
        for (double v : values)
            sum += v;
        std::sort(values.begin(), values.end());
        state.counters[prefix + "mean_us"] = sum / values.size();
        state.counters[prefix + "p99_us"] = values[static_cast<std::size_t>(values.size() * 0.99)];
        state.counters[prefix + "max_us"] = values.back();
    };
    state.counters["fixes"] = static_cast<double>(fixMicros.size());
    summary(fixMicros, "");
    summary(withTurnMicros, "turn_");
    state.counters["averaged"] = recorder->GetAveragedCount();
}
BENCHMARK(PointRecorderFixes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The collecting point of a started recorder, for the two write benchmarks.
struct CollectingPoint
{
    RecordingDevice device;
    CPPointRecorder* recorder = nullptr;
    CPProject* project = nullptr;

    bool begin()
    {
        std::vector<CPGpsInfo> fixes = device.parsedFixes(2);
        if (fixes.empty())
            return false;
        device.gps().OnGpsRefresh(fixes.front());
        recorder = device.ctrl().GetPointRecorder();
        project = device.ctrl().GetCurrentProject();
        return recorder->Start() == ERR_THREAD_OK &&
               project->UpdatePointGeometry(recorder->GetPoint().m_pos, recorder->GetPoint().m_id);
    }
};

void GeometryWrite(benchmark::State& state)
{
    CollectingPoint point;
    if (!point.begin()) {
        state.SkipWithError("no collecting point");
        return;
    }
    PositionInfo pos = point.recorder->GetPoint().m_pos;
    const int id = point.recorder->GetPoint().m_id;
    for (auto _ : state) {
        pos.dLat += 1e-9;
        if (!point.project->UpdatePointGeometry(pos, id))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(GeometryWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

void PlainPreparedUpdate(benchmark::State& state)
{
    CollectingPoint point;
    if (!point.begin()) {
        state.SkipWithError("no collecting point");
        return;
    }
    sqlite3* db = nullptr;
    const QByteArray file = point.project->GetDbFullPath().toUtf8();
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* rowId = nullptr;
    if (sqlite3_open(file.constData(), &db) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "update Geometry set Geometry = ? where ID = ?", -1, &update,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "select ID from Geometry where Gis_Data_ID = ?", -1, &rowId,
                           nullptr) != SQLITE_OK) {
        state.SkipWithError("database did not open");
        sqlite3_close(db);
        return;
    }
    sqlite3_bind_int(rowId, 1, point.recorder->GetPoint().m_id);
    const sqlite3_int64 row =
        sqlite3_step(rowId) == SQLITE_ROW ? sqlite3_column_int64(rowId, 0) : 0;
    sqlite3_finalize(rowId);
    PositionInfo pos = point.recorder->GetPoint().m_pos;
    QByteArray blob;
    for (auto _ : state) {
        pos.dLat += 1e-9;
        pos.writeToBuffer(blob);
        sqlite3_bind_blob(update, 1, blob.constData(), static_cast<int>(blob.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int64(update, 2, row);
        if (sqlite3_step(update) != SQLITE_DONE)
            state.SkipWithError("update failed");
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    sqlite3_close(db);
}
BENCHMARK(PlainPreparedUpdate)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
    return 0;
}
