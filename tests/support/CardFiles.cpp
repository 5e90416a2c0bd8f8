/*
 * Helpers that put files on a card, damage them, and take a hash of each file in a folder so that
 * two states can be compared as maps. Keys are paths relative to the folder, so copies in
 * different places compare equal.
 */
#include "tests/support/CardFiles.h"

#include "platform/DevicePaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace sondrix::test {

FolderHashes hashFiles(const QString& folder)
{
    FolderHashes hashes;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened is hashed as empty bytes, so its path still appears in the
        // map.
        QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // A .dbf header's bytes 1 to 3 are the day it was written: two exports of the same
        // data either side of midnight are the same export.
        if (path.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive) && bytes.size() >= 4)
            bytes.replace(1, 3, QByteArray(3, '\0'));
        const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        hashes.insert(QDir(folder).relativeFilePath(path), hash.toHex());
    }
    return hashes;
}

FolderHashes hashFilesButTheLog(const QString& folder)
{
    FolderHashes hashes = hashFiles(folder);
    // The key must be built the same way as in hashFiles(); removing one that is absent changes
    // nothing.
    for (const char* name : {"/log.txt", "/log.txt.1"})
        hashes.remove(
            QDir(folder).relativeFilePath(platform::programFolder() + QLatin1String(name)));
    return hashes;
}

QStringList hiddenEntries(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".*")},
                                  QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Returns void because ASSERT_TRUE needs it; a failed open ends only this function, and the caller
// runs on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Seeded with the size, so equal sizes give equal bytes on every run.
    QRandomGenerator random(size);
    for (char& byte : bytes)
        byte = static_cast<char>(random.generate() & 0xFF);
    return bytes;
}

void damagePastHeader(const QString& database)
{
    QFile file(database);
    // ReadWrite keeps the rest of the file, which WriteOnly would empty. The write ends at 12288 +
    // 4096 = 16384, inside the size checked next, so the file does not grow.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GT(file.size(), 16384);
    file.seek(12288);
    file.write(QByteArray(4096, '\x5a'));
}

} // namespace sondrix::test
