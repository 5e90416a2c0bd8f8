/*
 * Simulates a compass calibration: a worker thread counts samples through a horizontal and then a
 * vertical phase and publishes each count in a named event. Control codes start a run, switch it
 * to the vertical phase and stop it. m_controlLock serialises the codes and the destructor, while
 * m_lock guards the state shared with the worker. Before the last signal the worker writes the
 * results from the setup file to the registry.
 */
#include "platform/CompassDriver.h"

#include "platform/DeviceDriver.h"
#include "platform/NamedEvent.h"
#include "platform/Registry.h"
#include "platform/StoredVariantScreen.h"
#include "platform/ThreadsAtExit.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <chrono>

namespace platform {

namespace {

constexpr uint32_t kDefaultHorizontal = 250;
constexpr uint32_t kDefaultVertical = 150;
constexpr char kSetupFileName[] = "calibration.ini";

uint32_t readCount(const char* name, uint32_t fallback)
{
    uint32_t value = 0;
    const bool found = readRegistryDword(RegistryRoot::LocalMachine, CompassDriver::registryKey(),
                                         QLatin1String(name), value);
    return CompassDriver::boundedCount(found, value, fallback);
}

// A missing or non-numeric entry gives no value, and writeResult then leaves the registry as it is
// and counts that as success.
std::optional<uint32_t> resultValue(const QSettings& ini, const char* key)
{
    bool ok = false;
    const uint32_t value = ini.value(QLatin1String(key)).toUInt(&ok);
    return ok ? std::optional<uint32_t>(value) : std::nullopt;
}

bool writeResult(const char* name, const std::optional<uint32_t>& value)
{
    return !value || writeRegistryDword(RegistryRoot::LocalMachine, CompassDriver::registryKey(),
                                        QLatin1String(name), *value);
}

} // namespace

QString CompassDriver::registryKey()
{
    return QStringLiteral("Drivers\\BuiltIn\\Compass");
}

QString CompassDriver::setupFile()
{
    return QDir(DeviceDriver::folderOf(QStringLiteral("CPS1:")))
        .filePath(QLatin1String(kSetupFileName));
}

QString CompassDriver::eventName()
{
    return QStringLiteral("CPS_CALIBRATION");
}

// Zero counts as not set. The fallback is returned as given, without the clamp.
uint32_t CompassDriver::boundedCount(bool found, uint32_t value, uint32_t fallback)
{
    if (!found || value == 0)
        return fallback;
    return std::clamp(value, kMinSamples, kMaxSamples);
}

std::unique_ptr<CompassDriver> CompassDriver::open()
{
    const QString folder = DeviceDriver::folderOf(QStringLiteral("CPS1:"));
    if (!QFileInfo(folder).isDir())
        return nullptr;
    return std::unique_ptr<CompassDriver>(new CompassDriver(folder));
}

CompassDriver::CompassDriver(const QString& folder) : m_folder(folder) {}

CompassDriver::~CompassDriver()
{
    // The worker uses this object, so it must be joined before the members go.
    const std::lock_guard<std::mutex> serial(m_controlLock);
    stopThread();
}

CompassDriver::Setup CompassDriver::readSetup(const QString& file)
{
    Setup setup;
    readScreenedSettings(file, [&setup](const QSettings& ini) {
        // A step of at least 1 makes each round advance the count; text that is not a number reads
        // as 0 and becomes 1.
        setup.step = std::max(1u, ini.value(QStringLiteral("Calibration/Step"), 10).toUInt());
        setup.intervalMs =
            std::clamp(ini.value(QStringLiteral("Calibration/IntervalMs"), 10).toInt(), 0, 1000);
        setup.silent = ini.value(QStringLiteral("Calibration/Silent"), false).toBool();
        setup.x = resultValue(ini, "Calibration/X");
        setup.y = resultValue(ini, "Calibration/Y");
        setup.z = resultValue(ini, "Calibration/Z");
    });
    return setup;
}

bool CompassDriver::leaveResults(const Setup& setup)
{
    bool stored = writeResult("Calibration_X", setup.x);
    // The write stands before && stored, so a failed value does not keep the later ones from being
    // written.
    stored = writeResult("Calibration_Y", setup.y) && stored;
    return writeResult("Calibration_Z", setup.z) && stored;
}

// Call with m_controlLock held, and not from the worker, which cannot join itself. m_lock is
// released before the join because the worker needs it to wake and leave. The event goes only
// after the join, since the worker may still signal through it.
void CompassDriver::stopThread()
{
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_quit = true;
        m_phase = Phase::Idle;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    const std::lock_guard<std::mutex> guard(m_lock);
    m_event.reset();
}

bool CompassDriver::control(uint32_t code)
{
    const std::lock_guard<std::mutex> serial(m_controlLock);
    switch (code) {
    case kStartCalibration:
        // Ends a former run first, so that one worker at most exists and the state below is reset
        // with no thread reading it.
        stopThread();
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_quit = false;
            m_phase = Phase::Horizontal;
            m_count = 0;
            m_verticalTaken = false;
            m_resultsStored = false;
            m_event = NamedEvent::create(eventName());
            m_event->setData(0);
        }
        m_thread = std::thread([this] { run(); });
        return true;
    case kVerticalPhase: {
        const std::lock_guard<std::mutex> guard(m_lock);
        // Switching is possible while the horizontal phase counts or has finished; in other phases
        // the code succeeds without effect. These two phases also imply that m_event exists.
        if (m_phase != Phase::WaitingVertical && m_phase != Phase::Horizontal)
            return true;
        m_phase = Phase::Vertical;
        m_verticalTaken = true;
        // Before the code returns: the worker, switched, may wake at once on a signal of the
        // horizontal phase and must not add the horizontal count to itself.
        m_count = 0;
        m_event->setData(0);
        m_wake.notify_all();
        return true;
    }
    case kStopCalibration: {
        // The inner block releases m_lock before stopThread, which locks it again.
        const std::lock_guard<std::mutex> guard(m_lock);
        ++m_stopCodes;
    }
        stopThread();
        return true;
    default:
        return false;
    }
}

