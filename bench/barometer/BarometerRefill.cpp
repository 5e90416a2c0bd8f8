// barometer_refill ROOT START END STEP: opens "barometer.db" under the device root ROOT as the
// program does and lists the range from START to END (UTC file times) at STEP seconds per point
// once, printing how many samples it lists; the whole-process side of bench_barometer_refill.

#include "barometer/Barometer.h"
#include "platform/DevicePaths.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: barometer_refill ROOT START END STEP\n");
        return 2;
    }
    platform::setDeviceRoot(QString::fromLocal8Bit(argv[1]));
    // No "BMT1:" under the root: the store opens, no sampling thread starts.
    Barometer_Start();
    const int64_t start = SystemTimeToLocalTime(std::strtoll(argv[2], nullptr, 10));
    const int64_t end = SystemTimeToLocalTime(std::strtoll(argv[3], nullptr, 10));
    HBAROMETERLIST list = Barometer_GetData(start, end, std::atoi(argv[4]));
    std::printf("%d\n", Barometer_GetDataCount(list));
    Barometer_ReleaseData(list);
    Barometer_Stop();
    return 0;
}
