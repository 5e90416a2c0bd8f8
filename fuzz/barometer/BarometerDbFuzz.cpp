// Opens arbitrary bytes as "barometer.db" the way the sampler's start does, then runs the
// queries of every chart scale, a trim and an insert over whatever the file holds.
#include "barometer/BaroDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

constexpr int64_t kSecond = 10000000;
constexpr int64_t kT0 = 130401000000000000LL; // March 2014

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Memory-backed when the host has it: every write syncs, and the disk is not under test.
    const QString memory = QStringLiteral("/dev/shm");
    QTemporaryDir folder(QFileInfo(memory).isWritable()
                             ? memory + QStringLiteral("/barometer-fuzz-XXXXXX")
                             : QDir::tempPath() + QStringLiteral("/barometer-fuzz-XXXXXX"));
    const QString path = folder.filePath(QStringLiteral("barometer.db"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    dunmere::BaroDatabase database(path);
    const dunmere::BaroDatabase::OpenOutcome outcome = database.openOrSetAside(0).outcome;
    if (outcome != dunmere::BaroDatabase::OpenOutcome::Opened &&
        outcome != dunmere::BaroDatabase::OpenOutcome::SetAside)
        return 0;
    database.trim(1200);
    database.newestTime();
    for (const int level : dunmere::kLevels) {
        dunmere::SampleRecords records;
        database.queryByTime(kT0, kT0 + 600 * level * kSecond, level, records);
        database.queryByTime(std::numeric_limits<int64_t>::min(),
                             std::numeric_limits<int64_t>::max(), level, records);
    }
    dunmere::SampleRecords records;
    database.queryById(kT0, kT0 + 200 * kSecond, records);
    BAROMETER_DATA sample{kT0, 100000, 110.7f, 11.25, 48.5, 512.25f};
    database.insert(600, sample);
    database.trim(600);
    database.clear();
    return 0;
}
