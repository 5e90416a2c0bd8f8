#include "mapengine/DispEnv.h"

#include "mapengine/DispTools.h"
#include "mapengine/FixedMath.h"
#include "mapengine/Gcj02.h"

// The redraw pipeline draws through the map manager; until a view has one it draws nothing.

void CDispEnv::Invalidate(long)
{
    if (!m_pMapMgr)
        return;
}

void CDispEnv::NotifyScaleChange() {}

void CDispEnv::CenterToPt(double lat, double lon)
{
    if (UsedOffset == 1)
        ConvertWgs84ToGcj02(&lat, &lon, &lat, &lon);
    m_mapCenter = {ostrel::truncToI32(lon * kUnitsPerDegree),
                   ostrel::truncToI32(lat * kUnitsPerDegree)};
    CalcMapRect();
    Invalidate(3);
}

void CDispEnv::NaviTo(const double& lat, const double& lon)
{
    double la = lat;
    double lo = lon;
    if (UsedOffset == 1)
        ConvertWgs84ToGcj02(&la, &lo, &la, &lo);
    m_pTools->SetNaviPt(
        {ostrel::truncToI32(lo * kUnitsPerDegree), ostrel::truncToI32(la * kUnitsPerDegree)});
}
