// The map page over a written map: layout, tool-bar visibility, the receiver feeding its panels,
// the collect buttons, taps on stored objects and the data button.

#include "app/collect/CPLnRecorderFrm.h"
#include "app/collect/CPRecorderPage.h"
#include "app/collect/PageHandOver.h"
#include "app/projects/CPPointDataFrm.h"
#include "app/projects/CPShapeDataFrm.h"
#include "app/shell/CPMapPage.h"
#include "app/shell/PageRegistry.h"
#include "app/tools/CPTrackDataFrm.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/CPMapUserLayer.h"
#include "framework/mapview/CPMapView.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/widgets/CPBubbleInfoPanel.h"
#include "framework/widgets/CPFrmMapDataToolbar.h"
#include "framework/widgets/CPMapControlsPanel.h"
#include "framework/widgets/CPMapInfoWidget.h"
#include "framework/widgets/CPPixmapWidget.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "mapengine/DispEnv.h"
#include "platform/DevicePaths.h"
#include "projectdb/CPGpsLine.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPWayPoint.h"
#include "projectdb/KZX2_Global.h"
#include "tests/mapengine/MapImageFixture.h"
#include "tests/support/Gcj02Reference.h"
#include "tests/support/LiveWalk.h"
#include "tests/support/PageHarness.h"
#include "tracks/TrackEx.h"
#include "tracks/TrackMan.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace MapPageTest_cpp {

using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;

namespace {

// Pacing for the replays that a test waits for with waitFor. Feeder, further down, sets all three
// values to zero instead.
const CGpsAnaThread::Pacing kFast{0, 2, 0};
// Objects are placed by small offsets from this centre. In latitude 0.001 degrees is about 111 m,
// so 0.003 is about 330 m.
constexpr double kCityLon = 116.1;
constexpr double kCityLat = 40.05;

// The harness with the real map page over a city map written into the card.
class MapPageFixture
{
public:
    // The harness is built first because it provides the card's folder. The map is written there
    // and the pages are registered before start, so all of it is in place when start-up runs; then
    // the map page is shown without an effect.
    explicit MapPageFixture(QSize screen, bool gcj02 = false) : m_harness(options(screen))
    {
        mapwriter::MapDescription city = sondrix::test::cityMapDescription(2);
        city.gcj02 = gcj02;
        QString why;
        // ASSERT cannot be used in a constructor, so a failed write is recorded as a failure and
        // the fixture carries on without a map on the card.
        const auto written = mapwriter::writeMapImage(city, &why);
        EXPECT_TRUE(written.has_value()) << why.toStdString();
        if (written)
            m_harness.root().writeFile(QStringLiteral("Storage Card/map.img"), written->image);
        m_harness.registerPage(100, [] { return new CPMapPage(); });
        // The real line recording page: the map page opens it for the line being recorded.
        m_harness.registerPage(104, [] { return new CPLnRecorderFrm(); });
        // The data pages and the layers page are test pages here, since most tests check just the
        // number of the page that opened. A test that needs the real ones registers them again
        // under the same ids.
        for (int id : {190, 191, 192, 260})
            m_harness.registerTestPage(id);
        m_harness.start(101);
        m_harness.frame().SwitchToView(100, CPPageMgr::NoEffect, false);
    }
    // The offset flag is static and outlives the fixture. An offset map leaves it at 1, which
    // would shift the positions of the next test's map.
    ~MapPageFixture() { CDispEnv::UsedOffset = 0; }

    PageHarness& harness() { return m_harness; }
    // Looked up on each call rather than stored. The result is null if page 100 is missing or of
    // another class.
    CPMapPage* page()
    {
        return qobject_cast<CPMapPage*>(m_harness.frame().getPageMgr().GetPageFromType(100));
    }
    CPMapView* view() { return page()->mapView(); }
    void centreOn(double lon, double lat, double zoom = 500)
    {
        view()->ZoomTo(lon, lat, zoom);
        view()->NeedRefreshMap(false, true);
    }
    // Goes from degrees to map units and from there to pixels of the map view. The result depends
    // on the current centre and scale, so a point computed before centreOn or a drag is wrong
    // afterwards.
    QPoint windowPointOf(double lon, double lat)
    {
        const MAP_POINT map = CPMapUserLayer::ToMapPoint(lon, lat);
        int x = 0;
        int y = 0;
        view()->MapToWin(map.x, map.y, x, y);
        return {x, y};
    }

private:
    // Static because it runs while m_harness is still being constructed from its result.
    static HarnessOptions options(QSize screen)
    {
        HarnessOptions o;
        o.screen = screen;
        return o;
    }

