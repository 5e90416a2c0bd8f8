/*
 * Replaces a file whole by writing a temporary beside it and renaming that over the target. open()
 * settles the target and creates the temporary, writes go to it directly or through a buffer, and
 * commit() flushes, syncs, closes and renames in that order. The first write error is kept and
 * blocks the rename. Every other way out ends in discard(), which removes the temporary. The name
 * functions recognise such temporaries by their fixed form.
 */
#include "platform/SaveFile.h"

#include "platform/FileDescriptor.h"
#include "platform/SaveFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kSuffixLength = 6;
constexpr int kMaxNameAttempts = 100;
constexpr qsizetype kBufferSize = 64 * 1024;
const char kSuffixChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

QString randomSuffix()
{
    QString suffix;
    // sizeof counts the terminating zero, so one is taken off: the bound is 62 and the index runs
    // from 0 to 61.
    for (int i = 0; i < kSuffixLength; ++i)
        suffix += QLatin1Char(kSuffixChars[QRandomGenerator::global()->bounded(
            static_cast<int>(sizeof kSuffixChars) - 1)]);
    return suffix;
}

bool isSuffixByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isSuffixChar(QChar c)
{
    // The ASCII test comes before the narrowing: U+0161 cut to one byte would be 0x61 and pass as
    // 'a'.
    return c.unicode() < 0x80 && isSuffixByte(char(c.unicode()));
}

// Where a save of path renames to: the file itself, or where it leads when it is a link.
QString renameTarget(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    // The canonical path is empty when the link leads to nothing yet; the link's own target is
    // then used, so the save creates that file.
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? QFileInfo(info.symLinkTarget()).absoluteFilePath() : real;
}

} // namespace

QString saveTemporaryPrefix(const QString& fileName)
{
    return QLatin1Char('.') + fileName + QStringLiteral(".part-");
}

bool isSaveTemporaryOf(const QString& name, const QString& fileName)
{
    const QString prefix = saveTemporaryPrefix(fileName);
    // The length test comes first, so exactly six characters remain after the prefix when they are
    // checked.
    return name.size() == prefix.size() + kSuffixLength && name.startsWith(prefix) &&
           std::all_of(name.cbegin() + prefix.size(), name.cend(), isSuffixChar);
}

bool isSaveTemporary(const QString& name)
{
    static const QString kMark = QStringLiteral(".part-");
    // For ".a.txt.part-Ab12Cd" this is 18 - 1 - 6 - 6 = 5, the length of "a.txt". A name that is
    // too short gives zero or less and is refused before mid() is reached.
    const qsizetype fileNameLength = name.size() - 1 - kMark.size() - kSuffixLength;
    return fileNameLength > 0 && name.startsWith(QLatin1Char('.')) &&
           isSaveTemporaryOf(name, name.mid(1, fileNameLength));
}

std::size_t savedNameLength(std::string_view name)
{
    constexpr std::string_view kMark = ".part-";
    // The shortest match has 14 bytes: the dot, one byte of name, the mark and the suffix.
    // Checking this first keeps the unsigned subtraction below from wrapping.
    if (name.size() < 2 + kMark.size() + kSuffixLength || name.front() != '.')
        return 0;
    const std::size_t length = name.size() - 1 - kMark.size() - kSuffixLength;
    const std::string_view suffix = name.substr(name.size() - kSuffixLength);
    if (name.substr(1 + length, kMark.size()) != kMark ||
        !std::all_of(suffix.cbegin(), suffix.cend(), isSuffixByte))
        return 0;
    return length;
}

SaveFile::SaveFile(const QString& path, SaveTarget kind) : m_path(path), m_kind(kind) {}

SaveFile::~SaveFile()
{
    discard();
}

