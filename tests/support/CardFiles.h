#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// What the full-card tests compare: every file under a folder with its hash.
namespace sondrix::test {

// Relative path of every file under folder (hidden ones too) mapped to its SHA-256, a .dbf's
// day of writing left out.
using FolderHashes = QMap<QString, QByteArray>;
FolderHashes hashFiles(const QString& folder);
// The same without the program's log of the current device root (log.txt and its older copy),
// to which every step adds its lines.
FolderHashes hashFilesButTheLog(const QString& folder);

// Overwrites 4096 bytes at offset 12288 of a database grown past four pages: damage past its
// header, which opens as if healthy and only an integrity check finds.
void damagePastHeader(const QString& database);

// The hidden entries (names starting with '.') of folder.
QStringList hiddenEntries(const QString& folder);

// Writes bytes as the whole file at path, making its folders.
void writeBytes(const QString& path, const QByteArray& bytes);

// Bytes that do not compress, so a file of them fills its size on any card.
QByteArray randomBytes(qsizetype size);

} // namespace sondrix::test
