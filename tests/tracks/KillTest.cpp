#include "tests/tracks/LogFixtures.h"
#include "tracks/TrackEx.h"
#include "tracks/TrackMangSet.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

using namespace sondrix::test;

#ifndef SONDRIX_LOG_KILL_HELPER
#error "the helper program's path is given by the build"
#endif

// A recording killed at any moment keeps every batch it reported as stored.
TEST(LogKill, KilledRecordingsLoseAtMostTheUnflushedBatch)
{
    HarnexRoot root;
    root.root().makeFolder("Track");
    CTrackMangSet::Instance()->SetNdExtTrackPath("\\Track");
    QRandomGenerator random(20240611);
    for (int round = 0; round < 20; ++round) {
        QProcess helper;
        helper.start(QStringLiteral(SONDRIX_LOG_KILL_HELPER), {});
        ASSERT_TRUE(helper.waitForStarted(10000));
        helper.waitForReadyRead(10000);
        QThread::msleep(random.bounded(1, 120));
        helper.kill();
        helper.waitForFinished(10000);
        const QList<QByteArray> lines = helper.readAllStandardOutput().trimmed().split('\n');
        ASSERT_FALSE(lines.isEmpty()) << "round " << round;
        const QList<QByteArray> last = lines.last().split(' ');
        ASSERT_EQ(last.size(), 2) << lines.last().toStdString();
        const unsigned reported = last[0].toUInt();
        const int32_t newest = last[1].toInt();

        CTrackEx log;
        log.SetFilePathEx("Log.dat", "LogHd.dat");
        ASSERT_TRUE(log.OpenEx()) << "round " << round;
        EXPECT_GE(log.GetPtCount(), reported) << "round " << round;
        EXPECT_LE(log.GetPtCount(), std::min(reported + 30u, 10000u)) << "round " << round;
        EXPECT_GE(log.GetEndTime(), newest) << "round " << round;
        const DecodedLog decoded = decodeLog(readFile(log.PointFilePath()));
        EXPECT_TRUE(decoded.everySlotChecks) << "round " << round;
        EXPECT_EQ(decoded.count, log.GetPtCount()) << "round " << round;
        for (const TckPt& p : decoded.records)
            ASSERT_NE(p.lTime, 0) << "round " << round;
    }
}