    PageHarness m_harness;
};

// A widget's own geometry is relative to its parent, but a grabbed image covers the whole window.
// The second argument must be an ancestor of the widget, as mapTo requires.
QRect geometryIn(QWidget* widget, QWidget* page)
{
    return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
}

class MapPageLayoutTest : public testing::TestWithParam<QSize>
{};

TEST_P(MapPageLayoutTest, PanelsToolBarAndVisibility)
{
    MapPageFixture fixture(GetParam());
    PageHarness& h = fixture.harness();
    CPMapPage* page = fixture.page();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    fixture.centreOn(kCityLon, kCityLat, 1000);
    // The expected rectangles are given in units of the 240 by 320 layout and scaled to the screen
    // under test, so one set of numbers serves both sizes.
    const auto rect = [&h](int x, int y, int w, int hgt) {
        return QRect(h.sx(x), h.sy(y), h.sx(w), h.sy(hgt));
    };
    // The pieces fit together: the map ends at x 200, where the tool bar begins, and at y 260,
    // where the panels begin. The first panel ends at 46 + 95 = 141, the second starts at 145 and
    // ends at 240, the right edge.
    EXPECT_EQ(page->mapView()->geometry(), rect(0, 0, 200, 260));
    EXPECT_EQ(page->firstInfoPanel()->geometry(), rect(46, 260, 95, 40));
    EXPECT_EQ(page->secondInfoPanel()->geometry(), rect(145, 260, 95, 40));
    EXPECT_EQ(page->toolBar()->geometry(), rect(200, 2, 41, 240));
    EXPECT_EQ(page->northArrow()->geometry(), rect(160, 5, 41, 41));
    EXPECT_EQ(page->backButton()->geometry(), rect(2, 258, 41, 41));
    EXPECT_EQ(page->toolBar()->dataBtn()->size(), QSize(h.sx(36), h.sy(36)));
    // Both coordinates use the horizontal factor, as both sides of the square button do.
    EXPECT_EQ(page->toolBar()->dataBtn()->pos(), QPoint(h.sx(3), h.sx(202)));
    EXPECT_EQ(page->firstInfoPanel()->GetTitle(), QStringLiteral("Height:"));
    EXPECT_EQ(page->secondInfoPanel()->GetTitle(), QStringLiteral("Speed:"));
    const QImage shown = h.grab();
    h.savePng(shown, QStringLiteral("map-page-%1").arg(GetParam().width()));
    // The panel's grey face under the map.
    const QRect panel = geometryIn(page->firstInfoPanel(), h.frame().window());
    EXPECT_GT(sondrix::test::countPixels(shown, panel, QColor(200, 200, 200)), 0);

    // The 10 s timer runs from the show; let it fire at once here.
    ASSERT_TRUE(page->toolBarTimer().isActive());
    // Has to be read before start(1) below, which replaces the interval as well as starting the
    // timer.
    EXPECT_EQ(page->toolBarTimer().interval(), CPMapPage::kToolBarHideMs);
    EXPECT_TRUE(page->toolBarTimer().isSingleShot());
    page->toolBarTimer().start(1);
    ASSERT_TRUE(PageHarness::waitFor([&] { return page->toolBar()->isHidden(); }));
    // With the bar hidden the map takes over its strip and grows from 200 to the full 240 units.
    EXPECT_EQ(page->mapView()->geometry(), rect(0, 0, 240, 260));
    h.savePng(h.grab(), QStringLiteral("map-page-%1-full").arg(GetParam().width()));

    // A tap on the map brings the tool bar back for another 10 s.
    QTest::mouseClick(page->mapView(), Qt::LeftButton, {}, QPoint(h.sx(100), h.sy(100)));
    EXPECT_TRUE(page->toolBar()->isVisible());
    EXPECT_EQ(page->mapView()->geometry(), rect(0, 0, 200, 260));
    EXPECT_TRUE(page->toolBarTimer().isActive());

    // The second panel's list hides the tool bar while it is open.
    page->secondInfoPanel()->OnClicked();
    EXPECT_TRUE(page->toolBar()->isHidden());
    EXPECT_FALSE(page->toolBarTimer().isActive());
    page->secondInfoPanel()->OnClicked();
    EXPECT_TRUE(page->toolBar()->isVisible());
    EXPECT_TRUE(page->toolBarTimer().isActive());
}

// The screen's width becomes the test's name, 240 or 480. Test names must be unique, so another
// size of the same width would need a different name.
INSTANTIATE_TEST_SUITE_P(Screens, MapPageLayoutTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const auto& info) { return std::to_string(info.param.width()); });

// Zoom taps are taps on the map: the tool bar stays up 10 s past the last of them, so the next
// tap meant for one of its buttons reaches that button.
TEST(MapPageToolBarTest, TheFirstToolBarTapAfterAZoomIsTaken)
{
    MapPageFixture fixture(QSize(240, 320));
    PageHarness& h = fixture.harness();
    CPMapPage* page = fixture.page();
    fixture.centreOn(kCityLon, kCityLat, 1000);
    CPMapControlsPanel* zoomPanel = page->mapView()->controlPanel();
    ASSERT_NE(zoomPanel, nullptr);

    // Long after the page showed the bar has gone; zooming brings it back with the map narrowed.
    page->toolBarTimer().start(1);
    ASSERT_TRUE(PageHarness::waitFor([&] { return page->toolBar()->isHidden(); }));
    // start(1) also replaced the interval. The 10 s are put back so that a restart which keeps the
    // timer's interval does not hide the bar again after 1 ms.
    page->toolBarTimer().setInterval(CPMapPage::kToolBarHideMs);
    const double before = page->mapView()->GetScale();
    PageHarness::tap(zoomPanel->GetZoomInButton());
    EXPECT_NE(page->mapView()->GetScale(), before);
    EXPECT_TRUE(page->toolBar()->isVisible());
    EXPECT_EQ(page->mapView()->width(), h.sx(200));

    // Each zoom gives the bar its 10 s again.
    QTest::qWait(1500);
    // After the 1.5 s wait about 8.5 s should be left. The next zoom has to raise that again; if
    // it did not touch the timer, the value could only have fallen.
    const int left = page->toolBarTimer().remainingTime();
    PageHarness::tap(zoomPanel->GetZoomOutButton());
    EXPECT_GT(page->toolBarTimer().remainingTime(), left);

    // The button is tapped with no tap on the map before it. Had the bar been hidden, this tap
    // could not have opened page 260.
    PageHarness::tap(page->toolBar()->layoutBtn());
    EXPECT_EQ(h.frame().getPageMgr().GetCurrentPageType(), 260);
}

// The .chk reports of a capture: altitude and speed of the last TPV of each epoch's time.
struct EpochReport
{
    double alt = 0;
    // In metres per second, unlike the panel, which shows km/h.
    double speed = 0;
};

// The file holds one JSON object per line among other lines, which are skipped. The key is the
// first 19 characters of the time, as in YYYY-MM-DDTHH:MM:SS, which drops fractions and zone so
// that it equals what epochOf builds.
std::map<QString, EpochReport> tpvReports(const QString& chkFile)
{
    std::map<QString, EpochReport> reports;
    QFile file(sondrix::test::testDataPath(chkFile));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << chkFile.toStdString();
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.startsWith("{"))
            continue;
        const QJsonObject tpv = QJsonDocument::fromJson(line).object();
        if (tpv.value(QStringLiteral("class")).toString() != QStringLiteral("TPV") ||
            !tpv.contains(QStringLiteral("alt")))
            continue;
        // The index operator makes the entry for the first report of a second; later reports of
        // that second overwrite it, so the last one stands.
        EpochReport& report = reports[tpv.value(QStringLiteral("time")).toString().left(19)];
        report.alt = tpv.value(QStringLiteral("alt")).toDouble();
        report.speed = tpv.value(QStringLiteral("speed")).toDouble();
    }
    return reports;
}

