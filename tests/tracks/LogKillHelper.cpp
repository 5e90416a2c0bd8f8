// Records into the track log until it is killed: opens the log of the device root given in
// SONDRIX_ROOT, with the ring capacity given as the argument, appends batches of 30 points with
// ever later times, and after each stored batch prints the log's point count and the time of
// its newest point.
#include "tracks/TrackEx.h"
#include "tracks/TrackMangSet.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const long capacity = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
    if (capacity < 30 || capacity > 10000)
        return 2;
    QDir().mkpath(qEnvironmentVariable("SONDRIX_ROOT") + "/Track");
    CTrackMangSet::Instance()->SetNdExtTrackPath("\\Track");
    CTrackEx log(static_cast<uint16_t>(capacity));
    log.SetFilePathEx("Log.dat", "LogHd.dat");
    log.SetOverWrt(true);
    if (!log.OpenEx())
        return 2;
    int32_t time = log.GetEndTime() > 0 ? log.GetEndTime() + 1 : 1000000;
    for (;;) {
        TckPtList batch;
        for (int i = 0; i < 30; ++i, ++time) {
            TckPt p;
            p.dLat = 30.0 + (time % 1000) * 1e-5;
            p.dLon = 120.0;
            p.lTime = time;
            batch.push_back(p);
        }
        if (!log.AppendEx(batch))
            return 3;
        std::printf("%u %d\n", log.GetPtCount(), time - 1);
        std::fflush(stdout);
    }
}
