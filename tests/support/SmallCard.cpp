#include "tests/support/SmallCard.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace sondrix::test {

namespace {

const char* const kCardVariable = "SONDRIX_SMALL_CARD";

// Mounts the card on $1 inside the new namespace, then runs the rest of the arguments there.
const char* const kMountThenRun =
    "mount -t tmpfs -o size=\"$1\" sondrix-card \"$2\" && shift 2 && exec \"$@\"";

struct Finished
{
    bool started = false;
    int exitCode = -1;
    QString output;
};

// Hands on each whole line of the child's output to the suite's standard error as it comes, so
// that what the child said stays in the suite's output even when CTest's timeout ends both. Not
// through Qt's messages: where a test installs the program's handler they would land in the
// log.txt under test.
class LineEcho
{
public:
    void add(const QByteArray& bytes)
    {
        m_pending += bytes;
        for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
            std::fprintf(stderr, "%s\n", m_pending.left(end).constData());
            m_pending.remove(0, end + 1);
        }
    }
    ~LineEcho()
    {
        if (!m_pending.isEmpty())
            std::fprintf(stderr, "%s\n", m_pending.constData());
    }

private:
    QByteArray m_pending;
};

// No limit of its own on the child: it runs as long as CTest lets the suite run, and CTest's
// timeout ends the whole process tree. Its output is kept (and echoed, when asked) as it comes.
Finished runInNamespace(qint64 bytes, const QString& mountPoint, const QStringList& command,
                        bool echo = false)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kCardVariable), mountPoint);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{QStringLiteral("-rm"),
                          QStringLiteral("sh"),
                          QStringLiteral("-c"),
                          QLatin1String(kMountThenRun),
                          QStringLiteral("sh"),
                          QString::number(bytes),
                          mountPoint};
    arguments += command;
    process.start(QStringLiteral("unshare"), arguments);
    Finished result;
    result.started = process.waitForStarted(-1);
    QByteArray output;
    LineEcho echoed;
    while (result.started && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(-1);
        const QByteArray bytes = process.readAll();
        output += bytes;
        if (echo)
            echoed.add(bytes);
    }
    const QByteArray rest = process.readAll();
    output += rest;
    if (echo)
        echoed.add(rest);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(output);
    return result;
}

bool runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

QString smallCardPath()
{
    return qEnvironmentVariable(kCardVariable);
}

bool fillUp(const QString& folder, const QString& name)
{
    QFile filler(folder + QLatin1Char('/') + name);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    return true;
}

bool leaveRoom(const QString& folder, const QString& name, int blocks)
{
    if (!fillUp(folder, name))
        return false;
    const QByteArray filler = QFile::encodeName(folder + QLatin1Char('/') + name);
    struct statvfs room = {};
    if (::statvfs(filler.constData(), &room) != 0 || room.f_frsize == 0)
        return false;
    const qint64 block = static_cast<qint64>(room.f_frsize);
    // Whole blocks first (the last write may have filled a part of one), then one at a time.
    qint64 size = QFileInfo(QFile::decodeName(filler)).size() / block * block;
    for (;;) {
        if (::truncate(filler.constData(), size) != 0 || ::statvfs(filler.constData(), &room) != 0)
            return false;
        if (room.f_bavail >= static_cast<fsblkcnt_t>(blocks) || size < block)
            break;
        size -= block;
    }
    return room.f_bavail == static_cast<fsblkcnt_t>(blocks);
}

bool mountReadOnly(const QString& file)
{
    return !smallCardPath().isEmpty() &&
           runTool(QStringLiteral("mount"), {QStringLiteral("--bind"), file, file}) &&
           runTool(QStringLiteral("mount"),
                   {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), file});
}

bool mountCardOver(const QString& folder)
{
    const QString card = smallCardPath();
    return !card.isEmpty() &&
           runTool(QStringLiteral("cp"),
                   {QStringLiteral("-a"), folder + QStringLiteral("/."), card}) &&
           runTool(QStringLiteral("mount"), {QStringLiteral("--bind"), card, folder});
}

bool reserveRoom(const QString& path, qint64 bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return ::fallocate(file.handle(), FALLOC_FL_KEEP_SIZE, 0, bytes) == 0;
}

bool unmount(const QString& file)
{
    return !smallCardPath().isEmpty() && runTool(QStringLiteral("umount"), {file});
}

SmallCardRun runCurrentTestOnSmallCard(qint64 bytes)
{
    SmallCardRun run;
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty()) {
        run.output = QStringLiteral("unshare is not installed");
        return run;
    }
    QTemporaryDir mountPoint;
    const Finished probe = runInNamespace(bytes, mountPoint.path(), {QStringLiteral("true")});
    if (!probe.started || probe.exitCode != 0) {
        run.output = probe.output.trimmed();
        return run;
    }
    run.permitted = true;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter =
        QStringLiteral("--gtest_filter=%1.%2")
            .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    const Finished child = runInNamespace(bytes, mountPoint.path(),
                                          {QCoreApplication::applicationFilePath(), filter}, true);
    // A filter that matched nothing also exits with 0.
    run.passed = child.started && child.exitCode == 0 &&
                 child.output.contains(QLatin1String("[  PASSED  ] 1 test"));
    run.output = child.output;
    return run;
}

} // namespace sondrix::test
