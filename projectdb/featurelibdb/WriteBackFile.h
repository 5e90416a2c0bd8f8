#pragma once

#include "morvask_export.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

// One local file opened through GDAL's file layer for writing a shapefile. GDAL's own local
// files go through stdio, and the shapefile driver seeks before every record: two to four
// system calls a record (a seek, the write, and stdio's read-back of the block it seeks into).
// Here seeks only move a position and writes land in a window in memory that reaches the file
// when a write falls outside it, before a read of its bytes, and on close. A failed write out
// is raised as a GDAL error, so a full card is seen even when it shows only on close.
class MORVASK_EXPORT WriteBackFile
{
public:
    // Opens path with an fopen() access string ("r", "r+", "w", "w+", each with an optional
    // "b"); appending is not offered. Null with errno set when the file does not open.
    static WriteBackFile* open(const char* path, const char* access);
    // The errno of the last open or write out that failed on this thread since
    // clearLastFailure, which says why a file the driver wrote is missing or cut short; 0 when
    // none failed.
    static int lastFailure();
    static void clearLastFailure();
    ~WriteBackFile();
    WriteBackFile(const WriteBackFile&) = delete;
    WriteBackFile& operator=(const WriteBackFile&) = delete;

    uint64_t tell() const { return m_position; }
    // whence as for fseek; an offset taken from behind the base wraps round like a negative
    // off_t, as GDAL passes it.
    int seek(uint64_t offset, int whence);
    size_t read(void* buffer, size_t size, size_t count);
    size_t write(const void* data, size_t size, size_t count);
    bool atEnd() const { return m_atEnd; }
    // Writes the window out (not a flush to the card: the export does that before renaming).
    int flush();
    int truncate(uint64_t size);
    // Writes the window out and closes the file; -1 when either failed.
    int close();

private:
    static constexpr size_t kWindowBytes = 256 * 1024;

    WriteBackFile(int fd, const char* path, uint64_t size);
    bool writeOut();
    bool writeAt(const char* data, size_t bytes, uint64_t offset);
    void fail(int error);

    int m_fd;
    QByteArray m_path; // for the error message
    uint64_t m_position = 0;
    uint64_t m_size;            // the file's size with the window's bytes
    std::vector<char> m_window; // bytes written at m_windowStart, not yet in the file
    size_t m_windowBytes = 0;
    uint64_t m_windowStart = 0;
    bool m_atEnd = false;
    bool m_failed = false;
};

// The name under which GDAL opens path through WriteBackFile; path itself when the file layer
// could not be installed.
MORVASK_EXPORT QByteArray writeBackPath(const QByteArray& path);