bool SaveFile::open(OpenMode mode)
{
    // Append, Text and any reading mode are refused with EINVAL. Truncate is accepted but changes
    // nothing, as the temporary starts empty.
    if (isOpen() || (mode & ~(WriteOnly | Unbuffered | Truncate)) != 0 || !(mode & WriteOnly)) {
        fail(EINVAL);
        return false;
    }
    m_error = 0;
    const bool own = m_kind == SaveTarget::ProgramsOwn;
    m_target = own ? QFileInfo(m_path).absoluteFilePath() : renameTarget(m_path);
    struct stat existing = {};
    const QByteArray native = QFile::encodeName(m_target);
    // The program's own file is replaced as the entry it is: what a link there leads to is never
    // asked.
    const bool exists =
        own ? ::lstat(native.constData(), &existing) == 0 && S_ISREG(existing.st_mode)
            : ::stat(native.constData(), &existing) == 0;
    // A rename asks only for write permission on the folder, so without this test a
    // write-protected file would be replaced.
    if (exists && ::access(native.constData(), W_OK) != 0) {
        fail(errno);
        return false;
    }
    const QFileInfo target(m_target);
    // Noted before the temporary exists, so that a kill at any later step leaves it findable.
    if (!own)
        noteSaveFolder(target.absolutePath());
    const QString prefix =
        target.absolutePath() + QLatin1Char('/') + saveTemporaryPrefix(target.fileName());
    // Only a name already taken leads to another try; any other error, such as a missing folder,
    // ends the loop with its errno kept for fail().
    for (int attempt = 0; attempt < kMaxNameAttempts && m_fd < 0; ++attempt) {
        const QString name = prefix + randomSuffix();
        // Nobody else reads it before its permissions are those of the file it replaces.
        m_fd = ::open(QFile::encodeName(name).constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, exists ? 0600 : 0666);
        if (m_fd >= 0)
            m_temporary = name;
        else if (errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        fail(errno);
        return false;
    }
    // A card's file system may keep no permissions: the save goes on without them.
    if (exists)
        (void)::fchmod(m_fd, existing.st_mode & 07777);
    return QIODevice::open(mode);
}

qint64 SaveFile::readData(char*, qint64)
{
    return -1;
}

qint64 SaveFile::writeData(const char* data, qint64 size)
{
    // After one failed write all later ones are refused, so no bytes can follow a gap.
    if (m_fd < 0 || m_error != 0)
        return -1;
    if (openMode() & Unbuffered) {
        if (!writeAll(m_fd, data, size)) {
            fail(errno);
            return -1;
        }
        return size;
    }
    m_buffer.append(data, size);
    // Buffered data counts as written once it is held here; an error on the disk may show only at
    // a later write or in commit().
    if (m_buffer.size() >= kBufferSize && !writeBuffer())
        return -1;
    return size;
}

bool SaveFile::writeBuffer()
{
    if (m_buffer.isEmpty())
        return true;
    if (!writeAll(m_fd, m_buffer.constData(), m_buffer.size())) {
        fail(errno);
        return false;
    }
    m_buffer.clear();
    return true;
}

bool SaveFile::commit()
{
    // With no descriptor, an earlier failure keeps its errno; a save never opened, cancelled or
    // already committed gets EBADF.
    if (m_fd < 0) {
        if (m_error == 0)
            fail(EBADF);
        discard();
        return false;
    }
    bool done = m_error == 0 && writeBuffer();
    // Synced before the rename, so that a power loss does not leave the file's name on contents
    // that never reached the disk.
    if (done && ::fsync(m_fd) != 0) {
        fail(errno);
        done = false;
    }
    if (done) {
        // A card's file system may say that the file did not fit only when it is closed.
        FileDescriptor written(m_fd);
        // Cleared because the descriptor now belongs to the object above; discard() would
        // otherwise close the same number again.
        m_fd = -1;
        if (!written.close()) {
            fail(errno);
            done = false;
        }
    }
    if (done && ::rename(QFile::encodeName(m_temporary).constData(),
                         QFile::encodeName(m_target).constData()) != 0) {
        fail(errno);
        done = false;
    }
    // The temporary's name is gone after the rename, and clearing it keeps discard() from
    // unlinking anything.
    if (done)
        m_temporary.clear();
    discard();
    // Set last, because the calls in discard() may change errno; after a successful save it is 0.
    errno = m_error;
    return done;
}

void SaveFile::cancelWriting()
{
    discard();
}

void SaveFile::close()
{
    discard();
}

void SaveFile::fail(int error)
{
    m_error = error;
    setErrorString(qt_error_string(error));
}

// May run any number of times, as each part is reset once released. The base class's close() is
// named in full because this class's own close() calls discard() and would recurse.
void SaveFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(QFile::encodeName(m_temporary).constData());
        m_temporary.clear();
    }
    m_buffer.clear();
    if (isOpen())
        QIODevice::close();
}

bool saveWhole(const QString& path, const QByteArray& bytes, QString* reason, SaveTarget kind)
{
    SaveFile file(path, kind);
    // Unbuffered, since the bytes are already in one block. The chain stops at the first failure,
    // so a short write never reaches commit().
    const bool saved = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                       file.write(bytes) == bytes.size() && file.commit();
    if (saved)
        return true;
    if (reason)
        *reason = file.errorString();
    // Taken before cancelWriting(), and errno is set after it, so the cleanup cannot hide the
    // cause from the caller.
    const int error = file.error();
    file.cancelWriting();
    errno = error;
    return false;
}

} // namespace platform
