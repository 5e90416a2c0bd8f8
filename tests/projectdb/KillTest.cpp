#include "common/PositionInfo.h"
#include "projectdb/CPGpsLine.h"
#include "projectdb/CPProject.h"
#include "projectdb/KZX2_Global.h"
#include "tests/support/SmallCard.h"
#include "tests/support/TempDeviceRoot.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <gtest/gtest.h>

#include <cstdio>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace KillTest_cpp {

namespace {

CPProject* openProject(CPProject& project, const QString& folder)
{
    project.SetDirPath(folder);
    project.SetFileName(QStringLiteral("Kill.kzx2"));
    project.SetName(QStringLiteral("Kill"));
    if (!project.Load() || (!project.GetProjectInfo() && !project.UpdateProjectInfo()))
        return nullptr;
    return &project;
}

int collectingLine(CPProject& project)
{
    const int id = project.GetCollectingLineID();
    if (id > 0)
        return id;
    CPGpsLine line;
    line.m_name = QStringLiteral("Walk");
    return project.BeginCollectLine(line) ? line.m_id : -1;
}

// The child: takes up the line being collected (or begins one) and appends one vertex per fix
// as the recorders do, the vertex's time being its number in the line (1, 2, ...). After each
// stored append it writes the line's id and vertex count to the pipe. It runs until killed.
[[noreturn]] void recordUntilKilled(const QString& folder, int pipe)
{
    CPProject project;
    const int line = openProject(project, folder) ? collectingLine(project) : -1;
    if (line <= 0)
        ::_exit(3);
    for (int count = project.GetGeometryDataCount(line);;) {
        PositionInfo fix;
        fix.dLon = 114.0 + count * 1e-6;
        fix.dLat = 30.0;
        fix.uUtcTime = static_cast<uint32_t>(count + 1);
        if (!project.AppendGeometryPt(fix, line))
            ::_exit(4);
        ++count;
        const std::string ack = std::to_string(line) + ' ' + std::to_string(count) + '\n';
        if (::write(pipe, ack.data(), ack.size()) != static_cast<ssize_t>(ack.size()))
            ::_exit(5);
    }
}

struct Reported
{
    int line = -1;
    int count = 0;
};

// Reads until the first acknowledgement, lets the child go on for a while, kills it, then takes
// the last acknowledgement it wrote.
Reported killAfter(pid_t child, int pipe, unsigned milliseconds)
{
    std::string acks;
    char buffer[4096];
    while (acks.find('\n') == std::string::npos) {
        const ssize_t got = ::read(pipe, buffer, sizeof buffer);
        if (got <= 0)
            break;
        acks.append(buffer, static_cast<size_t>(got));
    }
    QThread::msleep(milliseconds);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    for (ssize_t got; (got = ::read(pipe, buffer, sizeof buffer)) > 0;)
        acks.append(buffer, static_cast<size_t>(got));
    Reported reported;
    const size_t end = acks.rfind('\n');
    if (end == std::string::npos)
        return reported;
    const size_t start = acks.rfind('\n', end - 1);
    std::sscanf(acks.c_str() + (start == std::string::npos ? 0 : start + 1), "%d %d",
                &reported.line, &reported.count);
    return reported;
}

QString integrity(CPProject& project)
{
    QSqlQuery check(*project.GetDabaBase());
    if (!check.exec(QStringLiteral("PRAGMA integrity_check")) || !check.next())
        return QStringLiteral("integrity_check did not run");
    return check.value(0).toString();
}

// The number of stored vertices when their times run 1, 2, ... with none missing or doubled;
// -1 otherwise.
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

// A recording killed at any moment keeps every vertex it was told was stored, and the project
// file stays whole. A kill needs no sync to lose nothing, so a card keeps the loop fast.
TEST(ProjectKill, KilledRecordingKeepsEveryAcknowledgedVertex)
{
    SONDRIX_PREFER_SMALL_CARD(64 * 1024 * 1024);
    sondrix::test::TempDeviceRoot root;
    const QString folder = root.makeFolder(QStringLiteral("Projects/Kill"));
    QRandomGenerator random(20261214);
    int acknowledged = 0;
    constexpr int kKills = 20;
    for (int round = 0; round < kKills; ++round) {
        const std::string where = "round " + std::to_string(round);
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        // A forked copy of this process records: no program start-up to wait for.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            recordUntilKilled(folder, pipe[1]);
        }
        ::close(pipe[1]);
        const Reported reported = killAfter(child, pipe[0], random.bounded(1u, 80u));
        ::close(pipe[0]);

        ASSERT_GT(reported.line, 0) << where;
        ASSERT_GE(reported.count, acknowledged) << where;
        acknowledged = reported.count;
        CPProject project;
        ASSERT_TRUE(openProject(project, folder)) << where;
        EXPECT_EQ(integrity(project), QStringLiteral("ok")) << where;
        const int stored = consecutiveVertices(project, reported.line);
        // The append under way when the kill came may or may not have been committed.
        EXPECT_GE(stored, acknowledged) << where;
        EXPECT_LE(stored, acknowledged + 1) << where;
        acknowledged = std::max(acknowledged, stored);
    }
    std::printf("project kill test: %d kills, %d vertices acknowledged, none lost\n", kKills,
                acknowledged);
}

} // namespace

} // namespace KillTest_cpp
