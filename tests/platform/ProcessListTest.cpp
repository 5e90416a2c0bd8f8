/*
 * Checks how processes are read from a /proc-like folder: the owner parsed out of status text, a
 * list built from a made-up tree, the same calls on the real /proc, and a kill through a handle.
 * The made-up tree lies in a temporary folder whose path is handed to ProcessList, so its expected
 * entries are fixed. The last two tests depend on the running system instead.
 */
#include "platform/ProcessList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace ProcessListTest_cpp {

namespace {

using platform::kUnknownOwner;
using platform::ProcessEntry;
using platform::ProcessList;

// A /proc-like tree: one folder per pid with status, comm and, where given, an exe link.
class FakeProc
{
public:
    // The pid is text, so that folders such as "0012" or "self" can be made too.
    void add(const QString& pid, const QByteArray& status, const QByteArray& comm,
             const QString& exeTarget = {})
    {
        const QString folder = m_dir.path() + QLatin1Char('/') + pid;
        QDir().mkpath(folder);
        write(folder + QStringLiteral("/status"), status);
        write(folder + QStringLiteral("/comm"), comm);
        // The target need not exist: a symbolic link holds only the path as text.
        if (!exeTarget.isEmpty())
            QFile::link(exeTarget, folder + QStringLiteral("/exe"));
    }
    QString root() const { return m_dir.path(); }

private:
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // ASSERT_TRUE returns without a value, so it needs a void function; a failed open ends
        // this write, not the calling test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
};

TEST(ProcessList, OwnerFromStatusLines)
{
    // The first of the four ids counts, hence 1000 in the first case. 4294967295 fits a 32-bit
    // uid_t but equals (uid_t)-1, which stands for no id.
    const struct
    {
        const char* status;
        uid_t owner;
    } cases[] = {
        {"Name:\tsleep\nUid:\t1000\t1001\t1002\t1003\nGid:\t5\n", 1000},
        {"Uid:\t0\t0\t0\t0", 0},
        {"Name:\tx\n", kUnknownOwner},
        {"Uid:\n", kUnknownOwner},
        {"Uid:\tabc\t1\n", kUnknownOwner},
        {"Uid:\t-5\n", kUnknownOwner},
        {"Uid:\t4294967295\n", kUnknownOwner},
        {"Uid:\t99999999999999999999999\n", kUnknownOwner},
        {"", kUnknownOwner},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ownerFromStatus(c.status), c.owner) << c.status;
}

TEST(ProcessList, FakeTreeInPidOrderWithExeNameElseComm)
{
    // Only 7, 12 and 100 are expected back: 0012 would repeat pid 12, and 99999999999 overflows a
    // 32-bit pid_t. As text "100" sorts before "12" and "7", so the order checked is numeric.
    FakeProc proc;
    proc.add("100", "Name:\tPentrell\nState:\tS (sleeping)\nUid:\t1000\t1000\t1000\t1000\n",
             "Pentrell\n", "/opt/accel/Pentrell");
    proc.add("7", "Name:\tkworker\nState:\tI (idle)\nUid:\t0\t0\t0\t0\n", "kworker/0:1\n");
    // Unreadable status costs only the owner, not the entry.
    proc.add("12", "garbage", "x\n", "/usr/bin/a very long program name (deleted)");
    proc.add("13", "State:\tZ (zombie)\nUid:\t1000\n", "Pentrell\n");
    proc.add("0012", "Uid:\t5\n", "dup\n");
    proc.add("self", "Uid:\t5\n", "self\n");
    proc.add("99999999999", "Uid:\t5\n", "huge\n");
    QDir().mkpath(proc.root() + QStringLiteral("/14")); // ended between listing and reading

    const QVector<ProcessEntry> entries = ProcessList(proc.root()).processes();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].pid, 7);
    EXPECT_EQ(entries[0].name, QStringLiteral("kworker/0:1"));
    EXPECT_EQ(entries[0].owner, 0u);
    EXPECT_EQ(entries[1].pid, 12);
    EXPECT_EQ(entries[1].name, QStringLiteral("a very long program name (deleted)"));
    EXPECT_EQ(entries[1].owner, kUnknownOwner);
    EXPECT_EQ(entries[2].pid, 100);
    EXPECT_EQ(entries[2].name, QStringLiteral("Pentrell"));
    EXPECT_EQ(entries[2].owner, 1000u);

    ProcessEntry entry;
    EXPECT_FALSE(ProcessList(proc.root()).describe(13, entry)) << "a zombie runs no more";
    EXPECT_FALSE(ProcessList(proc.root()).describe(14, entry));
}

TEST(ProcessList, RealProcFindsThisProcess)
{
    ProcessEntry self;
    ASSERT_TRUE(ProcessList().describe(::getpid(), self));
    EXPECT_EQ(self.owner, ::getuid());
    // Holds only while the test binary carries this name.
    EXPECT_EQ(self.name, QStringLiteral("test_platform"));
    bool listed = false;
    pid_t previous = 0;
    for (const ProcessEntry& e : ProcessList().processes()) {
        EXPECT_GT(e.pid, previous);
        previous = e.pid;
        listed = listed || e.pid == ::getpid();
    }
    EXPECT_TRUE(listed);
}

TEST(ProcessList, HandleKillsTheProcessItOpened)
{
    pid_t child = 0;
    char program[] = "/bin/sleep";
    char seconds[] = "60";
    char* argv[] = {program, seconds, nullptr};
    ASSERT_EQ(::posix_spawn(&child, program, nullptr, nullptr, argv, environ), 0);
    {
        // The child is not reaped until the waitpid() below, so its pid cannot pass to another
        // process before the handle opens it.
        const platform::ProcessHandle handle(child);
        ASSERT_TRUE(handle.isOpen());
        EXPECT_TRUE(handle.isAlive());
        EXPECT_TRUE(handle.kill());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    const platform::ProcessHandle gone(child);
    EXPECT_FALSE(gone.isOpen() && gone.isAlive());
}

} // namespace

} // namespace ProcessListTest_cpp
