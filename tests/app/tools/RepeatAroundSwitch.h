#pragma once

#include "platform/CompassDriver.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace sondrix::test {

// Makes the simulated compass driver signal the full horizontal count twice around the switch
// to the vertical phase, in an order the test chooses rather than one the scheduler happens to
// give: the repeat follows either the worker's reading of that count (the worker is held in that
// report until the repeat is out) or the worker's switch to the vertical phase. After the repeat
// the driver is held until the worker has read the event once more, so that the vertical phase's
// first count cannot overtake that read. Every wait ends after the test's patience at the latest.
class RepeatAroundSwitch
{
public:
    enum class After
    {
        CountRead,
        Switched,
    };

    RepeatAroundSwitch(uint32_t horizontal, uint32_t vertical, After after);

    // Every report of the worker, in order. With After::CountRead it must be called on the
    // worker's thread: the report of the full horizontal count returns once the repeat is out.
    void seen(unsigned long code, unsigned long value);
    // For CompassDriver::setSignalHook; the object must outlive the driver's run.
    platform::CompassDriver::SignalHook hook();
    // Whether the driver was asked to signal the full horizontal count again.
    bool askedForRepeat();

private:
    enum class Stage
    {
        Waiting,
        Asked,
        Released,
    };

    bool signalled(uint32_t count, bool vertical);
    template <typename Pred>
    void waitUntil(std::unique_lock<std::mutex>& guard, Pred pred);

    const uint32_t m_horizontal;
    const unsigned long m_fullPercent;
    const After m_after;
    std::mutex m_lock;
    std::condition_variable m_changed;
    Stage m_stage = Stage::Waiting;
    bool m_countRead = false;
    bool m_switched = false;
    bool m_heldWorker = false;
    bool m_repeatOut = false;
    int m_readsAfterSwitch = 0;
};

} // namespace sondrix::test
