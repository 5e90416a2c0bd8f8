#pragma once

#include "common_export.h"

#include <QByteArray>

#include <cstdint>

struct TckPt;

// One position of a fix or a recorded object. In memory a plain object; on disk a packed record
// of 109 bytes, little-endian, without padding (fields from byte 85 on sit at odd offsets):
//    0 dLon          double  longitude, degrees, east positive
//    8 dLat          double  latitude, degrees, north positive
//   16 dHeight       double  height, metres
//   24 uUtcTime      uint32  UTC seconds since 1970-01-01
//   28 dPdop         double  position dilution of precision
//   36 dDop2         double  second precision value (a copy of the PDOP; nothing reads it)
//   44 dSpeed        double  speed over ground, m/s
//   52 usSatNum      uint16  satellites used
//   54 -             2 bytes written as zero, ignored when read
//   56 dHdop         double  horizontal dilution of precision
//   64 dReserved1    double
//   72 dReserved2    double
//   80 fGeoidSep     float   geoid separation, metres
//   84 ucReserved    uint8
//   85 dReserved3    double
//   93 dReserved4    double
//  101 dReserved5    double
// Every database already written holds this layout; it must not change.
class COMMON_EXPORT PositionInfo
{
public:
    static const int dataSize; // 109, the packed record's size

    PositionInfo();
    PositionInfo(const PositionInfo& other);
    PositionInfo& operator=(const PositionInfo& other);

    // Storage for one record from the position allocator; release it with platform::jeFree.
    // Null when the allocator fails. The caller fills the record before use.
    static PositionInfo* AllocPosInfo();

    // Reads one packed record; 0 (object unchanged) for a null pointer or a short array, else 109.
    int readFromBuffer(const char* buffer);
    int readFromBuffer(const QByteArray& buffer);
    // Writes one packed record; the array is resized to exactly 109 bytes. Returns 109.
    int writeToBuffer(char* buffer) const;
    int writeToBuffer(QByteArray& buffer) const;

    // Fills latitude, longitude, elevation, speed and time of a track point; nothing else.
    void toTckPt(TckPt* point) const;

    double dLon;
    double dLat;
    double dHeight;
    uint32_t uUtcTime;
    double dPdop;
    double dDop2;
    double dSpeed;
    uint16_t usSatNum;
    double dHdop;
    double dReserved1;
    double dReserved2;
    float fGeoidSep;
    uint8_t ucReserved;
    double dReserved3;
    double dReserved4;
    double dReserved5;
};
