/*
 * Applies and undoes the parameter steps of a datum change, one point per call and with no shared
 * state. The Bursa pair scales, rotates and shifts geocentric coordinates, building its matrix in
 * rotationProduct; the forward step uses small-angle values and the inverse true sines and
 * cosines. PlaneFourPara does both directions of a plane similarity, and the height pair adds or
 * subtracts a quadratic surface evaluated at the point's own x and y.
 */
#include "coordtransf/TransfSteps.h"

#include "coordtransf/Geodesy.h"

#include <cmath>

namespace avrenta {

namespace {

constexpr double kOneOver3600 = 0.0002777777777777778;
constexpr double kArcSecondToRad = 4.848136811095355e-06;
constexpr double kDeterminantTolerance = 1e-11;

using Matrix3 = double[3][3];

// out must be a different array from a and b, since its elements are written while they are still
// being read.
void multiply(const Matrix3 a, const Matrix3 b, Matrix3 out)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += a[i][k] * b[k][j];
            out[i][j] = sum;
        }
}

// (Rx Ry) Rz of the three rotations, given each one's sine and cosine.
void rotationProduct(double sx, double cx, double sy, double cy, double sz, double cz, Matrix3 m)
{
    const Matrix3 rx = {{1, 0, 0}, {0, cx, sx}, {0, -sx, cx}};
    const Matrix3 ry = {{cy, 0, -sy}, {0, 1, 0}, {sy, 0, cy}};
    const Matrix3 rz = {{cz, sz, 0}, {-sz, cz, 0}, {0, 0, 1}};
    Matrix3 rxy;
    multiply(rx, ry, rxy);
    multiply(rxy, rz, m);
}

double arcSecondsToRad(double seconds)
{
    return seconds * kOneOver3600 * kDegToRad;
}

} // namespace

// Passes each angle as its own sine and 1 as its cosine. Products of angles still remain in the
// matrix: m[1][0], for example, is ex * ey - ez.
TRANSF_POINT BursaForward(const TRANSF_SEVEN_PARA& para, const TRANSF_POINT& xyz)
{
    const double ex = arcSecondsToRad(para.rX);
    const double ey = arcSecondsToRad(para.rY);
    const double ez = arcSecondsToRad(para.rZ);
    // k is a plain fraction, so one part per million is given as 0.000001 and scales by 1.000001.
    const double s = 1.0 + para.k;
    const double X = s * xyz.x;
    const double Y = s * xyz.y;
    const double Z = s * xyz.z;
    Matrix3 m;
    rotationProduct(ex, 1.0, ey, 1.0, ez, 1.0, m);
    return {(m[0][2] * Z + m[0][1] * Y) + m[0][0] * X + para.dX,
            (m[1][2] * Z + m[1][1] * Y) + m[1][0] * X + para.dY,
            (m[2][2] * Z + m[2][1] * Y) + m[2][0] * X + para.dZ};
}

bool BursaInverse(const TRANSF_SEVEN_PARA& para, const TRANSF_POINT& xyz, TRANSF_POINT& out)
{
    const double ex = arcSecondsToRad(para.rX);
    const double ey = arcSecondsToRad(para.rY);
    const double ez = arcSecondsToRad(para.rZ);
    const double s = 1.0 + para.k;
    Matrix3 m;
    rotationProduct(std::sin(ex), std::cos(ex), std::sin(ey), std::cos(ey), std::sin(ez),
                    std::cos(ez), m);
    // Takes the forward steps off in reverse: shift, then scale, then rotation. k must not be -1,
    // which would make s zero. xyz is fully read here, so out may be the same object.
    const double X = (xyz.x - para.dX) / s;
    const double Y = (xyz.y - para.dY) / s;
    const double Z = (xyz.z - para.dZ) / s;

    // Rule of Sarrus.
    const double det = m[0][0] * m[1][1] * m[2][2] + m[0][1] * m[1][2] * m[2][0] +
                       m[0][2] * m[1][0] * m[2][1] - m[0][2] * m[1][1] * m[2][0] -
                       m[0][0] * m[1][2] * m[2][1] - m[0][1] * m[1][0] * m[2][2];
    // A product of true rotations has determinant 1 up to rounding, so the tolerance lies far
    // below any ordinary value.
    if (std::fabs(det) <= kDeterminantTolerance)
        return false;
    const double r = 1.0 / det;
    Matrix3 inv;
    // Inverse as the transposed cofactors divided by the determinant; the index pairs are
    // therefore swapped compared with the element being filled.
    inv[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * r;
    inv[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * r;
    inv[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * r;
    inv[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * r;
    inv[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * r;
    inv[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * r;
    inv[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * r;
    inv[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * r;
    inv[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * r;
    out = {(inv[0][2] * Z + inv[0][1] * Y) + inv[0][0] * X,
           (inv[1][2] * Z + inv[1][1] * Y) + inv[1][0] * X,
           (inv[2][2] * Z + inv[2][1] * Y) + inv[2][0] * X};
    return true;
}

// The inverse removes the shift, rotates back and divides by the scale, which must not be zero.
// With a rotation of 324000 arc-seconds (90 degrees), scale 1 and no shift, (10, 0) goes forward
// to (0, -10) and comes back to (10, 0).
TRANSF_POINT PlaneFourPara(const TRANSF_FOUR_PARA& para, const TRANSF_POINT& plane,
                           Direction direction)
{
    const double theta = para.rotation * kArcSecondToRad;
    const double k = para.scale;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    if (direction == Direction::Forward)
        return {(plane.x * c + plane.y * s) * k + para.dx,
                (k * plane.y) * c - (k * plane.x) * s + para.dy, plane.z};
    const double ex = plane.x - para.dx;
    const double ey = plane.y - para.dy;
    return {(ex * c - ey * s) / k, (ey * c + ex * s) / k, plane.z};
}

// Nested form of the polynomial. With c0 = 0.5, c1 = 0.001 and the rest zero, a point at x = 100
// with height 20 becomes 20.6.
TRANSF_POINT AddHeightSurface(const TRANSF_HEIGHT_PARA& para, const TRANSF_POINT& plane)
{
    const double* c = para.c;
    const double x = plane.x;
    const double y = plane.y;
    return {x, y, ((c[5] * y + c[4] * x + c[2]) * y + (c[3] * x + c[1]) * x + plane.z) + c[0]};
}

// Must be given the same x and y that AddHeightSurface saw, since they select the correction. The
// terms are summed in another order, so the height returns up to rounding.
TRANSF_POINT RemoveHeightSurface(const TRANSF_HEIGHT_PARA& para, const TRANSF_POINT& plane)
{
    const double* c = para.c;
    const double x = plane.x;
    const double y = plane.y;
    return {x, y,
            plane.z - c[0] - c[1] * x - c[2] * y - c[3] * x * x - c[4] * y * x - c[5] * y * y};
}

} // namespace avrenta
