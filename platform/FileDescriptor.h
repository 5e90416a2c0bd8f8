#pragma once

#include <QtGlobal>

// Plain descriptors where a write must report the call that failed (a full or locked card),
// which QFile folds into one error string.
namespace platform {

// A descriptor closed with the object; close() reports what closing the file found.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    // False, errno set, when closing found an error (a card's file system may report a file
    // that did not fit only then).
    bool close();

private:
    int m_fd;
};

// Writes every byte, again after an interrupted call; false with errno set (ENOSPC where the
// file system took nothing and said nothing).
bool writeAll(int fd, const char* bytes, qint64 size);

// Copies what is left of the file from to the file to, from each one's offset, in the kernel:
// copy_file_range, else sendfile where the two file systems refuse it, else read and write
// through one buffer where they refuse that too. False with errno of the call that failed (a
// full or locked card), which is never one of a way that was only refused.
bool copyContents(int from, int to);

} // namespace platform
