/*
 * Takes a layer's files from a hidden temporary name to their final one. The driver writes to
 * driverPath, areWhole then compares the files with their headers, and commit flushes the whole
 * set before renaming it. startWriteback may run earlier to shorten that flush. The files are
 * found by listing the folder for the temporary prefix, so leftovers of an earlier run under the
 * same name are included unless removeTemporary is called first.
 */
#include "projectdb/featurelibdb/ShapefileParts.h"

#include "platform/FileNames.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A read-only descriptor is enough, since fdatasync flushes the file's data whichever descriptor
// wrote it.
bool flushToCard(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fdatasync(fd) == 0;
    // close stands first in the condition so that the descriptor is released even when the sync
    // failed.
    return ::close(fd) == 0 && synced;
}

// The layer's files by extension; each is written by every export.
const char* const kLayerFiles[] = {"shp", "shx", "dbf", "prj", "cpg"};
constexpr qint64 kMainHeaderBytes = 100;
constexpr qint64 kTableHeaderBytes = 32;

quint32 bigEndian32(const QByteArray& bytes, int at)
{
    quint32 value = 0;
    // Without the cast to unsigned char, a byte from 0x80 up could be sign-extended and spoil the
    // higher bits.
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

quint32 littleEndian(const QByteArray& bytes, int at, int size)
{
    quint32 value = 0;
    // Starts at the last byte, which weighs most: the bytes 41 01 give 0x0141, or 321.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// The length a file's header gives it; -1 for one whose header is not there whole.
qint64 lengthItSays(const QString& extension, const QByteArray& header)
{
    // The bytes 00 00 00 32 there mean 50 words, so 100 bytes: a file with its header and no
    // shapes.
    if (extension == QLatin1String("shp") || extension == QLatin1String("shx")) {
        // In 16-bit words, at byte 24.
        return header.size() < kMainHeaderBytes ? -1 : qint64(bigEndian32(header, 24)) * 2;
    }
    if (header.size() < kTableHeaderBytes)
        return -1;
    // The record count is at byte 4, the header's length at 8 and the length of one record at 10.
    // A header of 97 bytes and 3 records of 20 give 157. The product is formed in 64 bits so that
    // a large table does not overflow.
    const qint64 records = littleEndian(header, 4, 4);
    return qint64(littleEndian(header, 8, 2)) + records * qint64(littleEndian(header, 10, 2));
}

bool isWhole(const QString& path, const QString& extension)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    // The projection and code page files are plain text with no length inside, so not being empty
    // is all that can be asked of them.
    if (extension != QLatin1String("shp") && extension != QLatin1String("shx") &&
        extension != QLatin1String("dbf"))
        return size > 0;
    // Longer is no loss: a card's file system may round a file it truncated up (FAT through
    // fusefat), and the attribute table may end with a mark.
    const qint64 said = lengthItSays(extension, file.read(kMainHeaderBytes));
    // The test for more than 0 rejects both the -1 of a cut header and a header filled with zeros,
    // which any size would satisfy.
    return said > 0 && size >= said;
}

} // namespace

ShapefileParts::ShapefileParts(const QString& folder, const QString& baseName)
    : m_folder(folder), m_baseName(baseName),
      m_folderFd(::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC))
{}

// The dot in front hides the file, and ".part." closes the base name, so the files of "road"
// (".road.part.") are not mistaken for those of "road2" (".road2.part.").
QString ShapefileParts::temporaryPrefix() const
{
    return QLatin1Char('.') + m_baseName + QStringLiteral(".part.");
}

QString ShapefileParts::temporaryPath() const
{
    return m_folder + QLatin1Char('/') + temporaryPrefix() + QStringLiteral("shp");
}

// The link under /proc/self/fd leads to the opened folder for this process alone and just while
// m_folderFd is open, so this object has to outlive the driver's use of the path.
QString ShapefileParts::driverFolder() const
{
    return m_folderFd.get() < 0 ? m_folder
                                : QStringLiteral("/proc/self/fd/%1").arg(m_folderFd.get());
}

QString ShapefileParts::driverPath() const
{
    return driverFolder() + QLatin1Char('/') + temporaryPrefix() + QStringLiteral("shp");
}

QString ShapefileParts::withFolderNamed(QString text, const QString& name) const
{
    // Replaces each occurrence, as a driver message may name more than one file.
    return text.replace(driverFolder(), name);
}

QString ShapefileParts::finalPath() const
{
    return m_folder + QLatin1Char('/') + m_baseName + QStringLiteral(".shp");
}

QStringList ShapefileParts::temporaryNames() const
{
    QStringList names;
    const QString prefix = temporaryPrefix();
    // QDir::Hidden is needed because the temporary names begin with a dot; without it the list
    // would be empty and commit would fail.
    const QStringList entries = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : entries)
        if (name.startsWith(prefix) && name.size() > prefix.size())
            names.append(name);
    return names;
}

void ShapefileParts::startWriteback() const
{
    // Best effort: a file that cannot be opened is skipped and no error is reported, since commit
    // flushes every file again and checks the outcome.
    for (const QString& name : temporaryNames()) {
        const QByteArray path = QFile::encodeName(m_folder + QLatin1Char('/') + name);
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        ::close(fd);
    }
}

void ShapefileParts::removeTemporary() const
{
    for (const QString& name : temporaryNames())
        platform::removeUnder(m_folder, m_folder + QLatin1Char('/') + name);
}

bool ShapefileParts::areWhole() const
{
    const QString prefix = m_folder + QLatin1Char('/') + temporaryPrefix();
    // Goes through the fixed list and not through the names found in the folder, so a file the
    // driver never created counts as a failure.
    for (const char* extension : kLayerFiles) {
        if (!isWhole(prefix + QLatin1String(extension), QLatin1String(extension))) {
            qWarning().noquote() << "The layer's" << extension << "file was not written whole:"
                                 << prefix + QLatin1String(extension);
            return false;
        }
    }
    return true;
}

bool ShapefileParts::commit(int& error) const
{
    error = 0;
    const QStringList names = temporaryNames();
    // With no temporary files there is nothing to commit; that is a failure with error left at 0.
    bool flushed = !names.isEmpty();
    // The whole set is flushed before the first rename, so a full card shows up while the previous
    // files are still untouched.
    for (const QString& name : names) {
        const QString path = m_folder + QLatin1Char('/') + name;
        if (!flushToCard(path)) {
            // Saved at once, because logging and removing files may change errno.
            error = errno;
            qWarning() << "Could not write" << path << "out to the card:" << std::strerror(error);
            flushed = false;
            break;
        }
    }
    if (!flushed) {
        removeTemporary();
        return false;
    }
    // What follows the prefix is the extension: with base name "roads" the prefix has 12
    // characters, and ".roads.part.dbf" becomes "roads.dbf".
    const int prefixSize = static_cast<int>(temporaryPrefix().size());
    for (const QString& name : names) {
        const QString from = m_folder + QLatin1Char('/') + name;
        const QString to =
            m_folder + QLatin1Char('/') + m_baseName + QLatin1Char('.') + name.mid(prefixSize);
        // rename() replaces the previous file of that name in one step.
        if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) !=
            0) {
            error = errno;
            qWarning() << "Could not rename" << from << "to" << to << ":" << std::strerror(error);
            removeTemporary();
            return false;
        }
    }
    return true;
}
