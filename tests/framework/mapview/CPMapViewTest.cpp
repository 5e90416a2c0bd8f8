/*
 * Checks the map view from its pixel buffer to the widgets laid over it: painting and dragging,
 * the scale bar, clicks and keys, refreshes, and the position icon. The tests drive a real view
 * with events or direct calls, then compare state, signal counts or pixels. The fixture fixes the
 * screen size before a view exists, since the buffer is sized from the screen. The engine's drawer
 * and the static GPS record are shared by the tests, so the fixture sets them up again for each
 * one.
 */
#include "framework/mapview/CPMapView.h"
#include "framework/core/CPDocument.h"
#include "framework/mapview/CPMapActivityLayer.h"
#include "framework/mapview/CPMapUserDataMgr.h"
#include "framework/widgets/CPBubbleInfoPanel.h"
#include "framework/widgets/CPMapControlsPanel.h"
#include "framework/widgets/CPPixmapWidget.h"
#include "mapengine/DispEnv.h"
#include "mapengine/DispTools.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/UserLine.h"
#include "platform/ScreenSize.h"
#include "tests/framework/mapview/Grab.h"
#include "tests/support/PageHarness.h"
#include "tests/support/Patience.h"

#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QResource>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace CPMapViewTest_cpp {

using sondrix::test::saveGrab;

namespace {

constexpr double kLon = 116.3;
constexpr double kLat = 39.9;

// Reaches the view's protected drawing helpers.
class ViewProbe : public CPMapView
{
public:
    using CPMapView::CPMapView;
    using CPMapView::DrawScaleBar;
    using CPMapView::ScaleLabel;
};

// Prepares a small screen, its resources and the engine's drawer, and offers helpers that compare
// what the widget shows with what the buffer holds.
class MapViewTest : public ::testing::Test
{
protected:
    static QString smallScreenResources()
    {
        return QDir(QStringLiteral(SONDRIX_ASSET_DIR_LITERAL))
            .filePath(QStringLiteral("app_Sondrix.rcc"));
    }
    void SetUp() override
    {
        // Must come before a view is made, as the view takes its buffer size from the screen.
        ASSERT_TRUE(platform::setScreenOverride("240x320"));
        // The position symbol comes from the small screen's resource file.
        ASSERT_TRUE(QResource::registerResource(smallScreenResources()));
        CMapDrawer::CreateDrawer();
        // The GPS record is static, so a fix set by one test would otherwise still be there in the
        // next.
        CDispTools::m_GpsInfo = {};
    }
    void TearDown() override
    {
        // Registered resources and the screen override outlive the test object, so they are taken
        // back here.
        QResource::unregisterResource(smallScreenResources());
        CMapDrawer::DestroyDrawer();
        platform::setScreenOverride(QString());
    }
    // A view of 240 x 300 without its panels, its buffer filled with a pattern.
    std::unique_ptr<ViewProbe> patternedView()
    {
        auto view = std::make_unique<ViewProbe>(nullptr);
        view->resize(240, 300);
        view->show(); // the resize reaches the view (and redraws the engine) only when shown
        // The panels lie over the map and would hide pixels that the tests compare.
        view->ShowControlPanel(false, false);
        view->HideBubbleInfoPanel();
        const QSize buffer = view->bufferSize();
        uint16_t* pixels = view->GetMapEnv()->GetDisplayMem();
        // Written last, since showing the view redraws the buffer. A step to the right adds 37 and
        // a step down 2111, cut to 16 bits, so an image off by one pixel in either direction does
        // not match.
        for (int y = 0; y < buffer.height(); ++y)
            for (int x = 0; x < buffer.width(); ++x)
                pixels[y * buffer.width() + x] = static_cast<uint16_t>(x * 37 + y * 2111);
        return view;
    }
    static QImage bufferWindow(const CPMapView& view, QPoint from)
    {
        const QSize buffer = view.bufferSize();
        // This image only wraps the engine's memory. The copy below owns its pixels, so a later
        // redraw cannot change the result.
        const QImage whole(reinterpret_cast<const uchar*>(view.GetMapEnv()->GetDisplayMem()),
                           buffer.width(), buffer.height(), buffer.width() * 2,
                           QImage::Format_RGB16);
        return whole.copy(QRect(from, mapArea(view))).convertToFormat(QImage::Format_RGB32);
    }
    // The widget above the scale bar's strip.
    static QSize mapArea(const CPMapView& view) { return view.size() - QSize(0, 30); }
    static QImage grab(CPMapView& view, const char* name)
    {
        // Both sides of a comparison are converted to RGB32 because images of different formats
        // are unequal. The whole picture is saved, but the part returned leaves out the scale
        // bar's strip.
        const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        saveGrab(image, name);
        return image.copy(QRect(QPoint(0, 0), mapArea(view)));
    }
};

} // namespace

