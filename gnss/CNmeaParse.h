#pragma once

#include "curvale_export.h"

#include <cstdint>

class CPGpsInfo;

// Turns one checked frame into changes of a fix. Each parser writes only its own fields, so a fix
// is assembled from the sentences of one epoch. Fields are numbered from 0 (the address); the last
// field keeps the "*", the checksum and the CR LF, where every number conversion stops.
class CURVALE_EXPORT CNmeaParse
{
public:
    static constexpr int32_t kFieldSize = 64;

    CNmeaParse() = default;
    virtual ~CNmeaParse() = default;

    // Copies the next field into a zero-filled buffer and steps past its comma. False at the end
    // of the text, for a missing text, or for a field of fieldSize characters or more.
    bool GetNextField(char* field, int32_t fieldSize, int32_t& fieldLen);
    // The hhmmss of a GGA, RMC, GST or ZDA sentence; false for other frames or a zero time.
    bool GetTimeKey(const char* text, int32_t len, int32_t& key);

    void ParseGGA(const char* text, int32_t len, CPGpsInfo& info);
    void ParseGSA(const char* text, int32_t len, CPGpsInfo& info);
    void ParseGSV(const char* text, int32_t len, CPGpsInfo& info);
    void ParseGST(const char* text, int32_t len, CPGpsInfo& info);
    void ParseRMC(const char* text, int32_t len, CPGpsInfo& info);
    void ParseRRE(const char* text, int32_t len, CPGpsInfo& info);
    void ParseZDA(const char* text, int32_t len, CPGpsInfo& info);
    void ParseBIN(const char* text, int32_t len, CPGpsInfo& info);

    // ddmm.mmm and dddmm.mmm to degrees; 0 for a field of another length.
    static double ParseLatitude(const char* field);
    static double ParseLongitude(const char* field);
    // The integer of the first count characters; 0 when count is 33 or more.
    static int32_t ParseInt(const char* chars, int32_t count);

    // Constellations (PLANET_INFO::nSystem): the talker names one, or else the number range does.
    static int32_t SystemOfTalker(const char* text, int32_t len);
    static int32_t SystemOfNumber(int32_t number);
    static int32_t SystemOfSatellite(int32_t sentenceSystem, int32_t number);
    // The constellation of an active-satellites sentence: its talker, or the system id that a
    // combined (GN) sentence carries after VDOP; 0 when neither tells.
    int32_t GetGsaSystem(const char* text, int32_t len);

private:
    void Begin(const char* text, int32_t len);

    int32_t m_nLen = 0;
    int32_t m_nPos = 0;
    const char* m_pText = nullptr;
};
