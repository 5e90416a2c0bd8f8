#include "tests/tracks/LogFixtures.h"
#include "tracks/TrackEx.h"
#include "tracks/TrackMangSet.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

namespace KillTest_cpp {

using namespace sondrix::test;

#ifndef SONDRIX_LOG_KILL_HELPER
#error "the helper program's path is given by the build"
#endif

namespace {

// A small ring, so the kills land while it wraps in every build, fast or sanitized.
constexpr unsigned kCapacity = 300;
constexpr int32_t kFirstTime = 1000000;

// Flips one byte inside a slot: the next opening finds the log damaged and repairs it.
void damageOneSlot(const QString& path, QRandomGenerator& random)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 slotCount = (file.size() - 4) / 48;
    ASSERT_GT(slotCount, 0);
    const qint64 at = 4 + random.bounded(static_cast<int>(slotCount)) * 48 + 3;
    file.seek(at);
    char byte = 0;
    file.getChar(&byte);
    file.seek(at);
    file.putChar(static_cast<char>(byte ^ 0x20));
}

} // namespace

// A recording killed at any moment keeps every batch it reported as stored. Every fifth round
// damages the log first and kills the helper soon after it starts, often while it repairs.
TEST(LogKill, KilledRecordingsLoseAtMostTheUnflushedBatch)
{
    HarnexRoot root;
    root.root().makeFolder("Track");
    CTrackMangSet::Instance()->SetNdExtTrackPath("\\Track");
    QRandomGenerator random(20240611);
    int32_t newest = kFirstTime - 1;
    int repairs = 0;
    for (int round = 0; round < 20; ++round) {
        const bool damaged = round % 5 == 4;
        if (damaged) {
            CTrackEx log(kCapacity);
            log.SetFilePathEx("Log.dat", "LogHd.dat");
            damageOneSlot(log.PointFilePath(), random);
            ++repairs;
        }
        QProcess helper;
        helper.start(QStringLiteral(SONDRIX_LOG_KILL_HELPER), {QString::number(kCapacity)});
        ASSERT_TRUE(helper.waitForStarted(-1));
        if (damaged)
            QThread::msleep(random.bounded(1, 40));
        else
            helper.waitForReadyRead(-1);
        QThread::msleep(random.bounded(1, 120));
        helper.kill();
        helper.waitForFinished(-1);
        const QList<QByteArray> lines = helper.readAllStandardOutput().trimmed().split('\n');
        const QList<QByteArray> last = lines.last().split(' ');
        // A helper killed during its repair has reported nothing.
        const bool reportedAny = last.size() == 2;
        ASSERT_TRUE(reportedAny || damaged) << "round " << round;
        const unsigned reported = reportedAny ? last[0].toUInt() : 0;
        if (reportedAny)
            newest = last[1].toInt();

        CTrackEx log(kCapacity);
        log.SetFilePathEx("Log.dat", "LogHd.dat");
        ASSERT_TRUE(log.OpenEx()) << "round " << round;
        // In a full ring the next write replaces the oldest slot: killed in the middle of it,
        // that one slot holds neither point and is dropped on opening.
        const unsigned kept = reported == kCapacity ? kCapacity - 1 : reported;
        EXPECT_GE(log.GetPtCount(), kept) << "round " << round;
        EXPECT_LE(log.GetPtCount(), reportedAny ? std::min(reported + 30u, kCapacity) : kCapacity)
            << "round " << round;
        EXPECT_GE(log.GetEndTime(), newest) << "round " << round;
        const DecodedLog decoded = decodeLog(readFile(log.PointFilePath()));
        EXPECT_TRUE(decoded.everySlotChecks) << "round " << round;
        EXPECT_EQ(decoded.count, log.GetPtCount()) << "round " << round;
        for (const TckPt& p : decoded.records)
            ASSERT_NE(p.lTime, 0) << "round " << round;
    }
    const int32_t written = newest - kFirstTime + 1;
    std::printf("track-log kill test: 20 kills, %d repairs, %d slots written into a ring of %u\n",
                repairs, written, kCapacity);
    EXPECT_GT(written, static_cast<int32_t>(kCapacity)) << "the ring never wrapped";
}

} // namespace KillTest_cpp
