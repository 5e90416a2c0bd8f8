/*
 * Checks when the map view redraws the engine and which part of the engine's buffer it paints.
 * makeView sets the screen, shows a view and then hangs a counter into the engine's user map, so
 * draws counts the redraws that follow. Pixel tests fill the buffer with a pattern and compare a
 * grab of the widget with the window cut from the buffer. Drag and zoom tests set off an action,
 * check that nothing has been redrawn yet, and wait for the pending refresh to finish.
 */
#include "framework/mapview/CPMapView.h"

#include "framework/widgets/CPBubbleInfoPanel.h"
#include "framework/widgets/CPMapControlsPanel.h"
#include "mapengine/DispEnv.h"
#include "mapengine/DispTools.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/MapMgr.h"
#include "mapengine/UserData.h"
#include "mapengine/UserMap.h"
#include "platform/ScreenSize.h"
#include "tests/framework/mapview/Grab.h"
#include "tests/support/Patience.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace MapViewRedrawTest_cpp {

using sondrix::test::saveGrab;

namespace {

constexpr double kLon = 116.3;
constexpr double kLat = 39.9;

// Drawn by the engine after the activity layers on every redraw, so it counts them.
class RedrawCounter : public CUserData
{
public:
    void Draw(CDispEnv&, bool, bool) override { ++draws; }
    void DrawSim(CSimpleDispEnv&, bool, bool) override {}
    CUserData* Find(CDispEnv&, const MAP_POINT&) override { return nullptr; }
    void GetRect(MAP_RECT& rect) const override { rect = MAP_RECT{0, 0, 0, 0}; }

    int draws = 0;
};

// A shown view on the device screen given, centred on the test position, with an engine
// redraw counter installed after its first drawing.
class MapViewRedrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMapDrawer::CreateDrawer();
        CDispTools::m_GpsInfo = {};
    }
    void TearDown() override
    {
        // The counter is a member of this fixture and must be unhooked before it dies, and the
        // view goes before the drawer it draws with. The pointer is null when makeView has not
        // run.
        if (m_userMap)
            m_userMap->m_pExtra = nullptr;
        m_view.reset();
        CMapDrawer::DestroyDrawer();
        platform::setScreenOverride(QString());
    }
    CPMapView& makeView(const char* screen, QSize size)
    {
        // Set before the view is built, since the buffer size follows the device screen and not
        // the widget: 480x640 gives 720x960 even for a widget 600 high.
        EXPECT_TRUE(platform::setScreenOverride(QString::fromLatin1(screen)));
        m_view = std::make_unique<CPMapView>(nullptr);
        m_view->resize(size);
        m_view->show();
        m_view->HideBubbleInfoPanel();
        m_view->ZoomTo(kLon, kLat, 20000.0);
        m_userMap = CMapMgr::GetMapMgr()->GetUserMap();
        CMapMgr::RelRef();
        // Hooked in last, so whatever show and ZoomTo draw at once is not counted.
        m_userMap->m_pExtra = &m_counter;
        return *m_view;
    }
    // The view's pixels over its whole area except the scale bar's strip at the bottom.
    static QImage grabMapArea(CPMapView& view, const char* name)
    {
        const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        saveGrab(image, name);
        return image.copy(QRect(0, 0, view.width(), view.height() - 30));
    }
    static QImage bufferWindow(const CPMapView& view, QPoint from)
    {
        const QSize buffer = view.bufferSize();
        // Wraps the engine's 16-bit pixels without copying. The line length is given as width * 2
        // because QImage otherwise assumes lines padded to 4 bytes; copy() then detaches the
        // result from the engine's memory.
        const QImage whole(reinterpret_cast<const uchar*>(view.GetMapEnv()->GetDisplayMem()),
                           buffer.width(), buffer.height(), buffer.width() * 2,
                           QImage::Format_RGB16);
        return whole.copy(QRect(from, view.size() - QSize(0, 30)))
            .convertToFormat(QImage::Format_RGB32);
    }
    static void fillPattern(CPMapView& view)
    {
        const QSize buffer = view.bufferSize();
        uint16_t* pixels = view.GetMapEnv()->GetDisplayMem();
        // Neighbouring pixels differ by 37 across and 2111 down, modulo 65536, so a window taken
        // one pixel off does not match.
        for (int y = 0; y < buffer.height(); ++y)
            for (int x = 0; x < buffer.width(); ++x)
                pixels[y * buffer.width() + x] = static_cast<uint16_t>(x * 37 + y * 2111);
    }
    static void moveTo(CPMapView& view, QPointF point)
    {
        // A move has no button of its own but reports the left one as held, which makes it a drag.
        // sendEvent delivers it at once, so the pan offset can be read on return.
        QMouseEvent move(QEvent::MouseMove, point, view.mapToGlobal(point), Qt::NoButton,
                         Qt::LeftButton, {});
        QCoreApplication::sendEvent(&view, &move);
    }

    RedrawCounter m_counter;
    CUserMap* m_userMap = nullptr;
    std::unique_ptr<CPMapView> m_view;
};

} // namespace

