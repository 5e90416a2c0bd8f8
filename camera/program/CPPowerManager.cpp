/*
 * Polls a small state file from its own thread and emits a signal when a known word differs from
 * the last one seen. run() holds m_mutex while it works and gives it up only in the timed wait, so
 * stop(), called by the destructor, sets m_stop between polls and wakes the thread at once.
 */
#include "camera/program/CPPowerManager.h"

#include "platform/DevicePaths.h"
#include "platform/ThreadsAtExit.h"

#include <QFile>

#include <chrono>

namespace {

constexpr qint64 kMaxStateBytes = 64;

// The state name, or a null array while the file is missing.
QByteArray readStateName()
{
    QFile file(platform::devicesFolder() + QStringLiteral("/power_state"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray name = file.read(kMaxStateBytes).trimmed();
    return name.isNull() ? QByteArray("") : name;
}

bool stateOf(const QByteArray& name, CPPowerManager::PowerState& state)
{
    if (name == "unattended")
        state = CPPowerManager::PowerUnattended;
    else if (name == "on")
        state = CPPowerManager::PowerOn;
    else if (name == "backlightoff")
        state = CPPowerManager::PowerBacklightOff;
    else
        return false;
    return true;
}

} // namespace

CPPowerManager::CPPowerManager(QObject* parent) : QThread(parent)
{
    qRegisterMetaType<CPPowerManager::PowerState>("CPPowerManager::PowerState");
}

CPPowerManager::~CPPowerManager()
{
    // The thread uses m_mutex and m_wake, so it must have ended before they are destroyed.
    stop();
    wait();
}

void CPPowerManager::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
    m_wake.notify_all();
}

void CPPowerManager::run()
{
    platform::noteOwnThread();
    QByteArray last;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        const QByteArray name = readStateName();
        PowerState state = PowerOn;
        if (!name.isNull() && name != last && stateOf(name, state))
            emit PowerStateChange(state);
        // A missing file leaves last alone, so the same word on its return is no change.
        if (!name.isNull())
            last = name;
        m_wake.wait_for(lock, std::chrono::milliseconds(kPollMilliseconds),
                        [this] { return m_stop; });
    }
}
