#include "framework/core/CPTravelSettings.h"

#include "framework/core/SettingsFile.h"
#include "platform/IniFileWriter.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace {

using kelvane::readSetting;

const QString kMoveAverageSpeed = QStringLiteral("TrackRecorder/MoveAverageSpeed");
const QString kTotalAverageSpeed = QStringLiteral("TrackRecorder/TotalAverageSpeed");
const QString kMaxSpeed = QStringLiteral("TrackRecorder/MaxSpeed");
const QString kStillTime = QStringLiteral("TrackRecorder/StillTime");
const QString kMoveTime = QStringLiteral("TrackRecorder/MoveTime");
const QString kJourney = QStringLiteral("TrackRecorder/DbJourney");
constexpr int kDefaultPanels[] = {0, 0, 0, 1, 4, 4};

const QString kTripKeys[] = {kMoveAverageSpeed, kTotalAverageSpeed, kMaxSpeed,
                             kStillTime,        kMoveTime,          kJourney};

// A key as a line of the file names it within its section (a rejected line's key may carry the
// section before it).
QString keyInSection(const QString& key)
{
    const qsizetype slash =
        std::max(key.lastIndexOf(QLatin1Char('/')), key.lastIndexOf(QLatin1Char('\\')));
    return key.mid(slash + 1);
}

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
    m_restartedKeys.clear();
    const QString file = kelvane::settingsFilePath(path);
    if (!QFileInfo::exists(file)) {
        Save(path);
        return 0;
    }
    if (!m_screen.load(file, [this](QSettings& settings) { LoadKeys(settings); }))
        return 0;
    // Written at once: the file kept without the value that was not read would otherwise hold the
    // others until the next save, and a start before it would read them without it.
    if (RestartTripWithout(file, m_screen.rejected()))
        Save(path);
    return 1;
}

// Each statistic is worked out from the others: an average kept over a distance or a time that
// starts again is wrong from the next fix on, and a distance kept above a maximum speed that
// starts again stops growing. So when one is not read, none of them is kept.
bool CPTravelSettings::RestartTripWithout(const QString& file, const QStringList& rejected)
{
    QStringList notRead;
    QStringList restarted;
    for (const QString& key : kTripKeys) {
        const QString name = keyInSection(key);
        const bool named =
            std::any_of(rejected.begin(), rejected.end(),
                        [&name](const QString& written) { return keyInSection(written) == name; });
        (named ? notRead : restarted) << name;
    }
    if (notRead.isEmpty())
        return false;
    m_moveAverageSpeed = m_totalAverageSpeed = m_maxSpeed = 0.0;
    m_stillTime = m_moveTime = 0;
    m_journey = 0.0;
    m_restartedKeys = restarted;
    qWarning("settings: %s: %s not read; the trip statistics start again from 0 with %s",
             qPrintable(file), qPrintable(notRead.join(QStringLiteral(", "))),
             qPrintable(restarted.join(QStringLiteral(", "))));
    return true;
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
