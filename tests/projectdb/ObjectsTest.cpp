/*
 * Checks the figures that lines, polygons and points keep about themselves. Lengths and areas are
 * compared with the GeographicLib tools where these are installed, and figures kept vertex by
 * vertex are compared with a whole computation. append only puts a position into a list, while
 * record also moves the polygon's ends and count before the running figures are brought up to
 * date. Borders, copies, attachment names and the thinning of tracks are checked against values
 * worked out by hand. The display offset is shared by the whole process, so the test that sets it
 * clears it again.
 */
#include "projectdb/Attachment.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/KZX2_Global.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace ObjectsTest_cpp {

namespace {

PositionInfo at(double lat, double lon)
{
    PositionInfo pos;
    pos.dLat = lat;
    pos.dLon = lon;
    return pos;
}

void append(CPGpsBaseLine& line, double lat, double lon)
{
    // AllocPosInfo gives the storage and the position is then constructed in place. Nothing here
    // frees it: it is left to the line whose list holds the pointer.
    PositionInfo* pos = PositionInfo::AllocPosInfo();
    new (pos) PositionInfo(at(lat, lon));
    line.m_posList.push_back(pos);
}

// Appends a vertex the way the recorders do and updates the running figures.
void record(CPGpsPolygon& polygon, double lat, double lon)
{
    const PositionInfo pos = at(lat, lon);
    append(polygon, lat, lon);
    // The first vertex is first, last and previous at once. After that, previous must take the old
    // last before last is overwritten: after A, B, C the polygon holds first A, previous B, last
    // C.
    if (polygon.m_count == 0)
        polygon.m_first = polygon.m_last = polygon.m_previous = pos;
    else {
        polygon.m_previous = polygon.m_last;
        polygon.m_last = pos;
    }
    // Both figures are recalculated last, when the list, the ends and the count already include
    // the new vertex.
    ++polygon.m_count;
    polygon.ReCalLengthAtInsertPt();
    polygon.ReCalAreaAtInsertPt();
}

QString toolOutput(const QString& tool, const QStringList& args, const QByteArray& input)
{
    // Callers check first that the tool is installed. Closing the write channel gives the tool its
    // end of input; without it a tool that reads to the end would keep running, and the wait has
    // no time limit.
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool), args);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

TEST(ObjectsTest, LineLengthsAgreeWithGeodesicsOnTheNauticalMileSphere)
{
    if (QStandardPaths::findExecutable("GeodSolve").isEmpty())
        GTEST_SKIP() << "GeodSolve is not installed";
    CPGpsLine line;
    EXPECT_EQ(line.CalLength(), 0.0);
    // The first two points lie one arc minute apart on a meridian, which is the 1852 m checked on
    // its own below.
    const double points[][2] = {
        {30.0, 120.0}, {30.0 + 1.0 / 60.0, 120.0}, {30.1, 120.3}, {29.8, 120.4}};
    double expected = 0.0;
    for (size_t i = 0; i < std::size(points); ++i) {
        append(line, points[i][0], points[i][1]);
        if (i == 0)
            continue;
        const QString input = QStringLiteral("%1 %2 %3 %4\n")
                                  .arg(points[i - 1][0], 0, 'f', 10)
                                  .arg(points[i - 1][1], 0, 'f', 10)
                                  .arg(points[i][0], 0, 'f', 10)
                                  .arg(points[i][1], 0, 'f', 10);
        // A sphere (flattening 0) on which one arc minute is 1852 m.
        const QString out = toolOutput("GeodSolve", {"-i", "-e", "6366707.0194937", "0", "-p", "6"},
                                       input.toLatin1());
        // GeodSolve -i prints two azimuths and then the distance, so field 2 is the length of this
        // leg. The legs add up to the expected length of the line.
        expected += out.split(' ', Qt::SkipEmptyParts).value(2).toDouble();
    }
    // This list holds the line's own pointers, not copies, so it is usable only while the line
    // keeps its positions.
    PosList firstTwo(line.m_posList.begin(), line.m_posList.begin() + 2);
    EXPECT_NEAR(line.CalLength(firstTwo), 1852.0, 1e-6);
    EXPECT_NEAR(line.CalLength(), expected, 1e-3);
    EXPECT_NEAR(line.m_length, expected, 1e-3);
}

