// The map view over a generated city with 5000 points and 500 lines of 2000 vertices in an
// ordinary layer and a collected line of 2000 vertices in the activity layer, on the 240 x 320
// screen (360 x 480 buffer, /0) and the 480 x 640 screen (720 x 960 buffer, /1):
// - a drag frame (one pointer move and the repaint it asks for) beside a plain widget painting
//   the same RGB16 window with QPainter::drawImage;
// - a full refresh (engine redraw of map and layers, then the repaint) and a data-only one;
// - filling a layer from a project (500 lines read in pages and thinned, 5000 points) beside
//   reading the same geometry rows with plain prepared SQLite.

#include "bench/mapview/CityMap.h"
#include "framework/mapview/CPMapActivityLayer.h"
#include "framework/mapview/CPMapUserDataMgr.h"
#include "framework/mapview/CPMapView.h"
#include "framework/widgets/CPBubbleInfoPanel.h"
#include "mapengine/ActivityLine.h"
#include "mapengine/DispEnv.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/MapMgr.h"
#include "mapengine/UserLine.h"
#include "platform/ScreenSize.h"
#include "projectdb/CPGpsLine.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPProject.h"
#include "projectdb/KZX2_Global.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kPoints = 5000;
constexpr int kLines = 500;
constexpr int kVertices = 2000;
// kVertices has to be a multiple of this: BenchProject stores full rows and has no step for a
// remainder. 2000 / 20 gives 100 rows per line.
constexpr int kPositionsPerRow = 20;
// About 440 pixels for the city's 0.2 degrees: a 5 km scale bar.
constexpr double kZoom = 2222.4;
// The benchmark argument, 0 or 1, indexes this array and s_scenes alike.
const char* const kScreens[] = {"240x320", "480x640"};

// Vertices of line i: a random walk of 0.0001 degree steps inside the city.
std::vector<std::pair<double, double>> lineVertices(int i)
{
    QRandomGenerator random(static_cast<quint32>(i + 1));
    // The start keeps 0.01 degrees of longitude and 0.005 of latitude away from the city's edges,
    // so that a walk is less likely to begin by running along the border.
    double lon = bench::kCityLon - 0.09 + 0.18 * random.generateDouble();
    double lat = bench::kCityLat - 0.045 + 0.09 * random.generateDouble();
    double heading = random.generateDouble() * 2 * M_PI;
    std::vector<std::pair<double, double>> vertices;
    vertices.reserve(kVertices);
    for (int k = 0; k < kVertices; ++k) {
        // Each step turns by at most 0.3 radians either way, which gives smooth bends instead of a
        // jagged scribble.
        heading += (random.generateDouble() - 0.5) * 0.6;
        // A walk that reaches the border is held there until its heading leads back inside, so the
        // line keeps its full vertex count but may run along the edge.
        lon = std::clamp(lon + 0.0001 * std::cos(heading), bench::kCityLon - 0.1,
                         bench::kCityLon + 0.1);
        lat = std::clamp(lat + 0.0001 * std::sin(heading), bench::kCityLat - 0.05,
                         bench::kCityLat + 0.05);
        vertices.emplace_back(lon, lat);
    }
    return vertices;
}

// Scatters the points without repeats, since 37 and 91 share no factor with 5000. For i = 200 the
// remainders are 2400 and 3200, which puts the point 0.004 degrees west and 0.014 north of the
// centre.
std::pair<double, double> pointAt(int i)
{
    return {bench::kCityLon - 0.1 + 0.2 * ((i * 37) % kPoints) / kPoints,
            bench::kCityLat - 0.05 + 0.1 * ((i * 91) % kPoints) / kPoints};
}