TEST_F(MapViewRedrawTest, LargeScreenPaintsTheMiddleOfItsBufferAndDragsPixelForPixel)
{
    CPMapView& view = makeView("480x640", QSize(480, 600));
    view.ShowControlPanel(false, false);
    ASSERT_EQ(view.bufferSize(), QSize(720, 960));
    // Centred: (720 - 480) / 2 = 120 and (960 - 600) / 2 = 180.
    EXPECT_EQ(view.paintOrigin(), QPoint(120, 180));
    fillPattern(view);
    EXPECT_EQ(grabMapArea(view, "view-720x960-origin.png"), bufferWindow(view, {120, 180}));
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(200, 200));
    moveTo(view, QPointF(190, 230));
    EXPECT_EQ(view.panOffset(), QPoint(-10, 30));
    // The window moves against the drag: 120 - (-10) = 130 and 180 - 30 = 150. The button is still
    // down, so this is the old buffer shifted.
    EXPECT_EQ(grabMapArea(view, "view-720x960-dragged.png"), bufferWindow(view, {130, 150}));
}

TEST_F(MapViewRedrawTest, ADragRedrawsTheEngineOnceAtRelease)
{
    CPMapView& view = makeView("240x320", QSize(240, 300));
    QSignalSpy changed(&view, &CPMapView::OnMapViewChanged);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 100));
    for (int step = 1; step <= 5; ++step)
        moveTo(view, QPointF(100 + 4 * step, 100 - 2 * step));
    EXPECT_EQ(changed.count(), 5);
    EXPECT_EQ(view.panOffset(), QPoint(20, -10));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(120, 90));
    EXPECT_EQ(m_counter.draws, 0) << "moving only shifts the old picture";
    // The release merely schedules the redraw, so draws is still 0 before the event loop runs.
    // Afterwards the new picture takes in the shift and the offset returns to zero.
    QTRY_VERIFY_WITH_TIMEOUT(!view.isRefreshPending(), sondrix::test::kPatienceMs);
    QTest::qWait(30); // a second, late redraw would land here
    EXPECT_EQ(m_counter.draws, 1);
    EXPECT_EQ(view.panOffset(), QPoint(0, 0));
    EXPECT_EQ(changed.count(), 5);
}

TEST_F(MapViewRedrawTest, ZoomButtonsDoubleAndHalveTheZoomAndRedrawLater)
{
    CPMapView& view = makeView("240x320", QSize(240, 300));
    ASSERT_TRUE(view.ControlPanelIsShowed());
    QSignalSpy changed(&view, &CPMapView::OnMapViewChanged);
    const double start = view.GetScale();
    double lon = 0, lat = 0;

    QTest::mouseClick(view.controlPanel()->GetZoomInButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(view.GetScale(), start * 2.0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_counter.draws, 0);
    EXPECT_TRUE(view.isRefreshPending());
    QTRY_COMPARE_WITH_TIMEOUT(m_counter.draws, 1, sondrix::test::kPatienceMs);
    view.GetCenter(lon, lat);
    EXPECT_NEAR(lon, kLon, 1e-6);
    EXPECT_NEAR(lat, kLat, 1e-6);

    // Two halvings from start * 2 end at start * 0.5. They follow each other without a wait, so
    // they share one pending refresh.
    QTest::mouseClick(view.controlPanel()->GetZoomOutButton(), Qt::LeftButton);
    QTest::mouseClick(view.controlPanel()->GetZoomOutButton(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(view.GetScale(), start * 0.5);
    EXPECT_EQ(changed.count(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(!view.isRefreshPending(), sondrix::test::kPatienceMs);
    QTest::qWait(30);
    EXPECT_EQ(m_counter.draws, 2) << "two quick clicks make one redraw";

    // The engine keeps the zoom within its range: clicks beyond it change nothing more.
    double previous = 0;
    // Stops when a step leaves the zoom unchanged. The limit of 64 ends the loop if it does not
    // settle, and the comparison after it then fails.
    for (int i = 0; i < 64 && view.GetScale() != previous; ++i) {
        previous = view.GetScale();
        view.ZoomIn();
    }
    EXPECT_EQ(view.GetScale(), previous);
    EXPECT_GT(previous, start);
}

TEST_F(MapViewRedrawTest, ResizeRecentresThePaintOriginAndRedrawsAtOnce)
{
    CPMapView& view = makeView("240x320", QSize(240, 300));
    view.ShowControlPanel(false, false);
    const double scale = view.GetScale();
    view.resize(200, 250);
    EXPECT_EQ(m_counter.draws, 1) << "the resize redraws the engine at once";
    // The buffer keeps the size given by the screen, 360 x 480, and the smaller widget is centred
    // in it: (360 - 200) / 2 = 80 and (480 - 250) / 2 = 115.
    EXPECT_EQ(view.paintOrigin(), QPoint(80, 115));
    EXPECT_DOUBLE_EQ(view.GetScale(), scale);
    double lon = 0, lat = 0;
    view.GetCenter(lon, lat);
    EXPECT_NEAR(lon, kLon, 1e-6);
    EXPECT_NEAR(lat, kLat, 1e-6);
    fillPattern(view);
    EXPECT_EQ(grabMapArea(view, "view-resized.png"), bufferWindow(view, {80, 115}));
}

} // namespace MapViewRedrawTest_cpp
