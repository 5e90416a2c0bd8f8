// The shapefile export of 50 000 points through the current project page's listener frame (rate
// signals, progress box, event processing, input gate) beside the exporter with a silent
// listener, in the same run; how long a cancel takes to act; and 10 000 GPX waypoints stored
// through the page's importer beside plain prepared inserts of the same rows.
// --scale=N: N times the points and the waypoints.
#include "app/projects/CPProgressListenerForm.h"
#include "app/projects/CPWayPointImporter.h"
#include "bench/support/Scale.h"
#include "common/PositionInfo.h"
#include "featurelib/FeatureItem.h"
#include "featurelib/FeatureLib.h"
#include "featurelib/Kinds.h"
#include "platform/DevicePaths.h"
#include "projectdb/CPProject.h"
#include "projectdb/featurelibdb/cpExportKzx2AsShp.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

// Points exported and waypoints imported, times --scale=N.
int exportPointCount()
{
    return 50000 * sondrix::bench::scale();
}

int wayPointCount()
{
    return 10000 * sondrix::bench::scale();
}

class QuietListener : public CPProgressEvent
{
public:
    void OnSaveRate(int) override {}
};

// The page's export path without the frame: the box shows as its own window.
class ExportingPage : public CPProgressListenerForm
{
public:
    using CPProgressListenerForm::RunShpExport;
    // Presses Cancel once the box shows this rate.
    int cancelAt = -1;
    qint64 cancelToEndNs = 0;
    QElapsedTimer sinceCancel;

