#pragma once

#include "curvale_export.h"
#include "gnss/GnssRecords.h"

#include <QMetaType>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <ctime>

class PositionInfo;

// One GNSS fix, assembled sentence by sentence by the parsers and passed by value between threads.
class CURVALE_EXPORT CPGpsInfo
{
public:
    using NeedCheckValidFun = bool (*)();

    CPGpsInfo();
    CPGpsInfo(const CPGpsInfo& other);
    CPGpsInfo& operator=(const CPGpsInfo& other);
    virtual ~CPGpsInfo();

    // Back to a new fix: no fix (mode 1), RMC valid, every value 0, no satellites.
    void GpsInfoInit();
    // Adds a satellite, or replaces in place the one of the same system and number. Always true.
    bool AddPlante(const PLANET_INFO& planet);
    // Fix mode 2 or 3; on machines whose check function says so, RMC valid as well.
    bool IsValidGpsData() const;
    void ToPostionInfo(PositionInfo& pos) const;

    // Shared by every fix and thread; null switches the extra RMC check off.
    static void SetNeedCheckValidCallFun(NeedCheckValidFun fun);
    static std::atomic<NeedCheckValidFun> m_pNeedCheckCallFun;

    int32_t nQuality = 0; // GGA quality indicator as received; 0 no fix
    int32_t nFixMode = 1; // 1 no fix, 2 two-dimensional, 3 three-dimensional
    uint8_t ucSpare = 0;  // cleared by the reset, set by nothing here
    double dSpeed = 0;    // speed over ground, m/s
    double dLat = 0;      // degrees, north positive
    double dLon = 0;      // degrees, east positive
    double dAltitude = 0; // metres above mean sea level, as received
    double dHeight = 0;   // corrected height, computed by the receiver manager
    double dGeoidSep = 0; // metres, as received
    double dMagVar = 0;   // degrees, west negative
    double dCourse = 0;   // course over ground, degrees
    std::tm tmUtc{};      // UTC time: month 0-11, years since 1900
    int32_t nTimeKey = 0; // greatest hhmmss carried by a time-bearing sentence since the reset
    double dPdop = 0;
    double dHdop = 0;
    double dVdop = 0;
    double dHError = 0;             // metres, from GST or RRE
    double dVError = 0;             // metres, from GST or RRE
    int32_t nSatUsed = 0;           // satellite count of the GGA sentence
    bool bRmcValid = true;          // false only after an RMC with status "V"
    uint8_t ucUsedSat[32] = {};     // satellite numbers of the last GSA sentences, 0 empty
    QVector<PLANET_INFO> lstPlanet; // satellites in view, in order of first report
};

Q_DECLARE_METATYPE(CPGpsInfo)
