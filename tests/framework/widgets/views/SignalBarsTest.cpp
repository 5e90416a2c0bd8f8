// Signal bars found by scanning the drawn pixmap: heights from the replayed fixes against the
// capture's independent decode, widths and steps by satellite count, the drag limit.

#include "framework/widgets/CPSNRControl.h"
#include "tests/framework/widgets/views/ViewsFixture.h"
#include "tests/support/TempDeviceRoot.h"

#include <QTest>

#include <gtest/gtest.h>

namespace SignalBarsTest_cpp {

using namespace sondrix::test;

namespace {

// Bars are recognised by exact colour, so the four satellite colours differ from each other and
// from the background, grid and numbers; sharing one would make scanBars count grid or text as a
// bar.
const QColor kBackground(255, 255, 255);
const QColor kUsedGps(0, 160, 0);
const QColor kUnusedGps(200, 0, 0);
const QColor kUsedGlonass(0, 0, 200);
const QColor kUnusedGlonass(200, 150, 0);
const QColor kGrid(150, 150, 150);
const QColor kNumbers(0, 0, 0);

// Geometry of a 240 x 320 screen (factors 1).
constexpr int kWidth = 240;
constexpr int kHeight = 150;
constexpr int kBaseY = kHeight - 18;
// Full bars are 127 pixels tall: the base line is at y = 132, and 5 rows stay free above the bar.
constexpr int kFullBar = kHeight - 18 - 5;
constexpr int kLeft = 12;

struct Bar
{
    int left = 0;
    int width = 0;
    int height = 0;
};

void colour(CPSNRControl& bars)
{
    bars.SetBgColor(kBackground);
    bars.SetUsedColor(kUsedGps);
    bars.SetUnUsedColor(kUnusedGps);
    bars.SetUsedGlonassColor(kUsedGlonass);
    bars.SetUnUsedGlonassColor(kUnusedGlonass);
    bars.SetPenBgColor(kGrid);
    bars.SetPenColorLine(kNumbers);
}

bool isBar(const QColor& c)
{
    return c == kUsedGps || c == kUnusedGps || c == kUsedGlonass || c == kUnusedGlonass;
}

// Bars found on the row just above the base line, each measured up to its top edge.
QVector<Bar> scanBars(const QImage& image)
{
    // Bars come out left to right, so index i is the i-th bar drawn. Two bars need at least one
    // other pixel between them on the scanned row, or they merge into one.
    QVector<Bar> bars;
    const int row = kBaseY - 1;
    for (int x = 0; x < image.width(); ++x) {
        if (!isBar(image.pixelColor(x, row)))
            continue;
        Bar bar;
        bar.left = x;
        // The run ends on the first pixel that is not part of a bar. The outer loop's own step
        // then skips that pixel, which is harmless because it cannot start a bar.
        while (x < image.width() && isBar(image.pixelColor(x, row)))
            ++x;
        bar.width = x - bar.left;
        // The search goes from the image top downwards, so a grid line or number crossing the bar
        // cannot cut it short. If nothing is found above, top stays at row 131 and the height is
        // 132 - 131 = 1.
        int top = row;
        for (int y = 0; y < row; ++y) {
            for (int c = bar.left; c < bar.left + bar.width && top == row; ++c) {
                if (isBar(image.pixelColor(c, y)))
                    top = y;
            }
            if (top != row)
                break;
        }
        bar.height = kBaseY - top;
        bars.append(bar);
    }
    return bars;
}

QImage drawn(CPSNRControl& bars)
{
    // The grab is made only for its painting and its result is dropped. The picture is read from
    // pixmap(), which can be wider than the widget, so bars scrolled out of view are scanned too.
    bars.grab();
    return bars.pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

CPGpsInfo fixOf(int count, int snr)
{
    // Mixing i % 3 for the system with i % 2 for use gives all four colours within the first four
    // satellites: used GLONASS, unused GPS, used GPS, unused GLONASS.
    CPGpsInfo fix;
    for (int i = 0; i < count; ++i)
        fix.lstPlanet << planet(i + 1, i % 3 == 0 ? 2 : 1, 30, 10 * i, snr, i % 2 == 0);
    return fix;
}

TEST(SignalBars, ReplayedBarsStandAtTheDecodedSignalStrength)
{
    ScreenFactors screen(240);
    const auto reports = skyReports(testDataPath("nmea/ublox-8.log.chk"));
    const QVector<CPGpsInfo> fixes = replayFixes("nmea/ublox-8.log");
    CPSNRControl bars(nullptr);
    colour(bars);
    bars.resize(kWidth, kHeight);
    int checked = 0;
    for (const CPGpsInfo& fix : fixes) {
        const auto report = reports.find(skySecondOf(fix));
        // Fixes without an independent report for their second, or without satellites, have
        // nothing to compare.
        if (report == reports.end() || fix.lstPlanet.isEmpty())
            continue;
        bars.Gpsupdate(fix);
        const QVector<Bar> found = scanBars(drawn(bars));
        // Has to stop the test on a mismatch, because the bars are indexed below by the
        // satellite's position in the fix.
        ASSERT_EQ(found.size(), fix.lstPlanet.size()) << secondsOf(fix);
        for (const SkySatellite& sky : report->second) {
            const PLANET_INFO* mine = findPlanet(fix, sky.prn);
            if (!mine)
                continue;
            // findPlanet points into the fix's own list, so the pointer difference is the
            // satellite's position there and also its bar's position from the left.
            const int index = static_cast<int>(mine - fix.lstPlanet.constData());
            // Integer arithmetic, multiplied before dividing: a strength of 40 gives 40 * 127 / 50
            // = 101 pixels. Strength 0 still shows one pixel, and 50 or more gives the full 127.
            const int expected = qBound(1, sky.snr * kFullBar / 50, kFullBar);
            EXPECT_EQ(found[index].height, expected) << "PRN " << sky.prn;
            ++checked;
        }
    }
    // Guards against a run that passes because hardly any satellites were matched.
    EXPECT_GT(checked, 500);
}

TEST(SignalBars, WidthAndStepFollowTheCount)
{
    ScreenFactors screen(240);
    struct Case
    {
        int count;
        int width;
        int step;
        int pixmapWidth;
    };
    // The numbers fit margins of 12 and gaps of 5. With 12 satellites, (216 - 11 * 5) / 12 gives
    // width 13 and step 18. With 30 that would be only 2, the width is 10 instead, and the pixmap
    // grows to 12 + 29 * 15 + 10 + 12 = 469. A single bar takes the whole 216.
    const Case cases[] = {{12, 13, 18, 240}, {30, 10, 15, 469}, {1, 216, 221, 240}};
    for (const Case& c : cases) {
        CPSNRControl bars(nullptr);
        colour(bars);
        bars.resize(kWidth, kHeight);
        bars.Gpsupdate(fixOf(c.count, 30));
        const QVector<Bar> found = scanBars(drawn(bars));
        ASSERT_EQ(found.size(), c.count) << c.count;
        EXPECT_EQ(bars.pixmap().width(), c.pixmapWidth) << c.count;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(found[i].left, kLeft + i * c.step) << c.count << " bar " << i;
            EXPECT_EQ(found[i].width, c.width) << c.count << " bar " << i;
        }
    }
}

TEST(SignalBars, DragStopsAtTheRightEndOfThePixmap)
{
    ScreenFactors screen(240);
    CPSNRControl bars(nullptr);
    colour(bars);
    bars.resize(kWidth, kHeight);
    bars.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bars));
    bars.Gpsupdate(fixOf(30, 30));
    // repaint() paints before it returns, so the 30 satellites are drawn before the drag begins.
    bars.repaint();
    QTest::mousePress(&bars, Qt::LeftButton, Qt::NoModifier, QPoint(230, 50));
    for (int x = 200; x >= 0; x -= 40)
        QTest::mouseMove(&bars, QPoint(x, 50));
    QTest::mouseRelease(&bars, Qt::LeftButton, Qt::NoModifier, QPoint(0, 50));
    // One drag covers at most 230 pixels, less than the expected limit of 253, so a second is
    // needed to push against it.
    QTest::mousePress(&bars, Qt::LeftButton, Qt::NoModifier, QPoint(230, 50));
    QTest::mouseRelease(&bars, Qt::LeftButton, Qt::NoModifier, QPoint(0, 50));
    bars.repaint();
    // The widget is 240 wide and the pixmap 469, a difference of 229; the limit lies 24 pixels
    // beyond that.
    EXPECT_EQ(bars.scrollOffset(), -253);

