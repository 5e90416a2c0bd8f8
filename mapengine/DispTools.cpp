/*
 * Measures great-circle distance and bearing on a sphere, picks scale bars, and keeps per-view
 * tool flags with the points that go with them. GetScalePixels asks GetCenterMetersPerPixel for
 * the ground scale at the window centre, which in turn uses SphereDistanceBearing, and then tries
 * bar lengths from long to short. The position record and the instance count are static, so all
 * views share them, while the tool flags belong to one instance.
 */
#include "mapengine/DispTools.h"

#include "mapengine/DispEnv.h"

#include <cmath>
#include <iterator>

tagGPSInfo CDispTools::m_GpsInfo = {};
uint16_t CDispTools::m_iRef = 0;

namespace {

const double kMetricBars[] = {10000000, 5000000, 2000000, 1000000, 500000, 200000, 100000, 50000,
                              20000,    10000,   5000,    2000,    1000,   500,    200,    100,
                              50,       20,      10,      5,       2,      1};

const double kImperialBars[] = {26400000, 10560000, 5280000, 2640000, 1056000, 528000,
                                264000,   105600,   52800,   26400,   10560,   5280,
                                5000,     2000,     1000,    500,     200,     100,
                                50,       20,       10,      5,       2,       1};

constexpr double kMetresPerFoot = 0.3048;

} // namespace

void SphereDistanceBearing(double lon1, double lat1, double lon2, double lat2, double& metres,
                           double& bearing)
{
    constexpr double kRad = 0.017453292519943278;
    const double phi1 = lat1 * kRad;
    const double lam1 = lon1 * kRad;
    const double phi2 = lat2 * kRad;
    const double lam2 = lon2 * kRad;
    const double dLam = lam2 - lam1;
    const double c =
        std::cos(dLam) * std::cos(phi2) * std::cos(phi1) + std::sin(phi2) * std::sin(phi1);
    const double n =
        std::sin(phi2) * std::cos(phi1) - std::cos(dLam) * std::sin(phi1) * std::cos(phi2);
    const double e = std::sin(dLam) * std::cos(phi2);
    const double s = std::sqrt(std::fabs(e * e + n * n));
    // atan2 of sine and cosine stays accurate for very short distances, where an arc cosine would
    // lose digits.
    const double angle = (std::fabs(s) > 1e-7 || std::fabs(c) > 1e-7) ? std::atan2(s, c) : 0.0;
    bearing = std::atan2(e, n);
    // atan2 returns values from -pi to pi, so one added turn is enough: -pi/2 becomes 3pi/2.
    while (bearing < 0.0)
        bearing += 6.28318530717958;
    // Radians become arc-minutes, nautical miles, kilometres and then metres; one degree gives 60
    // * 1852 = 111120 m.
    metres = angle * 3437.7467707849432 * 1.852 * 1000.0;
}

CDispTools::CDispTools()
{
    // Creating a further view must not wipe the stored position, so the reset runs only while the
    // count is zero.
    if (m_iRef == 0) {
        m_GpsInfo = tagGPSInfo{};
        m_GpsInfo.byFixMode = 1;
    }
    ++m_iRef;
}

void CDispTools::SetCurPointGPS(tagGPSInfo info)
{
    m_GpsInfo = info;
}

tagGPSInfo& CDispTools::GetCurPointGPS()
{
    return m_GpsInfo;
}

double CDispTools::GetCenterMetersPerPixel(CDispEnv& view)
{
    const MAP_RECT& win = view.GetWinRect();
    if (GetRectWidth(win) < 11)
        return 0.0;
    const int cx = (win.left + win.right) / 2;
    const int cy = (win.top + win.bottom) / 2;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The two samples lie 100 pixels apart on the centre row, hence the factor 0.01 in the result.
    view.WinToMap(static_cast<double>(cx + 50), static_cast<double>(cy), x1, y1);
    view.WinToMap(static_cast<double>(cx - 50), static_cast<double>(cy), x2, y2);
    double metres = 0, bearing = 0;
    SphereDistanceBearing(x1 * kDegreesPerUnit, y1 * kDegreesPerUnit, x2 * kDegreesPerUnit,
                          y2 * kDegreesPerUnit, metres, bearing);
    return metres * 0.01;
}

double CDispTools::GetScalePixels(double& length, int mode, CDispEnv& view, int minPixels,
                                  int maxPixels)
{
    const double* first = nullptr;
    const double* last = nullptr;
    double toMetres = 1.0;
    if (mode == 1) {
        first = std::begin(kMetricBars);
        last = std::end(kMetricBars);
    } else if (mode == 0) {
        first = std::begin(kImperialBars);
        last = std::end(kImperialBars);
        toMetres = kMetresPerFoot;
    } else {
        return 0.0;
    }
    double pixels = 0.0;
    // Bars run from longest to shortest, so the first fit is the longest. At 2 m per pixel with
    // limits 60 and 160, 500 m needs 250 pixels and fails; 200 m needs 100 and is chosen.
    for (const double* bar = first; bar != last; ++bar) {
        const double perPixel = GetCenterMetersPerPixel(view);
        if (perPixel < 0.001)
            return pixels;
        pixels = *bar * toMetres / perPixel;
        if (pixels > minPixels && pixels < maxPixels) {
            length = *bar;
            return pixels;
        }
    }
    // Here the result is the pixel length of the shortest bar, so a non-zero return alone does not
    // prove a fit.
    return pixels;
}

void CDispTools::StartMeasure(const MAP_POINT& pt)
{
    // Each tool owns one bit, so measuring and navigating together give 3.
    m_state |= Measuring;
    m_measureStart = pt;
}

void CDispTools::StopMeasure()
{
    m_state &= ~Measuring;
}

void CDispTools::SetNaviPt(const MAP_POINT& pt)
{
    m_state |= Navigating;
    m_naviTarget = pt;
}

void CDispTools::StopNavi()
{
    m_state &= ~Navigating;
}

void CDispTools::SetSearchPt(const MAP_POINT& pt)
{
    m_state |= SearchPointSet;
    m_searchPt = pt;
}

void CDispTools::ClearSearchPt()
{
    m_state &= ~SearchPointSet;
}

void CDispTools::SetScaleInvisible()
{
    m_state |= ScaleHidden;
}

void CDispTools::SetScaleVisible()
{
    m_state &= ~ScaleHidden;
}
