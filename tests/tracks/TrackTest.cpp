/*
 * Checks a track's length, area, times, key points and thinning. Running totals kept while points
 * are added or deleted are compared with AidCalLength and AidCalArea worked out afresh from the
 * same points. TrackProbe reads the stored members, because a getter may recalculate first, as the
 * zero-length test shows, and so hide a wrong total. Most point times are distinct, so the later
 * tests can name a point by its time.
 */
#include "tracks/Track.h"
#include "tests/tracks/HarnexTestSupport.h"
#include "tracks/TrackHelpers.h"

#include <cmath>

namespace TrackTest_cpp {

using namespace sondrix::test;

namespace {

// A test view of the track's stored (signed) statistics.
class TrackProbe : public CTrack
{
public:
    double storedArea() const { return m_dArea; }
    double storedLength() const { return m_dLength; }
    bool calculated() const { return m_bCalculated; }
};

// Six corners, 60 s apart, walked counter-clockwise round a convex shape. The path is left open:
// the last point does not repeat the first.
TckPtList polygon()
{
    return {makePoint(30.0, 120.0, 100),     makePoint(30.0, 120.01, 160),
            makePoint(30.01, 120.012, 220),  makePoint(30.013, 120.004, 280),
            makePoint(30.006, 119.998, 340), makePoint(30.002, 119.995, 400)};
}

// The azimuth is asked for only because CalDistance fills it in as well.
double distance(const TckPt& a, const TckPt& b)
{
    double d = 0, az = 0;
    CalDistance(a.dLat, a.dLon, b.dLat, b.dLon, 0.0, &d, &az);
    return d;
}

} // namespace

TEST(Track, IncrementalAppendMatchesRecomputation)
{
    TrackProbe track;
    const TckPtList points = polygon();
    for (std::size_t n = 0; n < points.size(); ++n) {
        track.AppendPt(points[n], true);
        // The end iterator is exclusive, so the + 1 takes in the point just added; for n = 0 the
        // prefix holds one point.
        const TckPtList prefix(points.begin(), points.begin() + static_cast<long>(n) + 1);
        EXPECT_NEAR(track.storedLength(), AidCalLength(prefix), 1e-6) << n;
        EXPECT_NEAR(track.storedArea(), AidCalArea(prefix), 1e-3) << n;
        EXPECT_TRUE(track.calculated());
    }
    EXPECT_EQ(track.GetStartTime(), 100);
    EXPECT_EQ(track.GetEndTime(), 400);
}

TEST(Track, DeletingAnyPointMatchesRecomputation)
{
    const TckPtList points = polygon();
    // Takes in both ends and the middle, which change the length differently: an end point loses
    // one leg, while an inner point loses two and gains the direct one between its neighbours.
    for (int removed = 0; removed < static_cast<int>(points.size()); ++removed) {
        TrackProbe track;
        for (const TckPt& p : points)
            track.AppendPt(p, true);
        ASSERT_TRUE(track.DeletePoint(removed));
        TckPtList rest = points;
        rest.erase(rest.begin() + removed);
        EXPECT_NEAR(track.storedLength(), AidCalLength(rest), 1e-6) << removed;
        EXPECT_NEAR(track.storedArea(), AidCalArea(rest), 1e-2) << removed;
    }
}

TEST(Track, DeletingFromSmallTracks)
{
    const TckPtList points = polygon();
    TrackProbe two;
    two.AppendPt(points[0], true);
    two.AppendPt(points[1], true);
    ASSERT_TRUE(two.DeletePoint(1));
    // One point has no leg and no area, and the stored values must be exactly 0, with no rounding
    // remainder from subtracting.
    EXPECT_EQ(two.storedLength(), 0.0);
    EXPECT_EQ(two.storedArea(), 0.0);

    // Whichever point goes, two remain: the length is the single leg between them and the area
    // exactly 0.
    for (int removed = 0; removed < 3; ++removed) {
        TrackProbe three;
        for (int i = 0; i < 3; ++i)
            three.AppendPt(points[static_cast<std::size_t>(i)], true);
        ASSERT_TRUE(three.DeletePoint(removed));
        const TckPtList& rest = three.GetPtList();
        EXPECT_NEAR(three.storedLength(), distance(rest[0], rest[1]), 1e-9);
        EXPECT_EQ(three.storedArea(), 0.0);
    }

    TrackProbe track;
    for (const TckPt& p : points)
        track.AppendPt(p, true);
    // Refused without touching the track: an index below 0, one past the last of six, a range
    // whose end lies before its start, and a range that runs out of the track.
    EXPECT_FALSE(track.DeletePoint(-1));
    EXPECT_FALSE(track.DeletePoint(6));
    EXPECT_FALSE(track.DeletePoint(2, 1));
    EXPECT_FALSE(track.DeletePoint(4, 6));
    EXPECT_EQ(track.GetPtCount(), 6u);
    // Both ends of the range belong to it, so points 1, 2 and 3 go and 0, 4 and 5 stay.
    ASSERT_TRUE(track.DeletePoint(1, 3));
    TckPtList rest{points[0], points[4], points[5]};
    EXPECT_EQ(track.GetPtCount(), 3u);
    EXPECT_NEAR(track.storedLength(), AidCalLength(rest), 1e-6);
}

TEST(Track, TimesLookAtTheEndsOnly)
{
    CTrack track;
    track.AppendPt(makePoint(1, 1, 100), false);
    // Earlier than both ends, yet ignored because it lies in the middle. Start is the smaller of
    // the two end times and end the larger, so 100 and 50 give 50 and 100, before and after
    // reversing.
    track.AppendPt(makePoint(1, 1, 5), false);
    track.AppendPt(makePoint(1, 1, 50), false);
    EXPECT_EQ(track.GetStartTime(), 50);
    EXPECT_EQ(track.GetEndTime(), 100);
    track.Reverse();
    EXPECT_EQ(track.GetStartTime(), 50);
    EXPECT_EQ(track.GetPtList().front().lTime, 50);
}

TEST(Track, ZeroLengthIsRecomputedOnEveryCall)
{
    CTrack track;
    track.AppendPt(makePoint(1, 1, 1), false);
    track.Calculate(true);
    EXPECT_EQ(track.GetLength(), 0.0);
    track.AppendPt(makePoint(1, 2, 2), false);
    // The second point was added without updating the totals, so the stored length is still 0, and
    // that makes the getter calculate. One degree of longitude this close to the equator is about
    // 111 km.
    EXPECT_GT(track.GetLength(), 100000.0);
}

TEST(Track, AssignmentKeepsTargetNameInFileAndTimes)
{
    CTrack source;
    source.SetName("source");
    source.AppendPt(makePoint(1, 1, 10), true);
    source.AppendPt(makePoint(1, 2, 20), true);
    CTrack target;
    target.SetName("target");
    target.AppendPt(makePoint(5, 5, 500), true);
    // Assignment brings over the points and the name but leaves GetTrkName at the target's own;
    // the copy constructor below takes that from the source too.
    target = source;
    EXPECT_EQ(target.GetName(), "source");
    EXPECT_EQ(target.GetTrkName(), "target");
    EXPECT_EQ(target.GetPtCount(), 2u);
    CTrack copy(source);
    EXPECT_EQ(copy.GetTrkName(), "source");
    EXPECT_EQ(copy.GetStartTime(), 10);
}

TEST(Track, KeyPoints)
{
    // In the stop and go case the first standing fix and the first moving one are kept, the
    // repeated stop is not. From 359 to 1 degrees counts as a turn of 2 across north, while a jump
    // of 180 degrees is passed over. On a straight line a point comes in at 10 s, not at 5 s.
    // First and last points are in each list.
    struct Case
    {
        const char* what;
        TckPtList points;
        std::vector<int32_t> keyTimes;
    } cases[] = {
        {"one point", {makePoint(1, 1, 1, 0, 1)}, {1}},
        {"two points", {makePoint(1, 1, 1, 0, 1), makePoint(1, 1.1, 2, 0, 1)}, {1, 2}},
        {"stop and go",
         {makePoint(1, 1, 1, 0, 2), makePoint(1, 1.001, 2, 0, 0), makePoint(1, 1.001, 3, 0, 0),
          makePoint(1, 1.002, 4, 0, 2), makePoint(1, 1.003, 5, 0, 2)},
         {1, 2, 4, 5}},
        {"359 to 1 degrees is a turn",
         {makePoint(1, 1, 1, 0, 2, 359.f), makePoint(1, 1.001, 2, 0, 2, 1.f),
          makePoint(1, 1.002, 3, 0, 2, 1.f), makePoint(1, 1.0021, 4, 0, 2, 1.f)},
         {1, 2, 4}},
        {"10 to 190 degrees is passed over",
         {makePoint(1, 1, 1, 0, 2, 10.f), makePoint(1, 1.001, 2, 0, 2, 190.f),
          makePoint(1, 1.0011, 3, 0, 2, 10.f)},
         {1, 3}},
        {"ten seconds and moved",
         {makePoint(1, 1, 0, 0, 2, 5.f), makePoint(1, 1.001, 5, 0, 2, 5.f),
          makePoint(1, 1.002, 10, 0, 2, 5.f), makePoint(1, 1.003, 12, 0, 2, 5.f)},
         {0, 10, 12}},
    };
    for (Case& c : cases) {
        CTrack track;
        for (const TckPt& p : c.points)
            track.AppendPt(p, false);
        // The point with time 999 must be gone afterwards: the call replaces the list's contents.
        // An empty track, further down, leaves the list alone instead.
        TckPtList out{makePoint(9, 9, 999)};
        track.GetKeyPtList(out);
        std::vector<int32_t> times;
        for (const TckPt& p : out)
            times.push_back(p.lTime);
        EXPECT_EQ(times, c.keyTimes) << c.what;
    }
    CTrack empty;
    TckPtList untouched{makePoint(9, 9, 999)};
    empty.GetKeyPtList(untouched);
    EXPECT_EQ(untouched.size(), 1u);
}

TEST(Track, ThinningKeepsEndsAndStaysWithinTolerance)
{
    CTrack track;
    // A wiggly walk of 500 points: noise of a few metres around a bending line.
    for (int i = 0; i < 500; ++i) {
        // Runs from 0 to 4.99, so the sine bends the line over most of one period; the other two
        // terms add noise of about 1 m.
        const double t = i * 0.01;
        track.AppendPt(makePoint(30.0 + 0.001 * std::sin(t) + 0.00001 * std::sin(i * 1.7),
                                 120.0 + 0.0001 * i + 0.00001 * std::cos(i * 2.3), i),
                       false);
    }
    const TckPtList original = track.GetPtList();
    TckPtList thinned;
    track.SimplifyPt(thinned, 0, false);
    ASSERT_GE(thinned.size(), 2u);
    EXPECT_LT(thinned.size(), original.size() / 2);
    EXPECT_EQ(thinned.front().lTime, original.front().lTime);
    EXPECT_EQ(thinned.back().lTime, original.back().lTime);
    EXPECT_EQ(track.GetPtCount(), 500u); // the copy form leaves the track alone

    // Every dropped point lies within the tolerance (2 m in degrees) of the thinned line, and the
    // kept points keep their order.
    const double tolerance = 2.0 * 8.983152841197925e-6;
    // Only moves forward, since both lists run in time order. It stops at the last kept point
    // before p, so p is measured against the piece of the thinned line that spans it.
    std::size_t segment = 0;
    for (const TckPt& p : original) {
        while (segment + 1 < thinned.size() && thinned[segment + 1].lTime < p.lTime)
            ++segment;
        ASSERT_LT(segment + 1, thinned.size() + 1);
        const TckPt& a = thinned[segment];
        // At the last kept point there is no next one, so both ends become the same point and len2
        // is 0.
        const TckPt& b = thinned[std::min(segment + 1, thinned.size() - 1)];
        const double dx = b.dLon - a.dLon, dy = b.dLat - a.dLat;
        const double len2 = dx * dx + dy * dy;
        // The foot of the perpendicular as a share of the piece, 0 at a and 1 at b. The check on
        // len2 avoids dividing by zero, and the clamp below measures to the nearer end when the
        // foot falls outside.
        double t = len2 > 0 ? ((p.dLon - a.dLon) * dx + (p.dLat - a.dLat) * dy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double off = std::hypot(p.dLon - (a.dLon + t * dx), p.dLat - (a.dLat + t * dy));
        // The factor leaves room for rounding in a point that sits right on the limit.
        EXPECT_LE(off, tolerance * 1.0000001) << p.lTime;
    }
    for (std::size_t i = 1; i < thinned.size(); ++i)
        EXPECT_LT(thinned[i - 1].lTime, thinned[i].lTime);

    // The form without arguments thins the track itself and must keep as many points as the copy
    // form did with 0 and false.
    track.SimplifyPt();
    EXPECT_EQ(track.GetPtCount(), thinned.size());
    // Calculating and thinning have to cope with a track that has no end points to keep.
    CTrack empty;
    empty.Calculate(true);
    empty.SimplifyPt();
    EXPECT_EQ(empty.GetPtCount(), 0u);
}

} // namespace TrackTest_cpp
