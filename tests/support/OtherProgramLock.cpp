/*
 * Runs sqlite3 or flock as a child process that keeps a file locked. The constructor blocks until
 * the child prints "held" or the wait ends, so held() has its answer as soon as the object exists.
 * The child lives on its open input, and release() ends it by closing that.
 */
#include "tests/support/OtherProgramLock.h"

#include "tests/support/Patience.h"

#include <QElapsedTimer>

namespace sondrix::test {

namespace {

constexpr int kStartMs = kPatienceMs;

} // namespace

OtherProgramLock::OtherProgramLock(const QString& path, Kind kind)
{
    if (kind == Kind::Database) {
        m_process.start(QStringLiteral("sqlite3"), {path});
        m_process.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
    } else {
        // flock takes the lock, then runs cat, which ends when its input closes.
        m_process.start(QStringLiteral("flock"),
                        {QStringLiteral("--exclusive"), path, QStringLiteral("sh"),
                         QStringLiteral("-c"), QStringLiteral("echo held; exec cat")});
    }
    QElapsedTimer clock;
    clock.start();
    QByteArray said;
    // Output is gathered across reads because the word may arrive in pieces; a child that ends
    // early stops the wait at once.
    while (!said.contains("held") && clock.elapsed() < kStartMs &&
           m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(100);
        said += m_process.readAllStandardOutput();
    }
    m_held = said.contains("held");
}

OtherProgramLock::~OtherProgramLock()
{
    release();
}

void OtherProgramLock::release()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    // A child that ignores the end of its input is killed, so the destructor does not wait for it
    // without limit.
    if (!m_process.waitForFinished(kStartMs)) {
        m_process.kill();
        m_process.waitForFinished(kStartMs);
    }
    m_held = false;
}

} // namespace sondrix::test