TEST_F(MapViewTest, BufferIsOneAndAHalfScreensMadeAMultipleOfFour)
{
    const int sides[][2] = {{240, 360}, {241, 362}, {242, 366}, {320, 480}, {480, 720}, {640, 960}};
    for (const auto& side : sides)
        EXPECT_EQ(CPMapView::BufferSide(side[0]), side[1]) << side[0];

    // The view is not resized here, so the buffer follows the screen alone: 240 * 1.5 = 360 and
    // 320 * 1.5 = 480.
    const struct
    {
        const char* screen;
        QSize buffer;
    } screens[] = {{"240x320", {360, 480}}, {"480x640", {720, 960}}};
    for (const auto& screen : screens) {
        ASSERT_TRUE(platform::setScreenOverride(screen.screen));
        CPMapView view(nullptr);
        EXPECT_EQ(view.bufferSize(), screen.buffer);
        EXPECT_EQ(view.GetMapEnv()->GetPaperWidth(), screen.buffer.width());
        EXPECT_EQ(view.GetMapEnv()->GetPaperHeight(), screen.buffer.height());
        EXPECT_TRUE(view.bubblePanel()->ShownText().isEmpty());
    }
}

TEST_F(MapViewTest, PaintsTheMiddleOfTheBufferAndShiftsItWhileDragging)
{
    auto view = patternedView();
    // The widget is centred on the 360 x 480 buffer: (360 - 240) / 2 = 60 and (480 - 300) / 2 =
    // 90.
    EXPECT_EQ(view->paintOrigin(), QPoint(60, 90));
    EXPECT_EQ(grab(*view, "view-origin.png"), bufferWindow(*view, {60, 90}));

    // Attached once the view is set up, so it counts the drag's signals alone.
    QSignalSpy changed(view.get(), &CPMapView::OnMapViewChanged);
    QTest::mousePress(view.get(), Qt::LeftButton, {}, QPoint(100, 100));
    // A move event names no button as its cause but lists the left one as held down, which is what
    // makes it a drag. Sending it directly has it handled before the next line.
    QMouseEvent move(QEvent::MouseMove, QPointF(110, 96), view->mapToGlobal(QPointF(110, 96)),
                     Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view.get(), &move);
    EXPECT_EQ(view->panOffset(), QPoint(10, -4));
    EXPECT_EQ(changed.count(), 1);
    // The refresh is still waiting, so the pattern is intact and the shifted picture can be
    // compared with it.
    EXPECT_TRUE(view->isRefreshPending());
    // The content follows the pointer, so the window into the buffer moves the other way: 60 - 10
    // = 50 and 90 + 4 = 94.
    EXPECT_EQ(grab(*view, "view-dragged.png"), bufferWindow(*view, {50, 94}));
}

