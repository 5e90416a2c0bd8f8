// Shapefile export of 10 000 points and 2 000 lines of 200 vertices from a project database,
// beside ogr2ogr converting the same features from GeoJSON files to shapefiles.
#include "projectdb/featurelibdb/cpExportKzx2AsShp.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include "common/PositionInfo.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/FeatureItem.h"
#include "featurelib/FeatureLib.h"
#include "featurelib/Kinds.h"
#include "projectdb/CPProgressEvent.h"
#include "projectdb/CPProject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPoints = 10000;
constexpr int kLines = 2000;
constexpr int kVertices = 200;

class QuietListener : public CPProgressEvent
{
public:
    void OnSaveRate(int) override {}
};

QByteArray packed(double lon, double lat, double height)
{
    PositionInfo info;
    info.dLon = lon;
    info.dLat = lat;
    info.dHeight = height;
    QByteArray record;
    info.writeToBuffer(record);
    return record;
}

QString coordinate(double lon, double lat, double height)
{
    return QStringLiteral("[%1,%2,%3]").arg(lon, 0, 'f', 7).arg(lat, 0, 'f', 7).arg(height);
}

// One project database and GeoJSON files holding the same features.
struct Data
{
    Data()
    {
        project.Load(dir.filePath(QStringLiteral("p/p.kzx2")));
        FeatureLib lib;
        lib.SetLibName("Bench");
        const uint8_t uuid[16] = {9};
        lib.SetLibUUId(uuid, 16);
        for (const unsigned kind : {featurekind::Point, featurekind::Line}) {
            auto* item = new FeatureItem(kind);
            item->SetTitle(kind == featurekind::Point ? "Points" : "Lines");
            auto* depth = new AttributeItem(attrkind::Number);
            depth->SetTitle("Depth");
            auto* note = new AttributeItem(attrkind::Text);
            note->SetTitle("Material");
            item->AddAttributeItem(depth);
            item->AddAttributeItem(note);
            lib.GetFeatureList().push_back(item);
        }
        project.GetLibMgr().InsertLib(&lib);
        fill();
    }

    void fill()
    {
        QSqlDatabase& db = *project.GetDabaBase();
        db.transaction();
        QSqlQuery q(db);
        q.exec(QStringLiteral("INSERT INTO Project (ID, NAME) VALUES (1, 'Bench')"));
        QFile points(dir.filePath(QStringLiteral("points.geojson")));
        QFile lines(dir.filePath(QStringLiteral("lines.geojson")));
        points.open(QIODevice::WriteOnly);
        lines.open(QIODevice::WriteOnly);
        const QByteArray head = "{\"type\":\"FeatureCollection\",\"features\":[\n";
        points.write(head);
        lines.write(head);
        for (int i = 0; i < kPoints + kLines; ++i) {
            const bool isPoint = i < kPoints;
            const int vertices = isPoint ? 1 : kVertices;
            QByteArray blob;
            QString coordinates;
            for (int v = 0; v < vertices; ++v) {
                const double lon = 114.0 + i * 1e-4 + v * 1e-5;
                const double lat = 30.0 + v * 1e-5;
                blob += packed(lon, lat, 20.0 + v);
                coordinates +=
                    (v ? QStringLiteral(",") : QString()) + coordinate(lon, lat, 20.0 + v);
            }
            const QString name = QStringLiteral("obj%1").arg(i);
            addObject(q, isPoint ? 1 : 2, isPoint ? 1 : 2, name, blob);
            QFile& file = isPoint ? points : lines;
            const QString geometry =
                isPoint ? QStringLiteral("{\"type\":\"Point\",\"coordinates\":%1}").arg(coordinates)
                        : QStringLiteral("{\"type\":\"LineString\","
                                         "\"coordinates\":[%1]}")
                              .arg(coordinates);
            const bool last = isPoint ? i == kPoints - 1 : i == kPoints + kLines - 1;
            file.write(QStringLiteral("{\"type\":\"Feature\",\"properties\":{\"_Name_\":\"%1\","
                                      "\"Depth\":%2,\"Material\":\"steel\",\"_Note_\":\"\"},"
                                      "\"geometry\":%3}%4\n")
                           .arg(name)
                           .arg(i * 0.5)
                           .arg(geometry, last ? QString() : QStringLiteral(","))
                           .toUtf8());
        }
        points.write("]}\n");
        lines.write("]}\n");
        db.commit();
    }

    void addObject(QSqlQuery& q, int kind, int featureOffset, const QString& name,
                   const QByteArray& blob)
    {
        q.prepare(QStringLiteral(
            "INSERT INTO Gis_Data (STATE, TYPE, NAME, REMARK, PROJECT_ID, FEATURE_TYPE_ID) "
            "SELECT 0, ?, ?, '', 1, ID FROM Feature_TYPE WHERE LIB_ID = (SELECT MAX(ID) FROM LIB) "
            "ORDER BY ID LIMIT 1 OFFSET ?"));
        q.addBindValue(kind);
        q.addBindValue(name);
        q.addBindValue(featureOffset - 1);
        q.exec();
        const QVariant id = q.lastInsertId();
        q.prepare(QStringLiteral("INSERT INTO Geometry (Gis_Data_ID, TYPE, PT_COUNT, GEOMETRY) "
                                 "VALUES (?, 0, ?, ?)"));
        q.addBindValue(id);
        q.addBindValue(blob.size() / PositionInfo::dataSize);
        q.addBindValue(blob);
        q.exec();
        q.prepare(QStringLiteral("INSERT INTO ATTR_VALUE (VALUE, ATTR_TYPE_ID, Gis_Data_ID, idx) "
                                 "SELECT CASE Type WHEN 11 THEN '1.5' ELSE 'steel' END, ID, ?, 0 "
                                 "FROM ATTR_TYPE WHERE FEATURE_TYPE_ID = (SELECT FEATURE_TYPE_ID "
                                 "FROM Gis_Data WHERE ID = ?)"));
        q.addBindValue(id);
        q.addBindValue(id);
        q.exec();
    }

    QTemporaryDir dir;
    CPProject project;
};

Data& data()
{
    static Data d;
    return d;
}

void BM_ExportProject(benchmark::State& state)
{
    Data& d = data();
    QuietListener listener;
    for (auto _ : state) {
        cpExportKzx2AsShp exporter;
        exporter.SetProject(&d.project);
        exporter.SetProgressEventListener(&listener);
        benchmark::DoNotOptimize(exporter.SaveDataToSHP(1, d.dir.filePath(QStringLiteral("out"))));
    }
}

void BM_Ogr2ogr(benchmark::State& state)
{
    Data& d = data();
    const QString ogr2ogr = QStandardPaths::findExecutable(QStringLiteral("ogr2ogr"));
    if (ogr2ogr.isEmpty()) {
        state.SkipWithError("ogr2ogr is not installed");
        return;
    }
    const QString out = d.dir.filePath(QStringLiteral("ogr"));
    QDir().mkpath(out);
    for (auto _ : state) {
        for (const char* name : {"points", "lines"}) {
            const QString source = d.dir.filePath(QLatin1String(name) + QStringLiteral(".geojson"));
            QProcess::execute(
                ogr2ogr,
                {QStringLiteral("-overwrite"), QStringLiteral("-lco"),
                 QStringLiteral("ENCODING=CP936"), QStringLiteral("-f"),
                 QStringLiteral("ESRI Shapefile"),
                 out + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".shp"), source});
        }
    }
}

BENCHMARK(BM_ExportProject)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Ogr2ogr)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