// The ordinary layer filled directly with full-detail objects, and the collected line.
void fillLayers(CPMapUserDataMgr& mgr)
{
    CPMapUserLayer* layer = mgr.AddLayer(7);
    for (int i = 0; i < kPoints; ++i) {
        CPGpsPoint point;
        point.m_name = QStringLiteral("P%1").arg(i);
        std::tie(point.m_pos.dLon, point.m_pos.dLat) = pointAt(i);
        // Points take the ids 1 to 5000 and the lines below continue from 5001 to 5500, so ids do
        // not clash within the layer.
        layer->AddPoint(&point, static_cast<unsigned>(i + 1));
    }
    for (int i = 0; i < kLines; ++i) {
        auto* line = static_cast<CUserLine*>(layer->GetUserLayer()->AddUser(DataLine));
        line->m_id = static_cast<uint32_t>(kPoints + i + 1);
        const auto vertices = lineVertices(i);
        // The count is set before the vertices, because the loop then writes them by index.
        line->SetPtCount(kVertices);
        for (int k = 0; k < kVertices; ++k) {
            const MAP_POINT pt = CPMapUserLayer::ToMapPoint(vertices[k].first, vertices[k].second);
            line->SetPiont(k, &pt);
        }
    }
    CPGpsLine collected;
    collected.m_name = QStringLiteral("collecting");
    // The line is added under id 1 and fetched back by that id, to have the engine's object that
    // the vertices are appended to.
    CPMapActivityLayer* activity = mgr.GetActivityLayer(10);
    activity->AddActivityLine(&collected, 1);
    CActivityLine* track = activity->GetActivityLine(1);
    // Index 500 is one past the last ordinary line, so the collected track follows a walk of its
    // own.
    for (const auto& vertex : lineVertices(kLines))
        track->AddPt(CPMapUserLayer::ToMapPoint(vertex.first, vertex.second));
}

// One view per screen over the city, with its layers.
struct Scene
{
    // The screen override comes first, because the size given to the view is read from it. The
    // bubble and control panels are put away so that the frames measure the map, and the zoom is
    // set once the layers are filled.
    explicit Scene(int screen)
    {
        platform::setScreenOverride(QString::fromLatin1(kScreens[screen]));
        const QSize size = platform::screenSize();
        view = std::make_unique<CPMapView>(nullptr);
        view->resize(size);
        view->show();
        view->HideBubbleInfoPanel();
        view->ShowControlPanel(false, false);
        mgr = std::make_unique<CPMapUserDataMgr>(nullptr);
        fillLayers(*mgr);
        view->ZoomTo(bench::kCityLon, bench::kCityLat, kZoom);
        // Handles the events left pending by showing and resizing the view, so they do not land in
        // the first timed iteration.
        QCoreApplication::processEvents();
    }
    // The members are released by hand because they would otherwise outlive this body, and the
    // screen override would be lifted while the view still exists. The data manager goes before
    // the view, the reverse of how they were made.
    ~Scene()
    {
        mgr.reset();
        view.reset();
        platform::setScreenOverride(QString());
    }
    std::unique_ptr<CPMapView> view;
    std::unique_ptr<CPMapUserDataMgr> mgr;
};

// One scene at a time: the engine's screen size is global.
std::unique_ptr<Scene> s_scenes[2];

// Builds the scene on first request and keeps it for later calls, as the library may run a
// benchmark function several times while it settles the iteration count. Asking for one screen
// destroys the other's scene first, so a reference obtained earlier for that other screen is dead
// afterwards.
Scene& scene(int screen)
{
    if (!s_scenes[screen]) {
        s_scenes[1 - screen].reset();
        s_scenes[screen] = std::make_unique<Scene>(screen);
    }
    return *s_scenes[screen];
}

