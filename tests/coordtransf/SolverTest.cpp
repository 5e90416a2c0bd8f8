// The least-squares solver and the matrix inversion behind the fits.

#include "coordtransf/CParamLstSquares.h"
#include "coordtransf/Matrix.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace SolverTest_cpp {

namespace {

using avrenta::CParamLstSquares;
using avrenta::MatInverse;
using avrenta::MatMul;

// The matrix is stored row by row, so element (i, j) sits at i * n + j; the failing index pair is
// printed.
void expectIdentity(const std::vector<double>& m, int n, double tolerance)
{
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            EXPECT_NEAR(m[i * n + j], i == j ? 1.0 : 0.0, tolerance) << i << "," << j;
}

TEST(AvrentaMatInverse, InvertsThroughRowAndColumnSwaps)
{
    const std::vector<std::vector<double>> matrices = {
        {1.0, 5.0, 2.0, 1.0},                              // largest off the diagonal
        {0.0, 3.0, -3.0, 0.0},                             // equal largest magnitudes
        {2.0, -1.0, 0.0, -1.0, 2.0, -1.0, 0.0, -1.0, 2.0}, // symmetric
        {0.0, 0.0, 4.0, 1.0, 0.0, 0.0, 0.0, 9.0, 0.0},     // a permutation
    };
    for (const std::vector<double>& original : matrices) {
        // The vectors carry no dimension: four elements mean 2x2, and the others here have nine,
        // so 3x3.
        const int n = original.size() == 4 ? 2 : 3;
        // MatInverse overwrites its argument, so the original is kept for the product below.
        std::vector<double> inverse = original;
        ASSERT_TRUE(MatInverse(inverse.data(), n));
        std::vector<double> product(original.size());
        // The product has to be the identity, which would expose row and column swaps that were
        // not undone in the right order.
        MatMul(original.data(), inverse.data(), n, n, n, product.data());
        expectIdentity(product, n, 1e-14);
    }
}

TEST(AvrentaMatInverse, SingularThresholdIs1eMinus50)
{
    std::vector<double> tiny = {1e-51, 0.0, 0.0, 1e-51};
    EXPECT_FALSE(MatInverse(tiny.data(), 2));
    // The entries lie just above the threshold, so the inverse exists and is 1 / 1e-49 = 1e49.
    std::vector<double> small = {1e-49, 0.0, 0.0, 1e-49};
    ASSERT_TRUE(MatInverse(small.data(), 2));
    EXPECT_DOUBLE_EQ(small[0], 1e49);
    // The second row is twice the first. Once the pivot 4 is eliminated, 1 - 2 * 2 / 4 = 0 is
    // left, so no second pivot remains.
    std::vector<double> rankOne = {1.0, 2.0, 2.0, 4.0};
    EXPECT_FALSE(MatInverse(rankOne.data(), 2));
    // Comparisons with a NaN are false, so a plain "smaller than the threshold" test would let
    // this matrix through.
    std::vector<double> notANumber = {std::nan(""), 0.0, 0.0, std::nan("")};
    EXPECT_FALSE(MatInverse(notANumber.data(), 2));
}

// Straight line h = 2 + 0.5 x through three points, identity weights.
struct LineProblem
{
    // One row per point, (1, x) for x = 0, 1, 2; the unknowns are therefore the offset and the
    // slope.
    std::vector<double> A = {1, 0, 1, 1, 1, 2};
    std::vector<double> L = {2.0, 2.5, 3.0};
    // The weights form a full 3x3 matrix stored row by row, not a list of three values.
    std::vector<double> P = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::vector<double> X0 = {0, 0};
    std::vector<double> c = {0, 0, 0};
};

TEST(AvrentaSolver, FitsAStraightLine)
{
    LineProblem p;
    // The sizes come first, three observations and two unknowns, and must fit the lengths of the
    // arrays.
    CParamLstSquares solver(3, 2, p.A.data(), p.L.data(), p.P.data(), p.X0.data(), p.c.data());
    // The problem is linear, so one round reaches the solution and the further rounds must leave
    // it in place.
    ASSERT_EQ(solver.Solve(3), 1);
    EXPECT_NEAR(solver.GetPara()[0], 2.0, 1e-12);
    EXPECT_NEAR(solver.GetPara()[1], 0.5, 1e-12);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(solver.GetResidual()[i], 0.0, 1e-12);
        EXPECT_NEAR(solver.GetMisclosure()[i], 0.0, 1e-12);
    }
    EXPECT_LT(solver.GetSigma0(), 1e-12);
    EXPECT_EQ(solver.IsRedundant(), 1);
    EXPECT_EQ(solver.GetObsCount(), 3);
    EXPECT_EQ(solver.GetUnknownCount(), 2);
}

