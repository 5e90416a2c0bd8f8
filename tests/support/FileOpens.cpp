#include "tests/support/FileOpens.h"

#include <QFile>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace sondrix::test {

FileOpens::FileOpens(const QString& path)
{
    m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return;
    // The closings are watched too, so that two openings in a row are never merged into one
    // event (the kernel merges identical events that follow each other unread).
    m_watch = inotify_add_watch(m_fd, QFile::encodeName(path).constData(),
                                IN_OPEN | IN_CLOSE_NOWRITE | IN_CLOSE_WRITE);
}

FileOpens::~FileOpens()
{
    if (m_fd >= 0)
        close(m_fd);
}

int FileOpens::take()
{
    if (m_watch < 0)
        return -1;
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = read(m_fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return opens;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & IN_OPEN)
                ++opens;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

} // namespace sondrix::test