// struct tm counts years from 1900 and months from 0, hence the two additions. The form must stay
// equal to the keys of tpvReports, or no fix finds its report.
QString epochOf(const CPGpsInfo& fix)
{
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", fix.tmUtc.tm_year + 1900,
                             fix.tmUtc.tm_mon + 1, fix.tmUtc.tm_mday, fix.tmUtc.tm_hour,
                             fix.tmUtc.tm_min, fix.tmUtc.tm_sec);
}

TEST(MapPageReplayTest, EveryFixRefreshesBothPanelsAndTheMarker)
{
    MapPageFixture fixture(QSize(240, 320));
    PageHarness& h = fixture.harness();
    CPMapPage* page = fixture.page();
    // Centred where the capture was recorded, so that the position marker falls inside the view.
    fixture.centreOn(-121.31427, 44.06890, 200);
    const std::map<QString, EpochReport> reports =
        tpvReports(QStringLiteral("nmea/ublox-8.log.chk"));
    ASSERT_FALSE(reports.empty());

    int checked = 0;
    QList<QPoint> markers;
    // Context object of the connection below. It is declared after the variables the lambda
    // captures, so it is destroyed, and the connection with it, before they are.
    QObject receiver;
    // The lambda reads the panels as soon as the signal arrives, so it relies on the page having
    // handled the same fix already. Qt calls slots in the order of their connection, and the page
    // was shown before this line.
    QObject::connect(
        h.document().GetGpsMain(), &CGPSMan::GPSUpdated, &receiver, [&](const CPGpsInfo& fix) {
            // The reports kept by tpvReports all carry an altitude, so just the fixes of mode 3
            // are compared with them.
            if (fix.nFixMode != 3)
                return;
            const auto report = reports.find(epochOf(fix));
            // ASSERT returns from the lambda, not from the test. A fix without a report is
            // therefore recorded as a failure and not counted in checked.
            ASSERT_NE(report, reports.end()) << epochOf(fix).toStdString();
            EXPECT_EQ(page->firstInfoPanel()->GetValue(),
                      QStringLiteral("    %1 m").arg(QString::number(report->second.alt, 'f', 2)))
                << epochOf(fix).toStdString();
            // Below 0.27 m/s the receiver stands still.
            const double speed =
                report->second.speed < static_cast<double>(0.27f) ? 0.0 : report->second.speed;
            // The factor 3.6 turns m/s into km/h: 2 m/s reads "  7.20 km/h". The standstill limit
            // above is a float widened to double, which differs slightly from 0.27 written as a
            // double.
            EXPECT_EQ(page->secondInfoPanel()->GetValue(),
                      QStringLiteral("  %1 km/h").arg(QString::number(speed * 3.6, 'f', 2)))
                << epochOf(fix).toStdString();
            // Moves the marker now, so the test need not wait for the view to do it.
            page->mapView()->UpdateCurrentPostion();
            if (page->mapView()->positionIcon()->isVisible())
                markers.append(page->mapView()->positionIcon()->pos());
            ++checked;
        });
    ASSERT_TRUE(h.replayCapture(QStringLiteral("nmea/ublox-8.log"), kFast));
    // The result is not looked at here. The count is checked once the receiver has stopped, when
    // it can no longer change.
    PageHarness::waitFor([&] { return checked >= 10; });
    h.stopReceiver();
    EXPECT_GE(checked, 10);
    EXPECT_EQ(markers.size(), checked) << "the marker shows on every fix";
}

