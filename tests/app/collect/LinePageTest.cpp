// The line (104) and area (105) recording pages: their popup menus in every state, a real track
// recorded by distance, a square area, pause and cancel in the store; and the map rectangle of
// the point page.

#include "app/collect/CPLnRecorderFrm.h"
#include "app/collect/CPPgRecorderFrm.h"
#include "app/collect/CPPtRecorderFrm.h"
#include "app/collect/CPfrmLineIcon.h"
#include "app/collect/PageHandOver.h"
#include "common/Globe.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/mapview/record/CPPolygonRecorder.h"
#include "framework/widgets/CPRenderArea.h"
#include "mapengine/DispEnv.h"
#include "tests/app/collect/CollectPages.h"
#include "tests/support/Gcj02Reference.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace sondrix::test::LinePageTest_cpp {
namespace {

// Drives the recording pages through the CollectPages harness: synthetic or converted fixes go in,
// button and menu taps change the state, and the tests compare what the pages show with the
// recorders, the rows read back by sqlite3 and figures computed by outside geodesic tools. Start
// is tapped after at least one fix has been fed, and pausing comes before the stored rows are
// read. Recorder ownership, the words handed to the next page and the offset switch are static, so
// tests set them before use or put them back afterwards.
QList<WalkFix> walkAt(double lat, double lon, int count)
{
    QList<WalkFix> fixes = straightWalk(lat, lon, count, 2e-4);
    for (int i = 0; i < fixes.size(); ++i)
        fixes[i].altitude = 100 + i;
    return fixes;
}

// How far a line or area has come when its menu is opened. The receiver already has a fix in each
// state; BeforeFirstFix means that collecting was started and no fix has arrived since.
enum class VertexState
{
    Idle,
    Running,
    Paused,
    BeforeFirstFix
};

const char* vertexStateName(VertexState state)
{
    switch (state) {
    case VertexState::Idle:
        return "idle";
    case VertexState::Running:
        return "running";
    case VertexState::Paused:
        return "paused";
    case VertexState::BeforeFirstFix:
        return "before first fix";
    }
    return "?";
}

// Brings the page from idle into the state; the receiver has a fix before.
void enterState(CollectPages& pages, CPRecorderPage* page, VertexState state)
{
    if (state == VertexState::Idle)
        return;
    CollectPages::tap(page->startButton());
    ASSERT_TRUE(page->IsCollecting());
    if (state == VertexState::BeforeFirstFix)
        return;
    ASSERT_EQ(pages.feedWalk(walkAt(30.5, 114.3, 3)), 3);
    if (state == VertexState::Paused)
        CollectPages::tap(page->startButton());
}

// The menu in the idle and paused states and before the first fix. A position in the list is the
// index that gets tapped, so the order counts, and the texts are compared literally, spelling
// included.
const QStringList kLong{"Show On Map",    "Coordinate Set", "Property Set",      "Record Setting",
                        "Insert Cur. Pt", "Insert Data Pt", "Cancel Collectting"};
// With a running recording the two insert entries are missing, which moves the cancel entry from
// index 6 to index 4.
const QStringList kShort{"Show On Map", "Coordinate Set", "Property Set", "Record Setting",
                         "Cancel Collectting"};

// What differs between the two pages under one test body. The numbers are the values the menu
// entries must leave in the static words of the next page, for example kind 2, record mode 1 and
// list mode 0 for page 104.
struct PageCase
{
    int pageId;
    int kind;       // attribute page source kind
    int recordMode; // of the averaged vertex page
    int listMode;
    const char* collecting;
};

class VertexMenuTest : public testing::TestWithParam<PageCase>
{};

// Taps every entry once for each state and each origin. From the menu that is 3 x 7 + 5 = 26 taps;
// from the map, where the first entry is gone, 3 x 6 + 4 = 22, so 48 for each page. Every round
// starts from an idle recorder and must leave it idle again.
TEST_P(VertexMenuTest, EntriesAndActionsInEveryState)
{
    const PageCase& pc = GetParam();
    CollectPages pages;
    ASSERT_EQ(pages.feedWalk(walkAt(30.4, 114.3, 1)), 1);
    auto* page = pages.page<CPRecorderPage>(pc.pageId);
    ASSERT_NE(page, nullptr);
    CPVertexRecorder* recorder =
        pc.pageId == 104 ? static_cast<CPVertexRecorder*>(pages.ctrl().GetLineRecorder())
                         : static_cast<CPVertexRecorder*>(pages.ctrl().GetPolygonRecorder());
    // The frame clears the switch message when a switch ends: read it as the map shows.
    bool mapRect = false;
    // The hook runs inside the page switch and writes to a local of this test. That local is set
    // to false before each tap, so true can only come from the switch the tap caused.
    pages.harness().testPage(100)->onHook = [&](const QString& hook) {
        double l, t, r, b;
        if (hook == QLatin1String("slotBeforeShow"))
            mapRect = pages.harness().frame().GetSwitchViewMsg().GetMapRect(l, t, r, b);
    };
    for (VertexState state : {VertexState::Idle, VertexState::Running, VertexState::Paused,
                              VertexState::BeforeFirstFix}) {
        for (bool fromMap : {false, true}) {
            const QStringList& list = state == VertexState::Running ? kShort : kLong;
            QStringList shown = list;
            if (fromMap)
                shown.removeFirst();
            for (int index = 0; index < shown.size(); ++index) {
                const QString entry = shown[index];
                SCOPED_TRACE(std::string(vertexStateName(state)) +
                             (fromMap ? " from the map, " : " from the menu, ") +
                             entry.toStdString());
                pages.open(pc.pageId);
                page->SetShowOnMapEntry(!fromMap);
                enterState(pages, page, state);
                pages.harness().frame().GetSwitchViewMsg().Clear();
                // The static words get values that no case expects: kind 0 against 2 or 3, record
                // mode 0 against 1 or 2, list mode -1 against 0 or 1. A match after the tap
                // therefore comes from the tapped entry and not from an earlier round.
                CPfrmPropertyWords::SetPropertySource(0, -7, -7);
                AddAveragePtWords::SetRecordMode(0);
                CPDataListWords::m_iListMode = -1;
                pages.harness().answerNextBox(QStringLiteral("Close"));
                mapRect = false;
                // Read before the tap and taken from the recorder rather than from the state's
                // name: the map gets a rectangle exactly when a recording is in progress.
                const bool inProgressBefore = recorder->IsRecording();
                EXPECT_EQ(pages.tapMenu(page, index), shown);
                const bool boxShown = pages.harness().boxAnswered();
                int expectedPage = pc.pageId;
                bool expectBox = false;
                if (entry == QLatin1String("Show On Map")) {
                    expectedPage = 100;
                    EXPECT_EQ(mapRect, inProgressBefore);
                } else if (entry == QLatin1String("Coordinate Set")) {
                    expectedPage = 232;
                } else if (entry == QLatin1String("Property Set")) {
                    expectedPage = 255;
                    EXPECT_EQ(CPfrmPropertyWords::m_iSourceKind, pc.kind);
                    EXPECT_EQ(CPfrmPropertyWords::m_iDataId, 0);
                    EXPECT_EQ(CPfrmPropertyWords::m_iFeatureId, recorder->GetCurFeatureTypeID());
                } else if (entry == QLatin1String("Record Setting")) {
                    expectedPage = 212;
                } else if (entry == QLatin1String("Insert Cur. Pt")) {
                    // The current position can be inserted from an idle or paused page; once Start
                    // is tapped and no fix has come, a box refuses it and the page stays.
                    if (state == VertexState::BeforeFirstFix) {
                        expectBox = true;
                        EXPECT_EQ(pages.harness().seenBox().text,
                                  QString::fromLatin1(pc.collecting));
                    } else {
                        expectedPage = 109;
                        EXPECT_EQ(AddAveragePtWords::m_iRecordMode, pc.recordMode);
                    }
                } else if (entry == QLatin1String("Insert Data Pt")) {
                    expectedPage = 189;
                    EXPECT_EQ(CPDataListWords::m_iListMode, pc.listMode);
                } else if (entry == QLatin1String("Cancel Collectting")) {
                    // Cancelling must do three things together: empty the recorder, free the
                    // static ownership that the recorders share, and disable Save, as nothing is
                    // left to store.
                    EXPECT_FALSE(recorder->IsRecording());
                    EXPECT_EQ(CPGisRecorder::threadBelong, ThreadBelongNone);
                    EXPECT_FALSE(page->saveButton()->isEnabled());
                }
                EXPECT_EQ(boxShown, expectBox);
                EXPECT_EQ(pages.currentPage(), expectedPage);
                // Back to idle; the next showing reads the recorder's state again.
                recorder->Delete();
                // This static is not part of the recorder object, so it is reset by hand;
                // otherwise the next round could find the receiver still claimed.
                CPGisRecorder::threadBelong = ThreadBelongNone;
                // Several entries leave the tested page on screen. Going to another page makes the
                // open at the head of the loop a real showing.
                pages.open(101);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, VertexMenuTest,
    testing::Values(PageCase{104, 2, 1, 0, "Line Is Collecting Now,\nClose First!"},
                    PageCase{105, 3, 2, 1, "Area Is Collecting Now,\nClose First!"}),
    [](const testing::TestParamInfo<PageCase>& info) {
        return info.param.pageId == 104 ? std::string("Line") : std::string("Area");
    });

// Sum of GeodSolve distances on the sphere of the line measure between consecutive vertices.
double geodSum(const QList<DecodedPosition>& vertices, const QStringList& ellipsoid)
{
    QString input;
    // Each vertex is paired with the one before, so n vertices give n - 1 lines; none or one give
    // no input and a sum of 0.
    for (int i = 1; i < vertices.size(); ++i) {
        input += QString::asprintf("%.12f %.12f %.12f %.12f\n", vertices[i - 1].lat,
                                   vertices[i - 1].lon, vertices[i].lat, vertices[i].lon);
    }
    QProcess tool;
    // The option -i asks for the inverse problem: two positions in, two azimuths and the distance
    // in metres out. The caller supplies the ellipsoid as -e with radius and flattening.
    tool.start(QStringLiteral("GeodSolve"),
               QStringList{QStringLiteral("-i"), QStringLiteral("-p"), QStringLiteral("6")} +
                   ellipsoid);
    tool.write(input.toLatin1());
    // The tool reads until end of input. Without closing the channel it would keep waiting, and
    // the wait below has no timeout.
    tool.closeWriteChannel();
    tool.waitForFinished(-1);
    double sum = 0;
    for (const QString& line : QString::fromLatin1(tool.readAllStandardOutput())
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The third field, index 2, is the distance. A shorter line yields an empty string there,
        // which counts as 0.
        sum += line.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(2).toDouble();
    }
    return sum;
}

TEST(LinePageTrackTest, RealTrackByDistanceShowsTheStoredCountAndLength)
{
    for (const char* tool : {"gpsbabel", "GeodSolve", "sqlite3"}) {
        if (!hasTool(QString::fromLatin1(tool)))
            GTEST_SKIP() << tool << " missing (scripts/install-deps installs it)";
    }
    CollectPages pages;
    CPAppSettings& settings = pages.doc().GetSettings();
    settings.SetGisLineMode(GisModeDistance);
    settings.SetGisDisPara(10);
    // The track's points as gpsbabel writes them as NMEA, fed as valid 3-D fixes.
    const QString nmea = QString::fromLatin1(
        runTool(QStringLiteral("gpsbabel"),
                {QStringLiteral("-i"), QStringLiteral("gpx"), QStringLiteral("-f"),
                 testDataPath(QStringLiteral("gpx/dusky.gpx")), QStringLiteral("-o"),
                 QStringLiteral("nmea"), QStringLiteral("-F"), QStringLiteral("-")}));
    // Groups 1 to 3 are the latitude's degrees, minutes and hemisphere, 4 to 6 the same for the
    // longitude, 7 the altitude. Sentences with an empty position do not match and are dropped.
    static const QRegularExpression gga(QStringLiteral(
        "GPGGA,[^,]*,(\\d\\d)(\\d\\d\\.\\d+),([NS]),(\\d\\d\\d)(\\d\\d\\.\\d+),([EW]),"
        "\\d,\\d+,[^,]*,([-0-9.]+)"));
    QList<WalkFix> track;
    for (auto it = gga.globalMatch(nmea); it.hasNext();) {
        const auto m = it.next();
        WalkFix fix;
        // NMEA packs degrees and minutes together: 4530.5000,S gives 45 + 30.5 / 60 = 45.508333,
        // negated for the south.
        fix.lat = (m.captured(1).toDouble() + m.captured(2).toDouble() / 60) *
                  (m.captured(3) == QLatin1String("S") ? -1 : 1);
        fix.lon = (m.captured(4).toDouble() + m.captured(5).toDouble() / 60) *
                  (m.captured(6) == QLatin1String("W") ? -1 : 1);
        fix.altitude = m.captured(7).toDouble();
        track.append(fix);
    }
    ASSERT_GT(track.size(), 50);
    ASSERT_EQ(pages.feedWalk(track.mid(0, 1)), 1);
    pages.open(104);
    auto* page = pages.page<CPLnRecorderFrm>(104);
    ASSERT_NE(page, nullptr);
    CollectPages::tap(page->startButton());
    ASSERT_TRUE(page->IsCollecting());
    // The first point goes in again, because the one fed before Start only made the receiver
    // usable.
    ASSERT_EQ(pages.feedWalk(track), track.size());
    CollectPages::tap(page->startButton()); // pause: stored unfinished
    CPLineRecorder* recorder = pages.ctrl().GetLineRecorder();
    const int id = recorder->GetLine().m_id;
    ASSERT_GT(id, 0);
    EXPECT_EQ(pages.sqlite(QStringLiteral("select STATE from Gis_Data where ID = %1;").arg(id)),
              QStringList{QStringLiteral("1")});
    const QString count =
        pages
            .sqlite(QStringLiteral("select sum(PT_COUNT) from Geometry where Gis_Data_ID = %1;")
                        .arg(id))
            .value(0);
    EXPECT_EQ(page->countText()->text(), count);
    const QList<DecodedPosition> vertices = pages.storedGeometry(id);
    EXPECT_EQ(QString::number(vertices.size()), count);
    ASSERT_GT(vertices.size(), 10);
    const double length = geodSum(
        vertices, {QStringLiteral("-e"), QStringLiteral("6366707.0194937"), QStringLiteral("0")});
    EXPECT_EQ(page->lengthText()->text(), frameGlobal::GetStrForLength(length));

    // Cancel: no collecting row and no photo of the temporary id is left.
    pages.tapMenu(page, 6);
    // Index 6 is the cancel entry because a paused line has the seven-entry menu.
    EXPECT_EQ(pages.sqlite(QStringLiteral("select count(*) from Gis_Data where STATE = 1 and "
                                          "TYPE = 2 and ID = %1;")
                               .arg(id)),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(pages.sqlite(QStringLiteral("select count(*) from Attachment where dataId = -2;")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(page->countText()->text(), QStringLiteral("0"));
}

// The first session records and pauses a line and copies its device root; a second session starts
// on that copy. Page texts are carried over as strings, since the first page is gone by the time
// they are compared.
TEST(LinePageRestartTest, PausedLineComesBackPausedOnANewStart)
{
    if (!hasTool(QStringLiteral("sqlite3")))
        GTEST_SKIP() << "sqlite3 missing (scripts/install-deps installs it)";
    QTemporaryDir kept;
    QString count, length, time;
    int id = 0;
    {
        CollectPages pages;
        pages.doc().GetSettings().SetGisLineMode(GisModeDistance);
        pages.doc().GetSettings().SetGisDisPara(10);
        ASSERT_EQ(pages.feedWalk(walkAt(30.4, 114.3, 1)), 1);
        pages.open(104);
        auto* page = pages.page<CPLnRecorderFrm>(104);
        CollectPages::tap(page->startButton());
        ASSERT_EQ(pages.feedWalk(walkAt(30.5, 114.3, 7)), 7);
        page->SetObserverTime(0); // the time shown is the recorder's, not the test's
        CollectPages::tap(page->startButton());
        id = pages.ctrl().GetLineRecorder()->GetLine().m_id;
        EXPECT_EQ(pages.sqlite(QStringLiteral("select STATE from Gis_Data where ID = %1;").arg(id)),
                  QStringList{QStringLiteral("1")});
        count = page->countText()->text();
        length = page->lengthText()->text();
        // Leaving and returning makes the page take the time from the recorder again, replacing
        // the 0 set above, so the button text read next is the one to expect after a restart.
        pages.open(101);
        pages.open(104);
        time = page->startButton()->text();
        // Copied inside the block, while the harness that gives the root's path still exists.
        copyTree(pages.harness().root().path(), kept.path());
    }
    CollectPages again(QSize(240, 320), nullptr,
                       [&kept](const QString& root) { copyTree(kept.path(), root); });
    again.open(104);
    auto* page = again.page<CPLnRecorderFrm>(104);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(again.ctrl().GetLineRecorder()->GetLine().m_id, id);
    EXPECT_FALSE(page->IsCollecting());
    EXPECT_TRUE(page->saveButton()->isEnabled()) << "paused, not idle";
    EXPECT_EQ(page->countText()->text(), count);
    // Pins the count itself, so two equally empty pages cannot pass: all seven fixes became
    // vertices.
    EXPECT_EQ(count, QStringLiteral("7"));
    EXPECT_EQ(page->lengthText()->text(), length);
    EXPECT_EQ(page->startButton()->text(), time);
}

TEST(AreaPageSquareTest, HundredMetreSquareShowsPlanimeterAreaAndPerimeter)
{
    for (const char* tool : {"Planimeter", "GeodSolve", "sqlite3"}) {
        if (!hasTool(QString::fromLatin1(tool)))
            GTEST_SKIP() << tool << " missing (scripts/install-deps installs it)";
    }
    CollectPages pages;
    CPAppSettings& settings = pages.doc().GetSettings();
    settings.SetGisPolyMode(GisModeDistance);
    settings.SetGisDisPara(10);
    // Corners of a square of 100 m sides on the sphere (0.0009 degrees of latitude is 100 m).
    const double lat = 30.5, lon = 114.3;
    // 100 m on a radius of 6378137 m is 0.000898315 degrees of latitude; divided by cos 30.5 =
    // 0.86163, the same distance is 0.00104258 degrees of longitude.
    const double dLat = 100.0 / 6378137.0 * 180.0 / M_PI;
    const double dLon = dLat / std::cos(lat * M_PI / 180.0);
    QList<WalkFix> corners;
    // x counts steps to the east and y to the north, so the corners run counterclockwise from the
    // south-west. The first one is not repeated at the end.
    for (const QPointF& c : {QPointF(0, 0), QPointF(1, 0), QPointF(1, 1), QPointF(0, 1)}) {
        WalkFix fix;
        fix.lat = lat + c.y() * dLat;
        fix.lon = lon + c.x() * dLon;
        fix.altitude = 50;
        fix.minuteDecimals = 7;
        corners.append(fix);
    }
    ASSERT_EQ(pages.feedWalk(corners.mid(0, 1)), 1);
    pages.open(105);
    auto* page = pages.page<CPPgRecorderFrm>(105);
    ASSERT_NE(page, nullptr);
    CollectPages::tap(page->startButton());
    ASSERT_EQ(pages.feedWalk(corners), 4);
    CollectPages::tap(page->startButton());
    const int id = pages.ctrl().GetPolygonRecorder()->GetPolygon().m_id;
    const QList<DecodedPosition> vertices = pages.storedGeometry(id);
    ASSERT_EQ(vertices.size(), 4);
    EXPECT_EQ(page->countText()->text(), QStringLiteral("4"));

    QString input;
    for (const DecodedPosition& v : vertices)
        input += QString::asprintf("%.12f %.12f\n", v.lat, v.lon);
    QProcess planimeter;
    // Planimeter closes the ring itself and prints the number of vertices, the perimeter and the
    // area; radius 6378137 with flattening 0 makes it a sphere.
    planimeter.start(QStringLiteral("Planimeter"),
                     {QStringLiteral("-e"), QStringLiteral("6378137"), QStringLiteral("0"),
                      QStringLiteral("-p"), QStringLiteral("6")});
    planimeter.write(input.toLatin1());
    planimeter.closeWriteChannel();
    planimeter.waitForFinished(-1);
    const QStringList result = QString::fromLatin1(planimeter.readAllStandardOutput())
                                   .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_EQ(result.size(), 3);
    // The sign of the area depends on the direction in which the corners are walked.
    const double area = std::abs(result[2].toDouble());
    EXPECT_NEAR(area, 10000, 10);
    EXPECT_EQ(page->areaText()->text(), QString::asprintf("%.1fm2", area));
    QList<DecodedPosition> closed = vertices;
    // geodSum measures only between neighbours in the list; with the first corner appended, five
    // entries give the four sides.
    closed.append(vertices.first());
    const double perimeter = geodSum(
        closed, {QStringLiteral("-e"), QStringLiteral("6366707.0194937"), QStringLiteral("0")});
    EXPECT_EQ(page->perimeterText()->text(), frameGlobal::GetStrForLength(perimeter));

    // The sample shows the area's fill colour.
    const QImage sample = page->styleSample()->grab().toImage();
    const QColor fill =
        Globe::RGBToQColor(pages.ctrl().GetPolygonRecorder()->GetPolygon().m_fillColor);
    EXPECT_GT(countPixels(sample, sample.rect(), fill), 0);
}

TEST(PointShowOnMapTest, RectangleLiesAtTheOffsetMean)
{
    CollectPages pages;
    const unsigned char usedOffset = CDispEnv::UsedOffset;
    CDispEnv::UsedOffset = 1;
    pages.open(103);
    auto* page = pages.page<CPPtRecorderFrm>(103);
    ASSERT_NE(page, nullptr);
    // Nothing in progress: the map opens without a rectangle.
    pages.tapMenu(page, 0);
    EXPECT_EQ(pages.currentPage(), 100);
    double l = 0, t = 0, r = 0, b = 0;
    EXPECT_FALSE(pages.harness().frame().GetSwitchViewMsg().GetMapRect(l, t, r, b));

    pages.open(103);
    ASSERT_EQ(pages.feedWalk(walkAt(30.4, 114.3, 1)), 1);
    CollectPages::tap(page->startButton());
    ASSERT_EQ(pages.feedWalk(walkAt(30.5, 114.3, 5)), 5);
    const PositionInfo mean = pages.ctrl().GetPointRecorder()->GetPoint().m_pos;
    CPSwitchViewMsg seen;
    // The frame clears the message when the switch ends: read it as the map page shows.
    pages.harness().testPage(100)->onHook = [&](const QString& hook) {
        if (hook == QLatin1String("slotBeforeShow"))
            seen = pages.harness().frame().GetSwitchViewMsg();
    };
    pages.tapMenu(page, 0);
    EXPECT_EQ(pages.currentPage(), 100);
    ASSERT_TRUE(seen.GetMapRect(l, t, r, b));
    double gcjLat = 0, gcjLon = 0;
    Gcj02Reference::shift(mean.dLat, mean.dLon, gcjLat, gcjLon);
    // The engine carries offset positions in 1/3686400 degree: within 0.2 m of the reference.
    const double metresPerDegree = 111320.0;
    const double east = metresPerDegree * std::cos(gcjLat * M_PI / 180.0);
    // The rectangle has no extent: l and r hold the latitude, t and b the longitude of one
    // position.
    EXPECT_EQ(l, r);
    EXPECT_EQ(t, b);
    EXPECT_LT(std::hypot((l - gcjLat) * metresPerDegree, (t - gcjLon) * east), 0.2);
    // 1e-5 degree is about 1.1 m, well over the 0.2 m tolerance, so an unshifted position could
    // not have passed the check before.
    EXPECT_GT(std::abs(gcjLat - mean.dLat), 1e-5) << "the offset moved it";
    CDispEnv::UsedOffset = usedOffset;
}

} // namespace
} // namespace sondrix::test::LinePageTest_cpp

namespace {

using sondrix::test::CollectPages;

// The style sample opens the line style page with the line's style; Back hands the chosen style
// to the line being recorded.
TEST(LinePageStyleTest, StylePageTakesAndHandsBackTheLineStyle)
{
    CollectPages pages;
    pages.harness().registerPage(107, [] { return new CPfrmLineIcon(); });
    pages.open(104);
    auto* line = pages.page<CPLnRecorderFrm>(104);
    ASSERT_NE(line, nullptr);
    CPLineRecorder* recorder = pages.ctrl().GetLineRecorder();
    ASSERT_NE(recorder, nullptr);
    // A width set beforehand shows two things: that the style page takes over the line's values
    // and that choosing a colour leaves the width alone.
    recorder->GetLine().m_lineWidth = 3;
    emit line->styleSample()->clicked();
    ASSERT_EQ(pages.currentPage(), 107);
    auto* style = pages.page<CPfrmLineIcon>(107);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->m_penWidth, 3);
    ASSERT_GT(style->colourCombo()->count(), 2);
    style->colourCombo()->setCurrentIndex(2);
    const QColor chosen = style->colourCombo()->itemData(2).value<QColor>();
    QTest::mouseClick(style->backButton(), Qt::LeftButton);
    EXPECT_EQ(recorder->GetLine().m_color, Globe::QColorToRGB(chosen));
    EXPECT_EQ(recorder->GetLine().m_lineWidth, 3);
}

} // namespace
