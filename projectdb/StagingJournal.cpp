#include "projectdb/StagingJournal.h"

#include "platform/DevicePaths.h"
#include "platform/FileCommit.h"
#include "platform/FileNames.h"
#include "platform/StorageCards.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

#include <sys/stat.h>

namespace StagingJournal {
namespace {

constexpr int kSuffixLength = 6;
// Far more than the records of any export; the rest of a larger file is not read.
constexpr qint64 kMaxJournalBytes = 16 * 1024 * 1024;
constexpr qint64 kHashChunk = 1024 * 1024;

QString journalPath()
{
    return platform::programFolder() + QStringLiteral("/staging.lst");
}

bool isRealFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

// The path with its links resolved where it exists, else as it is written.
QString resolved(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

QStringList deviceFolders()
{
    const QString root = platform::deviceRoot();
    QStringList folders{root, platform::programFolder()};
    for (const QString& card : platform::storageCardNames())
        folders << platform::joinSafe(root, card);
    for (const char* folder :
         {"\\My Documents", "\\My Documents\\Tervalink", "\\My Documents\\Tervalink\\Lib",
          "\\My Documents\\Tervalink\\LayOut", "\\My Documents\\Tervalink\\Projects"})
        folders << platform::nativePath(QLatin1String(folder));
    return folders;
}

bool isSafeRelative(const QString& relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (!platform::isSafeFileName(part))
            return false;
    }
    return !parts.isEmpty();
}

bool isTarget(const QString& target)
{
    return QDir::isAbsolutePath(target) && QDir::cleanPath(target) == target &&
           platform::isSafeFileName(QFileInfo(target).fileName());
}

bool isIdentity(const QByteArray& identity)
{
    if (identity.isEmpty() || identity.size() > 256)
        return false;
    for (const char c : identity) {
        if (c <= ' ' || c > '~')
            return false;
    }
    return true;
}

QJsonObject toJson(const StagingRecord& record)
{
    QJsonArray moved;
    for (const StagingRecord::MovedIn& entry : record.moved)
        moved.append(
            QJsonObject{{QStringLiteral("path"), entry.relative},
                        {QStringLiteral("replaces"), entry.replaces},
                        {QStringLiteral("identity"), QString::fromLatin1(entry.identity)}});
    QJsonObject json{{QStringLiteral("target"), record.target},
                     {QStringLiteral("staging"), record.staging}};
    if (!record.setAside.isEmpty())
        json.insert(QStringLiteral("setAside"), record.setAside);
    if (!moved.isEmpty())
        json.insert(QStringLiteral("moved"), moved);
    if (!record.madeFolders.isEmpty())
        json.insert(QStringLiteral("made"), QJsonArray::fromStringList(record.madeFolders));
    return json;
}

bool movedFromJson(const QJsonValue& value, StagingRecord::MovedIn& entry)
{
    const QJsonObject json = value.toObject();
    entry.relative = json.value(QStringLiteral("path")).toString();
    entry.replaces = json.value(QStringLiteral("replaces")).toBool();
    entry.identity = json.value(QStringLiteral("identity")).toString().toLatin1();
    return isSafeRelative(entry.relative) && isIdentity(entry.identity);
}

// Only names this program gives its leftovers, beside that target, are taken.
bool fromJson(const QJsonObject& json, StagingRecord& record)
{
    record.target = json.value(QStringLiteral("target")).toString();
    record.staging = json.value(QStringLiteral("staging")).toString();
    record.setAside = json.value(QStringLiteral("setAside")).toString();
    if (!isTarget(record.target) ||
        !isLeftoverName(record.staging, rolePrefix(record.target, "part")))
        return false;
    if (!record.setAside.isEmpty() &&
        (!isLeftoverName(record.setAside, rolePrefix(record.target, "old")) ||
         record.setAside.right(kSuffixLength) != record.staging.right(kSuffixLength)))
        return false;
    for (const QJsonValue& value : json.value(QStringLiteral("moved")).toArray()) {
        StagingRecord::MovedIn entry;
        if (!movedFromJson(value, entry))
            return false;
        record.moved.append(entry);
    }
    for (const QJsonValue& value : json.value(QStringLiteral("made")).toArray()) {
        if (!isSafeRelative(value.toString()))
            return false;
        record.madeFolders.append(value.toString());
    }
    return true;
}

bool parseLine(const QByteArray& line, StagingRecord& record)
{
    if (line.startsWith('/')) {
        // An earlier version noted the bare target.
        record.target = QString::fromUtf8(line);
        record.earlierVersion = true;
        return isTarget(record.target);
    }
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(line, &error);
    return error.error == QJsonParseError::NoError && json.isObject() &&
           fromJson(json.object(), record);
}

void hashFile(QFile& file, QCryptographicHash& hash)
{
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kHashChunk);
        if (chunk.isEmpty())
            break;
        hash.addData(chunk);
    }
}

