#include "common/PositionInfo.h"
#include "projectdb/CPProject.h"
#include "projectdb/KZX2_Global.h"
#include "tests/support/TempDeviceRoot.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <gtest/gtest.h>

#ifndef SONDRIX_PROJECT_KILL_HELPER
#error "the helper program's path is given by the build"
#endif

namespace {

struct Reported
{
    int line = -1;
    int count = 0;
};

Reported lastReported(QProcess& helper)
{
    Reported reported;
    const QList<QByteArray> lines = helper.readAllStandardOutput().trimmed().split('\n');
    const QList<QByteArray> last = lines.last().split(' ');
    if (last.size() == 2) {
        reported.line = last[0].toInt();
        reported.count = last[1].toInt();
    }
    return reported;
}

QString integrity(CPProject& project)
{
    QSqlQuery check(*project.GetDabaBase());
    if (!check.exec(QStringLiteral("PRAGMA integrity_check")) || !check.next())
        return QStringLiteral("integrity_check did not run");
    return check.value(0).toString();
}

// Vertex times must run 1, 2, ... with none missing or doubled.
int consecutiveVertices(CPProject& project, int line)
{
    PosList vertices;
    project.GetGeometryData(vertices, line);
    int run = 0;
    for (const PositionInfo* vertex : vertices) {
        if (vertex->uUtcTime != static_cast<uint32_t>(run + 1))
            break;
        ++run;
    }
    const int total = static_cast<int>(vertices.size());
    KZX2_Global::ClearPosLst(vertices);
    return run == total ? run : -1;
}

// A recording killed at any moment keeps every vertex it was told was stored.
TEST(ProjectKill, KilledRecordingKeepsEveryAcknowledgedVertex)
{
    sondrix::test::TempDeviceRoot root;
    const QString folder = root.makeFolder(QStringLiteral("Projects/Kill"));
    QRandomGenerator random(20261214);
    int acknowledged = 0;
    for (int round = 0; round < 20; ++round) {
        QProcess helper;
        helper.start(QStringLiteral(SONDRIX_PROJECT_KILL_HELPER), {folder});
        ASSERT_TRUE(helper.waitForStarted(10000));
        ASSERT_TRUE(helper.waitForReadyRead(20000)) << "round " << round;
        QThread::msleep(random.bounded(1, 80));
        helper.kill();
        helper.waitForFinished(10000);
        const Reported reported = lastReported(helper);
        ASSERT_GT(reported.line, 0) << "round " << round;
        ASSERT_GE(reported.count, acknowledged) << "round " << round;
        acknowledged = reported.count;

        CPProject project;
        project.SetDirPath(folder);
        project.SetFileName(QStringLiteral("Kill.kzx2"));
        ASSERT_TRUE(project.Load()) << "round " << round;
        EXPECT_EQ(integrity(project), QStringLiteral("ok")) << "round " << round;
        const int stored = consecutiveVertices(project, reported.line);
        // The append under way when the kill came may or may not have been committed.
        EXPECT_GE(stored, acknowledged) << "round " << round;
        EXPECT_LE(stored, acknowledged + 1) << "round " << round;
        acknowledged = std::max(acknowledged, stored);
    }
    std::printf("project kill test: 20 kills, %d vertices acknowledged\n", acknowledged);
}

} // namespace
