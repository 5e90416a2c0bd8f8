#include "platform/FileDescriptor.h"

#include <cerrno>
#include <memory>

#include <sys/sendfile.h>
#include <unistd.h>

namespace platform {
namespace {

// As much as one call is asked to move: the most sendfile moves at once.
constexpr size_t kMostPerCall = 0x7ffff000;
constexpr size_t kFallbackChunk = 256 * 1024;

enum class Copied
{
    All,
    Failed,
    // The file systems offer no such copy between these files; nothing was lost.
    Refused,
};

// An error that says the file systems do not copy this way, not that the copy went wrong.
bool refusedWay(int error)
{
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// Calls move (a copy of at most the size it is given, as a count of bytes) until the end of the
// file; a way refused before the first byte is Refused, so that the next may go on.
template <typename Move>
Copied copyBy(Move&& move)
{
    bool started = false;
    for (;;) {
        const ssize_t moved = move(kMostPerCall);
        if (moved == 0)
            return Copied::All;
        if (moved > 0) {
            started = true;
            continue;
        }
        if (errno == EINTR)
            continue;
        return !started && refusedWay(errno) ? Copied::Refused : Copied::Failed;
    }
}

bool copyThroughBuffer(int from, int to)
{
    // Not zeroed: only what read gives is written.
    const std::unique_ptr<char[]> buffer(new char[kFallbackChunk]);
    for (;;) {
        const ssize_t got = ::read(from, buffer.get(), kFallbackChunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!writeAll(to, buffer.get(), got))
            return false;
    }
}

} // namespace

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileDescriptor::close()
{
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
}

bool writeAll(int fd, const char* bytes, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

bool copyContents(int from, int to)
{
    Copied copied =
        copyBy([&](size_t most) { return ::copy_file_range(from, nullptr, to, nullptr, most, 0); });
    if (copied == Copied::Refused)
        copied = copyBy([&](size_t most) { return ::sendfile(to, from, nullptr, most); });
    if (copied == Copied::Refused)
        return copyThroughBuffer(from, to);
    return copied == Copied::All;
}

} // namespace platform
