// Parameter fits from control points whose local coordinates PROJ's cct computes from a known
// transformation.

#include "tests/coordtransf/ToolRun.h"
#include "tests/coordtransf/TransfFixture.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace FitsTest_cpp {

namespace {

// The same grid as the one gridObject installs, on the Krassovsky ellipsoid: central meridian 121
// and false easting 500000. The two must be changed together, or the fits would take the
// difference between the grids for part of the transformation.
const QStringList kKrassGrid = {"+proj=tmerc", "+a=6378245",  "+rf=298.3",
                                "+lon_0=121",  "+x_0=500000", "+k=1"};

// A network wide enough to separate translations from rotations: 10 to 50 degrees north,
// within 3 degrees of the central meridian.
std::vector<TRANSF_CTRLPT> network()
{
    // Twenty points in the order latitude, longitude, height. The height grows with latitude from
    // 50 to 90 m. Known coordinates, residuals and user data start at zero.
    std::vector<TRANSF_CTRLPT> points;
    for (double B = 10.0; B <= 50.0; B += 10.0)
        for (double L : {118.2, 120.0, 121.5, 123.8})
            points.push_back({B, L, 40.0 + B, 0, 0, 0, 0, 0, 0});
    return points;
}

// Runs cct with the pipeline steps over the points' L, B, H and stores northing, easting and
// height as the known local x, y, h.
bool fillKnown(std::vector<TRANSF_CTRLPT>& points, const QStringList& steps)
{
    // PROJ expects longitude before latitude, the reverse of the order in the control points.
    toolrun::Rows in;
    for (const TRANSF_CTRLPT& p : points)
        in.push_back({p.L, p.B, p.H});
    // Six decimals keep the rounding of the known coordinates near a micrometre, well below the
    // limits of the tests. The last argument is the number of columns read from each line.
    const toolrun::Rows out =
        toolrun::run("cct", QStringList{"-d", "6", "+proj=pipeline"} + steps, in, 3);
    // A missing line would shift the results against the points, so the points are left untouched
    // and the caller's assertion ends the test.
    if (out.size() != points.size())
        return false;
    for (size_t i = 0; i < points.size(); ++i) {
        // The tool writes easting first, while x is the northing here, so the two columns change
        // places.
        points[i].x = out[i][1];
        points[i].y = out[i][0];
        points[i].h = out[i][2];
    }
    return true;
}

QStringList step(const QStringList& operation)
{
    return QStringList{"+step"} + operation;
}

// Creates an object with the test grid and the given switches. Other parameters keep their
// starting values, which for the local steps means no change.
TransfPtr gridObject(const TRANSF_STEPS& steps)
{
    TransfPtr t = makeTransf();
    const TRANSF_PROJECTION grid = projection(0.0, 500000.0, 0.0, 121.0);
    t->SetProjection(&grid);
    t->SetSteps(&steps);
    return t;
}

TEST(AvrentaFits, SevenParametersRecoveredFromCctPipeline)
{
    REQUIRE_TOOL("cct");
    std::vector<TRANSF_CTRLPT> points = network();
    // cct +proj=pipeline +step +proj=cart +ellps=WGS84 +step +proj=helmert
    //   +convention=coordinate_frame ... +step +inv +proj=cart (Krassovsky) +step +proj=tmerc
    ASSERT_TRUE(fillKnown(
        points, step({"+proj=cart", "+ellps=WGS84"}) +
                    step({"+proj=helmert", "+convention=coordinate_frame", "+x=-25", "+y=110",
                          "+z=45", "+rx=0.9", "+ry=-0.4", "+rz=0.7", "+s=2.5"}) +
                    step({"+inv", "+proj=cart", "+a=6378245", "+rf=298.3"}) + step(kKrassGrid)));
    const TransfPtr t = gridObject({1, 1, 1});
    TRANSF_SEVEN_PARA fit{};
    // The return value is 1 for success. The fit also writes the remaining misfit of each point
    // back into the array, which is why the points are passed as changeable data.
    ASSERT_EQ(t->FitSevenPara(points.data(), int(points.size()), &fit), 1);
    EXPECT_NEAR(fit.dX, -25.0, 1e-3);
    EXPECT_NEAR(fit.dY, 110.0, 1e-3);
    EXPECT_NEAR(fit.dZ, 45.0, 1e-3);
    EXPECT_NEAR(fit.rX, 0.9, 1e-3);
    EXPECT_NEAR(fit.rY, -0.4, 1e-3);
    EXPECT_NEAR(fit.rZ, 0.7, 1e-3);
    // The pipeline takes the scale in parts per million, while the fitted k is a plain ratio.
    EXPECT_NEAR(fit.k * 1e6, 2.5, 1e-3);
    for (const TRANSF_CTRLPT& p : points)
        EXPECT_LT(p.positionResidual, 1e-3);
    // The solver of the last fit stays with the object and can be asked for its statistics.
    CIParamLstSquares* solver = t->GetSevenParaFit();
    ASSERT_NE(solver, nullptr);
    EXPECT_EQ(solver->GetUnknownCount(), 7);
    // A point gives three equations, one per axis, so twenty points give 60 for seven unknowns.
    // That surplus is what makes the error estimate below meaningful.
    EXPECT_EQ(solver->GetObsCount(), 3 * int(points.size()));
    EXPECT_EQ(solver->IsRedundant(), 1);
    EXPECT_LT(solver->GetSigma0(), 1e-3);

    // The fitted set, installed, takes the points to their local coordinates.
    t->SetSevenPara(&fit);
    TRANSF_POINT local{};
    // Point 7 is at latitude 20 and longitude 123.8, well away from the central meridian. Going
    // through BLH1ToLocal checks that the fit and the conversion agree on the signs and units of
    // the parameters.
    t->BLH1ToLocal(points[7].B, points[7].L, points[7].H, &local);
    EXPECT_NEAR(local.x, points[7].x, 1e-3);
    EXPECT_NEAR(local.y, points[7].y, 1e-3);
    EXPECT_NEAR(local.z, points[7].h, 1e-3);
}

TEST(AvrentaFits, TranslationRecoveredFromCctPipeline)
{
    REQUIRE_TOOL("cct");
    std::vector<TRANSF_CTRLPT> points = network();
    ASSERT_TRUE(fillKnown(points, step({"+proj=cart", "+ellps=WGS84"}) +
                                      step({"+proj=helmert", "+x=-31.5", "+y=140.25", "+z=62"}) +
                                      step({"+inv", "+proj=cart", "+a=6378245", "+rf=298.3"}) +
                                      step(kKrassGrid)));
    const TransfPtr t = gridObject({1, 1, 1});
    // Filled with ones to show that the translation fit sets rotations and scale to zero and does
    // not leave the caller's values in place.
    TRANSF_SEVEN_PARA fit{1, 1, 1, 1, 1, 1, 1};
    ASSERT_EQ(t->FitThreePara(points.data(), int(points.size()), &fit), 1);
    EXPECT_NEAR(fit.dX, -31.5, 1e-3);
    EXPECT_NEAR(fit.dY, 140.25, 1e-3);
    EXPECT_NEAR(fit.dZ, 62.0, 1e-3);
    EXPECT_EQ(fit.rX, 0.0);
    EXPECT_EQ(fit.rY, 0.0);
    EXPECT_EQ(fit.rZ, 0.0);
    EXPECT_EQ(fit.k, 0.0);
    for (const TRANSF_CTRLPT& p : points)
        EXPECT_LT(p.positionResidual, 1e-3);
    // The translation fit shares its solver slot with the seven-parameter fit, so running one
    // replaces the statistics of the other.
    EXPECT_LT(t->GetSevenParaFit()->GetSigma0(), 1e-3);
}

// Plane similarity and height plane as one cct affine step after the projection (datum off):
// easting' = dy + k cos E - k sin N, northing' = dx + k sin E + k cos N,
// h' = h + c0 + c2 E + c1 N.
TEST(AvrentaFits, FourParametersAndHeightPlaneRecoveredFromCctAffine)
{
    REQUIRE_TOOL("cct");
    const double dx = -1250.5, dy = 830.25, seconds = 47.0, scale = 1.0000123;
    // There are 206264.806 arc seconds in a radian, so 47 seconds are about 2.279e-4 radians.
    const double theta = seconds / 206264.80624709657;
    const double c0 = 2.75, c1 = 1.5e-6, c2 = -2.25e-6;
    std::vector<TRANSF_CTRLPT> points = network();
    // Seventeen significant digits carry a double through text without loss; the default of six
    // would spoil slopes and scale.
    const auto number = [](double v) { return QString::number(v, 'g', 17); };
    // The affine step has easting as its first axis and northing as its second. That is why dy
    // goes into xoff and dx into yoff, and why c2, the slope along easting, is the first entry of
    // the height row.
    ASSERT_TRUE(fillKnown(
        points,
        step(kKrassGrid) + step({"+proj=affine", "+xoff=" + number(dy), "+yoff=" + number(dx),
                                 "+zoff=" + number(c0), "+s11=" + number(scale * std::cos(theta)),
                                 "+s12=" + number(-scale * std::sin(theta)),
                                 "+s21=" + number(scale * std::sin(theta)),
                                 "+s22=" + number(scale * std::cos(theta)), "+s31=" + number(c2),
                                 "+s32=" + number(c1)})));
    // The pipeline projects the coordinates directly without a datum shift, so the datum step has
    // to be off here too.
    const TransfPtr t = gridObject({0, 1, 1});
    TRANSF_FOUR_PARA four{};
    ASSERT_EQ(t->FitFourPara(points.data(), int(points.size()), &four), 1);
    // The shifts apply at the grid origin, thousands of kilometres from most of the points. An
    // error of 1e-10 in rotation or scale already moves them by about 0.3 mm, hence the wider
    // limit.
    EXPECT_NEAR(four.dx, dx, 2e-3);
    EXPECT_NEAR(four.dy, dy, 2e-3);
    EXPECT_NEAR(four.rotation, seconds, 1e-4);
    EXPECT_NEAR(four.scale, scale, 1e-9);
    for (const TRANSF_CTRLPT& p : points)
        EXPECT_LT(p.positionResidual, 1e-3);
    EXPECT_LT(t->GetFourParaFit()->GetSigma0(), 1e-3);

    // The nines show that the plane fit clears the three quadratic coefficients it does not
    // estimate.
    TRANSF_HEIGHT_PARA height{{9, 9, 9, 9, 9, 9}};
    ASSERT_EQ(t->FitHeightPlane(points.data(), int(points.size()), &height), 1);
    EXPECT_NEAR(height.c[0], c0, 1e-6);
    EXPECT_NEAR(height.c[1], c1, 1e-12);
    EXPECT_NEAR(height.c[2], c2, 1e-12);
    EXPECT_EQ(height.c[3], 0.0);
    EXPECT_EQ(height.c[4], 0.0);
    EXPECT_EQ(height.c[5], 0.0);
    for (const TRANSF_CTRLPT& p : points)
        EXPECT_LT(std::fabs(p.heightResidual), 1e-5);
    EXPECT_LT(t->GetHeightFit()->GetSigma0(), 1e-5);

    // The quadric fit of a plane finds no curvature; the constant fit of a plane leaves residuals.
    ASSERT_EQ(t->FitHeightQuadric(points.data(), int(points.size()), &height), 1);
    EXPECT_NEAR(height.c[1], c1, 1e-10);
    // Quadratic terms are multiplied by squared metres, up to about 3e13 at these northings, so
    // even 1e-15 would stand for some centimetres of height.
    EXPECT_NEAR(height.c[3], 0.0, 1e-15);
    ASSERT_EQ(t->FitHeightConst(points.data(), int(points.size()), &height), 1);
    // Northings spread over some 4400 km, and a slope of 1.5e-6 turns that into 6.6 m of height
    // that one constant cannot follow.
    EXPECT_GT(t->GetHeightFit()->GetSigma0(), 1.0);
}

TEST(AvrentaFits, OnePointFourParameterFitIsTheShift)
{
    const TransfPtr t = gridObject({1, 1, 1});
    TRANSF_POINT plane{};
    t->BLH1ToLocal(30.0, 120.0, 10.0, &plane); // identity local steps at creation
    // The known position is the computed one moved by 12 m north and 4 m west. The residuals and
    // user data hold marker values, so changes to them would be seen.
    TRANSF_CTRLPT point{30.0, 120.0, 10.0, plane.x + 12.0, plane.y - 4.0, 0, -1, -1, 42};
    TRANSF_FOUR_PARA four{};
    // One point gives two equations for four unknowns, so the shift is taken directly with
    // rotation 0 and scale 1. No least-squares run takes place: there is no solver afterwards and
    // the residuals keep their old values.
    EXPECT_EQ(t->FitFourPara(&point, 1, &four), 1);
    EXPECT_NEAR(four.dx, 12.0, 1e-9);
    EXPECT_NEAR(four.dy, -4.0, 1e-9);
    EXPECT_EQ(four.rotation, 0.0);
    EXPECT_EQ(four.scale, 1.0);
    EXPECT_EQ(t->GetFourParaFit(), nullptr);
    EXPECT_EQ(point.positionResidual, -1.0);
    EXPECT_EQ(point.userData, 42u);
}

TEST(AvrentaFits, QuarterTurnsGiveTheRotationWithItsSign)
{
    const TransfPtr t = gridObject({0, 1, 1});
    for (const double sign : {1.0, -1.0}) {
        TRANSF_CTRLPT points[2] = {{30.0, 120.0, 0, 0, 0, 0, 0, 0, 0},
                                   {31.0, 122.0, 0, 0, 0, 0, 0, 0, 0}};
        for (TRANSF_CTRLPT& p : points) {
            TRANSF_POINT plane{};
            t->BLHToPlaneOn2(p.B, p.L, 0.0, &plane);
            // By the similarity formulas, a turn of +90 degrees makes the new northing the old
            // easting and the new easting the negated northing. The opposite sign gives the turn
            // of -90 degrees.
            p.x = sign * plane.y;
            p.y = -sign * plane.x;
        }
        TRANSF_FOUR_PARA four{};
        // Two points give four equations for four unknowns, so the answer is exact with nothing
        // left over to check it.
        ASSERT_EQ(t->FitFourPara(points, 2, &four), 1);
        EXPECT_NEAR(four.scale, 1.0, 1e-12);
        // 90 degrees are 324000 arc seconds. The cosine is zero at a quarter turn, so a rotation
        // computed from sine over cosine without care would fail here or lose its sign.
        EXPECT_NEAR(four.rotation, sign * 324000.0, 1e-6);
    }
}

TEST(AvrentaFits, TooFewObservationsGiveZeroAndChangeNothing)
{
    TRANSF_CTRLPT points[5];
    for (int i = 0; i < 5; ++i)
        points[i] = {30.0 + i, 120.0 + 0.5 * i, 10.0 * i, 3.3e6 + i, 4e5 + i, 5.0, -7, -7, 0};
    const TransfPtr t = gridObject({1, 1, 1});
    // Markers of -1, so that a refused fit which still wrote its result would be noticed.
    TRANSF_SEVEN_PARA seven{-1, -1, -1, -1, -1, -1, -1};
    TRANSF_FOUR_PARA four{-1, -1, -1, -1};
    TRANSF_HEIGHT_PARA height{{-1, -1, -1, -1, -1, -1}};
    // Two points give six equations, one fewer than the seven unknowns. The plane fit likewise has
    // two equations for three.
    EXPECT_EQ(t->FitSevenPara(points, 2, &seven), 0);
    EXPECT_EQ(t->FitHeightPlane(points, 2, &height), 0);
    EXPECT_EQ(t->FitHeightQuadric(points, 5, &height), 0); // six unknowns on five points
    EXPECT_EQ(seven.dX, -1.0);
    EXPECT_EQ(four.scale, -1.0);
    EXPECT_EQ(height.c[0], -1.0);
    EXPECT_EQ(points[0].positionResidual, -7.0);
    EXPECT_EQ(points[0].heightResidual, -7.0);
    // These refusals come before a solver is created, so the getters still return null. An empty
    // point list, tested next, behaves differently.
    EXPECT_EQ(t->GetSevenParaFit(), nullptr);
    EXPECT_EQ(t->GetFourParaFit(), nullptr);
    EXPECT_EQ(t->GetHeightFit(), nullptr);
}

TEST(AvrentaFits, NoPointsAtAllGiveZeroAndZerosWithARotationThatIsNoNumber)
{
    const TransfPtr t = gridObject({1, 1, 1});
    TRANSF_SEVEN_PARA seven{-1, -1, -1, -1, -1, -1, -1};
    TRANSF_FOUR_PARA four{-1, -1, -1, -1};
    TRANSF_HEIGHT_PARA height{{-1, -1, -1, -1, -1, -1}};

    EXPECT_EQ(t->FitFourPara(nullptr, 0, &four), 0);
    // Here the output is overwritten although the fit reports 0. Callers must therefore test the
    // return value and not rely on their old parameters surviving a failure.
    EXPECT_EQ(four.dx, 0.0);
    EXPECT_EQ(four.dy, 0.0);
    EXPECT_EQ(four.scale, 0.0);
    // With no points both the sine and the cosine part are zero, so there is no angle to derive.
    EXPECT_TRUE(std::isnan(four.rotation));
    ASSERT_NE(t->GetFourParaFit(), nullptr) << "even a failed fit replaces its solver";
    EXPECT_EQ(t->GetFourParaFit()->GetObsCount(), 0);

    EXPECT_EQ(t->FitThreePara(nullptr, 0, &seven), 0);
    for (const double v : {seven.dX, seven.dY, seven.dZ, seven.rX, seven.rY, seven.rZ, seven.k})
        EXPECT_EQ(v, 0.0);
    EXPECT_NE(t->GetSevenParaFit(), nullptr);

    EXPECT_EQ(t->FitHeightConst(nullptr, 0, &height), 0);
    for (const double c : height.c)
        EXPECT_EQ(c, 0.0);
    EXPECT_NE(t->GetHeightFit(), nullptr);
}

TEST(AvrentaFits, ParameterThatIsNotFiniteGivesZero)
{
    const TransfPtr t = gridObject({1, 1, 1});
    TRANSF_CTRLPT points[3] = {{30, 120, 0, 3.3e6, 4e5, 1.0, 0, 0, 0},
                               {31, 121, 0, 3.4e6, 5e5, 2.0, 0, 0, 0},
                               {32, 122, 0, 3.5e6, 6e5, 3.0, 0, 0, 0}};
    // One height that is not a number spoils the sum over the points, and so the constant. The fit
    // has to report this as 0 and not hand the value on as a success.
    points[1].h = std::numeric_limits<double>::quiet_NaN();
    TRANSF_HEIGHT_PARA height{};
    EXPECT_EQ(t->FitHeightConst(points, 3, &height), 0);

    // Every known position at the origin: scale 0, rotation undefined.
    for (TRANSF_CTRLPT& p : points)
        p.x = p.y = 0.0;
    TRANSF_FOUR_PARA four{};
    // A scale of 0 shrinks the whole grid to a single point, and no direction is left from which a
    // rotation could be read.
    EXPECT_EQ(t->FitFourPara(points, 3, &four), 0);
}

TEST(AvrentaFits, HandedOutSolverCannotSolveAgainOverFreedArrays)
{
    const TransfPtr t = gridObject({1, 1, 1});
    TRANSF_CTRLPT points[3] = {{30, 120, 0, 0, 0, 1.0, 0, 0, 0},
                               {31, 121, 0, 0, 0, 2.0, 0, 0, 0},
                               {32, 122, 0, 0, 0, 3.5, 0, 0, 0}};
    TRANSF_HEIGHT_PARA height{};
    // Three points for three unknowns is the least a plane fit accepts.
    ASSERT_EQ(t->FitHeightPlane(points, 3, &height), 1);
    CIParamLstSquares* solver = t->GetHeightFit();
    ASSERT_NE(solver, nullptr);
    // Read before the repeated call, to show below that a refused Solve leaves the earlier result
    // readable and unchanged.
    const double c0 = solver->GetPara()[0];
    EXPECT_EQ(solver->Solve(3), 0); // used to read the fit's freed arrays
    EXPECT_EQ(solver->GetPara()[0], c0);

    // A second fit replaces the solver.
    ASSERT_EQ(t->FitHeightConst(points, 3, &height), 1);
    // Fetched again because the pointer from the first fit does not outlast the second one. A
    // single unknown confirms that this is the solver of the constant fit.
    EXPECT_EQ(t->GetHeightFit()->GetUnknownCount(), 1);
    EXPECT_EQ(t->GetHeightFit()->Solve(1), 0);
}

TEST(AvrentaFits, CalcShiftChangesNoConversion)
{
    const TransfPtr t = makeTransf();
    TRANSF_POINT before{}, after{};
    t->BLH1ToLocal(30.0, 120.0, 10.0, &before);
    // Called between two identical conversions. Exact equality afterwards shows that it installs
    // none of what it works out in the object.
    t->CalcShift(30.0, 120.0, 10.0, 30.001, 120.001, 15.0);
    t->BLH1ToLocal(30.0, 120.0, 10.0, &after);
    EXPECT_EQ(before.x, after.x);
    EXPECT_EQ(before.y, after.y);
    EXPECT_EQ(before.z, after.z);
}

} // namespace

} // namespace FitsTest_cpp
