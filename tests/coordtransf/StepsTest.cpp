// Bursa-Wolf datum step, four-parameter step and height surface, through the conversions that
// consist of nothing else.

#include "tests/coordtransf/ToolRun.h"
#include "tests/coordtransf/TransfFixture.h"

#include <gtest/gtest.h>

namespace StepsTest_cpp {

namespace {

// Three translations in metres, three rotations in arc seconds, then scale as a plain fraction.
// The cct commands take the scale in parts per million, so their +s=3.5 is 3.5e-6 here.
const TRANSF_SEVEN_PARA kSet{-15.2, 120.5, 80.1, 0.8, -0.6, 1.0, 3.5e-6};

struct BursaCase
{
    // Source coordinates in metres. The expected X2, Y2, Z2 are printed to five decimals, well
    // inside the 2e-4 tolerance of the tests.
    double X, Y, Z;
    // cct -d 5 +proj=helmert +convention=coordinate_frame +x=-15.2 +y=120.5 +z=80.1 +rx=0.8
    //   +ry=-0.6 +rz=1.0 +s=3.5
    double X2, Y2, Z2;
};

const BursaCase kBursa[] = {
    {3771793.968, 140253.342, 5124304.349, 3771807.55530, 140375.92138, 5124390.86835},
    {-2764171.620917, 4787685.688268, 3170423.735384, -2764164.06166, 4787848.64286, 3170504.40340},
    {-4643982.394683, 2553050.926178, -3537273.235161, -4644011.76058, 2553189.15720,
     -3537201.90884},
};

// Straight-line distance in space, so one bound covers the error of three axes together.
double distance(const TRANSF_POINT& a, const TRANSF_POINT& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

TEST(AvrentaSteps, BursaForwardMatchesCctHelmert)
{
    const TransfPtr t = makeTransf();
    t->SetSevenPara(&kSet);
    for (const BursaCase& c : kBursa) {
        TRANSF_POINT p{};
        // p starts zeroed. A conversion that wrote nothing would miss the expected values by
        // thousands of kilometres instead of comparing leftover memory.
        t->XYZ1ToXYZ2({c.X, c.Y, c.Z}, &p);
        EXPECT_NEAR(p.x, c.X2, 2e-4);
        EXPECT_NEAR(p.y, c.Y2, 2e-4);
        EXPECT_NEAR(p.z, c.Z2, 2e-4);
    }
}

TEST(AvrentaSteps, BursaForwardAgreesWithCctRunNow)
{
    // The skip returns from the function it stands in, so the macro has to be used in the test
    // body itself, before the tool is started.
    REQUIRE_TOOL("cct");
    toolrun::Rows in;
    for (const BursaCase& c : kBursa)
        in.push_back({c.X, c.Y, c.Z});
    const toolrun::Rows out =
        toolrun::run("cct",
                     {"-d", "6", "+proj=helmert", "+convention=coordinate_frame", "+x=-15.2",
                      "+y=120.5", "+z=80.1", "+rx=0.8", "+ry=-0.6", "+rz=1.0", "+s=3.5"},
                     in, 3);
    // run gives back no rows on failure, so the size has to be asserted before out is indexed by
    // the rows of in.
    ASSERT_EQ(out.size(), in.size());
    const TransfPtr t = makeTransf();
    t->SetSevenPara(&kSet);
    for (size_t i = 0; i < in.size(); ++i) {
        TRANSF_POINT p{};
        t->XYZ1ToXYZ2({in[i][0], in[i][1], in[i][2]}, &p);
        EXPECT_NEAR(p.x, out[i][0], 2e-4);
        EXPECT_NEAR(p.y, out[i][1], 2e-4);
        EXPECT_NEAR(p.z, out[i][2], 2e-4);
    }
}

TEST(AvrentaSteps, Wgs72ToWgs84Example)
{
    // cct -d 4 +proj=helmert +convention=coordinate_frame +z=4.5 +rz=-0.554 +s=0.219
    const TransfPtr t = makeTransf();
    // The rotation of -0.554 seconds is -2.686e-6 radians. Times x it moves y by +9.824 m, and the
    // scale adds 0.056 m, so 255768.55 becomes 255778.430.
    const TRANSF_SEVEN_PARA wgs72{0.0, 0.0, 4.5, 0.0, 0.0, -0.554, 0.219e-6};
    t->SetSevenPara(&wgs72);
    TRANSF_POINT p{};
    t->XYZ1ToXYZ2({3657660.66, 255768.55, 5201382.11}, &p);
    EXPECT_NEAR(p.x, 3657660.774, 5e-4);
    EXPECT_NEAR(p.y, 255778.430, 5e-4);
    EXPECT_NEAR(p.z, 5201387.749, 5e-4);
    TRANSF_POINT back{};
    t->XYZ2ToXYZ1(p, &back);
    EXPECT_LT(distance(back, {3657660.66, 255768.55, 5201382.11}), 1e-4);
}

TEST(AvrentaSteps, BursaSpecialSets)
{
    const TRANSF_POINT in{-2764171.620917, 4787685.688268, 3170423.735384};
    struct
    {
        const char* name;
        TRANSF_SEVEN_PARA set;
        // Worked out by hand from the input, not by the engine. All zero parameters must return
        // the point itself.
        TRANSF_POINT forward; // expected result of the forward
    } const cases[] = {
        {"all zero", {}, in},
        {"translations", {10.0, -20.0, 30.5, 0, 0, 0, 0}, {in.x + 10.0, in.y - 20.0, in.z + 30.5}},
        {"one ppm",
         {0, 0, 0, 0, 0, 0, 1e-6},
         {in.x * (1 + 1e-6), in.y * (1 + 1e-6), in.z * (1 + 1e-6)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TransfPtr t = makeTransf();
        t->SetSevenPara(&c.set);
        TRANSF_POINT forward{}, inverse{};
        t->XYZ1ToXYZ2(in, &forward);
        EXPECT_LT(distance(forward, c.forward), 1e-8);
        // The inverse starts from the hand-made expected point, not from the computed forward, so
        // equal errors in the two directions cannot cancel out.
        t->XYZ2ToXYZ1(c.forward, &inverse);
        EXPECT_LT(distance(inverse, in), 1e-8);
    }
}

TEST(AvrentaSteps, BursaRoundTripGrowsWithTheSquareOfTheAngles)
{
    // Small-angle forward, exact inverse: second-order differences only.
    const TRANSF_POINT in{-2764171.620917, 4787685.688268, 3170423.735384};
    // Limits in metres for the round trip error. Angles five times larger give a gap about 25
    // times larger. The lower limit of 1e-3 would fail if the forward also used exact rotations,
    // because the gap would then vanish.
    struct
    {
        double seconds, below, atLeast;
    } const cases[] = {{1.0, 2e-4, 0.0}, {5.0, 1e-2, 1e-3}};
    for (const auto& c : cases) {
        const TransfPtr t = makeTransf();
        const TRANSF_SEVEN_PARA set{50, -60, 70, c.seconds, c.seconds, c.seconds, 2e-6};
        t->SetSevenPara(&set);
        TRANSF_POINT forward{}, back{};
        t->XYZ1ToXYZ2(in, &forward);
        t->XYZ2ToXYZ1(forward, &back);
        EXPECT_LT(distance(back, in), c.below) << c.seconds;
        EXPECT_GE(distance(back, in), c.atLeast) << c.seconds;
    }
}

// Datum and height steps off: Plane1ToLocal is the four-parameter step alone.
TEST(AvrentaSteps, FourParameterStep)
{
    // The rotation is the third parameter, in arc seconds: 324000 / 3600 = 90 degrees. With cosine
    // 0 and sine 1 the new x is the old y and the new y is minus the old x, which fixes the sign
    // of the turn. The height of 5 passes through untouched.
    struct
    {
        const char* name;
        TRANSF_FOUR_PARA para;
        TRANSF_POINT in, out;
    } const cases[] = {
        {"shift", {12.5, -7.25, 0.0, 1.0}, {3000000.0, 400000.0, 5.0}, {3000012.5, 399992.75, 5.0}},
        {"quarter turn",
         {0.0, 0.0, 324000.0, 1.0},
         {3000000.0, 400000.0, 5.0},
         {400000.0, -3000000.0, 5.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TransfPtr t = makeTransf();
        // Only the middle switch is on, the one for the four-parameter step.
        const TRANSF_STEPS steps{0, 1, 0};
        t->SetSteps(&steps);
        t->SetFourPara(&c.para);
        TRANSF_POINT out{}, back{};
        t->Plane1ToLocal(c.in, &out);
        EXPECT_LT(distance(out, c.out), 1e-6);
        t->LocalToPlane1(out, &back);
        EXPECT_LT(distance(back, c.in), 1e-6);
    }
}

TEST(AvrentaSteps, HeightSurfaceAddedThenRemoved)
{
    const TransfPtr t = makeTransf();
    // Only the last switch is on, so Plane1ToLocal changes nothing but the height.
    const TRANSF_STEPS steps{0, 0, 1};
    t->SetSteps(&steps);
    // Coefficients in the order constant, x, y, x squared, xy, y squared.
    const TRANSF_HEIGHT_PARA surface{{1.5, 2e-6, -3e-6, 1e-13, -2e-13, 3e-13}};
    t->SetHeightPara(&surface);
    const double x = 3400000.0, y = 520000.0;
    TRANSF_POINT out{}, back{};
    t->Plane1ToLocal({x, y, 100.0}, &out);
    // With these numbers the terms are 1.5 + 6.8 - 1.56 + 1.156 - 0.3536 + 0.08112, so the height
    // goes from 100 to 107.62352.
    const double expected =
        100.0 + 1.5 + 2e-6 * x - 3e-6 * y + 1e-13 * x * x - 2e-13 * x * y + 3e-13 * y * y;
    EXPECT_NEAR(out.z, expected, 1e-9);
    // Exact equality is intended. The way back evaluates the surface at the output x and y, and it
    // removes the same amount only if those are unchanged.
    EXPECT_EQ(out.x, x);
    EXPECT_EQ(out.y, y);
    t->LocalToPlane1(out, &back);
    EXPECT_NEAR(back.z, 100.0, 1e-9);
}

} // namespace

} // namespace StepsTest_cpp
