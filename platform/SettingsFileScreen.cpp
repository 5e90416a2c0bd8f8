/*
 * Puts the screening of stored values around the load and the save of a settings file. A load
 * remembers the rejected lines it could read past but not keep aside; a save drops lines only when
 * that memory covers them. The load therefore has to come first, on the same object and with the
 * same path.
 */
#include "platform/SettingsFileScreen.h"

#include "platform/StoredVariantScreen.h"

#include <QSettings>

namespace platform {

bool SettingsFileScreen::load(const QString& path, const std::function<void(QSettings&)>& read)
{
    m_unkeptFile.clear();
    m_unkeptPaths.clear();
    bool readable = true;
    m_rejected =
        setAsideUnsafeVariants(path, readable, &m_keptAs, UnkeptFile::CallerLogs, &m_rejectedPaths);
    if (readable) {
        QSettings settings(path, QSettings::IniFormat);
        read(settings);
        return true;
    }
    // The rest of the file is still the user's: it is read without those lines, and saved so.
    bool wasRead = false;
    // The flag is the one sign that the callback ran. If it did not, nothing is remembered, and a
    // later save that still meets such lines is refused.
    readScreenedSettings(path, [&read, &wasRead](QSettings& settings) {
        read(settings);
        wasRead = true;
    });
    const QByteArray keys = m_rejected.join(QStringLiteral(", ")).toUtf8();
    if (!wasRead) {
        qWarning("settings: %s cannot be read without %s; the defaults are used and the file is "
                 "not saved",
                 qPrintable(path), keys.constData());
        return false;
    }
    qWarning("settings: %s is read without %s and stays as it is until a save writes it without "
             "them",
             qPrintable(path), keys.constData());
    m_unkeptFile = path;
    m_unkeptPaths = m_rejectedPaths;
    return true;
}

bool SettingsFileScreen::screenForSave(const QString& path)
{
    bool readable = true;
    QStringList paths;
    const QStringList rejected =
        setAsideUnsafeVariants(path, readable, nullptr, UnkeptFile::CallerLogs, &paths);
    if (readable)
        return true;
    // A key of the same name in another section is another value, of which nobody was told.
    for (const QString& key : paths) {
        // A single key the load did not meet, or a different path, holds back the whole save
        // before anything is dropped.
        if (path != m_unkeptFile || !m_unkeptPaths.contains(key)) {
            qWarning("settings: %s is not saved: %s cannot be kept aside", qPrintable(path),
                     qPrintable(key));
            return false;
        }
    }
    if (!dropUnsafeVariants(path)) {
        qWarning("settings: %s is not saved: it cannot be written without %s", qPrintable(path),
                 qPrintable(rejected.join(QStringLiteral(", "))));
        return false;
    }
    // The consent is used up with the lines: should the same key turn up again and not be kept
    // aside, a new load has to meet it first.
    m_unkeptPaths.clear();
    return true;
}

} // namespace platform