TEST(ObjectsTest, SquareAtTheEquatorMatchesPlanimeterInEitherWinding)
{
    if (QStandardPaths::findExecutable("Planimeter").isEmpty())
        GTEST_SKIP() << "Planimeter is not installed";
    const QString out = toolOutput("Planimeter", {"-e", "6378137", "0", "-p", "6"},
                                   "0 0\n0 0.001\n0.001 0.001\n0.001 0\n");
    // Planimeter prints the number of vertices, the perimeter and the area. The area's sign
    // depends on the winding, hence the absolute value. The sides are about 111.3 m, so some 12392
    // square metres are expected, and the bound below catches missing output, which would read as
    // 0.
    const double reference = std::fabs(out.split(' ', Qt::SkipEmptyParts).value(2).toDouble());
    ASSERT_GT(reference, 12000.0);

    CPGpsPolygon clockwise;
    CPGpsPolygon counter;
    for (const auto& p : {std::pair{0.0, 0.0}, {0.0, 0.001}, {0.001, 0.001}, {0.001, 0.0}})
        append(clockwise, p.first, p.second);
    for (const auto& p : {std::pair{0.0, 0.0}, {0.001, 0.0}, {0.001, 0.001}, {0.0, 0.001}})
        append(counter, p.first, p.second);
    // 30.9220807759 m to an arc second makes about 111319.5 m to a degree. At the equator this
    // holds for latitude and longitude alike, so the square is 111.3195 m squared, about 12392.03
    // square metres.
    EXPECT_NEAR(clockwise.CalArea(), 0.001 * 0.001 * std::pow(30.9220807759 * 3600, 2), 1e-6);
    EXPECT_NEAR(clockwise.CalArea(), reference, reference * 1e-5);
    EXPECT_DOUBLE_EQ(clockwise.CalArea(), counter.CalArea());

    CPGpsPolygon collinear;
    // Each value serves as latitude and longitude, which puts the three vertices on one diagonal.
    for (double lat : {0.0, 0.001, 0.002})
        append(collinear, lat, lat);
    EXPECT_EQ(collinear.CalArea(), 0.0);
}

TEST(ObjectsTest, IncrementalFiguresMatchTheWholeComputation)
{
    CPGpsPolygon polygon;
    record(polygon, 10.0, 20.0);
    record(polygon, 10.0, 20.01);
    EXPECT_EQ(polygon.m_area, 0.0);
    record(polygon, 10.01, 20.01);

    CPGpsPolygon whole;
    for (const PositionInfo* pos : polygon.m_posList)
        append(whole, pos->dLat, pos->dLon);
    // append leaves the ends and the count alone, so they are set by hand before the whole
    // computation. m_openSum is compared only after CalArea and CalLength have run on this
    // polygon.
    whole.m_first = polygon.m_first;
    whole.m_last = polygon.m_last;
    whole.m_count = 3;
    EXPECT_NEAR(polygon.m_area, whole.CalArea(), 1e-6);
    EXPECT_NEAR(polygon.m_length, whole.CalLength(), 1e-6);
    EXPECT_NEAR(polygon.m_openSum, whole.m_openSum, 1e-15);

    CPGpsPolygon batch;
    PosList added;
    // The list borrows the positions of polygon, which must outlive it. Adding all three vertices
    // to an empty polygon in one call must give the same area as adding them singly.
    for (const PositionInfo* pos : polygon.m_posList)
        added.push_back(const_cast<PositionInfo*>(pos));
    EXPECT_NEAR(batch.ReCalAreaAtInsertPt(added), polygon.m_area, 1e-6);
}

TEST(ObjectsTest, CopiesOwnTheirPositions)
{
    CPGpsPolygon original;
    append(original, 1.0, 2.0);
    append(original, 3.0, 4.0);
    CPGpsPolygon copy(original);
    CPGpsPolygon assigned;
    // The target already holds a vertex, so the size of 2 below shows that assignment replaces the
    // old list instead of adding to it.
    append(assigned, 9.0, 9.0);
    assigned = original;
    // The source is emptied before the copies are read, so the checks hold only if each copy has
    // positions of its own.
    original.ReSet();
    ASSERT_EQ(copy.m_posList.size(), 2u);
    ASSERT_EQ(assigned.m_posList.size(), 2u);
    EXPECT_EQ(copy.m_posList[1]->dLat, 3.0);
    EXPECT_EQ(assigned.m_posList[0]->dLon, 2.0);
}

