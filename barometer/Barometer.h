#pragma once

// The barometer sampler's interface: plain functions with C linkage over one process-wide
// sampler, and the 64-bit time helpers of the barometer chart.

#include "dunmere_export.h"
#include "platform/SystemTime.h"

#include <cstdint>

// One sample as it crosses the library boundary. Times are file times (100 ns units since
// 1601-01-01): local time here and in query results, UTC in the database.
struct BAROMETER_DATA
{
    int64_t time;
    int32_t pressure;      // Pa
    float barometerheight; // m: height from the pressure plus the calibration offset
    double longitude;      // degrees, from the GNSS provider
    double latitude;       // degrees, from the GNSS provider
    float altitude;        // m: GNSS altitude; the barometric height while calibrated
};
static_assert(sizeof(BAROMETER_DATA) == 40, "BAROMETER_DATA crosses the library boundary");

using BarometerSample = BAROMETER_DATA;

// What the GNSS provider fills for each sample; zeroed by the sampler before every call.
struct BAROMETER_GPS
{
    double latitude;  // degrees
    double longitude; // degrees
    float altitude;   // m above mean sea level
    int32_t fixType;  // 1 none, 2 two-dimensional, 3 three-dimensional, 0 no provider answer
};
static_assert(sizeof(BAROMETER_GPS) == 24, "BAROMETER_GPS is filled by the application");

using BarometerGpsFunc = int (*)(BAROMETER_GPS* gps);

// Told the new state (the numbers of Barometer_GetDatabaseState) each time the record's state
// changes: at a start and while the sampler runs, on the sampler's thread. It must only hand the
// state on, never call into the sampler.
using BarometerStoreFunc = void (*)(int state);

// A list of samples handed out by Barometer_GetData; its entries point into the sampler's cache.
struct BarometerSampleList;
using HBAROMETERLIST = BarometerSampleList*;

extern "C" {

DUNMERE_EXPORT void Barometer_SetDeviceName(const wchar_t* name);
DUNMERE_EXPORT void Barometer_RegisterGPSFunc(BarometerGpsFunc func);
// Null stops the telling.
DUNMERE_EXPORT void Barometer_RegisterStoreFunc(BarometerStoreFunc func);
DUNMERE_EXPORT void Barometer_SetCalibration(int on);
DUNMERE_EXPORT void Barometer_SetCalibrationData(float height);
// A positive id of the sampling thread, or -1 when the device does not open.
DUNMERE_EXPORT int Barometer_Start();
DUNMERE_EXPORT int Barometer_Stop();
DUNMERE_EXPORT int Barometer_GetCurrentData(BAROMETER_DATA* out);
DUNMERE_EXPORT int Barometer_HasCalib();
DUNMERE_EXPORT void Barometer_SetIsSaveData(int save);
DUNMERE_EXPORT int Barometer_GetGatherState();
DUNMERE_EXPORT int Barometer_ClearBarometerData();
// How "barometer.db" opened at the last start: 0 opened (or not started), 1 it did not open and
// was moved aside (its new name, zero-terminated, in asidePath when that holds chars), 2 locked by
// another program (opened again later), 3 it did not open and the sampler stores nothing, 4 the
// store has no room: the file stays as it is and samples are not stored until there is room, 5 the
// file can only be read: it stays as it is and samples are not stored.
DUNMERE_EXPORT int Barometer_GetDatabaseState(wchar_t* asidePath, int chars);
// Samples from start (included) to end (excluded), local file times, one per step seconds.
DUNMERE_EXPORT HBAROMETERLIST Barometer_GetData(int64_t start, int64_t end, int step);
DUNMERE_EXPORT int Barometer_GetDataCount(HBAROMETERLIST list);
DUNMERE_EXPORT BAROMETER_DATA* Barometer_GetDataAt(HBAROMETERLIST list, int index);
DUNMERE_EXPORT void Barometer_ReleaseData(HBAROMETERLIST list);

DUNMERE_EXPORT int64_t SystemTimetoINT64Time(const SYSTEMTIME* time);
DUNMERE_EXPORT int INT64TimeToSystemTime(int64_t time, SYSTEMTIME* out);
DUNMERE_EXPORT int64_t LocalTimeToSystemTime(int64_t localTime);
DUNMERE_EXPORT int64_t SystemTimeToLocalTime(int64_t utcTime);
DUNMERE_EXPORT int64_t GetSysTime64();
DUNMERE_EXPORT int64_t GetLocalTime64();
DUNMERE_EXPORT int64_t AddSubTime(int64_t time, int seconds, int add);
// Whole seconds between two times, whatever their order.
DUNMERE_EXPORT int GetTimeDistance(int64_t a, int64_t b);

} // extern "C"