    // Dragging right goes back no further than the start.
    QTest::mousePress(&bars, Qt::LeftButton, Qt::NoModifier, QPoint(0, 50));
    // Two drags of 239 pixels add up to 478, more than the 253 to go back, so the offset would
    // turn positive without the stop at 0.
    QTest::mouseRelease(&bars, Qt::LeftButton, Qt::NoModifier, QPoint(239, 50));
    QTest::mousePress(&bars, Qt::LeftButton, Qt::NoModifier, QPoint(0, 50));
    QTest::mouseRelease(&bars, Qt::LeftButton, Qt::NoModifier, QPoint(239, 50));
    bars.repaint();
    EXPECT_EQ(bars.scrollOffset(), 0);
}

TEST(SignalBars, SignalIsClampedBetweenOnePixelAndFullHeight)
{
    ScreenFactors screen(240);
    struct Case
    {
        int snr;
        int height;
    };
    // Strength 1 gives 127 / 50 = 2 and 25 gives 3175 / 50 = 63, both rounded down. Strength 60
    // would give 152 and is cut to 127.
    const Case cases[] = {{0, 1}, {1, 2}, {25, kFullBar / 2}, {50, kFullBar}, {60, kFullBar}};
    for (const Case& c : cases) {
        CPSNRControl bars(nullptr);
        colour(bars);
        bars.resize(kWidth, kHeight);
        bars.Gpsupdate(fixOf(1, c.snr));
        const QVector<Bar> found = scanBars(drawn(bars));
        ASSERT_EQ(found.size(), 1) << c.snr;
        EXPECT_EQ(found[0].height, c.height) << c.snr;
    }
}

