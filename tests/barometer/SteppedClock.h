#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

namespace sondrix::test {

// A fake "now" for the platform clock and the sampler's pause between passes: each pause moves
// the clock by its length and then blocks until the test allows the next pass, so a test runs
// the sampling thread pass by pass without real waits.
class SteppedClock
{
public:
    explicit SteppedClock(qint64 startMSecs);
    ~SteppedClock();
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    qint64 now() const;
    void set(qint64 msecs);
    void advance(qint64 msecs);

    // The sampler's pause function.
    void pause(int milliseconds);

    // Waits until the thread has finished its first pass.
    bool waitFirstPass();
    // Lets the thread run one more pass and waits until it pauses again.
    bool step();
    // Steps until the clock has moved on by the given time.
    bool stepFor(qint64 msecs);
    // Steps through the rest of the current second, then runs the pass at the next one.
    bool stepToNextSecond();
    // Lets the thread run without stepping (before stopping it).
    void release();
    // Back to stepping for a new thread (after the last one was stopped).
    void rearm();

private:
    bool waitForPauses(std::unique_lock<std::mutex>& lock, long long count);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    qint64 m_now;
    long long m_pauses = 0;
    int m_allowed = 0;
    bool m_released = false;
};

} // namespace sondrix::test