TEST_F(MapViewTest, ScaleBarLabelsAndShortBars)
{
    EXPECT_EQ(ViewProbe::ScaleLabel(999), "999m");
    EXPECT_EQ(ViewProbe::ScaleLabel(1000), "1km");
    EXPECT_EQ(ViewProbe::ScaleLabel(2000), "2km");

    ViewProbe view(nullptr);
    view.resize(240, 300);
    // Draws on plain blue, which is not used by the bar, its halo or its label, so whatever was
    // drawn stands out.
    auto draw = [&](int pixels, const char* name) {
        QImage image(view.size(), QImage::Format_RGB32);
        image.fill(QColor(0, 0, 255));
        QPainter painter(&image);
        view.DrawScaleBar(&painter, pixels, 999);
        painter.end();
        saveGrab(image, name);
        return image;
    };
    QImage blank(view.size(), QImage::Format_RGB32);
    blank.fill(QColor(0, 0, 255));
    // A bar of 19 pixels is too short to be shown, so the image stays blank, label included.
    EXPECT_EQ(draw(19, "scale-19.png"), blank);

    const QImage bar = draw(100, "scale-100.png");
    // The bar is centred and stands 14 rows above the bottom: it starts at x = 70, and its line
    // runs at y + 3 = 289.
    const int left = (240 - 100) / 2;
    const int y = 300 - 14;
    EXPECT_EQ(bar.pixelColor(left + 50, y + 3), QColor(0, 0, 0));       // the line
    EXPECT_EQ(bar.pixelColor(left + 50, y + 4), QColor(255, 255, 255)); // its halo
    EXPECT_EQ(bar.pixelColor(left + 50, y + 2), QColor(255, 255, 255));
    EXPECT_EQ(bar.pixelColor(left, y + 1), QColor(0, 0, 0)); // the left tick
    int grey = 0;
    // The shadow is counted over the 20 rows above the bar, since the exact pixels of the letters
    // depend on the font.
    for (int x = 0; x < bar.width(); ++x)
        for (int row = y - 20; row < y; ++row)
            grey += bar.pixelColor(x, row) == QColor(200, 200, 200);
    EXPECT_GT(grey, 0); // the label's shadow

    // The bar and its label are drawn once per length and text into an image of their own; laid
    // over the map they give the pixels of drawing straight onto it, frame after frame.
    QImage direct(view.size(), QImage::Format_RGB32);
    direct.fill(QColor(0, 0, 255));
    {
        QPainter painter(&direct);
        view.DrawScaleBar(&painter, 100, 2000); // another label first: the cache follows the text
        // Wipes what the call above drew; only its effect on the view's cache is wanted.
        direct.fill(QColor(0, 0, 255));
        const QString label = ViewProbe::ScaleLabel(999);
        // The label is centred over the bar by half the width left free, with its baseline two
        // rows above.
        const QPoint base(left + (100 - painter.fontMetrics().horizontalAdvance(label)) / 2, y - 2);
        const QPoint bar[] = {{left, y}, {left, y + 3}, {left + 100, y + 3}, {left + 100, y}};
        // The white line is three pixels wide and goes first; the thin black one over it leaves
        // one white pixel on either side as the halo.
        painter.setPen(QPen(QColor(255, 255, 255), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawPolyline(bar, 4);
        painter.setPen(QColor(0, 0, 0));
        painter.drawPolyline(bar, 4);
        painter.setPen(QColor(200, 200, 200));
        for (const QPoint& shadow : {QPoint(1, 1), QPoint(-1, 1), QPoint(-1, -1), QPoint(1, -1)})
            painter.drawText(base + shadow, label);
        painter.setPen(QColor(0, 0, 0));
        painter.drawText(base, label);
    }
    // The first frame follows a change of label and the second repeats the same one, so both a
    // redrawn and a reused image are compared.
    for (const QImage& frame :
         {draw(100, "scale-100-again.png"), draw(100, "scale-100-third.png")}) {
        // Keeps the largest difference found in a colour channel. A limit of 2 out of 255 leaves
        // room for rounding when soft letter edges are blended by way of a separate image.
        int worst = 0;
        for (int row = y - 20; row < y + 6; ++row)
            for (int x = 0; x < frame.width(); ++x) {
                const QColor a = frame.pixelColor(x, row);
                const QColor b = direct.pixelColor(x, row);
                worst = std::max({worst, std::abs(a.red() - b.red()),
                                  std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
            }
        EXPECT_LE(worst, 2);
    }
    // Another length is drawn anew: its right tick stands where the longer bar ends.
    const QImage longer = draw(160, "scale-160.png");
    // The longer bar runs from 40 to 200, while the one of 100 pixels ran from 70 to 170, so a
    // stale image would miss both ticks.
    EXPECT_EQ(longer.pixelColor((240 - 160) / 2 + 160, y + 1), QColor(0, 0, 0));
    EXPECT_EQ(longer.pixelColor((240 - 160) / 2, y + 1), QColor(0, 0, 0));
}

TEST_F(MapViewTest, TapsClickDragsRefreshOnceAndLessPaintDrops)
{
    CPMapView view(nullptr);
    view.resize(240, 300);
    // Refreshes at once, so nothing is pending and a later pending state must come from the drag.
    view.NeedRefreshMap(false, true);
    EXPECT_FALSE(view.isRefreshPending());

    QSignalSpy clicked(&view, &CPMapView::OnClicked);
    QSignalSpy changed(&view, &CPMapView::OnMapViewChanged);
    // Press and release at the same point make a click and leave the map where it was.
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(30, 40));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(30, 40));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toPointF(), QPointF(30, 40));
    EXPECT_EQ(changed.count(), 0);

    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(30, 40));
    QMouseEvent move(QEvent::MouseMove, QPointF(35, 40), view.mapToGlobal(QPointF(35, 40)),
                     Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(35, 40));
    // The move of five pixels turned the press into a drag, so its release adds no click, and the
    // whole gesture reports one change.
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(view.isRefreshPending());
    // The delayed refresh needs the event loop, which this check keeps running until it is done or
    // time is up.
    QTRY_VERIFY_WITH_TIMEOUT(!view.isRefreshPending(), sondrix::test::kPatienceMs);

    view.SetLessPaintMode(true);
    // In less-paint mode a request that is not immediate is dropped, not put off, so nothing is
    // left pending.
    view.NeedRefreshMap(true, false);
    EXPECT_FALSE(view.isRefreshPending());
}

