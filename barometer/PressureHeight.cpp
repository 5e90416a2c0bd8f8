/*
 * Turns a pressure into a height by picking one of 18 quadratic curves and evaluating it, with no
 * state kept between calls.
 */
#include "barometer/PressureHeight.h"

#include <algorithm>

namespace dunmere {
namespace {

// Band b covers [300 + 50 b, 350 + 50 b) hPa: height = (c2 P + c1) P + c0 with P in hPa.
struct Band
{
    float c0;
    float c1;
    float c2;
};

constexpr Band kBands[] = {
    {18155.35f, -37.833f, 0.026061f},   {17431.45f, -33.681f, 0.020104f},
    {16782.47f, -30.427f, 0.016023f},   {16193.33f, -27.802f, 0.013098f},
    {15652.17f, -25.634f, 0.010926f},   {15151.94f, -23.812f, 0.0092665f},
    {14685.82f, -22.256f, 0.0079677f},  {14248.78f, -20.91f, 0.0069312f},
    {13837.0f, -19.733f, 0.00609f},     {13448.075f, -18.695f, 0.0053973f},
    {13079.287f, -17.772f, 0.0048197f}, {12728.165f, -16.945f, 0.0043327f},
    {12392.66f, -16.199f, 0.003918f},   {12070.86f, -15.522f, 0.0035619f},
    {11763.12f, -14.906f, 0.0032536f},  {11467.24f, -14.342f, 0.0029848f},
    {11182.625f, -13.824f, 0.0027491f}, {10906.977f, -13.345f, 0.002541f},
};

constexpr float kLowestHpa = 300.0f;
constexpr float kHighestHpa = 1200.0f;
constexpr float kBandHpa = 50.0f;

} // namespace

float heightFromPressure(int32_t pascals)
{
    // The table works in hectopascals: 101325 Pa becomes 1013.25 hPa. The upper limit is
    // exclusive, so 120000 Pa already gives 0.
    const float hpa = static_cast<float>(pascals) * 0.01f;
    if (hpa < kLowestHpa || hpa >= kHighestHpa)
        return 0.0f;
    constexpr int kLastBand = static_cast<int>(sizeof(kBands) / sizeof(kBands[0])) - 1;
    // Counts whole 50 hPa steps above 300: 1013.25 gives 713.25 / 50 = 14.265, so band 14, whose
    // curve yields about 0 m. The cap keeps the index inside the table should rounding bring the
    // quotient to 18.
    const int band = std::min(static_cast<int>((hpa - kLowestHpa) / kBandHpa), kLastBand);
    const Band& c = kBands[band];
    return (c.c2 * hpa + c.c1) * hpa + c.c0;
}

} // namespace dunmere
