#pragma once

#include "curvale_export.h"

#include <cstdint>

// Constellations, numbered as the system ids of NMEA 4.10 and later.
enum GnssSystem : int32_t
{
    kSystemUnknown = 0,
    kSystemGps = 1,
    kSystemGlonass = 2,
    kSystemGalileo = 3,
    kSystemBeidou = 4,
    kSystemQzss = 5,
    kSystemNavic = 6,
};

// One satellite in view, as the satellites-in-view sentences report it. The constellation and the
// satellite number together are the key of a fix's satellite list: receivers of several systems
// report GPS 5, Galileo 5 and BeiDou 5 in one epoch.
struct CURVALE_EXPORT PLANET_INFO
{
    int32_t nSatNum = 0;   // satellite number from the sentence
    double dElevation = 0; // degrees
    double dAzimuth = 0;   // degrees
    int32_t nSnr = 0;      // signal-to-noise ratio as received
    bool bUsed = false;    // takes part in the solution
    int32_t nSystem = 0;   // GnssSystem: from the talker, or the number range for GN
};

// Size of the text of one cut frame.
constexpr int kNmeaFrameTextSize = 1024;

// One frame cut from the receiver stream: its length with the closing CR LF, its type code and
// its bytes followed by zero bytes.
struct CURVALE_EXPORT NMEA_FRAME
{
    int32_t nLen = 0;
    int32_t nType = 0;
    char szText[kNmeaFrameTextSize] = {};
};

// Plain byte records of the head, one body and the tail of a binary frame.
struct CURVALE_EXPORT ST_BIN_HEAD
{
    uint8_t bytes[8] = {};
};
struct CURVALE_EXPORT ST_BIN1
{
    uint8_t bytes[64] = {};
};
struct CURVALE_EXPORT ST_BIN_TAIL
{
    uint8_t bytes[4] = {};
};

static_assert(sizeof(ST_BIN_HEAD) == 8, "binary head is 8 bytes");
static_assert(sizeof(ST_BIN1) == 64, "binary body is 64 bytes");
static_assert(sizeof(ST_BIN_TAIL) == 4, "binary tail is 4 bytes");

// Frame type codes given by CNmeaBuffer::GetFrameType.
enum NmeaFrameType : int32_t
{
    kFrameUnknown = 0,
    kFrameGGA = 1,
    kFrameGSV = 2,
    kFrameRRE = 3,
    kFrameRMC = 4,
    kFrameGSA = 5,
    kFramePashrPBN = 6,
    kFrameVTG = 7,
    kFrameGLL = 8,
    kFrameZDA = 9,
    kFrameGST = 10,
    kFrameTXT = 11,
    kFramePashrSNV = 12,
    kFramePashrMCA = 13,
    kFrameBIN = 14,
};
