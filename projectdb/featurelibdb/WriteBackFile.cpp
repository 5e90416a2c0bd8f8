/*
 * Gives GDAL a file system under its own prefix in which small writes are gathered in one memory
 * window per file. writeBackPath installs the handler on first use, and GDAL then reaches
 * WriteBackFile through the callbacks. write collects neighbouring data, while read, flush,
 * truncate and close send the window out first. A failed write marks the file as failed for good
 * and leaves its errno in t_lastFailure, which the exporting code can query after the driver is
 * done.
 */
#include "projectdb/featurelibdb/WriteBackFile.h"

#include <cpl_error.h>
#include <cpl_vsi.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kPrefix = "/vsiwriteback/";

// Kept per thread, so it has to be read and cleared on the thread that did the writing.
thread_local int t_lastFailure = 0;

// open() flags of an fopen() access string; -1 for appending or a string it does not know.
int openFlags(const char* access)
{
    // Only the first letter and a '+' count, so "rb+" opens for reading and writing and "wb"
    // creates or empties the file. Appending is turned away because writeAt depends on offsets,
    // which Linux ignores in pwrite on a file opened for appending.
    const bool update = std::strchr(access, '+') != nullptr;
    switch (access[0]) {
    case 'r':
        return update ? O_RDWR : O_RDONLY;
    case 'w':
        return O_CREAT | O_TRUNC | (update ? O_RDWR : O_WRONLY);
    default:
        return -1;
    }
}

} // namespace

