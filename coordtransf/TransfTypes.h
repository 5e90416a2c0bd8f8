#pragma once

#include <cstdint>

// Records that cross the library's binary interface. Plain structures, fields in this order;
// angles in decimal degrees, lengths in metres, rotations in arc-seconds.

// One position: B, L, H; or X, Y, Z; or northing x, easting y, height h, by operation.
struct TRANSF_POINT
{
    double x;
    double y;
    double z;
};
static_assert(sizeof(TRANSF_POINT) == 24, "TRANSF_POINT layout");

// kind (stored, never read); semi-major axis a; first eccentricity e (not squared);
// name of at most 15 characters, zero-terminated (stored, never read).
struct TRANSF_ELLIPSOID
{
    int32_t kind;
    double a;
    double e;
    char name[16];
};
static_assert(sizeof(TRANSF_ELLIPSOID) == 40, "TRANSF_ELLIPSOID layout");

// kind (stored, without effect); false northing (added to x); false easting (added to y);
// latitude of origin; central meridian; scale factor k0; projection-surface height H0.
struct TRANSF_PROJECTION
{
    int32_t kind;
    double falseNorthing;
    double falseEasting;
    double originLatitude;
    double centralMeridian;
    double scale;
    double surfaceHeight;
};
static_assert(sizeof(TRANSF_PROJECTION) == 56, "TRANSF_PROJECTION layout");

// Bursa-Wolf set: translations, rotations in arc-seconds, scale difference k (scales by 1 + k).
struct TRANSF_SEVEN_PARA
{
    double dX;
    double dY;
    double dZ;
    double rX;
    double rY;
    double rZ;
    double k;
};
static_assert(sizeof(TRANSF_SEVEN_PARA) == 56, "TRANSF_SEVEN_PARA layout");

// Plane similarity: shift, rotation in arc-seconds, scale as a plain multiplier.
struct TRANSF_FOUR_PARA
{
    double dx;
    double dy;
    double rotation;
    double scale;
};
static_assert(sizeof(TRANSF_FOUR_PARA) == 32, "TRANSF_FOUR_PARA layout");

// Height-correction surface c0 + c1 x + c2 y + c3 x^2 + c4 x y + c5 y^2.
struct TRANSF_HEIGHT_PARA
{
    double c[6];
};
static_assert(sizeof(TRANSF_HEIGHT_PARA) == 48, "TRANSF_HEIGHT_PARA layout");

// Step switches, nonzero meaning on: datum (seven parameters), four-parameter, height.
struct TRANSF_STEPS
{
    int32_t datum;
    int32_t fourPara;
    int32_t height;
};
static_assert(sizeof(TRANSF_STEPS) == 12, "TRANSF_STEPS layout");

// One control point: B, L, H on ellipsoid 1; known local x, y, h; the position residual (seven-,
// three- and four-parameter fits) and the height residual (height fits); then 8 bytes that
// belong to the caller.
struct TRANSF_CTRLPT
{
    double B;
    double L;
    double H;
    double x;
    double y;
    double h;
    double positionResidual;
    double heightResidual;
    uint64_t userData;
};
static_assert(sizeof(TRANSF_CTRLPT) == 72, "TRANSF_CTRLPT layout");