TEST(AvrentaSolver, ResidualsAndSigma0OfAnInexactLine)
{
    LineProblem p;
    // The observations are now 2, 3.5, 3. Their mean is 17/6 and the slope stays 0.5, so the
    // fitted line gives 7/3, 17/6, 10/3.
    p.L[1] = 3.5; // one point 1 m off: misclosures -1/3, +2/3, -1/3
    CParamLstSquares solver(3, 2, p.A.data(), p.L.data(), p.P.data(), p.X0.data(), p.c.data());
    ASSERT_EQ(solver.Solve(2), 1);
    EXPECT_NEAR(solver.GetMisclosure()[1], 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(solver.GetResidual()[0], -1.0 / 3.0, 1e-12);
    // The squares add up to 1/9 + 4/9 + 1/9 = 2/3, and one redundant observation makes the divisor
    // 3 - 2 = 1.
    EXPECT_NEAR(solver.GetSigma0(), std::sqrt(2.0 / 3.0), 1e-12);
    // N^-1 of [[3,3],[3,5]] is [[5,-3],[-3,3]]/6.
    EXPECT_NEAR(solver.GetParaStdDev()[1], std::sqrt(2.0 / 3.0) * std::sqrt(0.5), 1e-12);
    // The first point has the row (1, 0), which picks the top left element of N^-1, 5/6.
    EXPECT_NEAR(solver.GetObsCofactor()[0], 5.0 / 6.0, 1e-12);
}

TEST(AvrentaSolver, NoRedundancyGivesZeroSigma)
{
    // Two points fix a line exactly. The redundancy is 2 - 2 = 0, so sigma is reported as 0
    // instead of being divided by zero, while the parameters are still solved.
    std::vector<double> A = {1, 0, 1, 1}, L = {2.0, 2.5}, P = {1, 0, 0, 1}, X0 = {0, 0}, c = {0, 0};
    CParamLstSquares solver(2, 2, A.data(), L.data(), P.data(), X0.data(), c.data());
    ASSERT_EQ(solver.Solve(3), 1);
    EXPECT_EQ(solver.IsRedundant(), 0);
    EXPECT_EQ(solver.GetSigma0(), 0.0);
    EXPECT_EQ(solver.GetParaStdDev()[0], 0.0);
    EXPECT_EQ(solver.GetObsStdDev()[1], 0.0);
    EXPECT_NEAR(solver.GetPara()[1], 0.5, 1e-12);
}

TEST(AvrentaSolver, FailuresLeaveTheInitialValues)
{
    LineProblem p;
    // Distinct non-zero start values make it possible to tell kept initial values from cleared
    // ones.
    p.X0 = {7.0, 8.0};
    // A null observation array makes Solve return 0, and the parameters remain readable
    // afterwards.
    CParamLstSquares missing(3, 2, p.A.data(), nullptr, p.P.data(), p.X0.data(), p.c.data());
    EXPECT_EQ(missing.Solve(3), 0);
    EXPECT_EQ(missing.GetPara()[0], 7.0);

    // Equal columns give the normal matrix [[3,3],[3,3]], whose determinant is zero, so the
    // inversion fails.
    std::vector<double> degenerate = {1, 1, 1, 1, 1, 1}; // both columns equal
    CParamLstSquares singular(3, 2, degenerate.data(), p.L.data(), p.P.data(), p.X0.data(),
                              p.c.data());
    EXPECT_EQ(singular.Solve(3), 0);
    EXPECT_EQ(singular.GetPara()[1], 8.0);
    EXPECT_EQ(singular.GetSigma0(), 0.0);

    CParamLstSquares released(3, 2, p.A.data(), p.L.data(), p.P.data(), p.X0.data(), p.c.data());
    // Solve needs the inputs, so it has to run before they are released; afterwards it returns 0.
    released.ReleaseInputs();
    EXPECT_EQ(released.Solve(3), 0);
}

TEST(AvrentaSolver, ZeroIterationsKeepTheInitialValues)
{
    LineProblem p;
    p.X0 = {1.0, 1.0};
    CParamLstSquares solver(3, 2, p.A.data(), p.L.data(), p.P.data(), p.X0.data(), p.c.data());
    // Zero rounds count as success, unlike the failures above, although nothing has been adjusted.
    ASSERT_EQ(solver.Solve(0), 1);
    EXPECT_EQ(solver.GetPara()[0], 1.0);
    EXPECT_EQ(solver.GetMisclosure()[2], 0.0);
    EXPECT_EQ(solver.GetSigma0(), 0.0);
}

} // namespace

} // namespace SolverTest_cpp
