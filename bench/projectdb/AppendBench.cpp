// Appending a recorder's fixes one at a time to an object's geometry, beside plain prepared
// SQLite inserts of the same 109-byte rows (each its own implicit transaction, so both sides pay
// the same syncs per fix) in the same run, into a bare table and into one with the project's
// Geometry index. Sizes 1k, 10k and 100k fixes on tmpfs (/dev/shm, where syncs are free and only
// the CPU counts) and in a folder on disk. The "Full" pair appends
// 1000 fixes into a project that already holds 100k geometry rows of other objects, beside the same
// into an empty project.

#include "bench/support/Scale.h"
#include "projectdb/CPGisStore.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int kOtherRows = 100000;
constexpr int kRowsPerOtherObject = 50;
constexpr int kFixesIntoFull = 1000;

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
    pos.uUtcTime = 1367397000u + static_cast<uint32_t>(i);
    return pos;
}

// A fresh folder on disk (beside the build) or on tmpfs.
std::unique_ptr<QTemporaryDir> folder(bool onTmpfs)
{
    const QString base = onTmpfs && QDir(QStringLiteral("/dev/shm")).exists()
                             ? QStringLiteral("/dev/shm")
                             : QDir::currentPath();
    return std::make_unique<QTemporaryDir>(base + QStringLiteral("/sondrix-bench-XXXXXX"));
}

// 100k single rows of 2000 other objects, written in one transaction.
bool fillWithOtherObjects(PackingStore& store)
{
    QSqlDatabase* db = store.GetDabaBase();
    if (!db || !db->transaction())
        return false;
    QSqlQuery insert(*db);
    insert.prepare(QStringLiteral(
        "insert into Geometry(gis_data_id, type, PT_COUNT, Geometry) values(?, 1, 1, ?)"));
    char record[109];
    for (int i = 0; i < kOtherRows; ++i) {
        fix(i).writeToBuffer(record);
        insert.addBindValue(1000 + i / kRowsPerOtherObject);
        insert.addBindValue(QByteArray(record, sizeof record));
        if (!insert.exec())
            return false;
    }
    return db->commit();
}

void appendFixes(benchmark::State& state, bool onTmpfs, int fixes, bool fullProject)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = folder(onTmpfs);
        auto store = std::make_unique<PackingStore>();
        store->Load(dir->filePath(QStringLiteral("P.kzx2")));
        if (fullProject && !fillWithOtherObjects(*store)) {
            state.SkipWithError("cannot fill the project");
            return;
        }
        state.ResumeTiming();
        for (int i = 0; i < fixes; ++i) {
            PositionInfo pos = fix(i);
            if (!store->AppendGeometryPt(pos, 1)) {
                state.SkipWithError("append failed");
                return;
            }
        }
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * fixes);
}

// The peer's table; indexed, it carries the same index as the project's Geometry table.
void plainInserts(benchmark::State& state, bool onTmpfs, int fixes, bool indexed = false)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = folder(onTmpfs);
        sqlite3* db = nullptr;
        sqlite3_open(dir->filePath(QStringLiteral("plain.db")).toUtf8().constData(), &db);
        sqlite3_exec(db,
                     "create table Geometry (ID INTEGER PRIMARY KEY, Gis_Data_ID INTEGER, TYPE "
                     "INTEGER, PT_COUNT INTEGER, GEOMETRY BLOB not null)",
                     nullptr, nullptr, nullptr);
        if (indexed)
            sqlite3_exec(db,
                         "create index Geometry_Gis_Data_ID on Geometry(Gis_Data_ID, TYPE, "
                         "PT_COUNT)",
                         nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db,
                           "insert into Geometry(gis_data_id, type, PT_COUNT, Geometry) "
                           "values(?, 1, 1, ?)",
                           -1, &insert, nullptr);
        state.ResumeTiming();
        for (int i = 0; i < fixes; ++i) {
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
    state.SetItemsProcessed(state.iterations() * fixes);
}

void BM_AppendGeometryPt_Disk(benchmark::State& state)
{
    appendFixes(state, false, static_cast<int>(state.range(0)), false);
}

void BM_PlainPreparedInsert_Disk(benchmark::State& state)
{
    plainInserts(state, false, static_cast<int>(state.range(0)));
}

void BM_AppendGeometryPt_Tmpfs(benchmark::State& state)
{
    appendFixes(state, true, static_cast<int>(state.range(0)), false);
}

void BM_PlainPreparedInsert_Tmpfs(benchmark::State& state)
{
    plainInserts(state, true, static_cast<int>(state.range(0)));
}

void BM_PlainIndexedInsert_Tmpfs(benchmark::State& state)
{
    plainInserts(state, true, static_cast<int>(state.range(0)), true);
}

void BM_PlainIndexedInsert_Disk(benchmark::State& state)
{
    plainInserts(state, false, static_cast<int>(state.range(0)), true);
}

void BM_AppendIntoEmptyProject_Tmpfs(benchmark::State& state)
{
    appendFixes(state, true, kFixesIntoFull, false);
}

void BM_AppendIntoFullProject_Tmpfs(benchmark::State& state)
{
    appendFixes(state, true, kFixesIntoFull, true);
}

void BM_AppendIntoEmptyProject_Disk(benchmark::State& state)
{
    appendFixes(state, false, kFixesIntoFull, false);
}

void BM_AppendIntoFullProject_Disk(benchmark::State& state)
{
    appendFixes(state, false, kFixesIntoFull, true);
}

// One run per size. On disk every fix waits for its syncs (about 1.5 ms on a quiet disk, 20 ms on
// a busy one): run the 100k disk rows alone with --benchmark_filter.
BENCHMARK(BM_AppendGeometryPt_Tmpfs)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_PlainPreparedInsert_Tmpfs)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_PlainIndexedInsert_Tmpfs)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_AppendIntoEmptyProject_Tmpfs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(sondrix::bench::iterations(3));
BENCHMARK(BM_AppendIntoFullProject_Tmpfs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(sondrix::bench::iterations(3));
BENCHMARK(BM_AppendIntoEmptyProject_Disk)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AppendIntoFullProject_Disk)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AppendGeometryPt_Disk)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_PlainPreparedInsert_Disk)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_PlainIndexedInsert_Disk)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