TEST(SignalBars, WithoutSatellitesOnlyTheSixGridLinesShow)
{
    for (const int screenWidth : {240, 480}) {
        ScreenFactors screen(screenWidth);
        CPSNRControl bars(nullptr);
        colour(bars);
        bars.resize(screenWidth, kHeight * screenWidth / 240);
        // Satellites are shown first so that bars or numbers left behind by GpsStop would be
        // noticed.
        bars.Gpsupdate(fixOf(12, 30));
        bars.GpsStop();
        const QImage image = drawn(bars);
        int gridRows = 0;
        for (int y = 0; y < image.height(); ++y) {
            int grid = 0;
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                ASSERT_TRUE(c == kBackground || c == kGrid) << x << "," << y;
                grid += c == kGrid;
            }
            // Rows with at least one grid pixel are counted, so each line must stay one row thick
            // on the larger screen too.
            gridRows += grid > 0;
        }
        EXPECT_EQ(gridRows, 6) << screenWidth;
    }
}

TEST(SignalBars, SbasSatelliteIsLabelledByItsPrn)
{
    ScreenFactors screen(240);
    CPSNRControl bars(nullptr);
    colour(bars);
    // With both systems in one colour, only the label can make the pictures differ.
    bars.SetUsedGlonassColor(kUsedGps);
    bars.resize(kWidth, kHeight);
    CPGpsInfo gps;
    // GPS number 40 is expected to be labelled 127, that is 40 + 87, just like GLONASS 127.
    // GLONASS 40 keeps its 40, so its picture must differ.
    gps.lstPlanet << planet(40, 1, 30, 0, 35, true);
    CPGpsInfo glonass;
    glonass.lstPlanet << planet(127, 2, 30, 0, 35, true);
    CPGpsInfo plain;
    plain.lstPlanet << planet(40, 2, 30, 0, 35, true);
    bars.Gpsupdate(gps);
    const QImage sbas = drawn(bars);
    bars.Gpsupdate(glonass);
    EXPECT_EQ(drawn(bars), sbas);
    bars.Gpsupdate(plain);
    EXPECT_NE(drawn(bars), sbas);
}

} // namespace

} // namespace SignalBarsTest_cpp
