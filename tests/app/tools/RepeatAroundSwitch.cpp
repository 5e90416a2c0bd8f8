/*
 * Two threads meet here under one lock: the worker's reports come in through seen(), the driver's
 * signals through signalled(), and each side waits on m_changed for what the other side sets. The
 * driver's side goes from Waiting through Asked to Released and returns true once, which asks for
 * the repeat. Since the waits are bounded, a report that does not come delays the run but does not
 * hang it.
 */
#include "tests/app/tools/RepeatAroundSwitch.h"

#include "app/tools/CompassCalibrationWorker.h"
#include "tests/support/Patience.h"

#include <chrono>

namespace sondrix::test {

// The percentage comes from the worker's own Percent, so it is rounded as the reported value is.
// The sum is made in 64 bits, where two 32-bit counts cannot wrap.
RepeatAroundSwitch::RepeatAroundSwitch(uint32_t horizontal, uint32_t vertical, After after)
    : m_horizontal(horizontal),
      m_fullPercent(CompassCalibrationWorker::Percent(horizontal, uint64_t(horizontal) + vertical)),
      m_after(after)
{}

template <typename Pred>
void RepeatAroundSwitch::waitUntil(std::unique_lock<std::mutex>& guard, Pred pred)
{
    m_changed.wait_for(guard, std::chrono::milliseconds(kPatienceMs), pred);
}

void RepeatAroundSwitch::seen(unsigned long code, unsigned long value)
{
    std::unique_lock<std::mutex> guard(m_lock);
    const bool fullCount =
        !m_switched && code == CompassCalibrationWorker::Progress && value == m_fullPercent;
    if (code == CompassCalibrationWorker::VerticalBegun)
        m_switched = true;
    else if (m_switched)
        ++m_readsAfterSwitch;
    else if (fullCount)
        m_countRead = true;
    m_changed.notify_all();
    // The driver is notified before the worker is held, and waiting gives up the lock, so
    // signalled() can run and set m_repeatOut.
    if (fullCount && m_after == After::CountRead && !m_heldWorker) {
        m_heldWorker = true;
        waitUntil(guard, [this] { return m_repeatOut; });
    }
}

platform::CompassDriver::SignalHook RepeatAroundSwitch::hook()
{
    return [this](uint32_t count, bool vertical) { return signalled(count, vertical); };
}

bool RepeatAroundSwitch::askedForRepeat()
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_stage != Stage::Waiting;
}

bool RepeatAroundSwitch::signalled(uint32_t count, bool vertical)
{
    std::unique_lock<std::mutex> guard(m_lock);
    switch (m_stage) {
    case Stage::Waiting:
        if (vertical || count != m_horizontal)
            return false;
        waitUntil(guard, [this] { return m_after == After::CountRead ? m_countRead : m_switched; });
        m_stage = Stage::Asked;
        return true;
    case Stage::Asked:
        // Right after the repeat, or after the next signal when the driver declined it.
        m_repeatOut = true;
        m_changed.notify_all();
        waitUntil(guard, [this] { return m_readsAfterSwitch > 0; });
        m_stage = Stage::Released;
        return false;
    case Stage::Released:
        break;
    }
    return false;
}

} // namespace sondrix::test