TEST(MapPageSettingsTest, ChosenRowAndPannedMapReachAppIni)
{
    MapPageFixture fixture(QSize(240, 320));
    PageHarness& h = fixture.harness();
    CPMapPage* page = fixture.page();
    fixture.centreOn(kCityLon, kCityLat, 1000);

    CPMapInfoWidget* first = page->firstInfoPanel();
    // The panel's button opens its list. The chosen row takes effect with the Return key, and its
    // number is what app.ini must hold at the end.
    QTest::mouseClick(first->findChild<QPushButton*>(), Qt::LeftButton);
    ASSERT_TRUE(first->typeList()->isVisible());
    first->typeList()->setCurrentRow(2);
    QTest::keyClick(first->typeList(), Qt::Key_Return);
    EXPECT_EQ(first->GetTitle(), QStringLiteral("Direction:"));

    QWidget* map = page->mapView();
    const QPoint from(100, 130);
    // The drag runs in five moves of 8 by 5 pixels, so the last move ends at an offset of 40 by
    // 25, exactly where the button is released.
    QTest::mousePress(map, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(map, from + QPoint(8 * step, 5 * step));
    QTest::mouseRelease(map, Qt::LeftButton, {}, from + QPoint(40, 25));
    double lon = 0;
    double lat = 0;
    page->mapView()->GetCenter(lon, lat);
    EXPECT_NE(lon, kCityLon);
    const double zoom = page->mapView()->GetScale();

    // The page is left before the settings are saved, so what it hands over on leaving is in the
    // file too.
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    h.document().SaveConfig();
    const auto read = [&](const char* key) {
        QProcess crudini;
        crudini.start(QStringLiteral("crudini"),
                      {QStringLiteral("--get"),
                       QDir(platform::programFolder()).filePath(QStringLiteral("app.ini")),
                       QStringLiteral("map"), QLatin1String(key)});
        if (!crudini.waitForFinished(-1))
            return QString();
        return QString::fromUtf8(crudini.readAllStandardOutput()).trimmed();
    };
    // QProcess::execute returns a negative number if the program cannot be started, so a missing
    // tool skips the comparisons. The panel and drag checks above have run by then.
    if (QProcess::execute(QStringLiteral("crudini"), {QStringLiteral("--version")}) != 0)
        GTEST_SKIP() << "crudini is not installed";
    EXPECT_EQ(read("infoPanelFirst"), QStringLiteral("2"));
    // A tolerance of 1e-9 degrees is about 0.1 mm on the ground, so the file must keep the
    // coordinates to some nine decimals.
    EXPECT_NEAR(read("center_x").toDouble(), lon, 1e-9);
    EXPECT_NEAR(read("center_y").toDouble(), lat, 1e-9);
    EXPECT_NEAR(read("zoom").toDouble(), zoom, 1e-9);
}

TEST(CollectButtonsTest, OwnerAndRecordingGiveStatesAndEnabling)
{
    struct Case
    {
        const char* name;
        // 0 means no owner; 1, 2 and 3 stand for point, line and area. The arrays below are
        // indexed in the same order from 0, so owner n has slot n - 1.
        int owner;
        std::array<bool, 3> recording;
        // Enables all three buttons whoever owns the collection; the states stay the same, as the
        // two cases with a running line show.
        bool force;
        // 0 is nothing collected, 1 is being collected by the owner, 2 is collected but neither
        // running nor saved.
        std::array<int, 3> state;
        std::array<bool, 3> enabled;
    };
    const Case cases[] = {
        {"idle", 0, {false, false, false}, false, {0, 0, 0}, {true, true, true}},
        {"line runs, point unsaved",
         2,
         {true, true, false},
         false,
         {2, 1, 0},
         {false, true, false}},
        {"line runs, forced", 2, {true, true, false}, true, {2, 1, 0}, {true, true, true}},
        {"area owns, nothing yet",
         3,
         {false, false, false},
         false,
         {0, 0, 0},
         {false, false, true}},
        {"no owner, line unsaved", 0, {false, true, false}, false, {0, 2, 0}, {true, true, true}},
    };
    for (const Case& c : cases) {
        // In the second case the line owns the collection and both point and line hold data: the
        // point's slot gives 2, the line's 1 and the area's 0, and just the line's button is
        // enabled. Without an owner all three are enabled, even with an unsaved line.
        const CollectButtons buttons = CollectButtons::For(c.owner, c.recording, c.force);
        EXPECT_EQ(buttons.state, c.state) << c.name;
        EXPECT_EQ(buttons.enabled, c.enabled) << c.name;
    }
}

// Positions of a stored line or area, in the list's own records.
PosList positionsOf(std::initializer_list<std::pair<double, double>> lonLats)
{
    PosList list;
    for (const auto& [lon, lat] : lonLats) {
        // The records are allocated one by one and belong to the caller, who frees them with
        // KZX2_Global::ClearPosLst once the object has been stored.
        PositionInfo* pos = PositionInfo::AllocPosInfo();
        pos->dLon = lon;
        pos->dLat = lat;
        list.push_back(pos);
    }
    return list;
}

TEST(MapPageTapTest, StoredObjectsOpenTheirDataPagesAndNothingHidesTheBubble)
{
    MapPageFixture fixture(QSize(240, 320));
    PageHarness& h = fixture.harness();
    CPMapPage* page = fixture.page();
    CPGisRecordCtrl* ctrl = h.document().GetRecordCtrl();
    CPProject* project = ctrl->GetCurrentProject();
    ASSERT_NE(project, nullptr);

    // A pond, a well east of it and a road south of it, stored as rows of the project.
    const double d = 0.001;
    CPGpsPolygon pond;
    pond.m_name = QStringLiteral("Pond");
    pond.m_featureTypeId = ctrl->GetDefaultRegionFeatureID();
    // A square of 0.002 degrees around the city centre, so a tap on the centre falls well inside
    // the area and away from its edges.
    pond.m_posList = positionsOf({{kCityLon - d, kCityLat - d},
                                  {kCityLon + d, kCityLat - d},
                                  {kCityLon + d, kCityLat + d},
                                  {kCityLon - d, kCityLat + d}});
    CPGpsPoint well;
    well.m_name = QStringLiteral("Well");
    well.m_featureTypeId = ctrl->GetDefaultPointFeatureID();
    // The well lies 0.002 degrees east of the pond's edge, so that a tap on one does not find the
    // other.
    well.m_pos.dLon = kCityLon + 0.003;
    well.m_pos.dLat = kCityLat;
    CPGpsLine road;
    road.m_name = QStringLiteral("Road");
    road.m_featureTypeId = ctrl->GetDefaultLineFeatureID();
    const double roadLat = kCityLat - 0.003;
    // The vertices lie at -0.004, -0.002 and +0.004 from the centre. The road is tapped at +0.001,
    // between two vertices, so the hit has to come from the segment.
    road.m_posList = positionsOf(
        {{kCityLon - 0.004, roadLat}, {kCityLon - 0.002, roadLat}, {kCityLon + 0.004, roadLat}});
    ASSERT_TRUE(project->InsertPolygon(pond));
    ASSERT_TRUE(project->InsertPoint(well, true));
    ASSERT_TRUE(project->InsertLine(road));
    // The position lists are no longer needed once the rows are stored. The ids used below stay in
    // the objects.
    KZX2_Global::ClearPosLst(pond.m_posList);
    KZX2_Global::ClearPosLst(road.m_posList);
    // The rows were inserted straight into the project, so the map's layers have to be brought up
    // to date before a tap can find them.
    ctrl->UpdateMapLayersWithCurPro();
    ctrl->ShowCurProjectDataInMap();
    fixture.centreOn(kCityLon, kCityLat, 20000);

    CPBubbleInfoPanel* bubble = page->mapView()->bubblePanel();
    ASSERT_NE(bubble, nullptr);
    // A bubble with no results asks for row 0; with no hits the page stays on the map.
    page->mapView()->ShowBubbleInfoPanel({}, MAP_POINT{0, 0});
    // Set to a known value first, so that the check below can tell whether the button changed it.
    CPDataListWords::m_iListMode = 0;
    QTest::mouseClick(bubble->infoButton(), Qt::LeftButton);
    EXPECT_EQ(h.frame().getPageMgr().GetCurrentPageType(), 100);
    EXPECT_EQ(CPDataListWords::m_iListMode, 0);
    page->mapView()->HideBubbleInfoPanel();

    const QPoint atPond = fixture.windowPointOf(kCityLon, kCityLat);
    ASSERT_TRUE(page->mapView()->rect().contains(atPond));
    QTest::mouseClick(page->mapView(), Qt::LeftButton, {}, atPond);
    ASSERT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->ShownText(), QStringLiteral("Pond"));
    // The bubble stands on the tapped point: centred over it, with its lower edge just touching.
    // QRect::bottom is y + height - 1, hence the 1 added: y 20 and height 30 give bottom 49, and
    // the tap is at 50.
    EXPECT_EQ(bubble->x() + bubble->width() / 2, atPond.x());
    EXPECT_EQ(bubble->geometry().bottom() + 1, atPond.y());

    // A tap far from every object hides it.
    QTest::mouseClick(page->mapView(), Qt::LeftButton, {}, atPond - QPoint(60, 60));
    EXPECT_FALSE(bubble->isVisible()) << bubble->ShownText().toStdString();

    // The tap points are computed once, before the loop. They stay right because nothing in the
    // loop moves or scales the map.
    const struct
    {
        const char* name;
        QPoint tap;
        int id;
        int dataPage;
    } objects[] = {
        {"Pond", atPond, pond.m_id, 192},
        {"Well", fixture.windowPointOf(well.m_pos.dLon, well.m_pos.dLat), well.m_id, 190},
        {"Road", fixture.windowPointOf(kCityLon + 0.001, roadLat), road.m_id, 191},
    };
    for (const auto& object : objects) {
        SCOPED_TRACE(object.name);
        ASSERT_TRUE(page->mapView()->rect().contains(object.tap));
        QTest::mouseClick(page->mapView(), Qt::LeftButton, {}, object.tap);
        ASSERT_TRUE(bubble->isVisible());
        EXPECT_EQ(bubble->ShownText(), QLatin1String(object.name));
        // Cleared in each round, so that the mode found afterwards was set by this click and not
        // by the previous object's.
        CPDataListWords::m_iListMode = 0;
        QTest::mouseClick(bubble->infoButton(), Qt::LeftButton);
        EXPECT_EQ(CPDataListWords::m_iListMode, CPDataListWords::ProjectObjects);
        EXPECT_EQ(CPDataListWords::m_iSelDataId, object.id);
        EXPECT_EQ(h.frame().getPageMgr().GetCurrentPageType(), object.dataPage);
        ASSERT_TRUE(h.frame().GoBack(false));
    }
    // Both are static and would otherwise carry over into the next test's data pages.
    CPDataListWords::m_iListMode = 0;
    CPDataListWords::m_iSelDataId = 0;
}

