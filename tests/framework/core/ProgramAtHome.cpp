/*
 * Runs the program as a child process with its device root and runtime folder set through the
 * environment, follows its log until the home page appears, and ends it with SIGTERM.
 */
#include "tests/framework/core/ProgramAtHome.h"

#include "tests/support/ProgramLog.h"
#include "tests/support/TempDeviceRoot.h"

#include <QFile>
#include <QProcessEnvironment>

#include <csignal>
#include <sys/stat.h>

namespace sondrix::test {

ProgramAtHome::ProgramAtHome(const QString& program, const TempDeviceRoot& root)
    : m_program(program)
{
    ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SONDRIX_ROOT"), root.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("SONDRIX_SCREEN"));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
}

bool ProgramAtHome::startHome()
{
    // Taken before the start, so that an earlier run's line is not mistaken for this one's.
    const LogSince log;
    m_process.start(m_program, {QStringLiteral("--screen"), QStringLiteral("240x320")});
    // No limit of its own: a program that never gets home is ended with the suite by CTest.
    while (m_process.state() != QProcess::NotRunning &&
           !log.contains(QStringLiteral("SwitchToMainPg use")))
        m_process.waitForFinished(20);
    return m_process.state() == QProcess::Running;
}

// Call it while the program runs: without a process pid() is 0, and kill() on 0 signals the
// caller's own process group. A program that dies of the signal, instead of handling it, gives
// false.
bool ProgramAtHome::end()
{
    ::kill(pid(), SIGTERM);
    m_process.waitForFinished(-1);
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

} // namespace sondrix::test
