#pragma once

#include "coordtransf/CITransf.h"

#include <cmath>
#include <cstring>
#include <memory>

// Tests reach the engine only as a client would: through CITransf from the factory.
struct TransfDeleter
{
    void operator()(CITransf* object) const { DestroyTransObject(object); }
};
using TransfPtr = std::unique_ptr<CITransf, TransfDeleter>;

inline TransfPtr makeTransf()
{
    return TransfPtr(CreateTransObject());
}

inline TRANSF_ELLIPSOID ellipsoidFromFlattening(int kind, double a, double inverseFlattening,
                                                const char* name)
{
    const double f = 1.0 / inverseFlattening;
    TRANSF_ELLIPSOID e{};
    e.kind = kind;
    e.a = a;
    e.e = std::sqrt(2.0 * f - f * f);
    std::strncpy(e.name, name, sizeof e.name - 1);
    return e;
}

inline TRANSF_PROJECTION projection(double falseNorthing, double falseEasting,
                                    double originLatitude, double centralMeridian,
                                    double scale = 1.0, double surfaceHeight = 0.0)
{
    return {0, falseNorthing, falseEasting, originLatitude, centralMeridian, scale, surfaceHeight};
}

// Metres on the ground for a difference in degrees of latitude and longitude.
inline double groundDistance(double lat, double dLatDeg, double dLonDeg)
{
    const double r = 6378137.0;
    const double k = 3.14159265358979323846 / 180.0;
    const double dn = dLatDeg * k * r;
    const double de = dLonDeg * k * r * std::cos(lat * k);
    return std::sqrt(dn * dn + de * de);
}
