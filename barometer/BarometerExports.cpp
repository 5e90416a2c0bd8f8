// The C exports: each checks that the library is still loaded, then reaches the one sampler.

#include "barometer/Barometer.h"

#include "barometer/CBarometer.h"
#include "barometer/FileTime.h"
#include "platform/Clock.h"

#include <QString>

#include <atomic>

using dunmere::CBarometer;

namespace {

// Set while the library is loaded: exports called during process tear-down do nothing.
std::atomic<bool> g_attached{false};

// The single const instance below ties the flag to the library's lifetime: static initialisation
// sets it and static destruction clears it, so exports also do nothing before that initialisation
// has run.
struct AttachToken
{
    AttachToken() { g_attached.store(true); }
    ~AttachToken() { g_attached.store(false); }
};
const AttachToken g_attachToken;

bool attached()
{
    return g_attached.load();
}

} // namespace

extern "C" {

void Barometer_SetDeviceName(const wchar_t* name)
{
    // A null name keeps the earlier one. Start reads the name when it opens the device, so set it
    // first.
    if (attached() && name)
        CBarometer::instance().SetDeviceName(QString::fromWCharArray(name));
}

void Barometer_RegisterGPSFunc(BarometerGpsFunc func)
{
    if (attached())
        CBarometer::instance().RegisterGPSFunc(func);
}

void Barometer_RegisterStoreFunc(BarometerStoreFunc func)
{
    if (attached())
        CBarometer::instance().RegisterStoreFunc(func);
}

void Barometer_SetCalibration(int on)
{
    if (attached())
        CBarometer::instance().SetCalibration(on);
}

void Barometer_SetCalibrationData(float height)
{
    if (attached())
        CBarometer::instance().SetCalibrationData(height);
}

int Barometer_Start()
{
    // 0 means the library is not attached, distinct from -1 for a device that did not open.
    return attached() ? CBarometer::instance().Start() : 0;
}

int Barometer_Stop()
{
    // Blocks until the sampling thread has ended, because Stop joins it.
    return attached() ? CBarometer::instance().Stop() : 0;
}

int Barometer_GetCurrentData(BAROMETER_DATA* out)
{
    return attached() ? CBarometer::instance().GetCurrentData(out) : 0;
}

int Barometer_HasCalib()
{
    return attached() ? CBarometer::instance().HasCalib() : 0;
}

void Barometer_SetIsSaveData(int save)
{
    if (attached())
        CBarometer::instance().SetIsSaveData(save);
}

int Barometer_GetGatherState()
{
    return attached() ? CBarometer::instance().GetGatherState() : 0;
}

int Barometer_ClearBarometerData()
{
    // Only leaves a request: the sampler's next pass that gets as far as the state lock empties
    // the tables.
    return attached() ? CBarometer::instance().ClearBarometerData() : 0;
}

int Barometer_GetDatabaseState(wchar_t* asidePath, int chars)
{
    if (!attached())
        return 0;
    // A copy taken under the state lock, so outcome and path belong to the same moment.
    const dunmere::BaroDatabase::OpenResult result = CBarometer::instance().GetDatabaseState();
    if (asidePath && chars > 0) {
        // toWCharArray writes no terminator, so one place is kept for it: with chars 10 at most 9
        // characters are copied and the zero lands at index 9 or lower.
        const QString path = result.asidePath.left(chars - 1);
        const int written = path.toWCharArray(asidePath);
        asidePath[written] = L'\0';
    }
    return dunmere::stateNumber(result.outcome);
}

HBAROMETERLIST Barometer_GetData(int64_t start, int64_t end, int step)
{
    if (!attached())
        return nullptr;
    // The caller owns the list, which is non-null even when no sample matches. Its entries hold
    // until a later query refills the same level's cache.
    auto* list = new BarometerSampleList;
    CBarometer::instance().GetSamples(start, end, step, *list);
    return list;
}

int Barometer_GetDataCount(HBAROMETERLIST list)
{
    return attached() && list ? static_cast<int>(list->samples.size()) : 0;
}

BAROMETER_DATA* Barometer_GetDataAt(HBAROMETERLIST list, int index)
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (!attached() || !list || index < 0 ||
        static_cast<std::size_t>(index) >= list->samples.size())
        return nullptr;
    return list->samples[static_cast<std::size_t>(index)];
}

void Barometer_ReleaseData(HBAROMETERLIST list)
{
    // Needs no attached check: it touches only the list, and deleting null does nothing.
    delete list;
}

int64_t SystemTimetoINT64Time(const SYSTEMTIME* time)
{
    int64_t fileTime = 0;
    // 0 stands for every failure, and is also the file time of 1601-01-01.
    if (!attached() || !time || !platform::systemTimeToFileTime(*time, fileTime))
        return 0;
    return fileTime;
}

int INT64TimeToSystemTime(int64_t time, SYSTEMTIME* out)
{
    return attached() && out && platform::fileTimeToSystemTime(time, *out) ? 1 : 0;
}

int64_t LocalTimeToSystemTime(int64_t localTime)
{
    return attached() ? dunmere::utcFromLocal(localTime) : 0;
}

int64_t SystemTimeToLocalTime(int64_t utcTime)
{
    return attached() ? dunmere::localFromUtc(utcTime) : 0;
}

int64_t GetSysTime64()
{
    return attached() ? dunmere::fileTimeFromMSecs(platform::Clock::nowMSecs()) : 0;
}

int64_t GetLocalTime64()
{
    return attached() ? dunmere::localFromUtc(GetSysTime64()) : 0;
}

int64_t AddSubTime(int64_t time, int seconds, int add)
{
    if (!attached())
        return 0;
    // Widened before the negation, so the lowest int does not overflow; seconds 90 with add 0
    // gives -90.
    return dunmere::addSeconds(time, add ? static_cast<int64_t>(seconds) : -int64_t{seconds});
}

int GetTimeDistance(int64_t a, int64_t b)
{
    return attached() ? dunmere::timeDistance(a, b) : 0;
}

} // extern "C"
