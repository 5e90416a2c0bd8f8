/*
 * Computes the current time as a base, the host clock or an installed source, plus an atomic
 * offset.
 */
#include "platform/Clock.h"

#include <atomic>
#include <mutex>

namespace platform {
namespace {

std::atomic<qint64> g_offsetMSecs{0};
std::mutex g_sourceMutex;
Clock::Source g_source;

qint64 baseMSecs()
{
    // The lock is held while the source runs, so a source must not call back into Clock's time or
    // setSource.
    std::lock_guard<std::mutex> lock(g_sourceMutex);
    return g_source ? g_source() : QDateTime::currentMSecsSinceEpoch();
}

} // namespace

qint64 Clock::nowMSecs()
{
    return baseMSecs() + g_offsetMSecs.load();
}

qint64 Clock::nowSecs()
{
    const qint64 ms = nowMSecs();
    // Rounds down before 1970 too: -1500 ms gives -2, where plain division gives -1.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

QDateTime Clock::nowUtc()
{
    return QDateTime::fromMSecsSinceEpoch(nowMSecs(), Qt::UTC);
}

void Clock::setUtc(const QDateTime& utc)
{
    // Measured from the base without the old offset, so repeated calls replace the offset and do
    // not add up.
    g_offsetMSecs.store(utc.toMSecsSinceEpoch() - baseMSecs());
}

qint64 Clock::offsetMSecs()
{
    return g_offsetMSecs.load();
}

void Clock::resetOffset()
{
    g_offsetMSecs.store(0);
}

void Clock::setSource(Source source)
{
    std::lock_guard<std::mutex> lock(g_sourceMutex);
    g_source = std::move(source);
}

} // namespace platform
