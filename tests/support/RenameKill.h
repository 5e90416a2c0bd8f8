#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// A save killed at the rename of its temporary, chosen by the file it saves: whatever else the
// program renames first (a timer's save, the log) goes through. kill_at_rename follows the
// program's threads and children and kills the process whose rename names the file, before the
// file takes the name.
namespace sondrix::test {

// The command (kill_at_rename, then its arguments) that runs program with arguments and kills
// it at its nth rename onto target, an absolute path (the renames before it are made). The
// command exits with the program's status as a shell gives it: 137 when it was killed.
QStringList killedAtRenameOnto(const QString& target, const QString& program,
                               const QStringList& arguments, int nth = 1);

// The environment for a program under kill_at_rename: the leak check at exit stops the process
// with ptrace, which the tool already holds.
QProcessEnvironment
traceableEnvironment(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

// kill_at_rename on a running program, from its construction to the program's end.
class RenameKill
{
public:
    // Returns once every thread of the program is followed, or the tool failed (attached()).
    RenameKill(const QString& target, pid_t pid);
    // Waits for the program's end.
    ~RenameKill();
    RenameKill(const RenameKill&) = delete;
    RenameKill& operator=(const RenameKill&) = delete;

    bool attached() const { return m_attached; }
    // Waits for the program's end: true when it was killed at the rename onto the target.
    bool killed();

private:
    QProcess m_tool;
    bool m_attached = false;
};

} // namespace sondrix::test
