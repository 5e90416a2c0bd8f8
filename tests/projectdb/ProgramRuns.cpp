/*
 * Runs other programs for the tests and reports their exit code, their output and whether they
 * were killed. Each run goes through runProgram, which sets the time limit. The strace functions
 * build a command line and an environment around it, so that a program can be killed at a chosen
 * system call. The copying and comparing of folders is left to cp and diff.
 */
#include "tests/projectdb/ProgramRuns.h"

#include "tests/support/RenameKill.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

namespace sondrix::test {

namespace {

constexpr int kProgramMilliseconds = 120000;

} // namespace

ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ProgramRun run;
    // The wait also fails when the program could not be started. After a kill, the second wait
    // lets the process end before its QProcess is destroyed.
    if (!process.waitForFinished(kProgramMilliseconds)) {
        process.kill();
        process.waitForFinished();
        run.output = program + QStringLiteral(" did not end");
        return run;
    }
    run.exitCode = process.exitCode();
    // A program may die of the signal itself or, run through a wrapper such as a shell, be
    // reported as 128 plus the signal's number: 137 for SIGKILL.
    run.killed = process.exitStatus() == QProcess::CrashExit || run.exitCode == 128 + 9;
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

QStringList straceFollowing(const QStringList& options)
{
    QStringList following{QStringLiteral("-f"), QStringLiteral("-qq")};
    // "inject=rename:signal=KILL:when=2" counts as signalled, "inject=rename:error=EIO" does not.
    // Only runs without a signal get --seccomp-bpf, which needs the -f given above.
    const bool signalled = std::any_of(options.cbegin(), options.cend(), [](const QString& option) {
        return option.startsWith(QLatin1String("inject=")) &&
               option.contains(QLatin1String(":signal="));
    });
    if (!signalled)
        following << QStringLiteral("--seccomp-bpf");
    return following + options;
}

ProgramRun runUnderStrace(const QStringList& options, const QString& program,
                          const QStringList& arguments)
{
    // Sanitizer options already set are kept. The new one is appended last, so that it overrides
    // an earlier detect_leaks.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The leak check at exit stops the process with ptrace, which strace already holds.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":detect_leaks=0"));
    return runProgram(QStringLiteral("strace"),
                      straceFollowing(options) + QStringList{program} + arguments, environment);
}

ProgramRun runKilledAt(const QString& program, const QString& syscall, int n,
                       const QStringList& arguments)
{
    // For "rename" and 3 this gives "inject=rename:signal=KILL:when=3". If the program makes fewer
    // such calls it runs to its end, so callers must check killed.
    return runUnderStrace({QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                           QStringLiteral("trace=") + syscall, QStringLiteral("-e"),
                           QStringLiteral("inject=%1:signal=KILL:when=%2").arg(syscall).arg(n)},
                          program, arguments);
}

ProgramRun runKilledAtRenameOnto(const QString& target, const QString& program,
                                 const QStringList& arguments, int nth)
{
    // The command comes as one list with the program to start at its head, so it is split before
    // the run.
    const QStringList command = killedAtRenameOnto(target, program, arguments, nth);
    return runProgram(command.first(), command.mid(1), traceableEnvironment());
}

void copyKeepingTimes(const QString& from, const QString& to)
{
    // cp -a into a folder that exists would put the copy inside it, as to/from, so the old one
    // goes first. The parent must exist, as cp does not make it.
    QDir(to).removeRecursively();
    QDir().mkpath(QFileInfo(to).path());
    const ProgramRun copy = runProgram(QStringLiteral("cp"), {QStringLiteral("-a"), from, to});
    // A failed ASSERT leaves only this function; the calling test goes on unless it checks for the
    // failure.
    ASSERT_EQ(copy.exitCode, 0) << copy.output.toStdString();
}

QString differences(const QString& expected, const QString& folder)
{
    // diff exits with 0 for equal trees, 1 for differences and 2 for trouble, so an empty result
    // means equal and a failed comparison is not mistaken for it. Symbolic links are compared as
    // links, not followed.
    const ProgramRun diff =
        runProgram(QStringLiteral("diff"),
                   {QStringLiteral("-r"), QStringLiteral("--no-dereference"), expected, folder});
    return diff.exitCode == 0 ? QString()
                              : diff.output + QStringLiteral(" (diff exit status ") +
                                    QString::number(diff.exitCode) + QLatin1Char(')');
}

} // namespace sondrix::test
