#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Programs the export kill tests run: the export helper under strace, cp and diff.
namespace sondrix::test {

struct ProgramRun
{
    bool killed = false;
    int exitCode = -1;
    QString output; // standard output and error
};

// Runs program and waits up to two minutes; a program that does not end by then is killed.
ProgramRun
runProgram(const QString& program, const QStringList& arguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// strace's options: it follows the program's threads and children and is quiet, then options.
// Unless a call is to be answered with a signal, it stops them only at the calls it traces (a
// seccomp filter), not at each of their calls: on a busy machine each stop waits for the
// scheduler, and a sanitized program makes many calls. strace sends no injected signal to a
// program under its filter.
QStringList straceFollowing(const QStringList& options);

// Runs program under strace (following its threads, quiet), with strace's options.
ProgramRun runUnderStrace(const QStringList& options, const QString& program,
                          const QStringList& arguments);

// Runs program under strace, which kills it at the n-th call of syscall.
ProgramRun runKilledAt(const QString& program, const QString& syscall, int n,
                       const QStringList& arguments);

// Runs program, killed at its nth rename onto target (an absolute path) before the file takes
// that name, whatever else it renames (tests/support/RenameKill.h).
ProgramRun runKilledAtRenameOnto(const QString& target, const QString& program,
                                 const QStringList& arguments, int nth = 1);

// Copies with times kept: what a killed commit noted of its files must still match them.
void copyKeepingTimes(const QString& from, const QString& to);

// Empty when the two folders hold the same entries with the same bytes ("diff -r").
QString differences(const QString& expected, const QString& folder);

} // namespace sondrix::test