TEST_F(MapViewTest, ArrowKeysPanAndOtherKeysPass)
{
    CPMapView view(nullptr);
    view.resize(240, 300);
    view.NeedRefreshMap(false, true);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, {});
    QCoreApplication::sendEvent(&view, &up);
    EXPECT_TRUE(up.isAccepted());
    // One press moves the map by three pixels.
    EXPECT_EQ(view.panOffset(), QPoint(0, 3)); // the content moves down
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, {});
    QCoreApplication::sendEvent(&view, &enter);
    // An event left unaccepted can go on to the parent widget, so the view must not take keys it
    // has no use for.
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(view.panOffset(), QPoint(0, 3));
}

TEST_F(MapViewTest, ZoomPanelCanStayOnScreenWhileMarkedHidden)
{
    CPMapView view(nullptr);
    // A child widget counts as visible only when its window is shown, which the isVisible checks
    // below need.
    view.show();
    ASSERT_TRUE(view.ControlPanelIsShowed());
    // The first argument sets the state the view reports; the second keeps the panel on screen
    // even when that state is hidden.
    view.ShowControlPanel(false, true);
    EXPECT_FALSE(view.ControlPanelIsShowed());
    EXPECT_TRUE(view.controlPanel()->isVisible());
    view.ShowControlPanel(true, false);
    EXPECT_TRUE(view.ControlPanelIsShowed());
    view.ShowControlPanel(false, false);
    EXPECT_FALSE(view.controlPanel()->isVisible());
}

