/*
 * A thread compares the power supply, the card's folder and the power state file with what it saw
 * before and emits a signal on a difference. run takes the first snapshot in init, then repeats:
 * wait one interval, check the card, the supply and the state. The wait is also the exit event, so
 * NeedExit cuts it short. The window flag goes another way, set from the application's state
 * signal. Values shared between threads are atomic, except the exit flag, which its mutex guards.
 */
#include "common/CPPowerManager.h"

#include "common/CPSystemFunc.h"
#include "platform/DevicePaths.h"
#include "platform/PowerStatus.h"
#include "platform/ThreadsAtExit.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

// Often enough that a pulled card is noticed well within a second and a half.
constexpr int kPollMilliseconds = 250;
constexpr qint64 kMaxStateBytes = 64;

QString powerStateFile()
{
    return platform::devicesFolder() + QStringLiteral("/power_state");
}

// The state name, or a null array when the file is missing.
QByteArray readPowerStateName()
{
    QFile file(powerStateFile());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray name = file.read(kMaxStateBytes).trimmed();
    // An empty file must differ from a missing one: PollPowerState ignores a null name but takes
    // an empty one as a change.
    if (name.isNull())
        name = QByteArray("");
    return name;
}

} // namespace

CPPowerManager::CPPowerManager(QObject* parent)
    : QThread(parent), m_bInit(false), m_bStop(false), m_bExitSignalled(false),
      m_bWindowActive(true), m_powerState(PowerOn), m_bNeedPower(false)
{
    // Queued delivery to another thread needs the type registered by name.
    qRegisterMetaType<CPPowerManager::PowerState>("CPPowerManager::PowerState");
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    UpdateWinActiveState(state == Qt::ApplicationActive);
                });
    }
}

CPPowerManager::~CPPowerManager()
{
    // The thread uses this object's members, so it must have ended before they are destroyed.
    NeedExit();
    wait();
}

void CPPowerManager::NeedExit()
{
    // A flag set while nothing runs would stay up and end the first wait of a later run.
    if (!isRunning())
        return;
    {
        std::lock_guard<std::mutex> lock(m_exitMutex);
        m_bExitSignalled = true;
    }
    m_exitCondition.notify_all();
}

void CPPowerManager::NeedPower(const QString&) {}

void CPPowerManager::ClearNeedPower() {}

void CPPowerManager::run()
{
    platform::noteOwnThread();
    init();
    while (!m_bStop.load()) {
        if (WaitForExit(kPollMilliseconds)) {
            m_bStop.store(true);
            break;
        }
        // Removal is reported once and ends the monitor, so no supply or state change is signalled
        // after it.
        if (CardRemoved()) {
            emit SDcardStateChange(false);
            break;
        }
        PollPowerSupply();
        PollPowerState();
    }
    clear();
}

void CPPowerManager::init()
{
    if (m_bInit.load())
        return;
    // CheckSdCard must have found the card before the thread starts; otherwise this is false and a
    // removal is never reported.
    m_bCardAtStart = g_SysFunc.hasSdCard();
    m_cardFolder = m_bCardAtStart ? platform::nativePath(g_SysFunc.GetSdCardPth()) : QString();
    m_supplySnapshot = platform::powerSupplySnapshot();
    m_powerStateText = readPowerStateName();
    m_bInit.store(true);
}

void CPPowerManager::clear()
{
    if (!m_bInit.load())
        return;
    m_bInit.store(false);
}

bool CPPowerManager::WaitForExit(int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_exitMutex);
    // The predicate ignores spurious wake-ups and sees a signal that came before the wait began.
    const bool signalled = m_exitCondition.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                                    [this] { return m_bExitSignalled; });
    m_bExitSignalled = false;
    return signalled;
}

bool CPPowerManager::CardRemoved() const
{
    return m_bCardAtStart && !QFileInfo(m_cardFolder).isDir();
}

void CPPowerManager::PollPowerSupply()
{
    const QByteArray snapshot = platform::powerSupplySnapshot();
    if (snapshot == m_supplySnapshot)
        return;
    m_supplySnapshot = snapshot;
    emit BatteryStateChanged();
}

void CPPowerManager::PollPowerState()
{
    const QByteArray name = readPowerStateName();
    if (name.isNull() || name == m_powerStateText)
        return;
    m_powerStateText = name;
    UpdatePowerState(QString::fromLatin1(name));
    emit PowerStateChange(m_powerState.load());
}

// The match is exact and case-sensitive. An unknown name leaves the state alone, and
// PollPowerState then signals the old value again: "on" followed by "other" emits PowerOn.
void CPPowerManager::UpdatePowerState(const QString& stateName)
{
    if (stateName == QLatin1String("unattended"))
        m_powerState.store(PowerUnattended);
    else if (stateName == QLatin1String("on"))
        m_powerState.store(PowerOn);
    else if (stateName == QLatin1String("backlightoff"))
        m_powerState.store(PowerBacklightOff);
}

void CPPowerManager::UpdateWinActiveState(bool active)
{
    if (active == m_bWindowActive.load())
        return;
    m_bWindowActive.store(active);
    emit WindowActiveChange(active);
}
