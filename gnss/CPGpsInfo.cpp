/*
 * Keeps one fix: its reset, its satellite list, its validity test and its copy into a
 * PositionInfo. The parsers fill the public fields directly, so GpsInfoInit is what separates one
 * fix from the next. The extra validity check is a single function pointer shared by the whole
 * process.
 */
#include "gnss/CPGpsInfo.h"

#include "common/Globe.h"
#include "common/PositionInfo.h"

#include <QDateTime>

#include <algorithm>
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
        // The whole record is replaced, so an earlier bUsed mark is lost unless the new record
        // carries it.
        if (known.nSatNum == planet.nSatNum && known.nSystem == planet.nSystem) {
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
    // Loaded once, so the pointer tested is the one called even if another thread stores null in
    // between.
    const NeedCheckValidFun check = m_pNeedCheckCallFun.load();
    if (check && check())
        return bRmcValid;
    return true;
}

void CPGpsInfo::SetNeedCheckValidCallFun(NeedCheckValidFun fun)
{
    m_pNeedCheckCallFun.store(fun);
}

void CPGpsInfo::ToPostionInfo(PositionInfo& pos) const
{
    pos.dLon = dLon;
    pos.dLat = dLat;
    pos.dHeight = dHeight; // the corrected height, not the altitude
    const QDateTime utc = Globe::UTCTmToQDateTime(tmUtc);
    const qint64 secs = utc.isValid() ? utc.toSecsSinceEpoch() : 0;
    // The target is unsigned and 32 bits wide: a time before 1970 becomes 0, as an invalid one
    // does, instead of wrapping.
    pos.uUtcTime = static_cast<uint32_t>(std::clamp<qint64>(secs, 0, UINT32_MAX));
    pos.dPdop = dPdop;
    pos.dDop2 = dPdop;
    pos.dSpeed = dSpeed;
    // Counts the marks in the list; nSatUsed is not consulted.
    const auto used = std::count_if(lstPlanet.cbegin(), lstPlanet.cend(),
                                    [](const PLANET_INFO& planet) { return planet.bUsed; });
    pos.usSatNum = static_cast<uint16_t>(std::min<qsizetype>(used, UINT16_MAX));
    pos.dHdop = dHdop;
    pos.fGeoidSep = static_cast<float>(dGeoidSep);
}
