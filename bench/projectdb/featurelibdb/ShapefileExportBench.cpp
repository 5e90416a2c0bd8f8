// Shapefile export of a project of 10 000 points and 2 000 lines of 200 vertices (scale 1) and of
// ten times that (scale 10), beside ogr2ogr converting the same features from a GeoPackage (the
// bench writes both from the same loop) into shapefiles with the same encoding. The comparison is
// between whole processes: shp_export against ogr2ogr, each under /usr/bin/time for its peak.
// The export in this process is listed alone, without a peer.
#include "bench/support/ProcessBench.h"
#include "bench/support/Scale.h"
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
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cstring>
#include <map>
#include <memory>

namespace {

// The scale multiplies the object counts but not the vertices of a line. Scale 1 has 10000 + 2000
// * 200 = 410000 positions, scale 10 has 4.1 million.
constexpr int kPoints = 10000;
constexpr int kLines = 2000;
constexpr int kVertices = 200;

// Gives the in-process export a listener that drops each report, so that showing progress adds
// nothing to the measured time.
class QuietListener : public CPProgressEvent
{
public:
    void OnSaveRate(int) override {}
};

// One position as the stored record. A line's blob is these records end to end, and addObject gets
// the point count back by dividing its length by PositionInfo::dataSize, so nothing may be put
// between them.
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

// The GeoPackage the peer reads: layers "points" and "lines" with the exported fields.
class GeoPackage
{
public:
    // The layers and their fields are made first. Then one transaction opens that takes in every
    // add() and stays open until the destructor, which spares a commit per feature.
    explicit GeoPackage(const QString& path)
    {
        GDALAllRegister();
        GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
        // Zero width, height and bands: the dataset holds vector layers only.
        m_dataset =
            driver->Create(QFile::encodeName(path).constData(), 0, 0, 0, GDT_Unknown, nullptr);
        OGRSpatialReference wgs84;
        wgs84.SetWellKnownGeogCS("WGS84");
        m_points = layer("points", wkbPoint25D, wgs84);
        m_lines = layer("lines", wkbLineString25D, wgs84);
        m_dataset->StartTransaction();
    }
    // The commit has to come before the close. The file is complete only once this has run, so
    // ogr2ogr must not read it while a GeoPackage object is still alive.
    ~GeoPackage()
    {
        m_dataset->CommitTransaction();
        GDALClose(m_dataset);
    }
    // A copy would commit and close the same dataset a second time.
    GeoPackage(const GeoPackage&) = delete;
    GeoPackage& operator=(const GeoPackage&) = delete;

    // Writes one feature and returns false if the layer refuses it. SetGeometry clones the
    // geometry, so the caller keeps its own and may reuse or destroy it.
    bool add(bool isPoint, const QString& name, double depth, const OGRGeometry& geometry)
    {
        OGRLayer* target = isPoint ? m_points : m_lines;
        OGRFeature feature(target->GetLayerDefn());
        feature.SetField("_Name_", name.toUtf8().constData());
        feature.SetField("Depth", depth);
        feature.SetField("Material", "steel");
        feature.SetField("_Note_", "");
        feature.SetGeometry(&geometry);
        return target->CreateFeature(&feature) == OGRERR_NONE;
    }

private:
    OGRLayer* layer(const char* name, OGRwkbGeometryType type, OGRSpatialReference& srs)
    {
        // The export's field order (name, the templates in order, note), so that both write
        // the same bytes.
        OGRLayer* created = m_dataset->CreateLayer(name, &srs, type, nullptr);
        for (const char* field : {"_Name_", "Depth", "Material", "_Note_"}) {
            const bool isDepth = std::strcmp(field, "Depth") == 0;
            // Depth is a real number, the other three are text of width 128. CreateField copies
            // the definition, so the local one may go at the end of each turn.
            OGRFieldDefn definition(field, isDepth ? OFTReal : OFTString);
            if (!isDepth)
                definition.SetWidth(128);
            created->CreateField(&definition);
        }
        return created;
    }

