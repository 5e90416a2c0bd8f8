#pragma once

#include <cstdint>

// Text encoding of a GPX file as found by the probe before parsing.
enum FILETYPE : int32_t
{
    FILETYPE_LOCAL8BIT = 0, // no mark: texts in the device's 8-bit encoding (GB2312 family)
    FILETYPE_UTF8 = 1,      // EF BB BF, or "UTF-8" within the first 64 bytes
    FILETYPE_UTF16 = 2,     // FF FE or FE FF: not imported
};

// One waypoint of a GPX file, zero-filled before reading so that a missing element leaves 0 or
// an empty text. Texts are zero-ended bytes in the file's encoding, cut at a whole character.
struct StGpxWayPoint
{
    double latitude;   // attribute lat
    double longitude;  // attribute lon
    float elevation;   // ele
    float speed;       // speed
    float azimuth;     // dbAzimuth
    char time[32];     // time, as written
    float magvar;      // magvar
    int32_t geoHeight; // geoidheight
    char name[64];
    char comment[64];      // cmt
    char description[512]; // desc
    char source[64];       // src
    char symbol[16];       // sym
    char type[16];
    char fix[16];
    int32_t satellites; // sat
    int32_t hdop;
    int32_t vdop;
    int32_t pdop;
    int32_t ageOfDgps;   // ageofdgpsdata
    int32_t dgpsStation; // dgpsid
    int32_t icon;        // extension/icon
    int32_t style;       // extension/style
};
