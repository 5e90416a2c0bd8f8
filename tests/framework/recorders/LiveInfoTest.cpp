/*
 * Checks the texts and the azimuth that CPRlTimeParamCalc derives from the current GPS fix, the
 * polled compass heading, the journey total, the clock and the unit and coordinate settings.
 * Inputs go into the harness's document or its device file, and the static getters then turn them
 * into text. A fix counts as soon as it is handed to the GPS object, but a heading counts only
 * once its file is written and then polled. The fixture gives its tests a running harness, while
 * the last test does without one to look at the instance and its timer alone.
 */
#include "framework/mapview/record/CPRlTimeParamCalc.h"

#include "framework/core/CFormatUnit.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPTrackRecorder.h"
#include "gnss/CGPSMan.h"
#include "platform/Clock.h"
#include "tests/framework/recorders/RecorderTestSupport.h"
#include "tests/support/ChineseChild.h"
#include "tests/support/PageHarness.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace LiveInfoTest_cpp {

namespace {

using sondrix::test::makeFix;
using sondrix::test::PageHarness;

// The compass driver's heading file, read on every poll.
void writeHeading(PageHarness& harness, int16_t degrees)
{
    // Two bytes, low byte first, whatever the host's own order: 200 degrees is stored as C8 00.
    char bytes[2];
    qToLittleEndian<int16_t>(degrees, bytes);
    harness.root().writeFile(QStringLiteral("devices/CPS1/01014E24.bin"), QByteArray(bytes, 2));
}

// Runs the slot by name at once instead of waiting for the timer. A renamed slot would still
// compile and fail only here, at run time. A failed assertion leaves this helper but not the test
// that called it.
void pollCompass()
{
    ASSERT_TRUE(QMetaObject::invokeMethod(CPRlTimeParamCalc::InitInstance(), "OnGetCpsTimer"));
}

// setup runs after the loop has put the defaults back, so it changes just what its row needs.
// expected is compared whole, leading spaces and unit included.
struct InfoRow
{
    const char* name;
    std::function<void(PageHarness&)> setup;
    CPInfoType type;
    QString expected;
};

class LiveInfoTest : public ::testing::Test
{
protected:
    // The harness must be started before a test body runs, since doc() and the helpers built on it
    // reach into its document.
    void SetUp() override { harness.start(101); }

    CPDocument& doc() { return harness.document(); }
    // Passing a default CPGpsInfo stands for losing the fix.
    void holdFix(const CPGpsInfo& fix) { doc().GetGpsMain()->OnGpsRefresh(fix); }
    CPTrackRecorder* track() { return doc().GetRecordCtrl()->GetTrackRecorder(); }

