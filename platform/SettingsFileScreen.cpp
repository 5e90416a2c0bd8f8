#include "platform/SettingsFileScreen.h"

#include "platform/StoredVariantScreen.h"

#include <QSettings>

namespace platform {

bool SettingsFileScreen::load(const QString& path, const std::function<void(QSettings&)>& read)
{
    m_unkeptFile.clear();
    m_unkeptKeys.clear();
    bool readable = true;
    m_rejected = setAsideUnsafeVariants(path, readable, &m_keptAs);
    if (readable) {
        QSettings settings(path, QSettings::IniFormat);
        read(settings);
        return true;
    }
    // The rest of the file is still the user's: it is read without those lines, and saved so.
    bool wasRead = false;
    readScreenedSettings(path, [&read, &wasRead](QSettings& settings) {
        read(settings);
        wasRead = true;
    });
    if (!wasRead)
        return false;
    m_unkeptFile = path;
    m_unkeptKeys = m_rejected;
    return true;
}

bool SettingsFileScreen::screenForSave(const QString& path)
{
    bool readable = true;
    const QStringList rejected = setAsideUnsafeVariants(path, readable);
    if (readable)
        return true;
    for (const QString& key : rejected) {
        if (path != m_unkeptFile || !m_unkeptKeys.contains(key)) {
            qWarning("settings: %s is not saved: %s cannot be kept aside", qPrintable(path),
                     qPrintable(key));
            return false;
        }
    }
    if (!dropUnsafeVariants(path))
        return false;
    m_unkeptKeys.clear();
    return true;
}

} // namespace platform