TEST_F(MapViewTest, PositionIconSitsOnTheFixTurnedByItsCourse)
{
    CPMapView view(nullptr);
    view.resize(240, 300);
    view.show();
    view.ZoomTo(kLon, kLat, 20000.0);
    CDispTools::m_GpsInfo.byFixMode = 3;
    CDispTools::m_GpsInfo.fLongitude = static_cast<float>(kLon);
    CDispTools::m_GpsInfo.fLatitude = static_cast<float>(kLat);
    CDispTools::m_GpsInfo.fCourse = 45.0f;
    view.UpdateCurrentPostion();
    CPPixmapWidget* icon = view.positionIcon();
    ASSERT_TRUE(icon->isVisible());
    // Worked out from the stored floats, not from kLon: near 116 neighbouring floats are 2^-17
    // degrees apart, which is 64 map units.
    const MAP_POINT map = CPMapUserLayer::ToMapPoint(CDispTools::m_GpsInfo.fLongitude,
                                                     CDispTools::m_GpsInfo.fLatitude);
    int x = 0;
    int y = 0;
    view.MapToWin(map.x, map.y, x, y);
    const QSize size = icon->GetPixmapSize();
    EXPECT_FALSE(size.isEmpty());
    EXPECT_EQ(icon->centre(), QPoint(x, y));
    EXPECT_GT(icon->width(), size.width()) << "the turned picture is wider";
    EXPECT_GT(icon->height(), size.height());
    EXPECT_FLOAT_EQ(icon->rotation(), 45.0f);
    saveGrab(view.grab().toImage(), "view-position.png");

    // Mode 1 hides the icon although the coordinates are still in the record.
    CDispTools::m_GpsInfo.byFixMode = 1;
    view.UpdateCurrentPostion();
    EXPECT_FALSE(icon->isVisible());
}

TEST(PixmapWidgetTest, ATurnedMarkerShowsTheWholePictureAboutTheSameCentre)
{
    QPixmap square(24, 24);
    square.fill(Qt::red);
    QWidget map;
    map.resize(200, 200);
    CPPixmapWidget marker(square, &map);
    marker.moveCentreTo(QPoint(100, 80));
    // Zero comes last, so the size check after the loop shows that the marker shrinks back after
    // having been turned.
    for (const float angle : {45.0f, 30.0f, 90.0f, 0.0f}) {
        marker.setRotation(angle);
        EXPECT_EQ(marker.centre(), QPoint(100, 80)) << angle;
        // The picture's coverage, edges counted by their share, is all of its 576 pixels.
        const QImage shot = marker.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // Alpha is summed, so a half-covered edge pixel counts as half. A marker kept at 24 x 24
        // while turned by 45 degrees would lose its corners and cover about 477 of the 576 pixels,
        // far outside the 2 percent allowed.
        double covered = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x)
                covered += qAlpha(shot.pixel(x, y)) / 255.0;
        }
        EXPECT_NEAR(covered, 576.0, 576.0 * 0.02) << angle;
    }
    EXPECT_EQ(marker.size(), square.size()) << "unturned again, the picture's own size";
}

TEST_F(MapViewTest, DataOnlyRefreshKeepsTheBaseMapAndDrawsActivityLayers)
{
    CPMapView view(nullptr);
    view.resize(240, 300);
    view.ShowControlPanel(false, false);
    view.HideBubbleInfoPanel();
    view.ZoomTo(kLon, kLat, 20000.0);
    const QSize buffer = view.bufferSize();
    const uint16_t* pixels = view.GetMapEnv()->GetDisplayMem();
    // Reads the buffer afresh at each call, so it shows the result of the latest refresh.
    auto centre = [&] {
        return pixels[(buffer.height() / 2) * buffer.width() + buffer.width() / 2];
    };
    const uint16_t background = centre();

    CPMapUserDataMgr mgr(nullptr);
    // Adds a filled square of 0.004 degrees a side round the view's centre. The colour is given in
    // the engine's 16-bit form: 0xF800 is red and 0x001F blue.
    auto area = [](CUserLayer* layer, uint16_t colour) {
        auto* object = static_cast<CUserArea*>(layer->AddUser(DataArea));
        const double d = 0.002;
        const MAP_POINT ring[] = {CPMapUserLayer::ToMapPoint(kLon - d, kLat - d),
                                  CPMapUserLayer::ToMapPoint(kLon + d, kLat - d),
                                  CPMapUserLayer::ToMapPoint(kLon + d, kLat + d),
                                  CPMapUserLayer::ToMapPoint(kLon - d, kLat + d),
                                  CPMapUserLayer::ToMapPoint(kLon - d, kLat - d)};
        object->SetPtCount(5);
        for (int i = 0; i < 5; ++i)
            object->SetPiont(i, &ring[i]);
        object->m_fillColor = colour;
        object->m_color = colour;
    };
    area(mgr.AddLayer(7)->GetUserLayer(), 0xF800);
    view.NeedRefreshMap(true, true);
    EXPECT_EQ(centre(), background); // the saved base map, without the ordinary layer
    area(mgr.GetActivityLayer(10)->GetUserLayer(), 0x001F);
    view.NeedRefreshMap(true, true);
    EXPECT_EQ(centre(), 0x001F);
    grab(view, "view-dataonly.png");

    // With the blue square gone, the centre can turn red only if the ordinary layer is drawn,
    // which the refreshes before the pan did not do.
    mgr.ClearActivityLayer();
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, {});
    QCoreApplication::sendEvent(&view, &left);
    view.NeedRefreshMap(true, true);
    EXPECT_EQ(centre(), 0xF800); // after a pan everything is drawn anew
}

