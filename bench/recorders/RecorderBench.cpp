// The GUI-thread path of one fix while a line is collected, and the line's vertex appends
// beside plain SQLite.
//
// FixPath: one hour at 10 Hz (36 000 fixes) handed to the receiver manager as the reader
// would, with the line recorder collecting by distance (2 m), the track recorder recording,
// point navigation running, two live-info panels (kinds 5 and 6) asking for their texts and
// the activity layer following the line. Mean and p99 per fix; fixes that wrote a geometry
// block are counted apart.
// LineAppends: 10 000 vertices through insertPtToLine (time mode, every fix a vertex).
// PlainSqliteInserts: the same 109-byte records inserted with one prepared statement, in
// transactions of 50, into a table of the same shape.

#include "bench/support/Scale.h"
#include "common/PositionInfo.h"
#include "framework/core/CPDocument.h"
#include "framework/core/NaviState.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPRlTimeParamCalc.h"
#include "framework/mapview/record/CPTrackRecorder.h"
#include "gnss/CGPSMan.h"
#include "tests/support/PageHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

using sondrix::test::PageHarness;

// One hour of fixes and 10 000 vertices, times --scale=N.
int fixCount()
{
    return 36000 * sondrix::bench::scale();
}

int vertexCount()
{
    return 10000 * sondrix::bench::scale();
}
// A walk at 1.4 m/s sampled at 10 Hz, in degrees of latitude on the recorders' sphere.
const double kStep = 0.14 / 111120.0;

// Builds the i-th fix of a straight walk due north, ten fixes to the second, so that i alone
// decides position and time and each benchmark sees the same input.
CPGpsInfo fixAt(int i)
{
    CPGpsInfo fix;
    fix.nQuality = 1;
    fix.nFixMode = 3;
    // Each fix moves 0.14 m north: at i = 36000 the walk is 5040 m long and the latitude is about
    // 30.5454.
    fix.dLat = 30.5 + kStep * i;
    fix.dLon = 114.3;
    fix.dAltitude = 40;
    fix.dHeight = 40;
    fix.dPdop = 1.6;
    fix.dSpeed = 1.4;
    fix.tmUtc.tm_year = 126;
    fix.tmUtc.tm_mon = 4;
    fix.tmUtc.tm_mday = 1;
    fix.tmUtc.tm_hour = 8;
    // Integer division gives ten consecutive fixes the same second. The value runs past 59 for
    // longer walks and is only brought into range by the timegm call below.
    fix.tmUtc.tm_sec = i / 10;
    // Called for its side effect: timegm normalises the fields in place and its result is not
    // needed. For i = 36000, tm_sec is 3600 and 08:00:3600 becomes 09:00:00.
    timegm(&fix.tmUtc);
    return fix;
}

// Nearest-rank percentile. The vector is taken by value, so sorting leaves the caller's order
// alone. An empty vector gives 0, which covers a run without any block writes.
double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // With 250 values and a share of 0.99, 247.5 rounds up to rank 248, index 247. A share of 1.0
    // gives the last index, which is how the callers get the maximum.
    const auto index = static_cast<size_t>(std::ceil(share * values.size())) - 1;
    return values[std::min(index, values.size() - 1)];
}

void FixPath(benchmark::State& state)
{
    for (auto _ : state) {
        PageHarness harness;
        harness.start(101);
        CPDocument& doc = harness.document();
        doc.GetSettings().SetGisLineMode(GisModeDistance);
        doc.GetSettings().SetGisDisPara(2.0);
        CPGisRecordCtrl* control = doc.GetRecordCtrl();
        CPTrackRecorder* track = control->GetTrackRecorder();
        track->Start();
        CPLineRecorder* line = control->GetLineRecorder();
        CGPSMan* gps = doc.GetGpsMain();
        // Fix 0 goes in before the line recorder starts and before the timed loop, so the receiver
        // manager already holds a position at that point. The loop therefore counts from 1.
        gps->OnGpsRefresh(fixAt(0));
        line->Start();
        NaviState::Inst()->SetNavPt(114.31, 30.6, QStringLiteral("Target"));
        NaviState::Inst()->StartNavi();
        // Connected after fix 0, so navigation handles the fixes of the timed loop through this
        // signal, as part of what OnGpsRefresh sets off.
        QObject::connect(gps, &CGPSMan::GPSUpdated, NaviState::Inst(), &NaviState::OnNewPos);

        std::vector<double> ordinary;
        std::vector<double> blocks;
        ordinary.reserve(fixCount());
        QElapsedTimer timer;
        for (int i = 1; i <= fixCount(); ++i) {
            // Read before the timer starts, to be compared with the count after the fix. It must
            // stay outside the timed span.
            const int pendingBefore = line->PendingVertices();
            timer.start();
            gps->OnGpsRefresh(fixAt(i));
            // The texts are not used, so DoNotOptimize keeps the compiler from dropping them and
            // their cost stays in the fix's time.
            for (const infoStuct& item : CPRlTimeParamCalc::GetinfoStructs(InfoCtrlTrip1))
                benchmark::DoNotOptimize(CPRlTimeParamCalc::GetInfo(item.type));
            for (const infoStuct& item : CPRlTimeParamCalc::GetinfoStructs(InfoCtrlTrip2))
                benchmark::DoNotOptimize(CPRlTimeParamCalc::GetInfo(item.type));
            const double ms = timer.nsecsElapsed() / 1e6;
            // The pending count falls only when vertices have left the buffer, which marks this
            // fix as one that wrote a block. A count that stays or grows leaves the fix among the
            // ordinary ones.
            const bool wroteBlock = line->PendingVertices() < pendingBefore;
            (wroteBlock ? blocks : ordinary).push_back(ms);
        }
        // The mean, p99 and maximum cover ordinary fixes alone; the slower block writes have their
        // own counters so that they do not blur these.
        double sum = 0;
        for (double ms : ordinary)
            sum += ms;
        state.counters["mean_ms"] = ordinary.empty() ? 0 : sum / ordinary.size();
        state.counters["p99_ms"] = percentile(ordinary, 0.99);
        state.counters["max_ms"] = percentile(ordinary, 1.0);
        state.counters["blocks"] = static_cast<double>(blocks.size());
        // The lambda runs only when there are blocks, so the division never has a zero count.
        state.counters["block_mean_ms"] = blocks.empty() ? 0 : [&] {
            double total = 0;
            for (double ms : blocks)
                total += ms;
            return total / blocks.size();
        }();
        state.counters["block_max_ms"] = percentile(blocks, 1.0);
        state.counters["vertices"] = line->GetLine().m_count;
        line->Stop();
        NaviState::Inst()->StopNavi();
    }
}
// One iteration is the whole walk. The time the framework itself reports also includes building
// the harness, so the per-fix figures are in the counters.
BENCHMARK(FixPath)->Iterations(1)->Unit(benchmark::kMillisecond);

