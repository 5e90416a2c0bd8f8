#pragma once

#include "kelvane_export.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

namespace kelvane {

// Writes a settings file in Qt's INI format, byte for byte as QSettings writes the same keys
// onto the same file, but with one flush and one rename: QSettings also writes, flushes and
// removes a lock file on every save, which doubles the time a save waits for the disk.
//
// The keys the file holds keep their values unless replaced or removed. Where the file or a
// value holds something this writer does not reproduce exactly (a file QSettings finds fault
// with, a value type QSettings writes in a form of its own), faithful() is false and the
// caller saves through QSettings instead.
class KELVANE_EXPORT IniFileWriter
{
public:
    // Reads the keys of the file at path, if it exists.
    explicit IniFileWriter(const QString& path);

    void setValue(const QString& key, const QVariant& value);
    // Removes the key and every key below it ("key/...").
    void remove(const QString& key);

    bool faithful() const { return m_faithful; }
    // The file's new contents (valid while faithful()).
    QByteArray contents() const;
    // Writes the contents through a temporary file in the same folder, flushed and renamed;
    // false (the old file intact) when that fails or the writer is not faithful.
    bool commit() const;

    // A value as QSettings writes it after "key=", appended to out; false for a type it writes
    // in a form this writer does not reproduce.
    static bool appendValue(const QVariant& value, QByteArray& out);
    // A key or section name as QSettings escapes it.
    static void appendKey(const QString& key, QByteArray& out);

private:
    void readExisting();

    QString m_path;
    QMap<QString, QVariant> m_values;
    bool m_faithful = true;
};

} // namespace kelvane