// A waypoint has no data page: its info button sets the data pages' list mode to the current
// project's objects all the same, and the map stays.
TEST(MapPageTapTest, AWaypointsInfoButtonSetsTheListModeAndStaysOnTheMap)
{
    MapPageFixture fixture(QSize(240, 320));
    PageHarness& h = fixture.harness();
    CPMapPage* page = fixture.page();
    CPMapUserDataMgr* layers = h.document().GetRecordCtrl()->GetMapUserDatMgr();
    CPMapUserLayer* wayPoints = layers->GetDefaultWayPointLayer();
    // Both switches are set here, so the test does not depend on the state in which the layer is
    // created.
    wayPoints->SetVisible(true);
    wayPoints->SetSelectable(true);
    CPWayPoint spring;
    spring.m_name = QStringLiteral("Spring");
    spring.m_pos.dLon = kCityLon;
    spring.m_pos.dLat = kCityLat;
    // Put straight into the layer under id 7, with no row in the project behind it.
    wayPoints->AddWayPoint(&spring, 7);
    fixture.centreOn(kCityLon, kCityLat, 20000);

    CPBubbleInfoPanel* bubble = page->mapView()->bubblePanel();
    ASSERT_NE(bubble, nullptr);
    QTest::mouseClick(page->mapView(), Qt::LeftButton, {},
                      fixture.windowPointOf(kCityLon, kCityLat));
    ASSERT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->ShownText(), QStringLiteral("Spring"));
    CPDataListWords::m_iListMode = 0;
    QTest::mouseClick(bubble->infoButton(), Qt::LeftButton);
    EXPECT_EQ(CPDataListWords::m_iListMode, 5);
    // This differs from the empty bubble in the test above: there the list mode stays 0, here it
    // is set although no page opens.
    EXPECT_EQ(h.frame().getPageMgr().GetCurrentPageType(), 100);
    CPDataListWords::m_iListMode = 0;
}

TEST(MapPageDataButtonTest, CentresOnTheOffsetFixOnlyWithAValidFix)
{
    MapPageFixture fixture(QSize(240, 320), true);
    PageHarness& h = fixture.harness();
    CPMapPage* page = fixture.page();
    // Without the offset in use, the expected shift at the end would have nothing to act on, so
    // this is settled before anything else.
    ASSERT_EQ(CDispEnv::UsedOffset, 1) << "the written map is in offset coordinates";
    fixture.centreOn(kCityLon, kCityLat, 1000);

    // No fix yet: nothing moves.
    double lon = 0;
    double lat = 0;
    page->mapView()->GetCenter(lon, lat);
    QTest::mouseClick(page->toolBar()->dataBtn(), Qt::LeftButton);
    double afterLon = 0;
    double afterLat = 0;
    page->mapView()->GetCenter(afterLon, afterLat);
    // Exact comparison is right here: with no fix, the button must not touch the centre at all,
    // not even by rounding.
    EXPECT_DOUBLE_EQ(afterLon, lon);
    EXPECT_DOUBLE_EQ(afterLat, lat);

    const QList<sondrix::test::WalkFix> walk =
        sondrix::test::straightWalk(kCityLat, kCityLon, 3, 1e-5);
    ASSERT_TRUE(h.replayWalk(walk, QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC), kFast));
    CPGpsInfo fix;
    ASSERT_TRUE(PageHarness::waitFor([&] { return h.document().GetGpsMain()->GetGPSInfo(fix); }));
    h.stopReceiver();
    // Further fixes may arrive between the wait and the stop. Reading again with the receiver
    // stopped gives the fix that the button will use.
    h.document().GetGpsMain()->GetGPSInfo(fix);
    QTest::mouseClick(page->toolBar()->dataBtn(), Qt::LeftButton);
    double offsetLat = 0;
    double offsetLon = 0;
    // The expected place comes from a separate reference implementation. It takes and returns
    // latitude first, whereas GetCenter gives longitude first.
    Gcj02Reference::shift(fix.dLat, fix.dLon, offsetLat, offsetLon);
    page->mapView()->GetCenter(afterLon, afterLat);
    // The map centre is kept in whole map units (1e-5 degrees at most).
    EXPECT_NEAR(afterLon, offsetLon, 2e-5);
    EXPECT_NEAR(afterLat, offsetLat, 2e-5);
    // The shift in longitude must be more than five times the 2e-5 allowed above, so a centre left
    // at the unshifted fix could not pass.
    EXPECT_GT(std::abs(offsetLon - fix.dLon), 1e-4) << "the offset is visible at this place";
}

} // namespace