TEST_F(MapViewTest, FollowsThePositionNearTheEdgeUnlessShowingData)
{
    // The follow setting is read from the document, which the harness provides, so it must exist
    // before the view is used.
    sondrix::test::HarnessOptions options;
    options.screen = QSize(240, 320);
    sondrix::test::PageHarness harness(options);
    CPMapView view(nullptr);
    view.resize(240, 300);
    view.show();
    view.ZoomTo(kLon, kLat, 20000.0);
    const QRect area = view.rect();
    const int half = view.positionIcon()->GetPixmapSize().width() / 2;
    ASSERT_GT(half, 0);

    harness.document().GetSettings().SetCurPosVisInMap(false);
    EXPECT_FALSE(view.IsNeedSetCurPosToCenter(area, MAP_POINT{2, 150}));
    harness.document().GetSettings().SetCurPosVisInMap(true);
    // The icon needs half its width on either side: at half - 1 it would stick out over the left
    // edge, at half it just fits.
    EXPECT_TRUE(view.IsNeedSetCurPosToCenter(area, MAP_POINT{half - 1, 150}));
    EXPECT_FALSE(view.IsNeedSetCurPosToCenter(area, MAP_POINT{half, 150}));
    EXPECT_FALSE(view.IsNeedSetCurPosToCenter(area, MAP_POINT{120, 150}));

    // A fix two pixels inside the left edge brings the view to it.
    int mapX = 0;
    int mapY = 0;
    // Takes the map position under pixel (2, 150) and stores it as degrees, so the fix lies close
    // enough to the edge to call for centring.
    view.WinToMap(2, 150, mapX, mapY);
    CDispTools::m_GpsInfo.byFixMode = 2;
    CDispTools::m_GpsInfo.fLongitude = static_cast<float>(mapX / kUnitsPerDegree);
    CDispTools::m_GpsInfo.fLatitude = static_cast<float>(mapY / kUnitsPerDegree);
    view.SetbShowData(true);
    EXPECT_FALSE(view.IsNeedSetCurPosToCenter(area, MAP_POINT{2, 150}));
    view.UpdateCurrentPostion();
    double lon = 0;
    double lat = 0;
    view.GetCenter(lon, lat);
    // The update with the flag set must leave the centre where ZoomTo put it.
    EXPECT_NEAR(lon, kLon, 1e-6); // never with the show-data flag
    view.SetbShowData(false);
    view.UpdateCurrentPostion();
    view.GetCenter(lon, lat);
    // The centre is compared with the stored float, to within 1e-5 degrees or about 84 map units.
    EXPECT_NEAR(lon, CDispTools::m_GpsInfo.fLongitude, 1e-5);
    EXPECT_NEAR(lat, CDispTools::m_GpsInfo.fLatitude, 1e-5);
    EXPECT_TRUE(view.positionIcon()->isVisible());
}

} // namespace CPMapViewTest_cpp
