/*
 * Runs kill_at_rename in two ways: as a command line that starts the program itself, or as a child
 * process attached to a running pid. In the second, the constructor blocks until the tool prints a
 * line or ends, and its exit status later gives the verdict.
 */
#include "tests/support/RenameKill.h"

#ifndef SONDRIX_KILL_AT_RENAME
#error "kill_at_rename's path is given by the build"
#endif

namespace sondrix::test {

QStringList killedAtRenameOnto(const QString& target, const QString& program,
                               const QStringList& arguments, int nth)
{
    return QStringList{QStringLiteral(SONDRIX_KILL_AT_RENAME),
                       QStringLiteral("-n"),
                       QString::number(nth),
                       target,
                       QStringLiteral("--"),
                       program} +
           arguments;
}

QProcessEnvironment traceableEnvironment(QProcessEnvironment environment)
{
    // Options already set are kept in front, and the later detect_leaks=0 wins over an earlier
    // one.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":detect_leaks=0"));
    return environment;
}

RenameKill::RenameKill(const QString& target, pid_t pid)
{
    m_tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_tool.start(QStringLiteral(SONDRIX_KILL_AT_RENAME),
                 {target, QStringLiteral("-p"), QString::number(pid)});
    // No limit of its own: a tool that never attaches is ended with the suite by CTest.
    while (!m_tool.canReadLine() && m_tool.waitForReadyRead(-1)) {
    }
    // A tool that ended without a line leaves readLine empty, so this is false.
    m_attached = m_tool.readLine() == "attached\n" && m_tool.state() == QProcess::Running;
}

RenameKill::~RenameKill()
{
    // Returns at once when killed() has already waited.
    m_tool.waitForFinished(-1);
}

bool RenameKill::killed()
{
    m_tool.waitForFinished(-1);
    return m_tool.exitStatus() == QProcess::NormalExit && m_tool.exitCode() == 0;
}

} // namespace sondrix::test