namespace {

// The receiver fed synchronously, one published fix per epoch; an epoch without a fix closes
// the stream so that its last fix is published.
class Feeder
{
public:
    explicit Feeder(CGPSMan& gps) : m_gps(gps)
    {
        gps.Reader().SetPacing(CGpsAnaThread::Pacing{0, 0, 0});
    }
    // The list is taken by value because the closing epoch is appended to it. It must not be
    // empty, since last() is read first.
    void feed(QList<sondrix::test::WalkFix> fixes)
    {
        sondrix::test::WalkFix closing = fixes.last();
        // In NMEA a fix quality of 0 and a mode of 1 both mean that there is no fix.
        closing.quality = 0;
        closing.fixMode = 1;
        fixes.append(closing);
        const QByteArray bytes = sondrix::test::nmeaWalk(fixes, m_clock);
        // The clock moves on by one second per epoch, the closing one included: three fixes
        // advance it by 4 s. The next feed therefore starts later than anything sent before.
        m_clock = m_clock.addSecs(fixes.size());
        m_gps.Reader().FeedBytes(bytes.constData(), static_cast<int>(bytes.size()));
    }

private:
    CGPSMan& m_gps;
    // Dated as a live receiver reports: the week-rollover rule moves earlier days on.
    QDateTime m_clock = sondrix::test::liveWalkStart(QTime(8, 0));
};

// Finished lines of the project; a line being collected has STATE 1.
int storedLines(const QString& database)
{
    // Counted by the sqlite3 tool from the database file, so a line kept only in the program's
    // memory does not count.
    QProcess tool;
    tool.start(
        QStringLiteral("sqlite3"),
        {database, QStringLiteral("select count(*) from Gis_Data where TYPE = 2 and STATE = 0;")});
    tool.waitForFinished(-1);
    // A failed run gives empty output and thus 0. Callers compare a count taken before with one
    // taken after.
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed().toInt();
}

// Restores the process-wide collection state whatever the test left.
struct CollectionStateGuard
{
    // The destructor also runs when an ASSERT ends the test early, so an owner left behind cannot
    // disable the buttons of the next test.
    ~CollectionStateGuard() { CPGisRecorder::threadBelong = ThreadBelongNone; }
};

} // namespace

TEST(MapPageCollectTest, ButtonsFollowTheOwnerAndTheUnsavedObjects)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps installs it)";
    // Declared before the fixture and therefore destroyed after it: the owner is reset when the
    // pages and recorders are gone.
    CollectionStateGuard guard;
    MapPageFixture fixture(QSize(240, 320));
    PageHarness& h = fixture.harness();
    CPMapPage* page = fixture.page();
    CPGisRecordCtrl& ctrl = *h.document().GetRecordCtrl();
    ASSERT_NE(ctrl.GetCurrentProject(), nullptr);
    const QString database = ctrl.GetCurrentProject()->GetDbFullPath();
    CPFrmMapDataToolbar& bar = *page->toolBar();
    Feeder feeder(*h.document().GetGpsMain());
    constexpr double lat = 30.5;
    constexpr double lon = 114.3;
    // The receiver holds a valid position before the first button is pressed.
    feeder.feed(sondrix::test::straightWalk(lat, lon, 3, 1e-5));

    struct Step
    {
        const char* name;
        std::function<void()> act;
        int owner;
        std::array<int, 3> state;
        std::array<bool, 3> enabled;
    };
    // The steps build on each other and cannot be reordered. For the point they go from owner 1
    // with state 0, to state 1 once a fix is averaged, to owner 0 with state 2 after the stop. The
    // line then starts while the point stays at 2 with its button disabled.
    const Step steps[] = {
        {"point button with no owner starts the point",
         [&] { QTest::mouseClick(bar.collectPointBtn(), Qt::LeftButton); },
         1,
         {0, 0, 0},
         {true, false, false}},
        {"the point averages a fix",
         [&] { feeder.feed(sondrix::test::straightWalk(lat, lon, 2, 1e-6)); },
         1,
         {1, 0, 0},
         {true, false, false}},
        {"another kind's slot does nothing",
         [&] { page->OnCollectLineClicked(); },
         1,
         {1, 0, 0},
         {true, false, false}},
        {"the point stops unsaved",
         [&] { ctrl.GetPointRecorder()->Stop(); },
         0,
         {2, 0, 0},
         {true, true, true}},
        {"a line starts beside the unsaved point",
         [&] { QTest::mouseClick(bar.collectLineBtn(), Qt::LeftButton); },
         2,
         {2, 0, 0},
         {false, true, false}},
        {"vertices come in",
         [&] { feeder.feed(sondrix::test::straightWalk(lat + 3e-5, lon, 6, 1e-4)); },
         2,
         {2, 1, 0},
         {false, true, false}},
        {"the area's slot does nothing",
         [&] { page->OnCollectPolygonClicked(); },
         2,
         {2, 1, 0},
         {false, true, false}},
    };
    for (const Step& step : steps) {
        step.act();
        // The owner, the page's computed states and the real buttons are compared in turn, so a
        // right computation that never reached the tool bar shows up as well.
        EXPECT_EQ(static_cast<int>(CPGisRecorder::threadBelong), step.owner) << step.name;
        EXPECT_EQ(page->collectButtons().state, step.state) << step.name;
        EXPECT_EQ(page->collectButtons().enabled, step.enabled) << step.name;
        EXPECT_EQ(bar.collectPointBtn()->isEnabled(), step.enabled[0]) << step.name;
        EXPECT_EQ(bar.collectLineBtn()->isEnabled(), step.enabled[1]) << step.name;
        EXPECT_EQ(bar.collectPolygonBtn()->isEnabled(), step.enabled[2]) << step.name;
    }

    // A tap on the line being recorded opens its recording page.
    // Far enough along the line from the unsaved point.
    fixture.centreOn(lon, lat + 5e-4, 100000);
    // The line started 3e-5 degrees north of the point and took six fixes 1e-4 apart, so it
    // reaches 5.3e-4. The tap at 5e-4 is still on it.
    const QPoint onLine = fixture.windowPointOf(lon, lat + 5e-4);
    // At least 30 pixels have to separate the tap from the unsaved point, or the tap might find
    // the point instead.
    ASSERT_GT((fixture.windowPointOf(lon, lat) - onLine).manhattanLength(), 30);
    QTest::mouseClick(page->mapView(), Qt::LeftButton, {}, onLine);
    ASSERT_FALSE(page->hits().isEmpty());
    // The hit is marked as belonging to the running collection. That sends the info button to the
    // recording page 104 rather than to a data page, and no stored id is selected.
    EXPECT_TRUE(page->hits().first().isActivity);
    EXPECT_EQ(page->hits().first().type, 2);
    ASSERT_TRUE(page->mapView()->bubblePanel()->isVisible());
    QTest::mouseClick(page->mapView()->bubblePanel()->infoButton(), Qt::LeftButton);
    EXPECT_EQ(h.frame().getPageMgr().GetCurrentPageType(), 104);
    EXPECT_EQ(page->selectedDataId(), 0);
    const auto* linePage = qobject_cast<CPRecorderPage*>(h.frame().GetCurrentView());
    ASSERT_NE(linePage, nullptr);
    EXPECT_FALSE(linePage->ShowOnMapEntry()) << "opened from the map: no way back onto it";
    ASSERT_TRUE(h.frame().GoBack(false));
    ASSERT_EQ(h.frame().getPageMgr().GetCurrentPageType(), 100);

    // The line's own button saves it and frees all three.
    const int before = storedLines(database);
    QTest::mouseClick(bar.collectLineBtn(), Qt::LeftButton);
    EXPECT_EQ(storedLines(database), before + 1);
    EXPECT_EQ(static_cast<int>(CPGisRecorder::threadBelong), 0);
    EXPECT_EQ(page->collectButtons().enabled, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(page->collectButtons().state[1], 0);
}

