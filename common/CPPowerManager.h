#pragma once

#include "common_export.h"

#include <QByteArray>
#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

// Watches the power supply, the storage card found at start and the device's power state, and
// reports changes as signals, queued to the GUI thread. The monitor thread reads no GUI object:
// whether the program's window is active is followed on the GUI thread.
//
// Sources: the power-supply class (battery and supply changes), the folder of the storage card
// (it disappears when the card is pulled out), and the text file <root>/devices/power_state,
// which holds the name of the device's power state ("on", "unattended", "backlightoff").
class COMMON_EXPORT CPPowerManager : public QThread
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

    explicit CPPowerManager(QObject* parent = nullptr);
    ~CPPowerManager() override;

    // Asks a running monitor to stop; it ends within one poll. Does nothing when not running.
    void NeedExit();

    bool GetWindowActiveState() const { return m_bWindowActive.load(); }
    PowerState GetPowerState() const { return m_powerState.load(); }
    bool NeedPowerMode() const { return m_bNeedPower; }
    void NeedPower(const QString& reason);
    void ClearNeedPower();

signals:
    void BatteryStateChanged();
    void WindowActiveChange(bool active);
    void PowerStateChange(CPPowerManager::PowerState state);
    void SDcardStateChange(bool present);

protected:
    void run() override;
    void init();
    void clear();
    void UpdatePowerState(const QString& stateName);
    // GUI thread, on every change of the application's state: whether one of the program's
    // windows has the focus; a change of the stored flag is signalled.
    void UpdateWinActiveState(bool active);

private:
    bool WaitForExit(int milliseconds);
    bool CardRemoved() const;
    void PollPowerSupply();
    void PollPowerState();

    std::atomic<bool> m_bInit;
    std::atomic<bool> m_bStop;
    // The exit event: auto-reset, set by NeedExit, consumed by the monitor's wait.
    std::mutex m_exitMutex;
    std::condition_variable m_exitCondition;
    bool m_bExitSignalled;
    std::atomic<bool> m_bWindowActive;
    std::atomic<PowerState> m_powerState;
    bool m_bNeedPower;

    // Monitor-thread state, set by init.
    bool m_bCardAtStart = false;
    QString m_cardFolder;
    QByteArray m_supplySnapshot;
    QByteArray m_powerStateText;
};

Q_DECLARE_METATYPE(CPPowerManager::PowerState)
