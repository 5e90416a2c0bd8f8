#include "tests/support/Patience.h"
#include "tools/stopper/ProcessStopper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace GaltropTest_cpp {

namespace {

// pids above the kernel's largest possible pid (2^22): nothing real can ever be opened by them.
constexpr int kFakePidBase = 4194400;

void addFake(const QString& root, int pid, uid_t owner, const QByteArray& name)
{
    const QString folder = root + QLatin1Char('/') + QString::number(pid);
    QDir().mkpath(folder);
    QFile status(folder + QStringLiteral("/status"));
    ASSERT_TRUE(status.open(QIODevice::WriteOnly));
    status.write("Name:\t" + name + "\nState:\tS (sleeping)\nUid:\t" + QByteArray::number(owner) +
                 "\t0\t0\t0\n");
    QFile::link(QStringLiteral("/opt/accelerator/") + QString::fromUtf8(name),
                folder + QStringLiteral("/exe"));
}

TEST(Galtrop, AnotherUsersMatchIsAFailedTermination)
{
    QTemporaryDir proc;
    const uid_t me = ::getuid();
    addFake(proc.path(), kFakePidBase, me + 1, "Pentrell");     // another user's
    addFake(proc.path(), kFakePidBase + 1, me, "pentrell");     // other case: no match
    addFake(proc.path(), kFakePidBase + 2, me, "Pentrell.exe"); // other name: no match
    addFake(proc.path(), kFakePidBase + 3, me, "Pentrell");     // ours, but already gone
    std::ostringstream report;
    EXPECT_FALSE(stopper::terminateByName(platform::ProcessList(proc.path()),
                                          stopper::kAcceleratorName, me, report));
    EXPECT_EQ(report.str(), "kill process failed\nkill process failed\nExe not found\n");
}

// Copies of /bin/sleep under a given name, started by the test and reaped by it.
class SleepCopies
{
public:
    pid_t start(const QString& name)
    {
        const QString path = m_dir.path() + QLatin1Char('/') + name;
        if (!QFile::exists(path))
            QFile::copy(QStringLiteral("/bin/sleep"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        const QByteArray program = QFile::encodeName(path);
        char seconds[] = "60";
        char* argv[] = {const_cast<char*>(program.constData()), seconds, nullptr};
        pid_t pid = 0;
        EXPECT_EQ(::posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ), 0);
        m_children.push_back(pid);
        return pid;
    }
    // Waits for a child that was killed and reports whether SIGKILL ended it.
    static bool reapKilled(pid_t pid)
    {
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) &&
               WTERMSIG(status) == SIGKILL;
    }
    static bool running(pid_t pid)
    {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) == 0;
    }
    ~SleepCopies()
    {
        for (pid_t pid : m_children)
            if (running(pid)) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
    }

private:
    QTemporaryDir m_dir;
    std::vector<pid_t> m_children;
};

struct GaltropRun
{
    QByteArray output;
    int exitCode = -1;
};

GaltropRun runGaltrop()
{
    QProcess galtrop;
    galtrop.start(QStringLiteral(GALTROP_PATH), {});
    GaltropRun run;
    if (galtrop.waitForFinished(-1) && galtrop.exitStatus() == QProcess::NormalExit) {
        run.output = galtrop.readAllStandardOutput();
        run.exitCode = galtrop.exitCode();
    }
    return run;
}

// One test for the whole story so no two runs of Galtrop race over the same processes.
TEST(Galtrop, EndsOnlyTheLowestPidOfExactlyThatName)
{
    GaltropRun run = runGaltrop();
    EXPECT_EQ(run.output, QByteArray("Exe not found\n"));
    EXPECT_EQ(run.exitCode, 0);

    SleepCopies copies;
    const pid_t first = copies.start(QStringLiteral("Pentrell"));
    const pid_t lowerCase = copies.start(QStringLiteral("pentrell"));
    const pid_t second = copies.start(QStringLiteral("Pentrell"));
    const pid_t lower = std::min(first, second);
    const pid_t higher = std::max(first, second);
    // Galtrop may look only once all three have exec'd and /proc shows their names: on a busy
    // machine that can take a while.
    const auto execd = [](pid_t pid, const char* name) {
        return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))
            .endsWith(QLatin1Char('/') + QLatin1String(name));
    };
    QElapsedTimer clock;
    clock.start();
    while (
        !(execd(first, "Pentrell") && execd(second, "Pentrell") && execd(lowerCase, "pentrell")) &&
        clock.elapsed() < sondrix::test::kPatienceMs)
        ::usleep(2000);
    ASSERT_TRUE(execd(first, "Pentrell") && execd(second, "Pentrell") &&
                execd(lowerCase, "pentrell"));

    run = runGaltrop();
    EXPECT_EQ(run.output, QByteArray("kill process successed\n"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(SleepCopies::reapKilled(lower));
    EXPECT_TRUE(SleepCopies::running(higher));
    EXPECT_TRUE(SleepCopies::running(lowerCase));

    run = runGaltrop();
    EXPECT_EQ(run.output, QByteArray("kill process successed\n"));
    EXPECT_TRUE(SleepCopies::reapKilled(higher));

    run = runGaltrop();
    EXPECT_EQ(run.output, QByteArray("Exe not found\n"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(SleepCopies::running(lowerCase));
}

} // namespace

} // namespace GaltropTest_cpp