namespace {

// Takes the factory from the program's own page table, so the test shows the page the program
// would make. An unknown id, or a row without a factory, is recorded as a failure and gives an
// empty factory.
CPPageMgr::PageFactory programPage(int id)
{
    int count = 0;
    const PageRegistry::Row* rows = PageRegistry::rows(count);
    for (int i = 0; i < count; ++i) {
        if (rows[i].id == id && rows[i].factory)
            return rows[i].factory;
    }
    ADD_FAILURE() << "no page " << id << " in the registry";
    return {};
}

// Opens the page's popup by its menu button and taps the entry of that text.
bool pressMenuEntry(QPushButton* menuButton, CPfrmPopupMenu* menu, const QString& text)
{
    QTest::mouseClick(menuButton, Qt::LeftButton);
    QListWidget* entries = menu->menuList();
    // The entry is found by its exact text, so the caller must pass the wording shown. False means
    // that the menu did not open or has no such entry.
    const QList<QListWidgetItem*> found = entries->findItems(text, Qt::MatchExactly);
    if (!menu->isVisible() || found.isEmpty())
        return false;
    // The rectangle is in viewport coordinates, which is why the click goes to the viewport and
    // not to the list itself.
    const QRect cell = entries->visualItemRect(found.first());
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, cell.center());
    return true;
}

bool waitForPage(PageHarness& h, int id)
{
    return PageHarness::waitFor([&h, id] {
        // Both conditions are needed: the page number alone could already match while the switch
        // is still under way.
        return !h.frame().IsSwitching() && h.frame().getPageMgr().GetCurrentPageType() == id;
    });
}

// The map page shown by "Show On Map" with the receiver 2 km north of the object: the object
// stays in view and the receiver's position does not.
void expectMapStaysOn(MapPageFixture& fixture, Feeder& feeder, double lon, double lat,
                      const char* what)
{
    // A failed ASSERT here ends just this helper; the calling test goes on.
    ASSERT_TRUE(waitForPage(fixture.harness(), 100)) << what;
    // With this setting off the map would have no reason to follow the receiver, and staying on
    // the object would prove nothing.
    ASSERT_TRUE(fixture.harness().document().GetSettings().GetCurPosVisInMap());
    feeder.feed(sondrix::test::straightWalk(kCityLat + 0.02, kCityLon, 2, 1e-5));
    // Delivers whatever the fixes have posted, so that a late jump of the map would happen before
    // the checks.
    QCoreApplication::processEvents();
    const QRect view = fixture.view()->rect();
    EXPECT_TRUE(view.contains(fixture.windowPointOf(lon, lat))) << what;
    EXPECT_FALSE(view.contains(fixture.windowPointOf(kCityLon, kCityLat + 0.02)))
        << what << ": the map did not jump to the receiver";
    fixture.harness().savePng(fixture.harness().grab(),
                              QStringLiteral("show-on-map-%1").arg(QLatin1String(what)));
}

} // namespace

