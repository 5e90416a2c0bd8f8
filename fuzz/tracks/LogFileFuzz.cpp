// Opens arbitrary bytes as the track log's point file: the consistency check, the ring read and
// the recovery of a damaged file with its backup and rebuild.
#include "platform/DevicePaths.h"
#include "tracks/TrackEx.h"
#include "tracks/TrackMangSet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTemporaryDir root;
    platform::setDeviceRoot(root.path());
    QDir().mkpath(root.path() + "/Program Files/app");
    QDir().mkpath(root.path() + "/Track");
    CTrackMangSet::Instance()->SetNdExtTrackPath("\\Track");
    QFile file(root.path() + "/Program Files/app/Log.dat");
    if (file.open(QIODevice::WriteOnly)) {
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
        file.close();
    }
    {
        CTrackEx log;
        log.SetFilePathEx("Log.dat", "LogHd.dat");
        log.SetOverWrt(true);
        if (log.OpenEx()) {
            TckPtList batch(3);
            for (int i = 0; i < 3; ++i)
                batch[static_cast<std::size_t>(i)].lTime = 2000000000 + i;
            log.AppendEx(batch);
        }
    }
    platform::setDeviceRoot(QString());
    return 0;
}
