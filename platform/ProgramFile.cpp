#include "platform/ProgramFile.h"

#include "platform/FileDescriptor.h"
#include "platform/FileMove.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QtDebug>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Names tried for what is set aside before giving up: each one a person's earlier entry.
constexpr int kMaxAsideNames = 100;

const char* kindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return "a link";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISDIR(mode))
        return "a folder";
    return "not a regular file";
}

// Moves the entry at path aside as "<path>.set-aside-<n>", never over another; false, logged,
// when it stays where it is.
bool setAside(const QString& path, mode_t mode)
{
    int error = EEXIST;
    for (int n = 1; n <= kMaxAsideNames && error == EEXIST; ++n) {
        const QString aside = path + QStringLiteral(".set-aside-%1").arg(n);
        if (moveNoReplace(path, aside)) {
            qWarning().noquote() << path << "is" << kindOf(mode)
                                 << "and not the program's own file: set aside as" << aside;
            return true;
        }
        error = errno;
    }
    qWarning().noquote() << path << "is" << kindOf(mode)
                         << "and not the program's own file, and could not be set aside:"
                         << qt_error_string(error);
    return false;
}

// True when path names the program's regular file or nothing (any other entry set aside).
bool isFreeForTheProgram(const QByteArray& native, const QString& path)
{
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode) || setAside(path, info.st_mode);
}

} // namespace

bool claimProgramFile(const QString& path)
{
    return isFreeForTheProgram(QFile::encodeName(path), path);
}

QByteArray readProgramFile(const QString& path, qint64 maxBytes)
{
    const QByteArray native = QFile::encodeName(path);
    if (!isFreeForTheProgram(native, path))
        return {};
    // Whatever took the name since is neither followed nor waited on.
    FileDescriptor file(::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info = {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    QByteArray bytes(qMin<qint64>(info.st_size, maxBytes), Qt::Uninitialized);
    qint64 read = 0;
    while (read < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + read, size_t(bytes.size() - read));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        read += got;
    }
    bytes.truncate(read);
    return bytes;
}

bool writeProgramFile(const QString& path, const QByteArray& bytes)
{
    // The save's rename would replace a person's entry in the way; it goes aside whole instead.
    if (!isFreeForTheProgram(QFile::encodeName(path), path)) {
        errno = EEXIST;
        return false;
    }
    return saveWhole(path, bytes, nullptr, SaveTarget::ProgramsOwn);
}

} // namespace platform