TEST(MapPageShowOnMapTest, EveryDataPageLeavesTheMapOnItsObjectWhileFixesArrive)
{
    MapPageFixture fixture(QSize(240, 320));
    PageHarness& h = fixture.harness();
    // Replaces the fixture's test pages with the program's own, because this test needs their
    // menus.
    for (int id : {190, 191, 192})
        h.registerPage(id, programPage(id));
    h.document().GetSettings().SetCurPosVisInMap(true);
    CPGisRecordCtrl* ctrl = h.document().GetRecordCtrl();
    CPProject* project = ctrl->GetCurrentProject();
    ASSERT_NE(project, nullptr);

    CPGpsPoint well;
    well.m_name = QStringLiteral("Well");
    well.m_featureTypeId = ctrl->GetDefaultPointFeatureID();
    well.m_pos.dLon = kCityLon + 0.003;
    well.m_pos.dLat = kCityLat;
    CPGpsLine road;
    road.m_name = QStringLiteral("Road");
    road.m_featureTypeId = ctrl->GetDefaultLineFeatureID();
    road.m_posList =
        positionsOf({{kCityLon - 0.004, kCityLat - 0.003}, {kCityLon + 0.004, kCityLat - 0.003}});
    CPGpsPolygon pond;
    pond.m_name = QStringLiteral("Pond");
    pond.m_featureTypeId = ctrl->GetDefaultRegionFeatureID();
    pond.m_posList = positionsOf({{kCityLon - 0.001, kCityLat - 0.001},
                                  {kCityLon + 0.001, kCityLat - 0.001},
                                  {kCityLon + 0.001, kCityLat + 0.001}});
    ASSERT_TRUE(project->InsertPoint(well, true));
    ASSERT_TRUE(project->InsertLine(road));
    ASSERT_TRUE(project->InsertPolygon(pond));
    KZX2_Global::ClearPosLst(road.m_posList);
    KZX2_Global::ClearPosLst(pond.m_posList);

    Feeder feeder(*h.document().GetGpsMain());
    // The coordinates name a spot on each object that must stay in view: the well itself, the
    // road's middle between -0.004 and +0.004, and the city centre, which is the middle of the
    // pond's slanting side.
    const struct
    {
        const char* name;
        int id;
        int dataPage;
        double lon;
        double lat;
    } objects[] = {
        {"point", well.m_id, 190, well.m_pos.dLon, well.m_pos.dLat},
        {"line", road.m_id, 191, kCityLon, kCityLat - 0.003},
        {"area", pond.m_id, 192, kCityLon, kCityLat},
    };
    for (const auto& object : objects) {
        // Each round starts from page 101, so the data page is opened anew for its object and not
        // reached by going back.
        h.frame().SwitchToView(101, CPPageMgr::NoEffect, false);
        ASSERT_TRUE(waitForPage(h, 101));
        // The data page learns which object to show from these two static values, so they are set
        // before the switch.
        CPDataListWords::m_iListMode = CPDataListWords::ProjectObjects;
        CPDataListWords::m_iSelDataId = object.id;
        h.frame().SwitchToView(object.dataPage, CPPageMgr::NoEffect, false);
        ASSERT_TRUE(waitForPage(h, object.dataPage)) << object.name;
        CPFormBase* page = h.frame().GetCurrentView();
        // Stays false if the page is of neither class, which the check below then reports. Lines
        // and areas share one page class; the point has its own.
        bool pressed = false;
        if (auto* pointPage = qobject_cast<CPPointDataFrm*>(page))
            pressed = pressMenuEntry(pointPage->menuButton(), pointPage->popupMenu(),
                                     QStringLiteral("Show On Map"));
        else if (auto* shapePage = qobject_cast<CPShapeDataFrm*>(page))
            pressed = pressMenuEntry(shapePage->menuButton(), shapePage->popupMenu(),
                                     QStringLiteral("Show On Map"));
        ASSERT_TRUE(pressed) << object.name;
        expectMapStaysOn(fixture, feeder, object.lon, object.lat, object.name);
        // The map's back button returns to the data page and lets the receiver lead again.
        QTest::mouseClick(fixture.page()->backButton(), Qt::LeftButton);
        // Going back has to reach the data page the map was opened from, not page 101 where the
        // round began.
        EXPECT_TRUE(waitForPage(h, object.dataPage)) << object.name;
    }
    CPDataListWords::m_iListMode = 0;
    CPDataListWords::m_iSelDataId = 0;
}

TEST(MapPageShowOnMapTest, TheTemporaryTrackLeavesTheMapOnItsSlices)
{
    MapPageFixture fixture(QSize(480, 640));
    PageHarness& h = fixture.harness();
    h.registerPage(217, [] { return new CPTrackDataFrm(); });
    h.document().GetSettings().SetCurPosVisInMap(true);
    CTrackMan* manager = CTrackMan::Instance();
    // The track manager is shared by the whole process and may still be loading. The log track is
    // emptied only after that has ended, so loaded points cannot mix with those added below.
    ASSERT_TRUE(PageHarness::waitFor([manager] { return !manager->IsLoadingDataToMap(); }));
    CTrackEx* log = manager->GetLogTrack();
    log->ClearAllSliceTrace();
    TckPtList points;
    for (int i = 0; i < 4; ++i) {
        TckPt point;
        // The four latitudes lie 0.004, 0.003, 0.002 and 0.001 south of the centre. Their middle,
        // 0.0025 south, is the spot checked for at the end.
        point.dLat = kCityLat - 0.004 + 0.001 * i;
        point.dLon = kCityLon - 0.002;
        point.lTime = 1335859200 + 10 * i;
        points.push_back(point);
    }
    ASSERT_TRUE(log->AppendEx(points));

    Feeder feeder(*h.document().GetGpsMain());
    // Number 0 together with this name selects the temporary track; both are set before the page
    // opens, and isTempTrack confirms it.
    CPTrackDataWords::g_selTrackNo = 0;
    CPTrackDataWords::g_selTrackName = QStringLiteral("Temp Track");
    h.frame().SwitchToView(217, CPPageMgr::NoEffect, false);
    ASSERT_TRUE(waitForPage(h, 217));
    auto* page = qobject_cast<CPTrackDataFrm*>(h.frame().GetCurrentView());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isTempTrack());
    ASSERT_TRUE(
        pressMenuEntry(page->menuButton(), page->popupMenu(), QStringLiteral("Show On Map")));
    expectMapStaysOn(fixture, feeder, kCityLon - 0.002, kCityLat - 0.0025, "temporary track");

    // Loading is stopped before the log track is emptied and closed, so nothing adds to it
    // meanwhile. The manager outlives this test, so the points must not stay behind.
    manager->StopLoadDataToMapThread();
    manager->Stop();
    log->ClearAllSliceTrace();
    log->CloseEx();
    // The selected number is already 0, so the name is all that has to be put back.
    CPTrackDataWords::g_selTrackName.clear();
}

} // namespace MapPageTest_cpp
