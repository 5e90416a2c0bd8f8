// Appending a recorder's fixes one at a time to an object's geometry, beside plain prepared
// SQLite inserts of the same 109-byte rows (each its own implicit transaction) in the same run.

#include "projectdb/CPGisStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kFixes = 10000;

// The project store's geometry rules (packing by 51) without its library manager.
class PackingStore : public CPGisStore
{
public:
    PackingStore() { SetConnType(DB_CONN_PROJECT); }

protected:
    QString projectFilter() const override { return QString(); }
    int newRowProjectId() const override { return 1; }
    bool packsGeometry() const override { return true; }
};

PositionInfo fix(int i)
{
    PositionInfo pos;
    pos.dLat = 30.0 + i * 1e-6;
    pos.dLon = 120.0 + i * 1e-6;
    pos.uUtcTime = 1367397000u + i;
    return pos;
}

void BM_AppendGeometryPt(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        PackingStore store;
        store.Load(dir.filePath("P.kzx2"));
        state.ResumeTiming();
        for (int i = 0; i < kFixes; ++i) {
            PositionInfo pos = fix(i);
            store.AppendGeometryPt(pos, 1);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFixes);
}

void BM_PlainPreparedInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        sqlite3* db = nullptr;
        sqlite3_open(dir.filePath("plain.db").toUtf8().constData(), &db);
        sqlite3_exec(db,
                     "create table Geometry (ID INTEGER PRIMARY KEY, Gis_Data_ID INTEGER, TYPE "
                     "INTEGER, PT_COUNT INTEGER, GEOMETRY BLOB not null)",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "insert into Geometry(gis_data_id, type, PT_COUNT, Geometry) "
                           "values(?, 1, 1, ?)",
                           -1, &insert, nullptr);
        state.ResumeTiming();
        for (int i = 0; i < kFixes; ++i) {
            char record[109];
            fix(i).writeToBuffer(record);
            sqlite3_bind_int(insert, 1, 1);
            sqlite3_bind_blob(insert, 2, record, sizeof record, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        state.PauseTiming();
        sqlite3_finalize(insert);
        sqlite3_close(db);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFixes);
}

BENCHMARK(BM_AppendGeometryPt)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlainPreparedInsert)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