// A move has no button of its own, hence NoButton, while the left button is reported as held,
// which marks it as a drag. sendEvent delivers directly, so the view has handled the move when
// this returns.
void sendMove(QWidget& widget, QPointF point)
{
    QMouseEvent move(QEvent::MouseMove, point, widget.mapToGlobal(point), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(&widget, &move);
}

void BM_DragFrame(benchmark::State& state)
{
    CPMapView& view = *scene(static_cast<int>(state.range(0))).view;
    const QPointF start(view.width() / 2.0, view.height() / 2.0);
    // The press before the loop opens the drag that the timed moves continue.
    QMouseEvent press(QEvent::MouseButtonPress, start, view.mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view, &press);
    int step = 0;
    for (auto _ : state) {
        // The pointer alternates between 1 and 0 pixels from the start, so every move changes the
        // position but the map does not drift away over many iterations.
        sendMove(view, start + QPointF(++step % 2, 0));
        // repaint() paints at once; update() would only queue a paint event, and the loop would
        // miss the painting.
        view.repaint();
    }
    // The scene is reused by later benchmarks, so the drag is closed and the view refreshed before
    // leaving.
    QMouseEvent release(QEvent::MouseButtonRelease, start, view.mapToGlobal(start), Qt::LeftButton,
                        Qt::NoButton, {});
    QCoreApplication::sendEvent(&view, &release);
    view.NeedRefreshMap(false, true);
}

// The peer: a plain widget that paints a window of an RGB16 image of the same buffer size.
class PlainImageWidget : public QWidget
{
public:
    explicit PlainImageWidget(const QImage& image) : m_image(image) {}
    int shift = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Centres the widget's window in the larger image, then moves it by the shift. With a 360
        // x 480 image and a 240 x 320 widget the origin is (60, 80), and a shift of 1 makes it
        // (59, 80), so the picture moves one pixel to the right.
        const QPoint origin((m_image.width() - width()) / 2 - shift,
                            (m_image.height() - height()) / 2);
        painter.drawImage(QPoint(0, 0), m_image, QRect(origin, size()));
    }

private:
    QImage m_image;
};

void BM_PlainDrawImage(benchmark::State& state)
{
    CPMapView& view = *scene(static_cast<int>(state.range(0))).view;
    const QSize buffer = view.bufferSize();
    // The first QImage merely wraps the engine's buffer, at two bytes per pixel. copy() gives the
    // widget pixels of its own, which later engine drawing or the end of the scene cannot touch.
    const QImage image =
        QImage(reinterpret_cast<const uchar*>(view.GetMapEnv()->GetDisplayMem()), buffer.width(),
               buffer.height(), buffer.width() * 2, QImage::Format_RGB16)
            .copy();
    PlainImageWidget plain(image);
    plain.resize(view.size());
    plain.show();
    QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        // The same one-pixel alternation as in BM_DragFrame, so both paint a moved window each
        // time.
        plain.shift = ++step % 2;
        plain.repaint();
    }
}

void BM_FullRefresh(benchmark::State& state)
{
    CPMapView& view = *scene(static_cast<int>(state.range(0))).view;
    for (auto _ : state)
        view.NeedRefreshMap(false, true);
}

void BM_DataOnlyRefresh(benchmark::State& state)
{
    CPMapView& view = *scene(static_cast<int>(state.range(0))).view;
    // Starts from a completely drawn map, so the loop measures redrawing the data alone.
    view.NeedRefreshMap(false, true);
    for (auto _ : state)
        view.NeedRefreshMap(true, true);
}

// A project of 5000 points and 500 lines of 2000 positions written in rows of 20, in a folder on
// tmpfs so the setup's many small commits do not wait for the disk.
class BenchProject
{
public:
    // Qt replaces the XXXXXX with a unique suffix, and the folder is deleted along with this
    // object. It is declared before m_project, so the project is destroyed first, while its folder
    // still exists.
    BenchProject() : m_dir(QStringLiteral("/dev/shm/sondrix-bench-XXXXXX"))
    {
        m_project.SetDirPath(m_dir.path());
        m_project.SetFileName(QStringLiteral("Bench.kzx2"));
        m_project.SetName(QStringLiteral("Bench"));
        m_ok = m_project.Load() && m_project.UpdateProjectInfo();
        // m_ok in the loop conditions stops the setup at the first failure. The id lists may then
        // be incomplete, so ok() has to be checked before they are used.
        for (int i = 0; m_ok && i < kPoints; ++i) {
            CPGpsPoint point;
            point.m_name = QStringLiteral("P%1").arg(i);
            std::tie(point.m_pos.dLon, point.m_pos.dLat) = pointAt(i);
            m_ok = m_project.InsertPoint(point, true);
            // The id is read after the insert and kept, because both read benchmarks look the
            // geometry up by it.
            m_pointIds.push_back(point.m_id);
        }
        for (int i = 0; m_ok && i < kLines; ++i) {
            CPGpsLine line;
            line.m_name = QStringLiteral("L%1").arg(i);
            m_ok = m_project.InsertLine(line);
            m_lineIds.push_back(line.m_id);
            PosList row;
            for (const auto& vertex : lineVertices(i)) {
                PositionInfo* pos = PositionInfo::AllocPosInfo();
                // Constructs a default PositionInfo in the storage just obtained, so the fields
                // not set below have defined values.
                new (pos) PositionInfo();
                pos->dLon = vertex.first;
                pos->dLat = vertex.second;
                row.push_back(pos);
                if (row.size() == kPositionsPerRow) {
                    m_ok = m_ok && m_project.AppendGeometryPts(row, line.m_id);
                    // Runs even when the append fails, to release the positions. The size test
                    // above depends on the row starting again from empty.
                    KZX2_Global::ClearPosLst(row);
                }
            }
        }
    }
    bool ok() const { return m_ok; }
    CPProject& project() { return m_project; }
    QString file() const { return m_dir.filePath(QStringLiteral("Bench.kzx2")); }
    const std::vector<int>& pointIds() const { return m_pointIds; }
    const std::vector<int>& lineIds() const { return m_lineIds; }

private:
    QTemporaryDir m_dir;
    CPProject m_project;
    bool m_ok = false;
    std::vector<int> m_pointIds;
    std::vector<int> m_lineIds;
};

