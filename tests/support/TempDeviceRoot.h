#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace sondrix::test {

// A fresh, empty device root for the lifetime of the object; the previous root comes back after.
class TempDeviceRoot
{
public:
    TempDeviceRoot();
    ~TempDeviceRoot();
    TempDeviceRoot(const TempDeviceRoot&) = delete;
    TempDeviceRoot& operator=(const TempDeviceRoot&) = delete;

    QString path() const { return m_dir.path(); }
    // Native path of a file or folder below the root ("a/b.txt").
    QString filePath(const QString& relative) const;
    // Creates a folder below the root (with its parents) and returns its native path.
    QString makeFolder(const QString& relative) const;
    // Writes a file below the root, creating its folders, and returns its native path.
    QString writeFile(const QString& relative, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
};

// Reads a whole file; an empty array when it cannot be read.
QByteArray readFile(const QString& path);

// Folder of the recordings, reference files and schemas kept in the repository (tests/data).
QString testDataPath(const QString& relative = QString());

} // namespace sondrix::test
