/*
 * Occupies the names under which a damaged file could be set aside, so that a test meets a second
 * with none free. EveryKeptAsideNameTaken installs itself as the clock's source: each reading
 * first fills the names of its second, then returns the host's time. The state is shared with that
 * source and guarded by its own lock.
 */
#include "tests/support/KeptAside.h"

#include "platform/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <mutex>

namespace sondrix::test {

QStringList takeEveryKeptAsideName(const QString& path, const QDateTime& second)
{
    const QString stamp = second.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QStringList names;
    for (int n = 0; n < kKeptAsideNamesPerSecond; ++n) {
        // The first name has no number: the stamp, then stamp-1 up to stamp-99.
        const QString suffix = n == 0 ? QString() : QStringLiteral("-%1").arg(n);
        QFile file(path + u'.' + stamp + suffix + QStringLiteral(".bad"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write("taken") != 5)
            ADD_FAILURE() << "could not take " << file.fileName().toStdString();
        names << QFileInfo(file.fileName()).fileName();
    }
    return names;
}

struct EveryKeptAsideNameTaken::State
{
    // The clock's source runs under the clock's own lock, from whichever thread reads the time.
    std::mutex lock;
    QString path;
    bool taking = true;
    QSet<qint64> seconds;
    QStringList names;

    void takeSecondOf(qint64 msecs)
    {
        std::lock_guard<std::mutex> guard(lock);
        const qint64 second = msecs / 1000;
        // Many readings fall in one second; only the first writes its files.
        if (!taking || seconds.contains(second))
            return;
        seconds.insert(second);
        names << takeEveryKeptAsideName(path, QDateTime::fromSecsSinceEpoch(second, Qt::UTC));
    }
};

EveryKeptAsideNameTaken::EveryKeptAsideNameTaken(const QString& path)
    : m_state(std::make_shared<State>())
{
    m_state->path = path;
    // The source holds its own reference to the state, not to this object.
    platform::Clock::setSource([state = m_state] {
        const qint64 host = QDateTime::currentMSecsSinceEpoch();
        // The source returns the host's time without the offset, so the offset is added here to
        // find the second that readers see.
        state->takeSecondOf(host + platform::Clock::offsetMSecs());
        return host;
    });
}

EveryKeptAsideNameTaken::~EveryKeptAsideNameTaken()
{
    platform::Clock::setSource({});
}

void EveryKeptAsideNameTaken::stop()
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->taking = false;
}

QStringList EveryKeptAsideNameTaken::names() const
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->names;
}

} // namespace sondrix::test