    // The dataset owns both layers: the pointers below are borrowed, are not freed here and die
    // with GDALClose.
    GDALDataset* m_dataset = nullptr;
    OGRLayer* m_points = nullptr;
    OGRLayer* m_lines = nullptr;
};

// One project database and a GeoPackage holding the same features.
struct Data
{
    // Builds the library before any object, because fill() looks up the feature types that
    // InsertLib stores.
    explicit Data(int scale)
    {
        project.Load(dir.filePath(QStringLiteral("p/p.kzx2")));
        FeatureLib lib;
        lib.SetLibName("Bench");
        const uint8_t uuid[16] = {9};
        lib.SetLibUUId(uuid, 16);
        // Points first, then lines: addObject picks a feature type by its place in ID order, so
        // changing this order would give points the type of lines.
        for (const unsigned kind : {featurekind::Point, featurekind::Line}) {
            auto* item = new FeatureItem(kind);
            item->SetTitle(kind == featurekind::Point ? "Points" : "Lines");
            // Depth before Material, the same order as the GeoPackage's fields. Swapping them on
            // one side only would make the dbf files differ.
            auto* depth = new AttributeItem(attrkind::Number);
            depth->SetTitle("Depth");
            auto* note = new AttributeItem(attrkind::Text);
            note->SetTitle("Material");
            item->AddAttributeItem(depth);
            item->AddAttributeItem(note);
            lib.GetFeatureList().push_back(item);
        }
        project.GetLibMgr().InsertLib(&lib);
        fill(kPoints * scale, kLines * scale);
    }

    // Writes each object to both stores in the same turn, so the two cannot drift apart. Indexes
    // below points are points and the rest are lines: at scale 1, 0 to 9999 and 10000 to 11999.
    // The project's rows share one transaction. The GeoPackage commits when peer goes out of scope
    // at the end.
    void fill(int points, int lines)
    {
        QSqlDatabase& db = *project.GetDabaBase();
        db.transaction();
        QSqlQuery q(db);
        // The row that the objects refer to: addObject writes PROJECT_ID 1.
        q.exec(QStringLiteral("INSERT INTO Project (ID, NAME) VALUES (1, 'Bench')"));
        GeoPackage peer(dir.filePath(QStringLiteral("features.gpkg")));
        for (int i = 0; i < points + lines; ++i) {
            const bool isPoint = i < points;
            const int vertices = isPoint ? 1 : kVertices;
            QByteArray blob;
            OGRLineString line;
            line.setNumPoints(vertices);
            for (int v = 0; v < vertices; ++v) {
                // Each object starts 0.00001 degrees east of the one before, and a line runs
                // north-east from there. Object 10000, the first line at scale 1, starts at 114.1,
                // 30.0 with height 20 and ends at vertex 199 at 114.10199, 30.00199 with height
                // 219.
                const double lon = 114.0 + i * 1e-5 + v * 1e-5;
                const double lat = 30.0 + v * 1e-5;
                blob += packed(lon, lat, 20.0 + v);
                line.setPoint(v, lon, lat, 20.0 + v);
            }
            const QString name = QStringLiteral("obj%1").arg(i);
            addObject(q, isPoint ? 1 : 2, isPoint ? 1 : 2, name, blob);
            // A point object has a single vertex, so vertex 0 of the line is the whole of it. The
            // cast below gives both branches of the conditional the common base type.
            OGRPoint point(line.getX(0), line.getY(0), line.getZ(0));
            // The depth 1.5 must stay equal to the '1.5' that addObject stores. A failed write
            // stops the bench, since a peer file with fewer features would make the comparison
            // meaningless.
            if (!peer.add(isPoint, name, 1.5,
                          isPoint ? static_cast<const OGRGeometry&>(point) : line))
                qFatal("cannot write the GeoPackage");
        }
        db.commit();
    }

