/*
 * Tells a test when a replay file has been handled whole, by running the event loop while signals
 * raise a byte count; both waits share one deadline.
 */
#include "tests/gnss/ReplayEnd.h"

#include "tests/support/Patience.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace sondrix::test {

namespace {

bool waitUntilRead(const qint64& read, qint64 count, const QElapsedTimer& since)
{
    while (read < count && since.elapsed() < kPatienceMs) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    // Equality, so an overshoot fails as a timeout does.
    return read == count;
}

} // namespace

bool waitUntilReplayHandled(const QString& path, const qint64& read)
{
    QElapsedTimer since;
    since.start();
    QFile file(path);
    if (!waitUntilRead(read, file.size(), since) || !file.open(QIODevice::Append))
        return false;
    const QByteArray tail = "\r\n"; // between sentences: no frame, nothing recorded
    // Taken before the write, since the later size would include the tail: 100 bytes give 102.
    const qint64 count = file.size() + tail.size();
    if (file.write(tail) != tail.size() || !file.flush())
        return false;
    return waitUntilRead(read, count, since);
}

} // namespace sondrix::test
