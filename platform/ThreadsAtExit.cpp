#include "platform/ThreadsAtExit.h"

#include <QDir>
#include <QFile>
#include <QtDebug>

#include <chrono>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

// How long a wait goes on before it names the threads it waits for; a diagnostic only, the
// wait itself goes on to its deadline.
constexpr std::chrono::seconds kNameAfter(2);

QStringList otherThreadIds()
{
    QStringList ids = QDir(QStringLiteral("/proc/self/task"))
                          .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    ids.removeAll(QString::number(gettid()));
    return ids;
}

QString threadName(const QString& id)
{
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(id));
    const QString name =
        comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll().trimmed()) : QString();
    return QStringLiteral("%1 (%2)").arg(name, id);
}

} // namespace

QStringList otherThreads()
{
    QStringList names;
    for (const QString& id : otherThreadIds())
        names.append(threadName(id));
    return names;
}

bool waitForOtherThreads(int others, QDeadlineTimer deadline)
{
    const QDeadlineTimer nameAt(kNameAfter);
    bool named = false;
    while (otherThreadIds().size() > others) {
        if (deadline.hasExpired()) {
            qWarning().noquote() << "threads still running at exit:" << otherThreads().join(", ");
            return false;
        }
        if (!named && nameAt.hasExpired()) {
            qInfo().noquote() << "waiting at exit for threads to end:" << otherThreads().join(", ");
            named = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace platform