TEST(ObjectsTest, BordersAndTheDisplayOffset)
{
    CPGpsPoint point;
    point.m_pos = at(10.0, 20.0);
    // Latitude runs from Left to Right and longitude from Top to Bottom. A single point gets a
    // margin of 0.00001 degrees on each side.
    const MyRect show = point.GetShowRect();
    EXPECT_DOUBLE_EQ(show.Left(), 9.99999);
    EXPECT_DOUBLE_EQ(show.Right(), 10.00001);
    EXPECT_DOUBLE_EQ(show.Top(), 19.99999);
    EXPECT_DOUBLE_EQ(show.Bottom(), 20.00001);

    CPGpsLine line;
    append(line, 5.0, 7.0);
    ASSERT_TRUE(line.CalBorderRect());
    EXPECT_EQ(line.m_border.Left(), 5.0);
    EXPECT_EQ(line.m_border.Bottom(), 7.0);
    append(line, 4.0, 8.0);
    // With this offset the vertices (5, 7) and (4, 8) count as (6, 9) and (5, 10), so the border
    // spans 5 to 6 and 9 to 10.
    KZX2_Global::SetCoordOffsetCallFun([](double& lat, double& lon) {
        lat += 1.0;
        lon += 2.0;
        return true;
    });
    ASSERT_TRUE(line.CalBorderRect());
    // This widens the border just calculated: (3, 3) is shifted to (4, 5), which moves Left from 5
    // to 4 and Top from 9 to 5, while Right and Bottom stay.
    line.CalBorderRectAtInsertPt(at(3.0, 3.0));
    KZX2_Global::SetCoordOffsetCallFun(nullptr);
    EXPECT_EQ(line.m_border.Left(), 4.0); // 5 and 4 shifted, then 3 shifted to 4
    EXPECT_EQ(line.m_border.Right(), 6.0);
    EXPECT_EQ(line.m_border.Top(), 5.0);
    EXPECT_EQ(line.m_border.Bottom(), 10.0);

    CPGpsLine empty;
    EXPECT_FALSE(empty.CalBorderRect());
}

TEST(ObjectsTest, AttachmentNamesFollowTheCreationTime)
{
    Attachment item;
    item.createTime = QDateTime::fromSecsSinceEpoch(1367397000, Qt::UTC);
    for (int i = 0; i < 20; ++i) {
        item.CreateName();
        ASSERT_TRUE(item.name.endsWith(".jpg"));
        // Without ".jpg" the name is a number: the creation time in milliseconds, plus at most
        // 1000.
        const qint64 number = item.name.chopped(4).toLongLong();
        EXPECT_GE(number, 1367397000000LL);
        EXPECT_LE(number, 1367397001000LL);
        // ReName goes on from the number in the present name, not from the creation time, so the
        // two additions may sum to 2000.
        item.ReName();
        const qint64 renamed = item.name.chopped(4).toLongLong();
        EXPECT_GE(renamed, number);
        EXPECT_LE(renamed, number + 1000);
    }
    // A name that is no number counts as 0, so the new number is at most 1000.
    item.name = "photo.jpg";
    item.ReName();
    EXPECT_LE(item.name.chopped(4).toLongLong(), 1000);
}

} // namespace

namespace {

TEST(ThinningTest, ShortListsStayWholeAndHalvesAreThinnedApart)
{
    CPGpsLine line;
    for (int i = 0; i < 3; ++i)
        append(line, 10.0 + i, 20.0 - i);
    KZX2_Global::TckPtList out;
    KZX2_Global::SimplifyPt(line.m_posList, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2].dLat, 12.0);
    EXPECT_EQ(out[2].dLon, 18.0);

    // A straight, evenly spaced run: each half keeps only its own two ends.
    CPGpsLine straight;
    for (int i = 0; i < 100; ++i)
        append(straight, 30.0 + i * 0.001, 120.0);
    KZX2_Global::SimplifyPt(straight.m_posList, out);
    // The halves are points 0 to 49 and 50 to 99, so the middle of the run keeps two neighbours,
    // 30.049 and 30.050.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_DOUBLE_EQ(out[0].dLat, 30.0);
    EXPECT_DOUBLE_EQ(out[1].dLat, 30.0 + 49 * 0.001);
    EXPECT_DOUBLE_EQ(out[2].dLat, 30.0 + 50 * 0.001);
    EXPECT_DOUBLE_EQ(out[3].dLat, 30.0 + 99 * 0.001);

    CPGpsLine empty;
    // out still holds the four points of the run before, so this also shows that the call clears
    // its result.
    KZX2_Global::SimplifyPt(empty.m_posList, out);
    EXPECT_TRUE(out.empty());
}

} // namespace

} // namespace ObjectsTest_cpp
