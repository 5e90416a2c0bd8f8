/*
 * Runs a test and the sampling thread in turns, under one mutex and one condition variable. The
 * thread counts its pauses and uses up one permit to leave each; the test grants a permit and
 * waits for the next pause. Once released, the thread no longer stops until rearm.
 */
#include "tests/barometer/SteppedClock.h"

#include "platform/Clock.h"

#include <chrono>

namespace sondrix::test {
namespace {

constexpr std::chrono::milliseconds kPassTimeout(sondrix::test::kPatienceMs);

} // namespace

SteppedClock::SteppedClock(qint64 startMSecs) : m_now(startMSecs)
{
    // The source captures this object, so the destructor has to take it out again.
    platform::Clock::setSource([this] { return now(); });
}

SteppedClock::~SteppedClock()
{
    release();
    platform::Clock::setSource({});
}

qint64 SteppedClock::now() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_now;
}

void SteppedClock::set(qint64 msecs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_now = msecs;
}

void SteppedClock::advance(qint64 msecs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_now += msecs;
}

void SteppedClock::pause(int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_now += milliseconds;
    ++m_pauses;
    m_changed.notify_all();
    // Permits are counted, so one granted before the thread gets here is not lost.
    m_changed.wait(lock, [this] { return m_allowed > 0 || m_released; });
    if (!m_released)
        --m_allowed;
}

bool SteppedClock::waitForPauses(std::unique_lock<std::mutex>& lock, long long count)
{
    return m_changed.wait_for(lock, kPassTimeout, [&] { return m_pauses >= count || m_released; });
}

bool SteppedClock::waitFirstPass()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return waitForPauses(lock, 1);
}

bool SteppedClock::step()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Read under the same lock that grants the permit, so the pass cannot be counted too early.
    const long long target = m_pauses + 1;
    ++m_allowed;
    m_changed.notify_all();
    return waitForPauses(lock, target);
}

bool SteppedClock::stepFor(qint64 msecs)
{
    const qint64 until = now() + msecs;
    while (now() < until)
        if (!step())
            return false;
    return true;
}

bool SteppedClock::stepToNextSecond()
{
    // On an exact second this is the following one: 5000 gives 6000.
    const qint64 next = (now() / 1000 + 1) * 1000;
    while (now() < next)
        if (!step())
            return false;
    // The clock has reached the second, but the thread is still paused; this step runs its pass.
    return step();
}

void SteppedClock::release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
}

void SteppedClock::rearm()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = false;
    m_pauses = 0;
    m_allowed = 0;
}

} // namespace sondrix::test
