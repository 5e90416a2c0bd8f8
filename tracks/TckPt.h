#pragma once

#include <cstddef>
#include <cstdint>

// One track point, 48 bytes, little-endian. Stored whole in the log file, where a CRC-16 over
// bytes 0-39 guards it, so the layout is part of that format.
//   0 dLat     double   latitude, degrees
//   8 dLon     double   longitude, degrees
//  16 dEle     double   elevation, metres
//  24 dSpeed   double   speed over ground, m/s
//  32 lTime    int32    UTC seconds since 1970-01-01
//  36 fCourse  float    course over ground, degrees
//  40 usCrc    uint16   CRC-16/X.25 of bytes 0-39 (log track only, else 0)
//  42 unused   6 bytes  zero
struct TckPt
{
    double dLat = 0.0;
    double dLon = 0.0;
    double dEle = 0.0;
    double dSpeed = 0.0;
    int32_t lTime = 0;
    float fCourse = 0.0f;
    uint16_t usCrc = 0;
    uint8_t reserved[6] = {0, 0, 0, 0, 0, 0};
};

static_assert(sizeof(TckPt) == 48, "TckPt is a 48-byte file record");
static_assert(offsetof(TckPt, lTime) == 32 && offsetof(TckPt, fCourse) == 36 &&
                  offsetof(TckPt, usCrc) == 40,
              "TckPt field offsets are part of the log file format");
