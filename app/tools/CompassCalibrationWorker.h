#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include <QMetaType>

namespace platform {
class CompassDriver;
class NamedEvent;
} // namespace platform

// The calibration values the driver left in the registry; a value not found is marked so.
struct CompassCalibrationValues
{
    bool hasX = false;
    bool hasY = false;
    bool hasZ = false;
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;
};

Q_DECLARE_METATYPE(CompassCalibrationValues)

// The calibration's worker thread: starts the driver's horizontal phase, follows the sample
// count of the named event "CPS_CALIBRATION", switches the driver to the vertical phase, and at
// the end reads the calibration values from the registry; a driver that left none still ends
// the calibration as done, with nothing to store. It touches neither widgets nor
// settings: every outcome goes out through the two callbacks, called on the worker thread (the
// page turns them into queued signals). Stopping signals a private event and joins.
class CompassCalibrationWorker
{
public:
    // Report codes: 1 vertical phase begun, 2 done (values, when the driver left any, reported
    // first), 3 progress 0..100, 4 failed (value 1: no signal in time or a failed wait).
    enum Code : unsigned long
    {
        VerticalBegun = 1,
        Done = 2,
        Progress = 3,
        Failed = 4,
    };
    enum FailReason : unsigned long
    {
        NoSignal = 1,
    };
    using Report = std::function<void(unsigned long code, unsigned long value)>;
    using Values = std::function<void(const CompassCalibrationValues& values)>;

    // driver may be null (no device): the codes then go nowhere and the wait times out.
    CompassCalibrationWorker(platform::CompassDriver* driver, uint32_t horizontal,
                             uint32_t vertical, int timeoutMs, Report report, Values values);
    ~CompassCalibrationWorker();
    CompassCalibrationWorker(const CompassCalibrationWorker&) = delete;
    CompassCalibrationWorker& operator=(const CompassCalibrationWorker&) = delete;

    void start();
    // Signals the stop event and waits for the thread; nothing is reported after it returns.
    void stop();
    bool running() const { return m_thread.joinable(); }

    // Percent of total samples taken, in 64 bits so that no count overflows.
    static unsigned long Percent(uint64_t taken, uint64_t total);
    // False when the registry holds none of the three values.
    static bool ReadValues(CompassCalibrationValues& values);

private:
    void run();
    void control(uint32_t code);

    platform::CompassDriver* m_driver;
    const uint32_t m_horizontal;
    const uint32_t m_vertical;
    const int m_timeoutMs;
    Report m_report;
    Values m_values;
    std::shared_ptr<platform::NamedEvent> m_calibration;
    std::shared_ptr<platform::NamedEvent> m_stop;
    std::thread m_thread;
};
