#include "framework/core/CPTravelSettings.h"

#include "framework/core/SettingsFile.h"
#include "platform/IniFileWriter.h"

#include <QFileInfo>
#include <QSettings>

namespace {

using kelvane::readSetting;

const QString kMoveAverageSpeed = QStringLiteral("TrackRecorder/MoveAverageSpeed");
const QString kTotalAverageSpeed = QStringLiteral("TrackRecorder/TotalAverageSpeed");
const QString kMaxSpeed = QStringLiteral("TrackRecorder/MaxSpeed");
const QString kStillTime = QStringLiteral("TrackRecorder/StillTime");
const QString kMoveTime = QStringLiteral("TrackRecorder/MoveTime");
const QString kJourney = QStringLiteral("TrackRecorder/DbJourney");
constexpr int kDefaultPanels[] = {0, 0, 0, 1, 4, 4};

QString panelKey(int index)
{
    return QStringLiteral("frmTrackRecorder/infoPanel_%1").arg(index + 1);
}

} // namespace

CPTravelSettings::CPTravelSettings(QObject* parent) : QObject(parent)
{
    Init();
}

CPTravelSettings::~CPTravelSettings() = default;

void CPTravelSettings::Init()
{
    m_moveAverageSpeed = m_totalAverageSpeed = m_maxSpeed = 0.0;
    m_stillTime = m_moveTime = 0;
    m_journey = 0.0;
    for (int i = 0; i < kPanelCount; ++i)
        m_infoPanel[i] = kDefaultPanels[i];
}

int CPTravelSettings::Load(const QString& path)
{
    const QString file = kelvane::settingsFilePath(path);
    if (!QFileInfo::exists(file)) {
        Save(path);
        return 0;
    }
    if (!m_screen.load(file, [this](QSettings& settings) { LoadKeys(settings); }))
        return 0;
    return 1;
}

void CPTravelSettings::LoadKeys(const QSettings& settings)
{
    readSetting(settings, kMoveAverageSpeed, m_moveAverageSpeed);
    readSetting(settings, kTotalAverageSpeed, m_totalAverageSpeed);
    readSetting(settings, kMaxSpeed, m_maxSpeed);
    readSetting(settings, kStillTime, m_stillTime);
    readSetting(settings, kMoveTime, m_moveTime);
    readSetting(settings, kJourney, m_journey);
    for (int i = 0; i < kPanelCount; ++i)
        readSetting(settings, panelKey(i), m_infoPanel[i]);
}

int CPTravelSettings::Save(const QString& path)
{
    const QString file = kelvane::settingsFilePath(path);
    // The writer reads the file it writes into, which may have changed since the load.
    if (!m_screen.screenForSave(file))
        return -1;
    platform::IniFileWriter settings(file);
    settings.setValue(kMoveAverageSpeed, m_moveAverageSpeed);
    settings.setValue(kTotalAverageSpeed, m_totalAverageSpeed);
    settings.setValue(kMaxSpeed, m_maxSpeed);
    settings.setValue(kStillTime, m_stillTime);
    settings.setValue(kMoveTime, m_moveTime);
    settings.setValue(kJourney, m_journey);
    for (int i = 0; i < kPanelCount; ++i)
        settings.setValue(panelKey(i), m_infoPanel[i]);
    return settings.commit() ? 0 : -1;
}