    void addObject(QSqlQuery& q, int kind, int featureOffset, const QString& name,
                   const QByteArray& blob)
    {
        // The feature type comes from the library with the highest ID. An offset of 2 becomes
        // OFFSET 1, the second type in ID order, which is the lines'. If no type is at that place,
        // the SELECT yields nothing and no object is inserted.
        q.prepare(QStringLiteral(
            "INSERT INTO Gis_Data (STATE, TYPE, NAME, REMARK, PROJECT_ID, FEATURE_TYPE_ID) "
            "SELECT 0, ?, ?, '', 1, ID FROM Feature_TYPE WHERE LIB_ID = (SELECT MAX(ID) FROM LIB) "
            "ORDER BY ID LIMIT 1 OFFSET ?"));
        q.addBindValue(kind);
        q.addBindValue(name);
        q.addBindValue(featureOffset - 1);
        q.exec();
        // Read before the next prepare(), which discards the result of this insert. Both following
        // inserts hang on this ID.
        const QVariant id = q.lastInsertId();
        q.prepare(QStringLiteral("INSERT INTO Geometry (Gis_Data_ID, TYPE, PT_COUNT, GEOMETRY) "
                                 "VALUES (?, 0, ?, ?)"));
        q.addBindValue(id);
        // The length of the blob in records: 1 for a point, 200 for a line.
        q.addBindValue(blob.size() / PositionInfo::dataSize);
        q.addBindValue(blob);
        q.exec();
        // One value for each attribute template of the object's own feature type: '1.5' where Type
        // is 11, 'steel' elsewhere. The ID is bound twice, for the new row and for the lookup of
        // the feature type.
        q.prepare(QStringLiteral("INSERT INTO ATTR_VALUE (VALUE, ATTR_TYPE_ID, Gis_Data_ID, idx) "
                                 "SELECT CASE Type WHEN 11 THEN '1.5' ELSE 'steel' END, ID, ?, 0 "
                                 "FROM ATTR_TYPE WHERE FEATURE_TYPE_ID = (SELECT FEATURE_TYPE_ID "
                                 "FROM Gis_Data WHERE ID = ?)"));
        q.addBindValue(id);
        q.addBindValue(id);
        q.exec();
    }

