// The parameter fits of CAvrenta: least squares over control points.

#include "coordtransf/CAvrenta.h"

#include "coordtransf/CParamLstSquares.h"
#include "coordtransf/Geodesy.h"

#include <cmath>
#include <new>

namespace avrenta {

namespace {

// The model is linear, so the first pass already lands on the solution and later ones only take up
// rounding. At least two are needed all the same: the fits report the misclosure as residual, and
// after a single pass that would still be the raw observation minus constant.
constexpr int kSolveIterations = 3;
// Two points give 6 equations for 7 unknowns, three give 9.
constexpr int kSevenParaMinPoints = 3;
constexpr double kSevenRadToArcSeconds = 206264.80624709657;
constexpr double kFourRadToArcSeconds = 206264.8062470966;

// The callers pass the address of a record's first field and the field count, so those records
// must stay plain runs of doubles.
bool allFinite(const double* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

} // namespace

struct CAvrenta::Problem
{
    // The vectors start zeroed, so a fit sets only its nonzero entries and the start values X0 are
    // 0. n and t must stay declared ahead of the vectors, whose sizes are computed from them. P
    // grows with the square of n: 1000 points in a seven-parameter fit make 3000 observations and
    // 9,000,000 doubles.
    Problem(int observations, int unknowns)
        : n(observations), t(unknowns), A(static_cast<size_t>(n) * t), L(n), c(n),
          P(static_cast<size_t>(n) * n), X0(t)
    {
        for (int i = 0; i < n; ++i)
            P[static_cast<size_t>(i) * n + i] = 1.0;
    }

    double* row(int i) { return A.data() + static_cast<size_t>(i) * t; }

