/*
 * Checks the recogniser's steps one by one on inputs small enough to work out by hand, from the
 * lookup tables and geometry through segments, normalisation and features to candidate lists,
 * matching and merging. The tests share no state; each passes its own buffers and work areas. The
 * coarse tests build an image from a TestDictionary, let ValidateDictionary fill a layout from it,
 * and keep the image in a local for as long as the layout is used.
 */
#include "handwriting/Classifier.h"
#include "handwriting/FeatureExtractor.h"
#include "handwriting/RecogTables.h"
#include "handwriting/Segmenter.h"
#include "handwriting/StrokeNormalizer.h"
#include "tests/handwriting/TestDictionary.h"

#include <gtest/gtest.h>

#include <memory>

namespace StepsTest_cpp {

using namespace wrenlo;
using namespace wrenlo::test;

namespace {

// Keeps the work area next to the query, because tests look at the segment types in it after
// BuildSegments has returned.
struct Built
{
    int queryPoints = 0;
    std::unique_ptr<SegmentWork> work = std::make_unique<SegmentWork>();
    int16_t query[2 * kMaxQueryPoints] = {};
};

// Segments of points already on the grid.
Built Segments(const std::vector<int16_t>& points)
{
    Built b;
    // The count is in pairs and includes pen-ups and the end pair: 8 values of a single two-point
    // stroke are 4 pairs.
    b.queryPoints = BuildSegments(points.data(), int(points.size() / 2), *b.work, b.query);
    return b;
}

} // namespace

TEST(WrenloTables, FollowTheirRules)
{
    const RecogTables& t = Tables();
    // The index is a difference plus 255, so that -255 to 255 maps to 0 to 510 without a branch:
    // entry 0 is (-255)^2 = 65025 and entry 255 is 0. The absolute values use the same offset.
    EXPECT_EQ(t.squares[0], 65025);
    EXPECT_EQ(t.squares[255], 0);
    EXPECT_EQ(t.squares[510], 65025);
    EXPECT_EQ(t.absolutes[0], 255);
    // Entries hold 1000 * sqrt(dx^2 + dy^2 + 1), cut to an integer: 1000 for no offset, 1414 for a
    // step of one, and sqrt(7939) = 89.101 for 63 in both directions. The added 1 keeps even a
    // perfect match at 1000, never 0.
    EXPECT_EQ(t.pointDistance[0], 1000);
    EXPECT_EQ(t.pointDistance[64 * 1 + 0], 1414);
    EXPECT_EQ(t.pointDistance[64 * 63 + 63], 89101);
    // Entry n is 8192 / (n + 1) rounded down, so the last one checked is 8192 / 144 = 56.
    EXPECT_EQ(t.reciprocals[0], 8192);
    EXPECT_EQ(t.reciprocals[143], 56);
    // Ten times the secant of the angle in degrees: 10 / cos 45 = 14.1, stored as 14.
    EXPECT_EQ(t.secantFactors[0], 10);
    EXPECT_EQ(t.secantFactors[45], 14);
}

TEST(WrenloGeometry, DirectionJointAndLength)
{
    // Angles turn from +x towards +y, and y grows downwards, so a downward stroke is 90. Small
    // angles are not exact: (100, 1) is about 0.6 degrees and gives 2. The zero vector gives 0.
    const struct
    {
        int dx, dy, angle;
    } directions[] = {{5, 0, 0},    {0, 5, 90},    {-5, 0, 180}, {0, -5, 270}, {5, 5, 45},
                      {-5, 5, 135}, {-5, -5, 225}, {5, -5, 315}, {100, 1, 2},  {0, 0, 0}};
    for (const auto& d : directions)
        EXPECT_EQ(DirectionAngle(d.dx, d.dy), d.angle) << d.dx << "," << d.dy;
    // The first point is the vertex and the other two are its neighbours: opposite directions give
    // 180, a straight line, and equal ones 0, a full turn back.
    EXPECT_EQ(JointAngle(10, 10, 0, 10, 20, 10), 180);
    EXPECT_EQ(JointAngle(10, 10, 0, 10, 0, 10), 0);
    EXPECT_EQ(JointAngle(10, 10, 0, 10, 10, 20), 90);
    EXPECT_EQ(VectorLength(0, -7), 7);
    EXPECT_EQ(VectorLength(10, 10), 14);
}

TEST(WrenloSegments, AHorizontalStrokeLeftToRightIsOneRisingSegment)
{
    const Built b = Segments({10, 30, 50, 30, -1, 0, -1, -1});
    // Each segment adds two query points, its start and its end.
    ASSERT_EQ(b.queryPoints, 2);
    EXPECT_EQ(b.work->segments[0].type, kRising);
    const int16_t expected[4] = {10, 30, 50, 30};
    EXPECT_TRUE(std::equal(expected, expected + 4, b.query));
}

TEST(WrenloSegments, TheSameStrokeRightToLeftLeavesNoQuery)
{
    // Direction matters: a horizontal drawn leftwards gives an empty query, which is a valid
    // result that callers must expect.
    EXPECT_EQ(Segments({50, 30, 10, 30, -1, 0, -1, -1}).queryPoints, 0);
}

TEST(WrenloSegments, ALastStrokeWithoutPenUpAndShortStrokesGetNoSegments)
{
    // Here the end pair follows the last point directly, without a pen-up. The next input has a
    // pen-up but a single point, too little for a segment.
    EXPECT_EQ(Segments({10, 30, 50, 30, -1, -1}).queryPoints, 0);
    EXPECT_EQ(Segments({10, 30, -1, 0, -1, -1}).queryPoints, 0);
}

TEST(WrenloSegments, ACornerSplitsAStrokeIntoTwoSegments)
{
    // Right along the top, then down: the bend of a box's second stroke.
    const Built b = Segments({10, 10, 30, 10, 50, 10, 50, 30, 50, 50, -1, 0, -1, -1});
    ASSERT_EQ(b.queryPoints, 4);
    EXPECT_EQ(b.work->segments[0].type, kRising);
    EXPECT_EQ(b.work->segments[1].type, kVertical);
    // The second query point is where the first segment ends, which must be the corner (50, 10)
    // itself.
    EXPECT_EQ(b.query[2], 50);
    EXPECT_EQ(b.query[3], 10);
}

TEST(WrenloSegments, NoMoreThan74Segments)
{
    std::vector<int16_t> points;
    for (int k = 0; k < 100; ++k) {
        // Every stroke runs left to right, the direction that does give a segment. 100 of them
        // would need 200 query points, more than the query array holds, so the limit also guards
        // its bounds.
        for (int v : {5, k % 60, 60, k % 60, -1, 0})
            points.push_back(int16_t(v));
    }
    points.push_back(-1);
    points.push_back(-1);
    EXPECT_LE(Segments(points).queryPoints, kMaxQueryPoints);
}

TEST(WrenloNormalize, AThinWritingIsScaledLinearly)
{
    // All x are equal, so the box has no width to scale by. The column must land in the middle at
    // 31 while y still spans 0 to 63.
    int16_t points[2 * kMaxInputPairs] = {100, 0, 100, 50, 100, 100, -1, 0, -1, -1};
    uint8_t bitmap[kDensityGrid * kDensityGrid];
    ASSERT_EQ(NormalizeStrokes(points, 5, bitmap), 5);
    const int16_t expected[6] = {31, 0, 31, 32, 31, 63};
    EXPECT_EQ(std::vector<int16_t>(points, points + 6),
              std::vector<int16_t>(expected, expected + 6));
}

TEST(WrenloFeatures, AHorizontalBarFeedsTheEastCounters)
{
    const std::vector<int16_t> points = {8, 20, 40, 20, -1, 0, -1, -1};
    auto raster = std::make_unique<uint8_t[]>(kRasterSide * kRasterSide);
    int16_t features[kRawFeatures];
    ExtractFeatures(points.data(), 4, raster.get(), features);
    EXPECT_EQ(raster[20 * 64 + 8], kEast);
    EXPECT_EQ(raster[20 * 64 + 40], kEast); // end of the stroke drawn
    EXPECT_EQ(raster[20 * 64 + 41], 0);
    // Zone row 2, columns 1 to 5: 33 cells with the east bit.
    int east = 0;
    // A zone is 8 cells wide and high, so y = 20 falls in row 2. Cells x = 8 to 40 fill four zones
    // and put one cell in the fifth: 4 * 8 + 1 = 33.
    for (int column = 0; column < 8; ++column)
        east += features[1024 + 64 * 2 + 8 * column + 0];
    EXPECT_EQ(east, 33);
    // Scanning down from the top meets the bar at positions 8 + x / 8 for x = 8 .. 31.
    EXPECT_EQ(features[0 * 256 + 0 * 32 + 8 + 1], 8);
}

TEST(WrenloCandidates, EqualScoresGoBehindAndAFullListDropsItsLast)
{
    CandidateList list;
    list.Reset(3);
    list.Insert(1, 10);
    list.Insert(2, 10);
    list.Insert(3, 5);
    list.Insert(4, 10); // not better than the last of a full list: lost
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0].code, 3);
    EXPECT_EQ(list[1].code, 1);
    EXPECT_EQ(list[2].code, 2);
    // The list is full with 3, 1, 2. Score 7 goes in behind 5, pushes code 1 to the end and drops
    // code 2.
    list.Insert(5, 7);
    EXPECT_EQ(list[1].code, 5);
    EXPECT_EQ(list[2].code, 1);
    // Code 1 is already listed with the better score 10, so 20 changes nothing. With score 1 its
    // entry moves to the front and the count stays at 3.
    list.InsertUnique(1, 20);
    EXPECT_EQ(list[2].score, 10);
    list.InsertUnique(1, 1);
    EXPECT_EQ(list[0].code, 1);
    EXPECT_EQ(list.Count(), 3);
}

