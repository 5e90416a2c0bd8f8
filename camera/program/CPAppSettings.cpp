/*
 * Loads the picture width and height from an INI file and saves them back. Both directions pass
 * through m_screen, which hands the settings to a callback on load and can veto a save. The
 * outcome is kept in flags beside the values.
 */
#include "camera/program/CPAppSettings.h"

#include "platform/IniFileWriter.h"

#include <QFile>
#include <QSettings>

namespace {

const QString kWidthKey = QStringLiteral("picture/width");
const QString kHeightKey = QStringLiteral("picture/height");

} // namespace

CPAppSettings::CPAppSettings(QObject* parent) : QObject(parent) {}

QString CPAppSettings::fileName()
{
    return QStringLiteral("camera.ini");
}

void CPAppSettings::Load()
{
    m_unreadable = platform::setAsideUnreadable(fileName());
    // With no file, one is written from the current member values and loading ends here.
    if (!QFile::exists(fileName())) {
        Save();
        return;
    }
    m_screen.load(fileName(), [this](const QSettings& settings) {
        bool ok = false;
        const int width = settings.value(kWidthKey).toInt(&ok);
        // A missing or non-numeric value leaves the previous width in place.
        if (ok)
            m_picWidth = width;
        m_sizeRead = ok;
        const int height = settings.value(kHeightKey).toInt(&ok);
        if (ok)
            m_picHeight = height;
        // True only when both numbers were read.
        m_sizeRead = m_sizeRead && ok;
    });
    m_rejected = m_screen.rejectedPaths();
    m_rejectedKept = !m_screen.keptAs().isEmpty();
}

bool CPAppSettings::Save()
{
    // Keeps the outcome of the latest save as well as returning it.
    m_saveFailed = !write();
    return !m_saveFailed;
}

bool CPAppSettings::write()
{
    // The writer reads the file it writes into, which may have changed since the load.
    if (!m_screen.screenForSave(fileName()))
        return false;
    platform::IniFileWriter settings(fileName());
    settings.setValue(kWidthKey, m_picWidth);
    settings.setValue(kHeightKey, m_picHeight);
    // The outcome of writing is known only from commit().
    if (settings.commit())
        return true;
    qWarning() << "camera: cannot write" << fileName();
    return false;
}
