// The sky plot drawn from fixes: positions by azimuth and elevation, colours by system and use,
// the SBAS label, and the empty plot after the receiver stops. Replayed fixes are checked
// against the capture's independent decode.

#include "framework/widgets/CPSatControl.h"
#include "tests/framework/widgets/views/ViewsFixture.h"
#include "tests/support/TempDeviceRoot.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace SkyPlotTest_cpp {

using namespace sondrix::test;

namespace {

const QColor kUsedGps(0, 160, 0);
const QColor kUnusedGps(200, 0, 0);
const QColor kUsedGlonass(0, 0, 200);
const QColor kUnusedGlonass(200, 150, 0);
// Also fills the hand-drawn reference in the SBAS test, where the antialiased circle edge blends
// with it.
const QColor kRingBrush(235, 235, 250);

void colour(CPSatControl& plot)
{
    // The line and text colours differ from the four satellite colours, so a probe that misses its
    // circle cannot match by hitting a ring or letter.
    plot.SetPenColorRoll(QColor(90, 90, 90));
    plot.SetBrushColor(kRingBrush);
    plot.SetTextColor(QColor(180, 180, 180));
    plot.SetUsedColor(kUsedGps);
    plot.SetUnUsedColor(kUnusedGps);
    plot.SetUsedGlonassColor(kUsedGlonass);
    plot.SetUnUsedGlonassColor(kUnusedGlonass);
}

QImage grabOf(CPSatControl& plot)
{
    return plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

CPGpsInfo fixWith(const QVector<PLANET_INFO>& planets)
{
    CPGpsInfo fix;
    fix.nFixMode = 3;
    fix.lstPlanet = planets;
    return fix;
}

// Where the plot puts a satellite's circle centre, from its own formula.
QPoint station(const CPSatControl& plot, double azimuth, double elevation)
{
    // The constants are 1/90 and pi/180. Elevation 90 gives r = 0, the centre, and elevation 0 the
    // outer radius. Azimuth runs clockwise from the top, so 90 - azimuth turns it into the usual
    // angle from the right-hand axis; y is subtracted because pixels count downwards. Each offset
    // is truncated before the centre is added, since truncating the sum could land one pixel off.
    const double R = plot.radius();
    const double r = R - elevation * R * 0.011111111111111112;
    const double phi = (90 - azimuth) * 0.017453292519943278;
    return QPoint(plot.centreX() + static_cast<int>(std::cos(phi) * r),
                  plot.centreY() - static_cast<int>(std::sin(phi) * r));
}

// A pixel inside the circle above its number.
QPoint probe(const CPSatControl& plot, const QPoint& centre)
{
    // Three pixels below the circle's top edge: with a size of 20 this is 7 above the centre.
    return QPoint(centre.x(), centre.y() - plot.circleSize() / 2 + 3);
}

bool inside(const CPSatControl& plot, const QPoint& centre, const QPoint& pixel)
{
    // Tests a square one pixel larger than the circle, so it can report a cover where there is
    // none. That only skips a satellite, while a missed cover would fail the test wrongly.
    const int half = plot.circleSize() / 2;
    return std::abs(pixel.x() - centre.x()) <= half + 1 &&
           std::abs(pixel.y() - centre.y()) <= half + 1;
}

// The parameter is the screen width, also used as both sides of the plot.
class SkyPlotTest : public ::testing::TestWithParam<int>
{};

TEST_P(SkyPlotTest, ReplayedSatellitesSitAtTheirAzimuthAndElevationInTheirColours)
{
    ScreenFactors screen(GetParam());
    const auto reports = skyReports(testDataPath("nmea/ublox-8.log.chk"));
    const QVector<CPGpsInfo> fixes = replayFixes("nmea/ublox-8.log");
    ASSERT_FALSE(fixes.isEmpty());
    CPSatControl plot(nullptr);
    colour(plot);
    plot.resize(GetParam(), GetParam());
    int checked = 0;
    int epochs = 0;
    // Every epoch on the small screen; every fifth on the large one, whose grabs cost four times.
    const int stride = GetParam() == 240 ? 1 : 5;
    for (int f = 0; f < fixes.size(); f += stride) {
        const CPGpsInfo& fix = fixes[f];
        const auto report = reports.find(skySecondOf(fix));
        if (report == reports.end() || fix.lstPlanet.isEmpty())
            continue;
        plot.Gpsupdate(fix);
        const QImage image = grabOf(plot);
        ++epochs;
        for (const SkySatellite& sky : report->second) {
            const PLANET_INFO* mine = findPlanet(fix, sky.prn);
            // The expected colour comes from the decode's use flag, so satellites on which the fix
            // and the decode disagree are left out.
            if (!mine || mine->bUsed != sky.used)
                continue;
            // The position comes from the independent decode and not from the fix, so a wrongly
            // parsed angle makes the probe miss the circle.
            const QPoint centre = station(plot, sky.azimuth, sky.elevation);
            const QPoint pixel = probe(plot, centre);
            // A satellite drawn later may cover this one.
            bool covered = false;
            // Satellites are painted in list order, so only those after this one can lie on top.
            // Their places come from the fix, which is what the plot draws.
            for (qsizetype i = mine - fix.lstPlanet.constData() + 1; i < fix.lstPlanet.size();
                 ++i) {
                const PLANET_INFO& later = fix.lstPlanet[i];
                covered =
                    covered || inside(plot, station(plot, later.dAzimuth, later.dElevation), pixel);
            }
            if (covered)
                continue;
            const QColor expected = sky.glonass ? (sky.used ? kUsedGlonass : kUnusedGlonass)
                                                : (sky.used ? kUsedGps : kUnusedGps);
            EXPECT_EQ(image.pixelColor(pixel), expected)
                << "PRN " << sky.prn << " at " << secondsOf(fix);
            ++checked;
        }
    }
    // More than 60 epochs are needed on the small screen and more than 12 on the large one, with
    // over ten satellites checked per epoch on average, so skipping too much fails the test.
    EXPECT_GT(epochs, 60 / stride);
    EXPECT_GT(checked, epochs * 10);
}

TEST_P(SkyPlotTest, StopLeavesRingsAndLettersAndTheNextFixRestores)
{
    ScreenFactors screen(GetParam());
    CPSatControl plot(nullptr);
    colour(plot);
    plot.resize(GetParam(), GetParam());
    // Taken before any fix, this is the reference for each empty state below.
    const QImage empty = grabOf(plot);
    QVector<PLANET_INFO> planets;
    // Elevations rise from 10 to 76 while azimuths go round from 0 to 330, which spreads the
    // circles in a spiral.
    for (int i = 0; i < 12; ++i)
        planets << planet(i + 1, 1, 10 + 6 * i, 30 * i, 40, i % 2 == 0);
    plot.Gpsupdate(fixWith(planets));
    const QImage full = grabOf(plot);
    EXPECT_NE(full, empty);
    plot.GpsStop();
    EXPECT_EQ(grabOf(plot), empty);
    // A satellite count on its own must not bring back satellites from before the stop.
    plot.SetSatCount(12);
    EXPECT_EQ(grabOf(plot), empty);
    plot.Gpsupdate(fixWith(planets));
    EXPECT_EQ(grabOf(plot), full);
    // A fix with no satellites has to clear the plot just as stopping does.
    plot.Gpsupdate(fixWith({}));
    EXPECT_EQ(grabOf(plot), empty);
}

INSTANTIATE_TEST_SUITE_P(Screens, SkyPlotTest, ::testing::Values(240, 480));

TEST(SkyPlot, HorizonAndZenithAt200By300)
{
    ScreenFactors screen(240);
    CPSatControl plot(nullptr);
    colour(plot);
    plot.resize(200, 300);
    plot.Gpsupdate(fixWith({planet(5, 1, 0, 90, 40, true)}));
    QImage image = grabOf(plot);
    // The radius follows the shorter side: half of 200 is 100, of which 90 is used.
    EXPECT_EQ(plot.radius(), 90);
    const QPoint east(plot.centreX() + 90, plot.centreY());
    EXPECT_EQ(station(plot, 90, 0), east);
    EXPECT_EQ(image.pixelColor(probe(plot, east)), kUsedGps);

    // At elevation 90 the distance from the centre is 0, so the azimuth of 123 must have no
    // effect.
    plot.Gpsupdate(fixWith({planet(70, 2, 90, 123, 40, false)}));
    image = grabOf(plot);
    const QPoint zenith(plot.centreX(), plot.centreY());
    EXPECT_EQ(image.pixelColor(probe(plot, zenith)), kUnusedGlonass);
    // The satellite from the previous fix must be gone from the horizon.
    EXPECT_NE(image.pixelColor(probe(plot, east)), kUsedGps);
}

TEST(SkyPlot, SbasSatelliteIsLabelledByItsPrn)
{
    ScreenFactors screen(240);
    CPSatControl plot(nullptr);
    colour(plot);
    plot.resize(200, 300);
    // GPS number 33 is expected to show as 120, that is 33 + 87. Elevation 90 puts it in the
    // centre, where the reference box is easy to place.
    plot.Gpsupdate(fixWith({planet(33, 1, 90, 0, 40, true)}));
    const QImage image = grabOf(plot);

    // The same circle with "120" drawn by hand in the plot's font.
    const int size = plot.circleSize();
    const QRect box(plot.centreX() - size / 2, plot.centreY() - size / 2, size, size);
    // Has the plot's full size so that the circle and text fall on the same pixels as in the
    // widget and the same box can be cut from both.
    QPixmap reference(plot.size());
    reference.fill(kRingBrush);
    {
        // The inner block ends the painter before the pixmap is converted to an image.
        QPainter painter(&reference);
        painter.setFont(plot.font());
        // Font, antialiasing, pen and drawing order have to match the plot's own, because the
        // boxes are compared pixel by pixel.
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kUsedGps);
        painter.drawEllipse(box);
        painter.setPen(QColor(0, 0, 0));
        painter.drawText(box, Qt::AlignCenter, QStringLiteral("120"));
    }
    const QImage expected = reference.toImage().convertToFormat(QImage::Format_RGB32).copy(box);
    EXPECT_EQ(image.copy(box), expected);

    // A GLONASS satellite keeps its number: GLONASS 120 in the same colour looks the same.
    plot.Gpsupdate(fixWith({planet(120, 2, 90, 0, 40, true)}));
    // The colour is changed after the fix, so the next grab must paint with the current colour and
    // not with one stored along with the fix.
    plot.SetUsedGlonassColor(kUsedGps);
    EXPECT_EQ(grabOf(plot).copy(box), expected);
}

} // namespace

} // namespace SkyPlotTest_cpp