TEST(WrenloCoarse, PrunedThirtyTwoDimensionsKeep25CandidatesElse50)
{
    TestDictionary d(200, 32);
    const std::vector<int16_t> writing = PenInput({{{10, 50}, {90, 50}}, {{50, 10}, {50, 90}}});
    const std::vector<uint8_t> prototype = d.Prototype(writing);
    // Sixty identical templates all score 0, more than either list can keep, so the count shows
    // the list's limit and not the quality of the match.
    for (int k = 0; k < 60; ++k)
        d.AddPrototype(uint16_t(100 + k), 5, prototype);
    const std::vector<uint8_t> image = d.Image();
    DictionaryLayout layout;
    ASSERT_TRUE(ValidateDictionary(image.data(), image.size(), layout));
    int32_t projected[32];
    // Projected values carry an offset of 255; subtracting a prototype byte then gives an index
    // straight into the table of squares.
    for (int j = 0; j < 32; ++j)
        projected[j] = prototype[j] + 255;
    CandidateList coarse;
    CoarseClassify(layout, projected, 0x3F00, true, coarse);
    EXPECT_EQ(coarse.Count(), 25);
    CoarseClassify(layout, projected, 0x3F00, false, coarse);
    EXPECT_EQ(coarse.Count(), 50);
    // This mask leaves out group 5, where all the templates are, so an empty list is the right
    // answer.
    CoarseClassify(layout, projected, 0x0F, false, coarse);
    EXPECT_EQ(coarse.Count(), 0);
}