std::unique_ptr<BenchProject> s_benchProject;

// The project is written when a benchmark first needs it, so a run filtered to the drawing
// benchmarks does not pay for it. A failed setup is kept as well, and is not tried again.
BenchProject& benchProject()
{
    if (!s_benchProject)
        s_benchProject = std::make_unique<BenchProject>();
    return *s_benchProject;
}

// The layer takes a plain function as its callback, which cannot carry a project with it, so the
// project is handed over through this variable. It is set while BM_FillLayerFromProject runs and
// null otherwise.
CPProject* s_project = nullptr;
CPProject* currentProject()
{
    return s_project;
}

void BM_FillLayerFromProject(benchmark::State& state)
{
    BenchProject& stored = benchProject();
    if (!stored.ok()) {
        state.SkipWithError("the project could not be written");
        return;
    }
    // The layer manager below shares the engine's user map with the views' managers.
    s_scenes[0].reset();
    s_scenes[1].reset();
    s_project = &stored.project();
    // Has to be in place before AddLine: the lines passed below carry an id and no vertices, so
    // the layer must get the geometry from the current project.
    CPMapUserLayer::SetCurrentProjectCallFun(currentProject);
    CPMapUserDataMgr mgr(nullptr);
    CPMapUserLayer* layer = mgr.AddLayer(7);
    int64_t vertices = 0;
    double pointsMs = 0;
    double linesMs = 0;
    for (auto _ : state) {
        // Empties the layer so that the same ids can be added again. This counts towards the
        // iteration time but towards neither points_ms nor lines_ms.
        layer->Clear();
        QElapsedTimer clock;
        clock.start();
        for (int id : stored.pointIds()) {
            CPGpsPoint point;
            // A point's position is read here by the caller, unlike a line's vertices, so
            // points_ms covers both the database read and the insertion.
            stored.project().GetGeometryData(point.m_pos, id);
            layer->AddPoint(&point, static_cast<unsigned>(id));
        }
        // Nanoseconds to milliseconds. The sum runs over all iterations and is divided by their
        // number at the end.
        pointsMs += clock.nsecsElapsed() * 1e-6;
        clock.restart();
        for (int id : stored.lineIds()) {
            CPGpsLine line;
            line.m_id = id;
            layer->AddLine(&line, static_cast<unsigned>(id), false);
        }
        linesMs += clock.nsecsElapsed() * 1e-6;
        // Counting what the layer kept is bookkeeping, so the clock is stopped for it. The count
        // restarts from zero each time, and the counter therefore reports one fill, not the sum of
        // all.
        state.PauseTiming();
        vertices = 0;
        for (int id : stored.lineIds())
            vertices +=
                static_cast<CUserLine*>(layer->GetUserLayer()->GetUserData(id))->GetPtCount();
        state.ResumeTiming();
    }
    state.counters["line_vertices_kept"] = static_cast<double>(vertices);
    state.counters["points_ms"] = pointsMs / static_cast<double>(state.iterations());
    state.counters["lines_ms"] = linesMs / static_cast<double>(state.iterations());
    // Takes the callback away before the pointer behind it is cleared, so that later code does not
    // reach this project through either.
    CPMapUserLayer::SetCurrentProjectCallFun(nullptr);
    s_project = nullptr;
}