    PageHarness harness;
};

TEST_F(LiveInfoTest, TextsOfTheLiveValues)
{
    const QString none = QStringLiteral("     -  -");
    // v is captured by value because the returned lambda runs later, in the loop, when this call
    // has long ended.
    auto speed = [](double v) {
        return [v](PageHarness& h) {
            h.document().GetGpsMain()->OnGpsRefresh(makeFix(30.5, 114.3, v));
        };
    };
    // The loop does not clear the journey, so these rows write it themselves through the returned
    // reference. The value is in metres whatever the unit.
    auto journey = [](double d, enumDisUnit unit) {
        return [d, unit](PageHarness& h) {
            h.document().GetSettings().SetDisUnit(unit);
            h.document().GetRecordCtrl()->GetTrackRecorder()->GetDbJourney() = d;
        };
    };
    // The file has to be written before the poll that reads it. These rows hold no fix, because a
    // valid one would win over the compass.
    auto heading = [](int16_t degrees) {
        return [degrees](PageHarness& h) {
            writeHeading(h, degrees);
            pollCompass();
        };
    };
    // The trailing 2 makes this a 2D fix: both height texts fall back to the dashes while the
    // latitude is still shown.
    auto twoD = [](PageHarness& h) {
        h.document().GetGpsMain()->OnGpsRefresh(makeFix(30.5, 114.3, 1.0, 0, 2));
    };
    // Speeds go in as m/s: 0.26 is 0.936 km/h and reads as zero, while 0.28 is 1.008 km/h and
    // reads 1.01. Journeys are tested on both sides of a unit change: 1851 / 1852 = 0.99946 gives
    // 0.999 nmi, and 1852 m gives 1.0. Compass names cover 45 degrees centred on their direction,
    // so North ends between 22 and 23 and begins again between 337 and 338. Headings outside 0 to
    // 360 give blanks.
    const InfoRow rows[] = {
        {"still speed", speed(0.26), InfoSpeed, QStringLiteral("  0.00 km/h")},
        {"slow speed", speed(0.28), InfoSpeed, QStringLiteral("  1.01 km/h")},
        {"knots",
         [](PageHarness& h) {
             // 2.0 m/s is 7.2 km/h, and 7.2 / 1.852 = 3.89 knots.
             h.document().GetSettings().SetDisUnit(DisMarine);
             h.document().GetGpsMain()->OnGpsRefresh(makeFix(30.5, 114.3, 2.0));
         },
         InfoSpeed, QStringLiteral("  3.89 kts")},
        {"mph",
         [](PageHarness& h) {
             // The same 7.2 km/h divided by 1.609 is 4.47 mph.
             h.document().GetSettings().SetDisUnit(DisEnglish);
             h.document().GetGpsMain()->OnGpsRefresh(makeFix(30.5, 114.3, 2.0));
         },
         InfoSpeed, QStringLiteral("  4.47 mph")},
        {"no fix speed", [](PageHarness&) {}, InfoSpeed, none},
        {"metres below a km", journey(999.9, DisMetric), InfoJourney,
         QStringLiteral("    999.9 m")},
        {"one km", journey(1000, DisMetric), InfoJourney, QStringLiteral("    1.00 km")},
        {"below a nautical mile", journey(1851, DisMarine), InfoJourney,
         QStringLiteral("  0.999 nmi")},
        {"one nautical mile", journey(1852, DisMarine), InfoJourney, QStringLiteral("  1.0 nmi")},
        {"feet", journey(1609, DisEnglish), InfoJourney, QStringLiteral("    5277.5 ft")},
        {"one mile", journey(1610, DisEnglish), InfoJourney, QStringLiteral("    1.00 mile")},
        {"compass 22", heading(22), InfoDirection, QStringLiteral("     North")},
        {"compass 23", heading(23), InfoDirection, QStringLiteral("     Northeast")},
        {"compass 337", heading(337), InfoDirection, QStringLiteral("     Northwest")},
        {"compass 338", heading(338), InfoDirection, QStringLiteral("     North")},
        {"compass 360", heading(360), InfoDirection, QStringLiteral("     North")},
        {"compass -1", heading(-1), InfoDirection, QStringLiteral("      ")},
        {"compass 361", heading(361), InfoDirection, QStringLiteral("      ")},
        {"compass 180", heading(180), InfoDirection, QStringLiteral("     South")},
        {"3D gps height", speed(1.0), InfoGpsHeight, QStringLiteral("    59.90 m")},
        {"3D height in feet",
         [](PageHarness& h) {
             // 59.9 m times 3.2808 is 196.52 ft.
             h.document().GetSettings().SetHeightUnit(HeightFoot);
             h.document().GetGpsMain()->OnGpsRefresh(makeFix(30.5, 114.3, 1.0));
         },
         InfoGpsHeight, QStringLiteral("    196.52 ft")},
        {"2D gps height", twoD, InfoGpsHeight, none},
        {"2D height", twoD, InfoHeight, none},
        {"2D latitude", twoD, InfoLatitude, frameGlobal::GetStrForAngle(30.5)},
        {"pdop", speed(1.0), InfoPdop, QStringLiteral("      1.8")},
        {"not navigating", speed(1.0), InfoDistance, QStringLiteral("--")},
        {"no target", speed(1.0), InfoTarget, QStringLiteral("NULL")},
        {"code 23", speed(1.0), InfoNaviUnused, QStringLiteral(" ")},
        {"above 25", speed(1.0), static_cast<CPInfoType>(26), QStringLiteral("NULL")},
        {"local time",
         [](PageHarness& h) {
             // The sign in a POSIX zone string is reversed, so XST-2 is two hours ahead of UTC and
             // 08:00:05 becomes 10:00:05. The loop puts back neither zone nor clock, so a row
             // added after this one inherits both.
             h.setTimeZone("XST-2");
             h.setClock(QDateTime(QDate(2026, 5, 1), QTime(8, 0, 5), Qt::UTC).toMSecsSinceEpoch());
             platform::Clock::resetOffset();
         },
         InfoCurrentTime, QStringLiteral("    10:00:05")},
        {"local date",
         [](PageHarness& h) {
             h.setTimeZone("XST-2");
             // 22:00 UTC on 1 May is midnight on 2 May in this zone, which shows that the date is
             // taken from local time.
             h.setClock(QDateTime(QDate(2026, 5, 1), QTime(22, 0), Qt::UTC).toMSecsSinceEpoch());
             platform::Clock::resetOffset();
         },
         InfoCurrentDate, QStringLiteral("  02.05.2026")},
    };
    for (const InfoRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from metric units, no fix and a failed compass read.
        doc().GetSettings().SetDisUnit(DisMetric);
        // Height has a unit setting apart from distance, so both need resetting or a row in feet
        // would change the ones after it.
        doc().GetSettings().SetHeightUnit(HeightMetric);
        holdFix(CPGpsInfo());
        // One byte is half a heading, so an earlier row's direction cannot carry over.
        harness.root().writeFile(QStringLiteral("devices/CPS1/01014E24.bin"),
                                 QByteArray("\x01", 1));
        pollCompass();
        row.setup(harness);
        // A mismatch is not fatal, so the remaining rows still run, and the trace names the row
        // that failed.
        EXPECT_EQ(CPRlTimeParamCalc::GetInfo(row.type), row.expected);
    }
}

// With no navigation a Chinese session says there is no target in Chinese.
TEST_F(LiveInfoTest, NoTargetIsSaidInChinese)
{
    // The string repeats this test's suite and name, so it has to follow a rename. When the call
    // returns true, this process has nothing left to check.
    if (sondrix::test::ranInChineseChild("LiveInfoTest.NoTargetIsSaidInChinese"))
        return;
    // The out-of-range type 26 shares the text of a missing target, as it does with NULL in the
    // English table.
    for (const CPInfoType type : {InfoTarget, static_cast<CPInfoType>(26)})
        EXPECT_EQ(CPRlTimeParamCalc::GetInfo(type), QStringLiteral("无")) << type;
}

TEST_F(LiveInfoTest, ValidFixGivesItsCourseNotTheCompass)
{
    // The compass is given a heading far from the course, so the result tells which source was
    // used.
    writeHeading(harness, 200);
    pollCompass();
    CPGpsInfo fix = makeFix(30.5, 114.3, 5.0);
    fix.dCourse = 90;
    holdFix(fix);
    int16_t azimuth = 0;
    // Fatal, because azimuth is an out parameter and means nothing if the call fails.
    ASSERT_TRUE(CPRlTimeParamCalc::GetAzimuthData(azimuth));
    EXPECT_EQ(azimuth, 90);
    EXPECT_EQ(CPRlTimeParamCalc::GetInfo(InfoDirection), QStringLiteral("     East"));
    // Dropping the fix brings back the 200 polled earlier, with no new poll needed.
    holdFix(CPGpsInfo());
    ASSERT_TRUE(CPRlTimeParamCalc::GetAzimuthData(azimuth));
    EXPECT_EQ(azimuth, 200) << "no fix: the polled compass";
}

TEST_F(LiveInfoTest, PlaneCoordinatesShowLengthsAndXYTitles)
{
    CSetCoord* coord = doc().GetSettings().GetCoordParam();
    EXPECT_EQ(CPRlTimeParamCalc::GetCoordString(true), QStringLiteral("Latitude:"));
    EXPECT_EQ(CPRlTimeParamCalc::GetCoordString(false), QStringLiteral("Longitude:"));
    // The titles follow the coordinate type at once, before a fix is held.
    coord->SetCoordType(CoordPlane);
    EXPECT_EQ(CPRlTimeParamCalc::GetCoordString(true), QStringLiteral("X:"));
    EXPECT_EQ(CPRlTimeParamCalc::GetCoordString(false), QStringLiteral("Y:"));
    holdFix(makeFix(30.5, 114.3, 1.0));
    double first = 0;
    double second = 0;
    double height = 0;
    // The expected lengths come from the document's own transform, fed the position and the 59.9 m
    // height of the held fix. The returned type confirms that plane values were produced.
    ASSERT_EQ(doc().GetCoorsTrans()->GetPosDsp(30.5, 114.3, 59.9, first, second, height),
              CoordPlane);
    EXPECT_EQ(CPRlTimeParamCalc::GetInfo(InfoLatitude), frameGlobal::GetStrForLength(first));
    EXPECT_EQ(CPRlTimeParamCalc::GetInfo(InfoLongitude), frameGlobal::GetStrForLength(second));
    EXPECT_TRUE(CPRlTimeParamCalc::GetInfo(InfoLatitude).endsWith(QLatin1Char('m')));
}

TEST_F(LiveInfoTest, PanelKindsAndTheirLists)
{
    struct KindRow
    {
        enumShowInfoCtrlType kind;
        int items;
        QString firstTitle;
    };
    // Kind 10 stands for a value with no panel: both lists must come back empty.
    const KindRow rows[] = {
        {InfoCtrlMap1, 13, QStringLiteral("target:")},
        {InfoCtrlMap2, 13, QStringLiteral("target:")},
        {InfoCtrlLongitudeDate, 2, QStringLiteral("Longitude:")},
        {InfoCtrlTrip1, 4, QStringLiteral("Cur Speed:")},
        {InfoCtrlTrip4, 5, QStringLiteral("Direction:")},
        {InfoCtrlGpsHeight, 1, QStringLiteral("GPS Height:")},
        {static_cast<enumShowInfoCtrlType>(10), 0, QString()},
    };
    for (const KindRow& row : rows) {
        SCOPED_TRACE(row.kind);
        const QVector<infoStuct> items = CPRlTimeParamCalc::GetinfoStructs(row.kind);
        const QStringList titles = CPRlTimeParamCalc::GetInfoTitleList(row.kind);
        EXPECT_EQ(items.size(), row.items);
        EXPECT_EQ(titles.size(), row.items);
        // value(0) yields an empty string for an empty list, so the row without items needs no
        // special case.
        EXPECT_EQ(titles.value(0), row.firstTitle);
    }
    const QVector<infoStuct> map = CPRlTimeParamCalc::GetinfoStructs(InfoCtrlMap1);
    for (const infoStuct& item : map)
        EXPECT_NE(item.type, InfoNaviUnused) << "code 23 has no title and is offered nowhere";
    EXPECT_EQ(map.last().type, InfoSteerCourse);
    // The trip panel's item keeps "Speed:" while its title list says "Cur Speed:".
    EXPECT_EQ(CPRlTimeParamCalc::GetinfoStructs(InfoCtrlTrip3).first().title,
              QStringLiteral("Speed:"));
}

// A plain TEST, so no harness is started and no document exists.
TEST(LiveInfoLifeTest, ThePollTimerComesWithTheInstance)
{
    // Without a document the texts are blank and the compass unread.
    EXPECT_EQ(CPRlTimeParamCalc::GetInfo(InfoSpeed), QStringLiteral(" "));
    CPRlTimeParamCalc* first = CPRlTimeParamCalc::InitInstance();
    EXPECT_EQ(CPRlTimeParamCalc::InitInstance(), first);
    // The timer is found as a child of the instance, already running although nothing has polled
    // yet.
    auto* timer = first->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), CPRlTimeParamCalc::kCompassPollMs);
    // Released by hand, as there is no fixture here to tidy up and a later test could otherwise
    // meet this instance.
    CPRlTimeParamCalc::ReleaseInstance();
}

} // namespace

} // namespace LiveInfoTest_cpp