    void OnSaveRate(int rate) override
    {
        CPProgressListenerForm::OnSaveRate(rate);
        if (rate == cancelAt && progressBox() && !sinceCancel.isValid()) {
            sinceCancel.start();
            progressBox()->findChild<QPushButton*>()->click();
        }
    }
    void OnStatusChange(ProGressStatus status) override
    {
        if (status == PROGRESS_CANCELED && sinceCancel.isValid())
            cancelToEndNs = sinceCancel.nsecsElapsed();
        CPProgressListenerForm::OnStatusChange(status);
    }
    // As the user ends an export: Close on a box still open (a cancelled one), and the closed
    // box goes (it deletes itself later, which no event loop of the benchmark delivers).
    void closeBox()
    {
        if (progressBox())
            progressBox()->findChild<QPushButton*>()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QByteArray packed(double lon, double lat)
{
    PositionInfo info;
    info.dLon = lon;
    info.dLat = lat;
    info.dHeight = 20.0;
    QByteArray record;
    info.writeToBuffer(record);
    return record;
}

// A project with one library of one point type holding the points.
struct ExportData
{
    ExportData()
    {
        project.Load(dir.filePath(QStringLiteral("p/p.kzx2")));
        FeatureLib lib;
        lib.SetLibName("Bench");
        const uint8_t uuid[16] = {7};
        lib.SetLibUUId(uuid, 16);
        auto* item = new FeatureItem(featurekind::Point);
        item->SetTitle("Points");
        lib.GetFeatureList().push_back(item);
        project.GetLibMgr().InsertLib(&lib);
        QSqlDatabase& db = *project.GetDabaBase();
        db.transaction();
        QSqlQuery q(db);
        q.exec(QStringLiteral("INSERT INTO Project (ID, NAME) VALUES (1, 'Bench')"));
        QSqlQuery object(db);
        object.prepare(QStringLiteral(
            "INSERT INTO Gis_Data (STATE, TYPE, NAME, REMARK, PROJECT_ID, FEATURE_TYPE_ID) "
            "SELECT 0, 1, ?, '', 1, MAX(ID) FROM Feature_TYPE"));
        QSqlQuery geometry(db);
        geometry.prepare(QStringLiteral(
            "INSERT INTO Geometry (Gis_Data_ID, TYPE, PT_COUNT, GEOMETRY) VALUES (?, 0, 1, ?)"));
        for (int i = 0; i < exportPointCount(); ++i) {
            object.addBindValue(QStringLiteral("obj%1").arg(i));
            object.exec();
            geometry.addBindValue(object.lastInsertId());
            geometry.addBindValue(packed(114.0 + i * 1e-5, 30.0));
            geometry.exec();
        }
        db.commit();
    }

    QString target(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Inside the device root: an export leads nowhere else.
    QTemporaryDir dir{platform::deviceRoot() + QStringLiteral("/bench-XXXXXX")};
    CPProject project;
};

ExportData& exportData()
{
    static std::unique_ptr<ExportData> built;
    static const bool closesAtExit = [] {
        qAddPostRoutine([] { built.reset(); });
        return true;
    }();
    Q_UNUSED(closesAtExit);
    if (!built)
        built = std::make_unique<ExportData>();
    return *built;
}

void BM_ExportThroughPage(benchmark::State& state)
{
    ExportData& d = exportData();
    ExportingPage page;
    for (auto _ : state) {
        QDir(d.target("page")).removeRecursively();
        page.RunShpExport(&d.project, 1, d.target("page"), false);
        QCoreApplication::processEvents();
        state.PauseTiming();
        page.closeBox();
        if (QDir(d.target("page")).isEmpty()) {
            state.SkipWithError("the page exported nothing");
            break;
        }
        state.ResumeTiming();
    }
}

void BM_ExporterAlone(benchmark::State& state)
{
    ExportData& d = exportData();
    QuietListener listener;
    for (auto _ : state) {
        QDir(d.target("alone")).removeRecursively();
        cpExportKzx2AsShp exporter;
        exporter.SetProject(&d.project);
        exporter.SetProgressEventListener(&listener);
        benchmark::DoNotOptimize(exporter.SaveDataToSHP(1, d.target("alone")));
        if (QDir(d.target("alone")).isEmpty()) {
            state.SkipWithError("the exporter wrote nothing");
            break;
        }
    }
}

// Time from the press on Cancel at 10 % to the exporter's end.
void BM_CancelActs(benchmark::State& state)
{
    ExportData& d = exportData();
    ExportingPage page;
    page.cancelAt = 10;
    for (auto _ : state) {
        page.sinceCancel.invalidate();
        page.cancelToEndNs = 0;
        page.RunShpExport(&d.project, 1, d.target("cancelled"), false);
        QCoreApplication::processEvents();
        state.SetIterationTime(static_cast<double>(page.cancelToEndNs) / 1e9);
        page.closeBox();
        if (page.cancelToEndNs == 0) {
            state.SkipWithError("the export did not end on Cancel");
            break;
        }
    }
}

std::vector<StGpxWayPoint> wayPoints()
{
    std::vector<StGpxWayPoint> records(wayPointCount());
    for (int i = 0; i < wayPointCount(); ++i) {
        StGpxWayPoint& r = records[static_cast<size_t>(i)];
        std::memset(&r, 0, sizeof r);
        r.latitude = 30.0 + i * 1e-5;
        r.longitude = 114.0;
        const QByteArray name = QByteArray("WP") + QByteArray::number(i);
        std::memcpy(r.name, name.constData(), static_cast<size_t>(name.size()));
        std::memcpy(r.description, "bench", 5);
    }
    return records;
}

void BM_ImportWayPoints(benchmark::State& state)
{
    const std::vector<StGpxWayPoint> records = wayPoints();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        CPProject project;
        project.Load(dir.filePath(QStringLiteral("w/w.kzx2")));
        CPWayPointImporter importer(project, QStringLiteral("WayPt"));
        state.ResumeTiming();
        importer.Prepare(QDateTime::currentDateTimeUtc());
        for (const StGpxWayPoint& record : records)
            importer.Store(record, FILETYPE_UTF8);
        state.PauseTiming();
        project.Release();
        state.ResumeTiming();
    }
}

// The same rows through two prepared statements, one transaction per point as the importer.
void BM_PlainInserts(benchmark::State& state)
{
    const std::vector<StGpxWayPoint> records = wayPoints();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        CPProject project;
        project.Load(dir.filePath(QStringLiteral("w/w.kzx2")));
        QSqlDatabase& db = *project.GetDabaBase();
        state.ResumeTiming();
        QSqlQuery object(db);
        object.prepare(QStringLiteral("INSERT INTO Gis_Data (STATE, TYPE, NAME, REMARK, "
                                      "PROJECT_ID, FEATURE_TYPE_ID) VALUES (0, 1, ?, ?, 1, 1)"));
        QSqlQuery geometry(db);
        geometry.prepare(QStringLiteral(
            "INSERT INTO Geometry (Gis_Data_ID, TYPE, PT_COUNT, GEOMETRY) VALUES (?, 0, 1, ?)"));
        for (const StGpxWayPoint& record : records) {
            db.transaction();
            object.addBindValue(QString::fromUtf8(record.name));
            object.addBindValue(QString::fromUtf8(record.description));
            object.exec();
            geometry.addBindValue(object.lastInsertId());
            geometry.addBindValue(packed(record.longitude, record.latitude));
            geometry.exec();
            db.commit();
        }
        state.PauseTiming();
        project.Release();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ExportThroughPage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(sondrix::bench::iterations(3));
BENCHMARK(BM_ExporterAlone)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(sondrix::bench::iterations(3));
BENCHMARK(BM_CancelActs)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(sondrix::bench::iterations(3));
BENCHMARK(BM_ImportWayPoints)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(sondrix::bench::iterations(2));
BENCHMARK(BM_PlainInserts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(sondrix::bench::iterations(2));

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    sondrix::bench::takeScale(argc, argv);
    // A device root of its own, which the exports write into.
    const QTemporaryDir root;
    qputenv("SONDRIX_ROOT", QFile::encodeName(root.path()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