TEST(WrenloCoarse, APrunedTemplateGets65025)
{
    TestDictionary d(200, 64);
    d.AddPrototype(100, 5, std::vector<uint8_t>(64, 128));
    d.AddPrototype(101, 5, std::vector<uint8_t>(64, 160)); // 32^2 x 4 = 4096 after 4 dims
    const std::vector<uint8_t> image = d.Image();
    DictionaryLayout layout;
    ASSERT_TRUE(ValidateDictionary(image.data(), image.size(), layout));
    int32_t projected[64];
    // 383 is 128 + 255, an exact match for the first prototype.
    std::fill(projected, projected + 64, 383);
    CandidateList coarse;
    CoarseClassify(layout, projected, 0x100, true, coarse);
    ASSERT_EQ(coarse.Count(), 2);
    EXPECT_EQ(coarse[0].score, 0);
    // A template given up early is not removed; it gets this fixed score in place of its partial
    // sum. Without pruning its true distance is 32 * 32 * 64 = 65536.
    EXPECT_EQ(coarse[1].score, 65025);
    CoarseClassify(layout, projected, 0x100, false, coarse);
    EXPECT_EQ(coarse[1].score, 32 * 32 * 64);
}

TEST(WrenloCoarse, ThirtyTwoDimensionsCheckOnlySevenLimits)
{
    TestDictionary d(200, 32);
    std::vector<uint8_t> lateDifference(32, 128);
    // The first 28 dimensions match, so the seven checks, one after each four dimensions, all see
    // a sum of 0. The difference comes in the last four, after which no limit is tested, and the
    // full sum 4356 is kept.
    std::fill(lateDifference.begin() + 28, lateDifference.end(), 128 + 33);
    d.AddPrototype(100, 5, lateDifference); // 4 x 33^2 = 4356 > 4218, but only after 32
    const std::vector<uint8_t> image = d.Image();
    DictionaryLayout layout;
    ASSERT_TRUE(ValidateDictionary(image.data(), image.size(), layout));
    int32_t projected[32];
    std::fill(projected, projected + 32, 383);
    CandidateList coarse;
    CoarseClassify(layout, projected, 0x100, true, coarse);
    ASSERT_EQ(coarse.Count(), 1);
    EXPECT_EQ(coarse[0].score, 4 * 33 * 33);
}

