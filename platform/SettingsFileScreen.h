#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QSettings;

namespace platform {

// The screen of StoredVariantScreen.h as the owner of a settings file uses it: the one object
// that loads the file and saves it. The lines a load rejects are kept aside when they can be.
// When they cannot, the rest of the file is read all the same and the next save drops just
// those lines, as the user is told; the user's other values are never replaced by defaults.
// A rejected line the load did not meet holds a save back: nobody was told that it goes.
class SettingsFileScreen
{
public:
    // Screens the file at path, then hands read a QSettings on it without the rejected lines.
    // False when the file could not be read that way (read is not called).
    bool load(const QString& path, const std::function<void(QSettings&)>& read);

    // The keys of the lines the last load rejected, and where the file as it was was kept
    // (empty when it could not be kept, or when nothing was rejected).
    const QStringList& rejected() const { return m_rejected; }
    const QString& keptAs() const { return m_keptAs; }
    // The same keys as QSettings names them, with their sections ("TrackRecorder/MoveTime").
    const QStringList& rejectedPaths() const { return m_rejectedPaths; }

    // Screens the file at path before a save reads it and writes into it: true when it may.
    bool screenForSave(const QString& path);

private:
    QStringList m_rejected;
    QStringList m_rejectedPaths;
    QString m_keptAs;
    // Lines of m_unkeptFile that the load met but could not keep aside, by their keys with their
    // sections: the next save drops them.
    QString m_unkeptFile;
    QStringList m_unkeptPaths;
};

} // namespace platform