int CompassDriver::stopCodes()
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_stopCodes;
}

bool CompassDriver::resultsStored()
{
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_resultsStored;
}

void CompassDriver::setSignalHook(SignalHook hook)
{
    const std::lock_guard<std::mutex> guard(m_lock);
    m_signalHook = std::move(hook);
}

// Call with m_lock held. A horizontal count is dropped once the vertical phase was requested. The
// data is stored before the event is set, so a woken waiter finds the new count.
bool CompassDriver::signal(uint32_t count, bool vertical)
{
    if (!vertical && m_verticalTaken)
        return false;
    m_event->setData(count);
    m_event->set();
    return true;
}

void CompassDriver::run()
{
    noteOwnThread();
    // The file and the registry are read before m_lock is taken, so slow reads do not hold up the
    // control codes.
    const Setup setup = readSetup(QDir(m_folder).filePath(QLatin1String(kSetupFileName)));
    const uint32_t horizontal = readCount("Calibration_Horizontal", kDefaultHorizontal);
    const uint32_t vertical = readCount("Calibration_Vertical", kDefaultVertical);
    std::unique_lock<std::mutex> guard(m_lock);
    // Copied once, so a hook set during a run takes effect at the next start.
    const SignalHook hook = m_signalHook;
    // A silent compass sends no signals and waits to be stopped.
    if (setup.silent) {
        m_wake.wait(guard, [this] { return m_quit; });
        return;
    }
    bool countingVertical = false;
    for (;;) {
        // Paces the count at one step per interval; a stop or a fresh switch to the vertical phase
        // ends the wait early.
        m_wake.wait_for(guard, std::chrono::milliseconds(setup.intervalMs), [&] {
            return m_quit || (m_phase == Phase::Vertical && !countingVertical);
        });
        if (m_quit)
            return;
        if (m_phase == Phase::WaitingVertical || m_phase == Phase::Idle) {
            // The horizontal count is full, so the worker sleeps until the vertical code or a
            // stop. After continue, the timed wait above returns at once, as its condition already
            // holds.
            m_wake.wait(guard, [this] { return m_quit || m_phase == Phase::Vertical; });
            continue;
        }
        countingVertical = m_phase == Phase::Vertical;
        const uint32_t full = countingVertical ? vertical : horizontal;
        // The last step is cut to the full count: with 250 samples and a step of 100 the counts
        // are 100, 200, 250. Limiting the step as well keeps a huge one from overflowing the sum.
        m_count = std::min(full, m_count + std::min(setup.step, full));
        const uint32_t count = m_count;
        const bool done = countingVertical && count >= full;
        // Set before the signal, so a client that answers it with the vertical code finds the
        // phase already waiting.
        if (count >= full)
            m_phase = countingVertical ? Phase::Idle : Phase::WaitingVertical;
        if (done) {
            // The values are there before the signal that says all samples are taken.
            guard.unlock();
            const bool stored = leaveResults(setup);
            guard.lock();
            m_resultsStored = stored;
        }
        // Signalled under m_lock, so that the vertical code comes either before (and the count
        // is not signalled) or after (and resets what it left in the event).
        bool signalled = signal(count, countingVertical);
        // The hook runs without m_lock, and a true result repeats the same count unless the
        // vertical code came in between. It must not call control(), because a stop holds
        // m_controlLock while it joins this thread. It must also return false in the end, as
        // m_quit is not tested in this loop.
        while (signalled && hook) {
            guard.unlock();
            const bool again = hook(count, countingVertical);
            guard.lock();
            signalled = again && signal(count, countingVertical);
        }
        if (done)
            return;
    }
}

} // namespace platform
