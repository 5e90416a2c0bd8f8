#pragma once

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The compass driver "CPS1:" with its calibration. The device's driver samples the sensor
// itself; ours simulates it: after the start code it counts samples of the horizontal phase,
// after the vertical code those of the vertical phase, each step putting the phase's count into
// the data of the named event "CPS_CALIBRATION" and signalling it. When both phases are full it
// writes "Calibration_X", "_Y" and "_Z" under "Drivers\BuiltIn\Compass" in the registry before
// its last signal; a value that "calibration.ini" does not give is not written, so a driver
// without the file leaves none. Taking the vertical code resets the count, and the event's data
// with it, before the code returns, and no count of the horizontal phase is signalled after it:
// a signal still pending when the worker switches phases finds 0, never the horizontal count a
// second time. The driver is present when <root>/devices/CPS1 exists; its file
// "calibration.ini" sets the simulation ([Calibration] Step, IntervalMs, Silent, X, Y, Z).
namespace platform {

class NamedEvent;

class CompassDriver
{
public:
    static constexpr uint32_t kStopCalibration = 0x01014E58;
    static constexpr uint32_t kStartCalibration = 0x01014E5C;
    static constexpr uint32_t kVerticalPhase = 0x01014E60;
    // Sample totals of the phases are kept within these bounds.
    static constexpr uint32_t kMinSamples = 1;
    static constexpr uint32_t kMaxSamples = 100000;

    static QString registryKey();
    // The simulation's settings, "calibration.ini" in the driver's folder.
    static QString setupFile();
    static QString eventName();
    // A registry count as the driver and the page use it: missing or 0 gives the default, others
    // are bounded to kMinSamples..kMaxSamples.
    static uint32_t boundedCount(bool found, uint32_t value, uint32_t fallback);

    // Null when the device is not present.
    static std::unique_ptr<CompassDriver> open();
    ~CompassDriver();
    CompassDriver(const CompassDriver&) = delete;
    CompassDriver& operator=(const CompassDriver&) = delete;

    // A control code without buffers; false for an unknown code.
    bool control(uint32_t code);
    // Codes received so far, for tests.
    int stopCodes();
    // Whether the last calibration left every result it had in the registry; false while a
    // calibration runs. A refused write leaves an earlier calibration's values there.
    bool resultsStored();

    // Test seam: called on the driver's thread after each signal of the event, without the
    // driver's lock, with the count signalled and whether it is of the vertical phase. It may
    // block to hold the driver at that point; true signals the same count once more, as a driver
    // whose signals come twice does, and is then asked again. Set it before the start code.
    using SignalHook = std::function<bool(uint32_t count, bool vertical)>;
    void setSignalHook(SignalHook hook);

private:
    struct Setup
    {
        uint32_t step = 10;
        int intervalMs = 10;
        bool silent = false;
        std::optional<uint32_t> x;
        std::optional<uint32_t> y;
        std::optional<uint32_t> z;
    };
    enum class Phase
    {
        Idle,
        Horizontal,
        WaitingVertical,
        Vertical,
    };

    explicit CompassDriver(const QString& folder);
    void run();
    void stopThread();
    // Under m_lock: signals count unless it is of the horizontal phase and the vertical code
    // was taken since; false when it did not.
    bool signal(uint32_t count, bool vertical);
    static Setup readSetup(const QString& file);
    // False when a result could not be written.
    static bool leaveResults(const Setup& setup);

    QString m_folder;
    // Held through a whole control code: codes come from the page and its worker thread.
    // Lock order: m_controlLock, then m_lock, then the events' lock (NamedEvent).
    std::mutex m_controlLock;
    std::mutex m_lock; // guards everything below
    std::condition_variable m_wake;
    Phase m_phase = Phase::Idle;
    uint32_t m_count = 0; // samples of the phase being counted
    bool m_verticalTaken = false;
    std::shared_ptr<NamedEvent> m_event; // while a calibration's thread may run
    bool m_quit = false;
    int m_stopCodes = 0;
    bool m_resultsStored = false;
    SignalHook m_signalHook;
    std::thread m_thread; // started and joined under m_controlLock
};

} // namespace platform
