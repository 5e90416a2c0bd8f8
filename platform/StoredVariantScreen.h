#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QSettings;

namespace platform {

// Settings files travel between devices. QSettings turns a value "@Variant(...)" into whatever
// type its bytes name, and for a container first reserves room for the count the bytes claim:
// a few damaged bytes cost gigabytes. Before QSettings sees a file, every line that would be
// read that way must name a type this program stores so (a coordinate-system slot, whose own
// reader is bounded, or a plain number); other such lines are dropped.
//
// The scan is stricter than QSettings: lines are split where QSettings splits them (a backslash
// before a line break joins two), escapes are decoded as QSettings decodes them, and every
// "@Variant(" anywhere in a decoded line is checked, not only at the start of its value.
struct ScreenedSettings
{
    QByteArray contents;  // the file without the rejected lines
    QStringList rejected; // each rejected line's key, as written
    // Each rejected line's key as QSettings names it: its section, a slash and the key, escapes
    // decoded ("TrackRecorder/MoveTime"); a line outside any section or under "[General]" has no
    // section.
    QStringList rejectedPaths;
};

ScreenedSettings screenStoredVariants(const QByteArray& file);

// What the caller does with a file whose rejected lines could not be set aside, for the log.
enum class UnkeptFile
{
    NotRead,     // nothing of it is read: the log says so
    ReadWithout, // every read leaves those lines out: the log says so
    CallerLogs   // the caller reads it without those lines, or saves over it, and logs which
};

// Screens the settings file at path. When a line is rejected, the file as it was is kept beside
// it as "<file>.<yyyyMMdd-HHmmss>.bad", the rest is written in its place and each rejected key is
// logged. The rejected keys; empty when the file was left as it is. readable is false when a
// rejected file could not be kept or rewritten: then it is left as it was, with no copy beside
// it, and QSettings may not read it. keptAs, when given, receives where the file as it was was
// kept; empty when it could not be kept. rejectedPaths, when given, receives the rejected keys as
// QSettings names them (ScreenedSettings::rejectedPaths).
QStringList setAsideUnsafeVariants(const QString& path, bool& readable, QString* keptAs = nullptr,
                                   UnkeptFile unkept = UnkeptFile::NotRead,
                                   QStringList* rejectedPaths = nullptr);

// A settings file that is there but cannot be read (no permission, a folder in its place) would
// be replaced by the defaults at the next save: it is moved to "<file>.<yyyyMMdd-HHmmss>.bad"
// first, so that its bytes stay.
struct UnreadableSettings
{
    bool unreadable = false;
    QString keptAs; // where it was moved; empty when it could not be moved and stays in place
};

UnreadableSettings setAsideUnreadable(const QString& path);

// Rewrites the settings file at path without its rejected lines and keeps no copy: only for a
// file whose user was told those values go. True when the file holds no rejected line any more;
// false, the file left as it was, when it could not be rewritten.
bool dropUnsafeVariants(const QString& path);

// True when QSettings may read the settings file at path: it is missing, held nothing to reject,
// or had its rejected lines set aside as setAsideUnsafeVariants does.
bool screenSettingsFile(const QString& path);

// The value of key as QSettings reads it from the file at path, with the rejected lines left
// out and the file left as it is (for readers that run before the file's owner screens it).
QVariant screenedSettingValue(const QString& path, const QString& key);

// Hands read a QSettings on the file at path with the rejected lines left out, the file left as
// it is: for readers on any thread, and for files that several readers share. Not called when the
// file cannot be opened.
void readScreenedSettings(const QString& path, const std::function<void(QSettings&)>& read);

} // namespace platform
