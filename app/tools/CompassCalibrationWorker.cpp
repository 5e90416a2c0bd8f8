/*
 * Follows one compass calibration on a thread of its own. start() creates the events and the
 * thread; run() then sends the start code and waits in a loop on the driver's sample event and a
 * private stop event, turning each sample count into progress, the switch of phase or the end. The
 * thread also ends by itself on completion or timeout, but running() stays true until stop() has
 * joined it, and start() does nothing until then.
 */
#include "app/tools/CompassCalibrationWorker.h"

#include "platform/CompassDriver.h"
#include "platform/NamedEvent.h"
#include "platform/Registry.h"
#include "platform/ThreadsAtExit.h"

#include <QtDebug>

CompassCalibrationWorker::CompassCalibrationWorker(platform::CompassDriver* driver,
                                                   uint32_t horizontal, uint32_t vertical,
                                                   int timeoutMs, Report report, Values values)
    : m_driver(driver), m_horizontal(horizontal), m_vertical(vertical), m_timeoutMs(timeoutMs),
      m_report(std::move(report)), m_values(std::move(values))
{}

CompassCalibrationWorker::~CompassCalibrationWorker()
{
    stop();
}

unsigned long CompassCalibrationWorker::Percent(uint64_t taken, uint64_t total)
{
    // An empty total counts as complete, which avoids dividing by zero; 250 of 400 gives 62,
    // rounded down.
    return total == 0 ? 100UL : static_cast<unsigned long>(taken * 100 / total);
}

bool CompassCalibrationWorker::ReadValues(CompassCalibrationValues& values)
{
    using platform::RegistryRoot;
    const QString key = platform::CompassDriver::registryKey();
    if (!platform::registryKeyExists(RegistryRoot::LocalMachine, key))
        return false;
    values.hasX = platform::readRegistryDword(RegistryRoot::LocalMachine, key,
                                              QStringLiteral("Calibration_X"), values.x);
    values.hasY = platform::readRegistryDword(RegistryRoot::LocalMachine, key,
                                              QStringLiteral("Calibration_Y"), values.y);
    values.hasZ = platform::readRegistryDword(RegistryRoot::LocalMachine, key,
                                              QStringLiteral("Calibration_Z"), values.z);
    return values.hasX || values.hasY || values.hasZ;
}

void CompassCalibrationWorker::start()
{
    if (running())
        return;
    // The events exist before the driver is started, so that no early signal is lost.
    m_calibration = platform::NamedEvent::create(platform::CompassDriver::eventName());
    m_calibration->setData(0);
    m_stop = platform::NamedEvent::create();
    m_thread = std::thread([this] { run(); });
}

void CompassCalibrationWorker::stop()
{
    // Lets stop() be called twice, or by the destructor after an explicit stop. The report
    // callbacks must not call it, because a thread cannot join itself.
    if (!m_thread.joinable())
        return;
    m_stop->set();
    m_thread.join();
    // Released only after the join, since run() waits on raw pointers to both events.
    m_calibration.reset();
    m_stop.reset();
}

void CompassCalibrationWorker::control(uint32_t code)
{
    if (m_driver)
        m_driver->control(code);
}

void CompassCalibrationWorker::run()
{
    platform::noteOwnThread();
    const uint64_t total = uint64_t(m_horizontal) + m_vertical;
    bool vertical = false;
    control(platform::CompassDriver::kStartCalibration);
    for (;;) {
        // The result follows the order of the list: 0 for samples, 1 for stop. The timeout starts
        // afresh with each wait, so it limits the gap between signals and not the whole run.
        const int woke =
            platform::NamedEvent::waitAny({m_calibration.get(), m_stop.get()}, m_timeoutMs);
        if (woke == 1)
            return;
        if (woke != 0) {
            qWarning() << "Compass calibration: no samples within" << m_timeoutMs << "ms";
            m_report(Failed, NoSignal);
            return;
        }
        const uint64_t taken = m_calibration->data() + (vertical ? uint64_t(m_horizontal) : 0);
        const unsigned long percent = Percent(taken, total);
        // A count past the total is not shown: 410 of 400 gives 102 and is skipped, yet it still
        // ends the run below.
        if (percent <= 100)
            m_report(Progress, percent);
        if (taken >= total) {
            CompassCalibrationValues values;
            if (ReadValues(values))
                m_values(values);
            m_report(Done, 1);
            return;
        }
        // With 250 and 150 samples, a count of 250 switches the phase; from then on 250 is added,
        // so a count of 150 makes 400 and ends the run.
        if (taken >= m_horizontal && !vertical) {
            control(platform::CompassDriver::kVerticalPhase);
            m_report(VerticalBegun, 1);
            vertical = true;
        }
    }
}