TEST(WrenloElastic, IdenticalPointsCostTheBaseDistance)
{
    ElasticWork work;
    const int16_t points[8] = {0, 0, 10, 10, 20, 0, 40, 40};
    // The result does not grow with the number of points: four perfect matches cost 1000, not
    // 4000. Moving every point by one cell raises it to 1414, the table's value for a step of one.
    EXPECT_EQ(ElasticDistance(points, 4, points, 4, work), 1000);
    const int16_t shifted[8] = {1, 0, 11, 10, 21, 0, 41, 40};
    EXPECT_EQ(ElasticDistance(points, 4, shifted, 4, work), 1414);
}

TEST(WrenloMerge, CombinesCoarseAndFineScores)
{
    CandidateList coarse, fine, final;
    coarse.Reset(50);
    coarse.Insert(1, 0);
    coarse.Insert(2, 300);
    coarse.Insert(3, 400);
    fine.Reset(50);
    fine.Insert(2, 2000);
    fine.Insert(1, 1000);
    MergeCandidates(coarse, fine, 1, final);
    // c = max(0, 1) = 1; d = 1000.
    ASSERT_EQ(final.Count(), 3);
    EXPECT_EQ(final[0].code, 1);
    EXPECT_EQ(final[0].score, 1 + 1 * 1000 / 1000);
    EXPECT_EQ(final[1].code, 2);
    // With a fine score, the result is coarse + weight * c * fine / d, where c is the best coarse
    // score, at least 1, and d the best fine score: 300 + 1 * 1 * 2000 / 1000 = 302. Code 3 has no
    // fine score and gets coarse * (weight + 1) * 2 = 1600, which puts it behind the others.
    EXPECT_EQ(final[1].score, 300 + 2000 / 1000);
    EXPECT_EQ(final[2].score, 400 * 2 * 2);
    // Merging empties the fine list, so its scores must be read beforehand.
    EXPECT_EQ(fine.Count(), 0);
}

TEST(WrenloMerge, LargeCoarseScoresDoNotOverflow)
{
    CandidateList coarse, fine, final;
    coarse.Reset(50);
    coarse.Insert(1, 8000000);
    coarse.Insert(2, 8300000);
    fine.Reset(50);
    fine.Insert(1, 1000);
    fine.Insert(2, 65535);
    MergeCandidates(coarse, fine, 2, final);
    ASSERT_EQ(final.Count(), 2);
    // The product 2 * 8000000 * 65535 is about 10^12 and needs 64 bits before the division. The
    // final sum, 1056860000, fits 32 bits again.
    EXPECT_EQ(final[1].score, 8300000 + 2 * int64_t(8000000) * 65535 / 1000);
}

} // namespace StepsTest_cpp
