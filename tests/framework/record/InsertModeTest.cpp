/*
 * Checks when a new position becomes a vertex of a line or an area under the collecting modes. A
 * table of candidate sequences runs through frameGlobal's save functions, for a line and an area
 * side by side, with the same settings and the same expected answers. A second test calls the time
 * and distance inserts directly to follow the first, previous and last vertices. Distance limits
 * are built from Globe's own calculation, so the boundary cases do not depend on a tolerance.
 */
#include "common/Globe.h"
#include "framework/core/CPDocument.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPDistanceMode.h"
#include "framework/mapview/record/CPTimeMode.h"
#include "projectdb/CPGpsPolygon.h"
#include "tests/support/PageHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sondrix::test::InsertModeTest_cpp {
namespace {

// Latitude north of 40 degrees at which Globe's own distance first reaches the metres.
double latitudeAtLeast(double metres)
{
    double lat = 40.0 + metres / 111120.0;
    double distance = 0, bearing = 0;
    Globe::CalDistance(40, 116, lat, 116, 0, distance, bearing);
    // The division only gives a starting guess. Stepping down one representable double at a time
    // and then up again ends on a latitude whose computed distance has reached the metres.
    while (distance > metres) {
        lat = std::nextafter(lat, 0.0);
        Globe::CalDistance(40, 116, lat, 116, 0, distance, bearing);
    }
    while (distance < metres) {
        lat = std::nextafter(lat, 90.0);
        Globe::CalDistance(40, 116, lat, 116, 0, distance, bearing);
    }
    return lat;
}

// The longitude matches the one in latitudeAtLeast, so latitude alone sets the distance between
// two positions.
PositionInfo at(double lat, uint32_t utc)
{
    PositionInfo pos;
    pos.dLat = lat;
    pos.dLon = 116;
    pos.uUtcTime = utc;
    return pos;
}

struct Candidate
{
    PositionInfo pos;
    bool taken;
};

struct ModeCase
{
    const char* what;
    int mode;
    double distance;
    unsigned seconds;
    std::vector<Candidate> candidates;
};

TEST(InsertModeTest, TimeDistanceAndNoneTable)
{
    PageHarness harness;
    CPAppSettings& settings = harness.document().GetSettings();
    const uint32_t t = 1777000000;
    const double lat200 = latitudeAtLeast(2.0);
    const double lat199 = latitudeAtLeast(1.99);
    double check = 0, bearing = 0;
    Globe::CalDistance(40, 116, lat199, 116, 0, check, bearing);
    // The 1.99 m latitude was rounded upward, so confirm that it still lies under the 2.0 m limit.
    ASSERT_LT(check, 2.0);

    // In the T=5 case, t - 1 minus t wraps to 4294967295 as an unsigned value, which is over 5. In
    // the 2.0 m case a refused candidate must not become the last vertex, or the next one would be
    // only about 0.01 m away and refused too.
    const std::vector<ModeCase> cases = {
        {"time, T=1: one second apart taken, same time refused",
         1,
         2.0,
         1,
         {{at(40, t), true}, {at(40, t + 1), true}, {at(40, t + 1), false}, {at(40, t + 2), true}}},
        {"time, T=5: older than the last vertex is far apart (unsigned)",
         1,
         2.0,
         5,
         {{at(40, t), true}, {at(40, t + 4), false}, {at(40, t - 1), true}}},
        {"distance 2.0: exactly 2.0 m taken, 1.99 m refused and the last vertex stays",
         2,
         2.0,
         1,
         {{at(40, t), true},
          {at(lat199, t + 1), false},
          {at(lat200, t + 2), true},
          {at(lat200, t + 3), false}}},
        {"distance: the first candidate is taken whatever D", 2, 1e9, 1, {{at(40, t), true}}},
        {"time: the first candidate is taken whatever T", 1, 2.0, 1000000, {{at(40, t), true}}},
        {"mode 0: nothing, not even the first",
         0,
         2.0,
         1,
         {{at(40, t), false}, {at(41, t + 9), false}}},
        {"mode 3: nothing", 3, 2.0, 1, {{at(40, t), false}}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        settings.SetGisLineMode(GIS_MODE(c.mode));
        settings.SetGisPolyMode(GIS_MODE(c.mode));
        settings.SetGisDisPara(c.distance);
        settings.SetGisTimePara(c.seconds);
        CPGpsLine line;
        CPGpsPolygon area;
        int taken = 0;
        for (std::size_t i = 0; i < c.candidates.size(); ++i) {
            SCOPED_TRACE(i);
            const Candidate& candidate = c.candidates[i];
            EXPECT_EQ(frameGlobal::GisSaveLineData(&line, candidate.pos), candidate.taken);
            EXPECT_EQ(frameGlobal::GisSavePolyData(&area, candidate.pos), candidate.taken);
            if (candidate.taken) {
                ++taken;
                EXPECT_EQ(line.m_last.dLat, candidate.pos.dLat);
            }
        }
        EXPECT_EQ(line.m_count, taken);
        EXPECT_EQ(area.m_count, taken);
        if (taken > 0) {
            EXPECT_EQ(line.m_first.dLat, c.candidates[0].pos.dLat) << "the first stays";
            EXPECT_EQ(line.m_first.uUtcTime, c.candidates[0].pos.uUtcTime);
        }
    }
}

TEST(InsertModeTest, PreviousVertexFollowsTheLastOne)
{
    PageHarness harness;
    harness.document().GetSettings().SetGisLineMode(GisModeTime);
    harness.document().GetSettings().SetGisTimePara(1);
    CPGpsLine line;
    ASSERT_TRUE(CPTimeMode::InsertPtToLineTimeMode(&line, at(40, 10)));
    // With a single vertex, previous already holds that vertex.
    EXPECT_EQ(line.m_previous.uUtcTime, 10u);
    ASSERT_TRUE(CPTimeMode::InsertPtToLineTimeMode(&line, at(40.1, 11)));
    // The distance insert continues a line begun by the time insert, so both must keep the same
    // fields: previous moves to 11 as last becomes 12.
    ASSERT_TRUE(CPDistanceMode::InsertPtToLineDisMode(&line, at(40.2, 12)));
    EXPECT_EQ(line.m_previous.uUtcTime, 11u);
    EXPECT_EQ(line.m_last.uUtcTime, 12u);
    EXPECT_EQ(line.m_first.uUtcTime, 10u);
    EXPECT_EQ(line.m_count, 3);
}

} // namespace
} // namespace sondrix::test::InsertModeTest_cpp