QByteArray sizeAndTime(const struct stat& info)
{
    return QByteArray::number(static_cast<qlonglong>(info.st_size)) + ':' +
           QByteArray::number(static_cast<qlonglong>(info.st_mtim.tv_sec)) + '.' +
           QByteArray::number(static_cast<qlonglong>(info.st_mtim.tv_nsec));
}

QByteArray fileIdentity(const QString& path, const struct stat& info)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hashFile(file, hash);
    return "f:" + sizeAndTime(info) + ':' + hash.result().toHex();
}

// The files under a folder by relative path, size and time; links are not followed.
void describeFolder(const QString& folder, const QString& relative, QCryptographicHash& hash)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        const QString entry = relative.isEmpty() ? name : relative + QLatin1Char('/') + name;
        struct stat info = {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        hash.addData(entry.toUtf8() + '\0');
        if (S_ISDIR(info.st_mode))
            describeFolder(path, entry, hash);
        else
            hash.addData(sizeAndTime(info) + '\n');
    }
}

} // namespace

QString rolePrefix(const QString& target, const char* role)
{
    return QStringLiteral(".") + QFileInfo(target).fileName() + QLatin1Char('.') +
           QLatin1String(role) + QLatin1Char('-');
}

bool isLeftoverName(const QString& name, const QString& prefix)
{
    if (!name.startsWith(prefix) || name.size() != prefix.size() + kSuffixLength)
        return false;
    for (const QChar c : name.mid(prefix.size())) {
        if (c.unicode() >= 0x80 || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

QVector<StagingRecord> parse(const QByteArray& text)
{
    QVector<StagingRecord> records;
    for (const QByteArray& line : text.split('\n')) {
        StagingRecord record;
        if (!line.isEmpty() && parseLine(line, record)) {
            auto same = std::find_if(records.begin(), records.end(),
                                     [&](const StagingRecord& r) { return r.sameAs(record); });
            if (same == records.end())
                records.append(record);
        }
    }
    return records;
}

QByteArray format(const QVector<StagingRecord>& records)
{
    QByteArray text;
    for (const StagingRecord& record : records) {
        if (record.earlierVersion)
            text += record.target.toUtf8();
        else
            text += QJsonDocument(toJson(record)).toJson(QJsonDocument::Compact);
        text += '\n';
    }
    return text;
}

bool available()
{
    return isRealFolder(platform::programFolder());
}

bool isExportTarget(const QString& target)
{
    const QString real = resolved(target);
    const QStringList folders = deviceFolders();
    return std::none_of(folders.cbegin(), folders.cend(),
                        [&](const QString& folder) { return resolved(folder) == real; });
}

QVector<StagingRecord> read()
{
    const QString path = journalPath();
    if (QFileInfo(path).isSymLink()) {
        qWarning().noquote() << path << "is a link; it is not read";
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.read(kMaxJournalBytes));
}

bool write(const QVector<StagingRecord>& records)
{
    if (!available())
        return false;
    const QString path = journalPath();
    // QSaveFile would write the file the link leads to.
    if (QFileInfo(path).isSymLink()) {
        qWarning().noquote() << path << "is a link; nothing is written through it";
        return false;
    }
    if (records.isEmpty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    QSaveFile file(path);
    const QByteArray text = format(records);
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() &&
        platform::commitSaveFile(file))
        return true;
    qWarning().noquote() << "Could not note the staging folders in" << path;
    return false;
}

void removeCutShortWrites()
{
    if (!available())
        return;
    const QString folder = platform::programFolder();
    const QString prefix = QFileInfo(journalPath()).fileName() + QLatin1Char('.');
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        // The temporary file of the journal's QSaveFile: the name and six letters or digits.
        if (!entry.isSymLink() && isLeftoverName(entry.fileName(), prefix))
            platform::removeUnder(folder, entry.filePath());
    }
}

bool note(const StagingRecord& record)
{
    QVector<StagingRecord> records = read();
    auto same = std::find_if(records.begin(), records.end(),
                             [&](const StagingRecord& r) { return r.sameAs(record); });
    if (same == records.end())
        records.append(record);
    else
        *same = record;
    return write(records);
}

void forget(const StagingRecord& record)
{
    QVector<StagingRecord> records = read();
    const auto kept = std::remove_if(records.begin(), records.end(),
                                     [&](const StagingRecord& r) { return r.sameAs(record); });
    if (kept == records.end())
        return;
    records.erase(kept, records.end());
    write(records);
}

QByteArray identityOf(const QString& path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QByteArray();
    if (S_ISREG(info.st_mode))
        return fileIdentity(path, info);
    if (!S_ISDIR(info.st_mode))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    describeFolder(path, QString(), hash);
    return "d:" + hash.result().toHex();
}

} // namespace StagingJournal
