#pragma once

#include <QString>

namespace sondrix::test {

// Counts the openings of one file by any program, this one included, through the kernel's
// inotify: each open is queued when it happens, so a count taken after a call holds every
// opening the call made, with no waiting.
class FileOpens
{
public:
    explicit FileOpens(const QString& path);
    ~FileOpens();
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    // False when the file could not be watched.
    bool watching() const { return m_watch >= 0; }
    // The openings since the watch began or since the last take.
    int take();

private:
    int m_fd = -1;
    int m_watch = -1;
};

} // namespace sondrix::test