    int n;
    int t;
    std::vector<double> A;
    std::vector<double> L;
    std::vector<double> c;
    std::vector<double> P;
    std::vector<double> X0;
};

int CAvrenta::solveInto(std::unique_ptr<CParamLstSquares>& held, Problem& problem)
{
    // Frees the old solver before the new one allocates its n x n arrays; if that allocation
    // throws, held stays null.
    held.reset();
    held =
        std::make_unique<CParamLstSquares>(problem.n, problem.t, problem.A.data(), problem.L.data(),
                                           problem.P.data(), problem.X0.data(), problem.c.data());
    const int solved = held->Solve(kSolveIterations);
    // The problem's arrays die with this fit; the solver handed out must not reach them.
    held->ReleaseInputs();
    return solved;
}

// Fits target = source + correction on geocentric coordinates, three equations per point. A
// singular problem leaves the start values and zeroed misclosures, so zeros in out and in the
// residuals mean nothing unless 1 is returned.
int CAvrenta::fitGeocentric(TRANSF_CTRLPT* points, int count, int unknowns, TRANSF_SEVEN_PARA* out)
{
    // No points at all go through the solver, which finds the problem singular: zeros out.
    if (count < 0)
        return 0;
    try {
        Problem problem(3 * count, unknowns);
        for (int i = 0; i < count; ++i) {
            const TRANSF_CTRLPT& pt = points[i];
            const TRANSF_POINT target = gc2(gi2({pt.x, pt.y, pt.h}));
            const TRANSF_POINT source = gc1({pt.B, pt.L, pt.H});
            const double targetValues[3] = {target.x, target.y, target.z};
            const double sourceValues[3] = {source.x, source.y, source.z};
            for (int axis = 0; axis < 3; ++axis) {
                problem.L[3 * i + axis] = targetValues[axis];
                problem.c[3 * i + axis] = sourceValues[axis];
                problem.row(3 * i + axis)[axis] = 1.0;
            }
            if (unknowns == 7) {
                // First-order Bursa-Wolf: unknowns dX, dY, dZ, k, ex, ey, ez.
                const double X1 = source.x, Y1 = source.y, Z1 = source.z;
                // A source of (1000, 2000, 3000) gives the X row 1000, 0, -3000, 2000, so a
                // positive ez raises X by 2000 ez. Code that applies the parameters has to use the
                // same signs.
                const double rows[3][4] = {
                    {X1, 0.0, -Z1, Y1}, {Y1, Z1, 0.0, -X1}, {Z1, -Y1, X1, 0.0}};
                for (int axis = 0; axis < 3; ++axis)
                    for (int j = 0; j < 4; ++j)
                        problem.row(3 * i + axis)[3 + j] = rows[axis][j];
            }
        }
        const int solved = solveInto(m_sevenFit, problem);
        const double* para = m_sevenFit->GetPara();
        const double* misclosure = m_sevenFit->GetMisclosure();
        *out = TRANSF_SEVEN_PARA{para[0], para[1], para[2], 0.0, 0.0, 0.0, 0.0};
        if (unknowns == 7) {
            // k is the scale's excess over 1, because the source itself stands in c: a scale of
            // 1.00001 comes out as 0.00001.
            out->k = para[3];
            out->rX = para[4] * kSevenRadToArcSeconds;
            out->rY = para[5] * kSevenRadToArcSeconds;
            out->rZ = para[6] * kSevenRadToArcSeconds;
        }
        for (int i = 0; i < count; ++i) {
            const double* m = misclosure + 3 * i;
            points[i].positionResidual = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
        }
        return solved && allFinite(&out->dX, 7) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int CAvrenta::FitSevenPara(TRANSF_CTRLPT* points, int count, TRANSF_SEVEN_PARA* out)
{
    if (count < kSevenParaMinPoints)
        return 0;
    return fitGeocentric(points, count, 7, out);
}

// With equal weights each shift is the mean of target minus source: differences of 10 and 12 give
// 11. One point is enough.
int CAvrenta::FitThreePara(TRANSF_CTRLPT* points, int count, TRANSF_SEVEN_PARA* out)
{
    return fitGeocentric(points, count, 3, out);
}

int CAvrenta::FitFourPara(TRANSF_CTRLPT* points, int count, TRANSF_FOUR_PARA* out)
{
    if (count == 1) {
        // One point fixes the shift exactly; no solver is involved.
        const TRANSF_CTRLPT& pt = points[0];
        // Two equations cannot fix four unknowns, so the rotation is set to 0 and the scale to 1.
        // The point's residual and the held solver are not touched.
        const TRANSF_POINT plane = BLH1ToPlane2({pt.B, pt.L, pt.H});
        *out = TRANSF_FOUR_PARA{pt.x - plane.x, pt.y - plane.y, 0.0, 1.0};
        return allFinite(&out->dx, 4) ? 1 : 0;
    }
    // No points at all go through the solver: dx, dy and scale 0, the rotation no number.
    if (count < 0)
        return 0;
    try {
        Problem problem(2 * count, 4);
        for (int i = 0; i < count; ++i) {
            const TRANSF_CTRLPT& pt = points[i];
            const TRANSF_POINT plane = BLH1ToPlane2({pt.B, pt.L, pt.H});
            // Unknowns dx, dy, a = scale cos, b = scale sin.
            double* rowX = problem.row(2 * i);
            // The rows say x = dx + a px + b py and y = dy + a py - b px, with (px, py) the plane
            // point: linear in a and b, though not in scale and angle. c stays zero because a
            // carries the whole scale, not its excess over 1.
            double* rowY = problem.row(2 * i + 1);
            rowX[0] = 1.0;
            rowX[2] = plane.x;
            rowX[3] = plane.y;
            rowY[1] = 1.0;
            rowY[2] = plane.y;
            rowY[3] = -plane.x;
            problem.L[2 * i] = pt.x;
            problem.L[2 * i + 1] = pt.y;
        }
        const int solved = solveInto(m_fourFit, problem);
        const double* para = m_fourFit->GetPara();
        const double* misclosure = m_fourFit->GetMisclosure();
        // a = 0.6 and b = 0.8 give scale 1; dividing by the scale leaves a pure cosine and sine
        // for the angle.
        const double scale = std::sqrt(para[3] * para[3] + para[2] * para[2]);
        const double rotation =
            AngleFromSinCos(para[3] / scale, para[2] / scale) * kFourRadToArcSeconds;
        *out = TRANSF_FOUR_PARA{para[0], para[1], rotation, scale};
        for (int i = 0; i < count; ++i) {
            const double* m = misclosure + 2 * i;
            points[i].positionResidual = std::sqrt(m[0] * m[0] + m[1] * m[1]);
        }
        return solved && allFinite(&out->dx, 4) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int CAvrenta::fitHeight(TRANSF_CTRLPT* points, int count, int unknowns, TRANSF_HEIGHT_PARA* out)
{
    // Fewer observations than unknowns leave the normal matrix singular in exact arithmetic,
    // though rounding may hide it: such a fit is refused rather than told as solved. No points
    // at all go through the solver, which finds that singular itself.
    if (count < 0 || (count > 0 && count < unknowns))
        return 0;
    try {
        Problem problem(count, unknowns);
        for (int i = 0; i < count; ++i) {
            const TRANSF_CTRLPT& pt = points[i];
            const TRANSF_POINT plane = BLH1ToPlane2({pt.B, pt.L, pt.H});
            const double xc = plane.x;
            const double yc = plane.y;
            // The order is that of the coefficients in out: x = 2, y = 3 gives 1, 2, 3, 4, 6, 9.
            const double terms[6] = {1.0, xc, yc, xc * xc, yc * xc, yc * yc};
            for (int j = 0; j < unknowns; ++j)
                problem.row(i)[j] = terms[j];
            // The surface models what must be added to the converted height to reach the known
            // one: 52.5 against 50 gives 2.5.
            problem.L[i] = pt.h - plane.z;
        }
        const int solved = solveInto(m_heightFit, problem);
        const double* para = m_heightFit->GetPara();
        const double* misclosure = m_heightFit->GetMisclosure();
        *out = TRANSF_HEIGHT_PARA{};
        // Coefficients beyond unknowns stay 0, so a constant or a plane can be evaluated as a
        // quadric.
        for (int j = 0; j < unknowns; ++j)
            out->c[j] = para[j];
        for (int i = 0; i < count; ++i)
            points[i].heightResidual = misclosure[i];
        return solved && allFinite(out->c, 6) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int CAvrenta::FitHeightConst(TRANSF_CTRLPT* points, int count, TRANSF_HEIGHT_PARA* out)
{
    return fitHeight(points, count, 1, out);
}

int CAvrenta::FitHeightPlane(TRANSF_CTRLPT* points, int count, TRANSF_HEIGHT_PARA* out)
{
    return fitHeight(points, count, 3, out);
}

int CAvrenta::FitHeightQuadric(TRANSF_CTRLPT* points, int count, TRANSF_HEIGHT_PARA* out)
{
    return fitHeight(points, count, 6, out);
}

void CAvrenta::CalcShift(double B1, double L1, double H1, double B2, double L2, double H2)
{
    // Both positions go through gc1, so both are taken on ellipsoid 1.
    const TRANSF_POINT first = gc1({B1, L1, H1});
    const TRANSF_POINT second = gc1({B2, L2, H2});
    m_shift = {first.x - second.x, first.y - second.y, first.z - second.z};
}

} // namespace avrenta