void LineAppends(benchmark::State& state)
{
    for (auto _ : state) {
        PageHarness harness;
        harness.start(101);
        CPDocument& doc = harness.document();
        doc.GetSettings().SetGisLineMode(GisModeTime);
        doc.GetSettings().SetGisTimePara(0);
        // The recorder is not started and no fix passes through the receiver manager: the
        // positions go straight to insertPtToLine, which leaves the append as the only work timed.
        CPLineRecorder* line = doc.GetRecordCtrl()->GetLineRecorder();
        // All positions are converted before the timer starts, so building fixes does not count as
        // append time.
        std::vector<PositionInfo> positions(vertexCount());
        for (int i = 0; i < vertexCount(); ++i)
            CGPSMan::GpsInfoToPosInfo(fixAt(i), positions[static_cast<size_t>(i)]);
        QElapsedTimer timer;
        timer.start();
        for (const PositionInfo& position : positions)
            line->insertPtToLine(position);
        // UseManualTime takes this value, in seconds, as the iteration's time; harness and
        // conversion stay out of it.
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        state.counters["vertices"] = line->GetLine().m_count;
    }
}
BENCHMARK(LineAppends)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void PlainSqliteInserts(benchmark::State& state)
{
    for (auto _ : state) {
        // Each iteration starts with an empty database in its own directory, which is removed at
        // the end of the iteration, after the database is closed.
        QTemporaryDir dir;
        sqlite3* db = nullptr;
        sqlite3_open(QString(dir.path() + "/plain.db").toUtf8().constData(), &db);
        sqlite3_exec(db,
                     "create table Geometry (ID integer primary key, Gis_Data_ID integer, TYPE "
                     "integer, PT_COUNT integer, GEOMETRY blob not null)",
                     nullptr, nullptr, nullptr);
        // Serialised ahead of the timer. The records must also stay unchanged until the inserts
        // are done, because they are bound without a copy.
        std::vector<QByteArray> records(vertexCount());
        for (int i = 0; i < vertexCount(); ++i) {
            PositionInfo position;
            CGPSMan::GpsInfoToPosInfo(fixAt(i), position);
            position.writeToBuffer(records[static_cast<size_t>(i)]);
        }
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(
            db,
            "insert into Geometry (Gis_Data_ID, TYPE, PT_COUNT, GEOMETRY) values (1, "
            "1, 1, ?)",
            -1, &insert, nullptr);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < vertexCount(); ++i) {
            // A transaction opens at i = 0, 50, 100 and commits at 49, 99, 149. The vertex count
            // is a multiple of 50 (10000 times a whole scale), so the last commit falls on the
            // last insert, within the timed span.
            if (i % 50 == 0)
                sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
            const QByteArray& record = records[static_cast<size_t>(i)];
            // SQLITE_STATIC makes SQLite read the record in place, which holds because records
            // outlives the statement.
            sqlite3_bind_blob(insert, 1, record.constData(), static_cast<int>(record.size()),
                              SQLITE_STATIC);
            sqlite3_step(insert);
            // A stepped statement has to be reset before it can be bound and run again.
            sqlite3_reset(insert);
            if (i % 50 == 49)
                sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        // The statement goes first: sqlite3_close refuses a connection that still has unfinalized
        // statements.
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
}
BENCHMARK(PlainSqliteInserts)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    sondrix::bench::takeScale(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