    // Declared before project, so it is destroyed after it: the database closes before its folder
    // is deleted.
    QTemporaryDir dir;
    CPProject project;
};

// Built once per scale, the larger only when its benchmark runs; the projects close before the
// application object goes.
Data& data(int scale)
{
    static std::map<int, std::unique_ptr<Data>> built;
    // The initialiser of a function's static runs once, so the cleanup is registered once however
    // many scales are built. Qt calls it while the application object is being destroyed, earlier
    // than built's own destructor would run.
    static const bool closesAtExit = [] {
        qAddPostRoutine([] { built.clear(); });
        return true;
    }();
    Q_UNUSED(closesAtExit);
    // A scale asked for the first time gets an empty slot. References into a std::map survive
    // later insertions, so data already handed out stays valid when another scale is added.
    std::unique_ptr<Data>& slot = built[scale];
    if (!slot)
        slot = std::make_unique<Data>(scale);
    return *slot;
}

// The data is built before the loop and stays out of the timing. Each iteration makes a new
// exporter but writes to the same folder, so from the second on the files of the one before are
// already there.
void BM_ExportProject(benchmark::State& state)
{
    Data& d = data(static_cast<int>(state.range(0)));
    QuietListener listener;
    for (auto _ : state) {
        cpExportKzx2AsShp exporter;
        exporter.SetProject(&d.project);
        exporter.SetProgressEventListener(&listener);
        benchmark::DoNotOptimize(exporter.SaveDataToSHP(1, d.dir.filePath(QStringLiteral("out"))));
    }
}

// A file that cannot be opened reads as empty, which both comparisons below count as a mismatch.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether the peer's files hold the bytes of ours (after both ran): every part of both layers.
bool sameFiles(const QTemporaryDir& dir)
{
    for (const char* layer : {"Points", "Lines"}) {
        for (const char* part : {"shp", "shx", "dbf", "prj", "cpg"}) {
            const QString name = QStringLiteral("%1.%2").arg(QLatin1String(layer), part);
            const QByteArray ours = contentOf(dir.filePath(QStringLiteral("ours/Bench/") + name));
            // Without the check for empty, two missing files would pass as equal. The peer's names
            // are in lower case after its layers: ours/Bench/Points.shp is held against
            // ogr/points.shp.
            if (ours.isEmpty() ||
                ours != contentOf(dir.filePath(QStringLiteral("ogr/") + name.toLower())))
                return false;
        }
    }
    return true;
}

// Our export as a program: the project file read, every shapefile written and flushed.
void BM_Process_ShpExport(benchmark::State& state)
{
    Data& d = data(static_cast<int>(state.range(0)));
    sondrix::bench::ProcessRun run;
    run.program = QStringLiteral(SHP_EXPORT_PATH);
    run.arguments = {d.dir.filePath(QStringLiteral("p/p.kzx2")),
                     d.dir.filePath(QStringLiteral("ours"))};
    sondrix::bench::timeProcess(state, run);
}

// The peer: the same features from the GeoPackage into shapefiles (no flush).
void BM_Process_Ogr2ogrFromGeoPackage(benchmark::State& state)
{
    Data& d = data(static_cast<int>(state.range(0)));
    sondrix::bench::ProcessRun run;
    run.program = sondrix::bench::findTool("ogr2ogr");
    // With -overwrite, later iterations replace the layers that the first one left in the folder.
    run.arguments = {QStringLiteral("-overwrite"),
                     QStringLiteral("-lco"),
                     QStringLiteral("ENCODING=CP936"),
                     QStringLiteral("-f"),
                     QStringLiteral("ESRI Shapefile"),
                     d.dir.filePath(QStringLiteral("ogr")),
                     d.dir.filePath(QStringLiteral("features.gpkg"))};
    sondrix::bench::timeProcess(state, run);
    // Compared after the timed runs. It needs the "ours" folder of BM_Process_ShpExport at the
    // same scale, so it is 0 when that benchmark is filtered out.
    state.counters["same_bytes"] = sameFiles(d.dir) ? 1 : 0;
}

sondrix::bench::ProcessRun exportInto(Data& d, const QString& folder)
{
    sondrix::bench::ProcessRun run;
    run.program = QStringLiteral(SHP_EXPORT_PATH);
    run.arguments = {d.dir.filePath(QStringLiteral("p/p.kzx2")), d.dir.filePath(folder)};
    return run;
}

// Whether both exports hold the same bytes: every part of both layers.
bool sameExports(const QTemporaryDir& dir, const QString& one, const QString& other)
{
    for (const char* layer : {"Points", "Lines"}) {
        for (const char* part : {"shp", "shx", "dbf", "prj", "cpg"}) {
            // Both sides come from the same program, so the names match as they are and need no
            // lower case.
            const QString name = QStringLiteral("/Bench/%1.%2").arg(QLatin1String(layer), part);
            const QByteArray bytes = contentOf(dir.filePath(one + name));
            if (bytes.isEmpty() || bytes != contentOf(dir.filePath(other + name)))
                return false;
        }
    }
    return true;
}

// The export into a folder that is not there yet (removed before each run, untimed).
void BM_Process_ShpExportIntoNewFolder(benchmark::State& state)
{
    Data& d = data(static_cast<int>(state.range(0)));
    // The folder is removed before a run and not after it, so the last export remains for
    // BM_Process_ShpExportOverOlder to compare with.
    sondrix::bench::timeProcess(state, exportInto(d, QStringLiteral("new")), [&] {
        QDir(d.dir.filePath(QStringLiteral("new"))).removeRecursively();
    });
}

// The same export over an older one: every file set aside, noted and replaced. same_bytes is 1
// when it holds the bytes of the export into a new folder.
void BM_Process_ShpExportOverOlder(benchmark::State& state)
{
    Data& d = data(static_cast<int>(state.range(0)));
    const sondrix::bench::ProcessRun run = exportInto(d, QStringLiteral("over"));
    // Only the first run finds no older export and makes one here. Later runs go over the output
    // of the run before. The wait has no time limit, because the older export must be finished
    // before the timed one starts.
    sondrix::bench::timeProcess(state, run, [&] {
        if (QFileInfo::exists(d.dir.filePath(QStringLiteral("over/Bench"))))
            return;
        QProcess older;
        older.start(run.program, run.arguments);
        older.waitForFinished(-1);
    });
    state.counters["same_bytes"] =
        sameExports(d.dir, QStringLiteral("over"), QStringLiteral("new")) ? 1 : 0;
}

// Chained onto each BENCHMARK below. Wall time is what counts here, as this process's own CPU time
// leaves out the work of its children.
#define SCALES                                                                                     \
    ->Arg(1)                                                                                       \
        ->Arg(10)                                                                                  \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime()                                                                            \
        ->Iterations(sondrix::bench::iterations(3))
// Benchmarks run in the order of registration, and two depend on it: the ogr2ogr one reads what
// BM_Process_ShpExport wrote, and the last one reads the "new" folder of the one before it.
BENCHMARK(BM_ExportProject) SCALES;
BENCHMARK(BM_Process_ShpExport) SCALES;
BENCHMARK(BM_Process_Ogr2ogrFromGeoPackage) SCALES;
BENCHMARK(BM_Process_ShpExportIntoNewFolder) SCALES;
BENCHMARK(BM_Process_ShpExportOverOlder) SCALES;
#undef SCALES

} // namespace
