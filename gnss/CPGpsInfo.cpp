#include "gnss/CPGpsInfo.h"

#include <cstring>

std::atomic<CPGpsInfo::NeedCheckValidFun> CPGpsInfo::m_pNeedCheckCallFun{nullptr};

CPGpsInfo::CPGpsInfo()
{
    GpsInfoInit();
}

CPGpsInfo::CPGpsInfo(const CPGpsInfo& other) = default;

CPGpsInfo& CPGpsInfo::operator=(const CPGpsInfo& other) = default;

CPGpsInfo::~CPGpsInfo() = default;

void CPGpsInfo::GpsInfoInit()
{
    nQuality = 0;
    nFixMode = 1;
    ucSpare = 0;
    dSpeed = dLat = dLon = dAltitude = dHeight = dGeoidSep = dMagVar = dCourse = 0;
    tmUtc = std::tm{};
    nTimeKey = 0;
    dPdop = dHdop = dVdop = 0;
    dHError = dVError = 0;
    nSatUsed = 0;
    bRmcValid = true;
    std::memset(ucUsedSat, 0, sizeof ucUsedSat);
    lstPlanet.clear();
}

bool CPGpsInfo::AddPlante(const PLANET_INFO& planet)
{
    for (PLANET_INFO& known : lstPlanet) {
        if (known.nSatNum == planet.nSatNum) {
            known = planet;
            return true;
        }
    }
    lstPlanet.append(planet);
    return true;
}

bool CPGpsInfo::IsValidGpsData() const
{
    if (nFixMode != 2 && nFixMode != 3)
        return false;
    const NeedCheckValidFun check = m_pNeedCheckCallFun.load();
    if (check && check())
        return bRmcValid;
    return true;
}

void CPGpsInfo::SetNeedCheckValidCallFun(NeedCheckValidFun fun)
{
    m_pNeedCheckCallFun.store(fun);
}