void BM_PlainSqliteRead(benchmark::State& state)
{
    BenchProject& stored = benchProject();
    if (!stored.ok()) {
        state.SkipWithError("the project could not be written");
        return;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(stored.file().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // sqlite3_open_v2 usually hands back a handle even when it fails, and that handle still
        // has to be closed.
        sqlite3_close(db);
        state.SkipWithError("cannot open the project with sqlite3");
        return;
    }
    sqlite3_stmt* select = nullptr;
    // Prepared once, outside the timing, and reused for every id. The order by ID returns a line's
    // rows in the order they were appended.
    sqlite3_prepare_v2(db,
                       "select PT_COUNT, GEOMETRY from Geometry where gis_data_id = ? "
                       "ORDER BY ID ASC",
                       -1, &select, nullptr);
    int64_t positions = 0;
    int64_t bytes = 0;
    double partMs[2] = {0, 0};
    for (auto _ : state) {
        // Reset per iteration, so the positions and bytes counters describe a single pass over the
        // project.
        positions = 0;
        bytes = 0;
        int part = 0;
        // The order matters: the first list's time goes to partMs[0], reported as points_ms, and
        // the second's to partMs[1], reported as lines_ms.
        for (const std::vector<int>* ids : {&stored.pointIds(), &stored.lineIds()}) {
            QElapsedTimer clock;
            clock.start();
            for (int id : *ids) {
                sqlite3_bind_int(select, 1, id);
                while (sqlite3_step(select) == SQLITE_ROW) {
                    positions += sqlite3_column_int(select, 0);
                    const void* blob = sqlite3_column_blob(select, 1);
                    // The blob is fetched but not decoded, so this measures the bare database
                    // read; the call keeps the compiler from dropping the result.
                    benchmark::DoNotOptimize(blob);
                    bytes += sqlite3_column_bytes(select, 1);
                }
                // A stepped statement must be reset before the next id can be bound to it.
                sqlite3_reset(select);
            }
            partMs[part++] += clock.nsecsElapsed() * 1e-6;
        }
    }
    state.counters["points_ms"] = partMs[0] / static_cast<double>(state.iterations());
    state.counters["lines_ms"] = partMs[1] / static_cast<double>(state.iterations());
    state.counters["positions"] = static_cast<double>(positions);
    state.counters["bytes"] = static_cast<double>(bytes);
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(select);
    sqlite3_close(db);
}

// The arguments are the indices into kScreens. Running 0 and then 1 for each benchmark makes
// scene() rebuild at every switch, outside the timed loops.
BENCHMARK(BM_DragFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainDrawImage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataOnlyRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillLayerFromProject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqliteRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString map = dir.filePath(QStringLiteral("city.img"));
    // One detail step gives every road two vertices, its ends, so the map stays small and the
    // layers' data makes up more of the drawing. A negative result means the file was not written.
    if (bench::writeCity(map, 100, 1) < 0) {
        qWarning("the city could not be written");
        return 1;
    }
    // The engine's drawer and the map have to exist before the first benchmark builds a view.
    CMapDrawer::CreateDrawer();
    CMapMgr* mapMgr = CMapMgr::GetMapMgr();
    mapMgr->AddMap(QFile::encodeName(map).constData());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // These globals would otherwise be destroyed after main returns, when the application object
    // and the engine are gone. So the views and the project go first, then the map manager's
    // reference, and the drawer last.
    s_scenes[0].reset();
    s_scenes[1].reset();
    s_benchProject.reset();
    CMapMgr::RelRef();
    CMapDrawer::DestroyDrawer();
    return 0;
}
