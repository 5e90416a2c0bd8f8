#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

namespace platform {

// The one writer of the program's settings files. It writes Qt's INI format, byte for byte as
// QSettings writes the same keys onto the same file, through one temporary file that is written
// whole and synced before it is renamed over the file (SaveFile). QSettings itself is only
// a reader: its save first makes a lock file, and when that takes the last free block its
// commit renames an empty temporary file over the settings and reports success.
//
// The keys the file holds keep their values unless replaced or removed. Where the file holds
// something QSettings could not read (a broken line, a key that cannot be looked up by its name),
// the rewrite holds what it could read, as a QSettings save would; faithful() is then false.
class IniFileWriter
{
public:
    // Reads the keys of the file at path, if it exists.
    explicit IniFileWriter(const QString& path);

    void setValue(const QString& key, const QVariant& value);
    // Removes the key and every key below it ("key/...").
    void remove(const QString& key);

    // True when contents() are byte for byte what a QSettings save of the same changes writes.
    bool faithful() const { return m_faithful; }
    // The file's new contents.
    QByteArray contents() const;
    // Writes the contents through a temporary file in the same folder, flushed and renamed:
    // true when the whole file was written; false (logged) when it was not, the old file intact.
    bool commit() const;

    // A value as QSettings writes it after "key=", appended to out; false for a type that
    // cannot be streamed, written as no value.
    static bool appendValue(const QVariant& value, QByteArray& out);
    // A key or section name as QSettings escapes it.
    static void appendKey(const QString& key, QByteArray& out);

private:
    void readExisting();

    QString m_path;
    QMap<QString, QVariant> m_values;
    bool m_faithful = true;
    bool m_dropped = false; // the file held lines QSettings could not read
};

} // namespace platform
