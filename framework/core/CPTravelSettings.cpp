#include "framework/core/CPTravelSettings.h"

#include "framework/core/SettingsFile.h"
#include "platform/FileNames.h"
#include "platform/IniFileWriter.h"

#include <QFile>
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

const QString kTripKeys[] = {kMoveAverageSpeed, kTotalAverageSpeed, kMaxSpeed,
                             kStillTime,        kMoveTime,          kJourney};

// A trip key as a line of its section names it: the trip's statistics that start again with one
// that was not read are all of that section.
QString keyInSection(const QString& key)
{
    return key.mid(key.lastIndexOf(QLatin1Char('/')) + 1);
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
    m_unconvertedKeys.clear();
    const QString file = kelvane::settingsFilePath(path);
    if (!QFileInfo::exists(file)) {
        m_unreadKeys.clear();
        m_keptAs.clear();
        Save(path);
        return 0;
    }
    const bool read = m_screen.load(file, [this](QSettings& settings) { LoadKeys(settings); });
    // Named as the file holds them, with their sections: a key of the same name in another
    // section is another line.
    m_unreadKeys = m_screen.rejectedPaths() + m_unconvertedKeys;
    m_keptAs = m_screen.keptAs();
    if (!read)
        return 0;
    if (!m_unconvertedKeys.isEmpty())
        KeepAsideUnconverted(file);
    // Written at once: the file kept without the value that was not read would otherwise hold the
    // others until the next save, and a start before it would read them without it; one holding
    // a value that is no number would tell of it again.
    if (RestartTripWithout(file, m_unreadKeys))
        Save(path);
    return 1;
}

void CPTravelSettings::KeepAsideUnconverted(const QString& file)
{
    // The screen's copy, or its failure to make one, already covers the whole file.
    if (!m_screen.rejected().isEmpty())
        return;
    const QString keys = m_unconvertedKeys.join(QStringLiteral(", "));
    const QString kept = platform::keptAsideName(file);
    if (kept.isEmpty() || !QFile::copy(file, kept)) {
        qWarning("settings: %s: %s is no number and the file cannot be kept aside",
                 qPrintable(file), qPrintable(keys));
        return;
    }
    m_keptAs = kept;
    qWarning("settings: %s: %s is no number; the file as it was is kept in %s", qPrintable(file),
             qPrintable(keys), qPrintable(kept));
}

// Each statistic is worked out from the others: an average kept over a distance or a time that
// starts again is wrong from the next fix on, and a distance kept above a maximum speed that
// starts again stops growing. So when one is not read, none of them is kept.
bool CPTravelSettings::RestartTripWithout(const QString& file, const QStringList& notRead)
{
    QStringList tripNotRead;
    QStringList restarted;
    for (const QString& key : kTripKeys) {
        if (notRead.contains(key))
            tripNotRead << key;
        else
            restarted << keyInSection(key);
    }
    if (tripNotRead.isEmpty())
        return false;
    m_moveAverageSpeed = m_totalAverageSpeed = m_maxSpeed = 0.0;
    m_stillTime = m_moveTime = 0;
    m_journey = 0.0;
    m_restartedKeys = restarted;
    qWarning("settings: %s: %s not read; the trip statistics start again from 0 with %s",
             qPrintable(file), qPrintable(tripNotRead.join(QStringLiteral(", "))),
             qPrintable(restarted.join(QStringLiteral(", "))));
    return true;
}

void CPTravelSettings::LoadKeys(const QSettings& settings)
{
    // The program writes each statistic as a number of zero or more: anything else is no trip.
    const auto readTrip = [this, &settings](const QString& key, auto& value) {
        if (!kelvane::readMeasure(settings, key, value))
            m_unconvertedKeys << key;
    };
    readTrip(kMoveAverageSpeed, m_moveAverageSpeed);
    readTrip(kTotalAverageSpeed, m_totalAverageSpeed);
    readTrip(kMaxSpeed, m_maxSpeed);
    readTrip(kStillTime, m_stillTime);
    readTrip(kMoveTime, m_moveTime);
    readTrip(kJourney, m_journey);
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
