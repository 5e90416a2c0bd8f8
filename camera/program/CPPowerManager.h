#pragma once

#include <QByteArray>
#include <QThread>

#include <condition_variable>
#include <mutex>

// Watches the device's power state ("<root>/devices/power_state": "on", "unattended",
// "backlightoff"), reading it once a second, and reports each change by a queued signal.
class CPPowerManager : public QThread
{
    Q_OBJECT

public:
    enum PowerState
    {
        PowerOn = 0,
        PowerUnattended = 1,
        PowerBacklightOff = 2,
    };
    Q_ENUM(PowerState)

    static constexpr int kPollMilliseconds = 1000;

    explicit CPPowerManager(QObject* parent = nullptr);
    ~CPPowerManager() override;

signals:
    void PowerStateChange(CPPowerManager::PowerState state);

protected:
    void run() override;

private:
    void stop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
};