WriteBackFile* WriteBackFile::open(const char* path, const char* access)
{
    const int flags = openFlags(access);
    if (flags < 0) {
        errno = EINVAL;
        return nullptr;
    }
    const int fd = ::open(path, flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        // The driver looks for a file it may update that is not there: no write failed.
        if ((flags & (O_WRONLY | O_RDWR)) != 0 && errno != ENOENT)
            t_lastFailure = errno;
        return nullptr;
    }
    struct stat status = {};
    // The size on opening is the starting value of m_size, which is kept up to date from then on,
    // so seeking from the end needs no further system call.
    if (::fstat(fd, &status) != 0) {
        // Saved because close may change errno before the caller reads it.
        const int error = errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    // The caller owns the object; for GDAL the close callback deletes it.
    return new WriteBackFile(fd, path, static_cast<uint64_t>(status.st_size));
}

WriteBackFile::WriteBackFile(int fd, const char* path, uint64_t size)
    : m_fd(fd), m_path(path), m_size(size)
{}

WriteBackFile::~WriteBackFile()
{
    // Releases the descriptor alone. Data still in the window is not written here, so close() has
    // to come first.
    if (m_fd >= 0)
        ::close(m_fd);
}

int WriteBackFile::seek(uint64_t offset, int whence)
{
    uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = m_position;
    else if (whence == SEEK_END)
        base = m_size;
    // A negative offset arrives as a huge unsigned number and wraps to the right place: from
    // position 100, an offset of 2^64 - 10 gives 90. A result below zero is refused.
    const int64_t target = static_cast<int64_t>(base + offset);
    if ((whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) || target < 0) {
        errno = EINVAL;
        return -1;
    }
    // Nothing is written and the window stays as it is; a position past the end is allowed, and
    // the file grows only when something is written there.
    m_position = static_cast<uint64_t>(target);
    m_atEnd = false;
    return 0;
}

size_t WriteBackFile::read(void* buffer, size_t size, size_t count)
{
    const size_t wanted = size * count;
    if (wanted == 0)
        return 0;
    // Reads are rare while writing (a header read back): the window goes out first, so the file
    // has every byte, holes before the window included.
    if (!writeOut())
        return 0;
    size_t done = 0;
    while (done < wanted) {
        // pread takes its offset explicitly, so m_position is the one file position and the
        // descriptor's own is not used.
        const ssize_t got = ::pread(m_fd, static_cast<char*>(buffer) + done, wanted - done,
                                    static_cast<off_t>(m_position + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    m_position += done;
    m_atEnd = done < wanted;
    // Counts whole items, as fread does, while the position moves by bytes: 10 bytes read in items
    // of 4 return 2.
    return done / size;
}

size_t WriteBackFile::write(const void* data, size_t size, size_t count)
{
    const size_t bytes = size * count;
    if (m_failed)
        return 0;
    if (bytes == 0)
        return count;
    // A write joins the window if it overlaps it or follows it directly, and fits. A window at
    // 1000 holding 50 bytes takes writes starting from 1000 to 1050; one at 1051 would leave a
    // byte between them that nobody wrote.
    const bool joinsWindow = m_windowBytes > 0 && m_position >= m_windowStart &&
                             m_position <= m_windowStart + m_windowBytes &&
                             m_position + bytes <= m_windowStart + kWindowBytes;
    if (!joinsWindow) {
        if (!writeOut())
            return 0;
        m_windowStart = m_position;
    }
    if (bytes >= kWindowBytes) {
        if (!writeAt(static_cast<const char*>(data), bytes, m_position))
            return 0;
    } else {
        m_window.resize(kWindowBytes);
        const size_t at = static_cast<size_t>(m_position - m_windowStart);
        std::memcpy(m_window.data() + at, data, bytes);
        // The larger value is kept because a write may go back into the window: rewriting 8 bytes
        // at the start of 50 leaves 50 to write out.
        m_windowBytes = std::max(m_windowBytes, at + bytes);
    }
    m_position += bytes;
    // Counts bytes still in the window as well, so seeking from the end is right before anything
    // has reached the disk.
    m_size = std::max(m_size, m_position);
    return count;
}

int WriteBackFile::flush()
{
    return writeOut() ? 0 : -1;
}

int WriteBackFile::truncate(uint64_t size)
{
    // The window goes out before the cut; written later, it could make the file longer again.
    if (!writeOut())
        return -1;
    if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0) {
        fail(errno);
        return -1;
    }
    m_size = size;
    return 0;
}

int WriteBackFile::close()
{
    const bool written = writeOut();
    const int fd = m_fd;
    // Cleared before the call, so the destructor does not close the same number again, which might
    // by then belong to another file.
    m_fd = -1;
    // An error may surface only at closing, so this result counts even when the window was written
    // without one.
    if (::close(fd) != 0) {
        fail(errno);
        return -1;
    }
    return written ? 0 : -1;
}

bool WriteBackFile::writeOut()
{
    if (m_failed)
        return false;
    const size_t bytes = m_windowBytes;
    // Emptied before the write, so the same bytes are not sent a second time if it fails.
    m_windowBytes = 0;
    return bytes == 0 || writeAt(m_window.data(), bytes, m_windowStart);
}

bool WriteBackFile::writeAt(const char* data, size_t bytes, uint64_t offset)
{
    // pwrite may take fewer bytes than asked or be interrupted by a signal; the loop goes on from
    // what was taken.
    size_t done = 0;
    while (done < bytes) {
        const ssize_t put =
            ::pwrite(m_fd, data + done, bytes - done, static_cast<off_t>(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // A pwrite that returns 0 sets no errno, so it is reported as a full disk instead of
            // with a stale error.
            fail(put < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

int WriteBackFile::lastFailure()
{
    return t_lastFailure;
}

void WriteBackFile::clearLastFailure()
{
    t_lastFailure = 0;
}

// The driver does not look at what closing a file returns, so the failure is raised here too;
// later writes fail at once instead of leaving holes.
void WriteBackFile::fail(int error)
{
    t_lastFailure = error;
    // Raised once per file, for the first error; later failures still update t_lastFailure.
    if (!m_failed)
        CPLError(CE_Failure, CPLE_FileIO, "%s: %s", m_path.constData(), std::strerror(error));
    m_failed = true;
    m_windowBytes = 0;
    // Set last, since CPLError may have changed errno.
    errno = error;
}

namespace {

WriteBackFile* handle(void* file)
{
    return static_cast<WriteBackFile*>(file);
}

// Everything but the opened files is the local file system's, under the name without the
// prefix.
void fillCallbacks(VSIFilesystemPluginCallbacksStruct& callbacks)
{
    // The path comes without the prefix, so these calls reach the ordinary file system and not
    // this handler again.
    callbacks.stat = [](void*, const char* path, VSIStatBufL* status, int flags) {
        return VSIStatExL(path, status, flags);
    };
    callbacks.unlink = [](void*, const char* path) { return VSIUnlink(path); };
    callbacks.rename = [](void*, const char* from, const char* to) { return VSIRename(from, to); };
    callbacks.mkdir = [](void*, const char* path, long mode) { return VSIMkdir(path, mode); };
    callbacks.rmdir = [](void*, const char* path) { return VSIRmdir(path); };
    callbacks.read_dir = [](void*, const char* path, int maxFiles) {
        return VSIReadDirEx(path, maxFiles);
    };
    callbacks.open = [](void*, const char* path, const char* access) -> void* {
        return WriteBackFile::open(path, access);
    };
    callbacks.tell = [](void* file) -> vsi_l_offset { return handle(file)->tell(); };
    callbacks.seek = [](void* file, vsi_l_offset offset, int whence) {
        return handle(file)->seek(offset, whence);
    };
    callbacks.read = [](void* file, void* buffer, size_t size, size_t count) {
        return handle(file)->read(buffer, size, count);
    };
    callbacks.eof = [](void* file) { return handle(file)->atEnd() ? 1 : 0; };
    callbacks.write = [](void* file, const void* data, size_t size, size_t count) {
        return handle(file)->write(data, size, count);
    };
    callbacks.flush = [](void* file) { return handle(file)->flush(); };
    callbacks.truncate = [](void* file, vsi_l_offset size) { return handle(file)->truncate(size); };
    callbacks.close = [](void* file) {
        // The result is taken before the object is deleted; GDAL does not use the handle after
        // this call.
        const int closed = handle(file)->close();
        delete handle(file);
        return closed;
    };
}

bool installed()
{
    static std::once_flag once;
    static bool done = false;
    // Runs once even when several threads ask at the same time; the others wait, and later calls
    // return the stored result.
    std::call_once(once, [] {
        VSIFilesystemPluginCallbacksStruct* callbacks = VSIAllocFilesystemPluginCallbacksStruct();
        fillCallbacks(*callbacks);
        done = VSIInstallPluginHandler(kPrefix, callbacks) == 0;
        // The structure can be freed here because GDAL keeps its own copy of the callbacks.
        VSIFreeFilesystemPluginCallbacksStruct(callbacks);
    });
    return done;
}

} // namespace

// "/a/b.shp" becomes "/vsiwriteback//a/b.shp". If the handler could not be installed, the plain
// path is returned and GDAL writes without the window; lastFailure then learns of no error.
QByteArray writeBackPath(const QByteArray& path)
{
    // GDAL hands the callbacks the name with the whole prefix cut off.
    return installed() ? kPrefix + path : path;
}
