/*
 * Answers each question from a /proc text file read afresh on every call, so nothing is cached:
 * physical memory is one kernel figure, address space a limit minus what is already mapped.
 */
#include "platform/MemoryStatus.h"

#include <QFile>

#include <sys/resource.h>

namespace platform {
namespace {

// A "Name:   1234 kB" value of a /proc status file, in bytes; 0 when missing.
quint64 procValueBytes(const char* file, const QByteArray& name)
{
    QFile status(QString::fromLatin1(file));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (!line.startsWith(name + ':'))
            continue;
        // "MemAvailable:    2048 kB" becomes the parts "2048" and "kB"; the first times 1024 gives
        // 2097152.
        const QList<QByteArray> parts = line.mid(name.size() + 1).simplified().split(' ');
        bool ok = false;
        const quint64 kib = parts.value(0).toULongLong(&ok);
        return ok ? kib * 1024 : 0;
    }
    return 0;
}

} // namespace

quint64 availablePhysicalBytes()
{
    return procValueBytes("/proc/meminfo", QByteArrayLiteral("MemAvailable"));
}

quint64 availableVirtualBytes()
{
    // Stands when the process has no limit of its own or it cannot be read.
    quint64 limit = quint64{1} << 47;
    struct rlimit addressSpace = {};
    if (::getrlimit(RLIMIT_AS, &addressSpace) == 0 && addressSpace.rlim_cur != RLIM_INFINITY)
        limit = addressSpace.rlim_cur;
    const quint64 used = procValueBytes("/proc/self/status", QByteArrayLiteral("VmSize"));
    // The values are unsigned, so a plain subtraction would wrap to a huge number.
    return used < limit ? limit - used : 0;
}

} // namespace platform
