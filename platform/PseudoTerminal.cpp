/*
 * Opens a pseudo-terminal pair and keeps only the master descriptor, through which write() and
 * read() play the far end of the line. The constructor switches the slave to raw mode and keeps
 * its path for the program to open. A closed pair has a master of -1, which ends both loops at
 * once.
 */
#include "platform/PseudoTerminal.h"

#include <QElapsedTimer>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

PseudoTerminal::PseudoTerminal()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        return;
    char name[128] = {};
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 ||
        ::ptsname_r(m_master, name, sizeof name) != 0) {
        // Closing here leaves isOpen() false and the slave path empty, since the path is stored
        // only after every step worked.
        close();
        return;
    }
    // Raw from the start, so bytes written before the program sets the line are neither echoed
    // nor held for a line end.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave >= 0) {
        termios settings{};
        if (::tcgetattr(slave, &settings) == 0) {
            ::cfmakeraw(&settings);
            ::tcsetattr(slave, TCSANOW, &settings);
        }
        ::close(slave);
    }
    m_slavePath = QString::fromUtf8(name);
}

PseudoTerminal::~PseudoTerminal()
{
    close();
}

bool PseudoTerminal::write(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (m_master >= 0 && done < bytes.size()) {
        const ssize_t n =
            ::write(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd waiter{m_master, POLLOUT, 0};
            ::poll(&waiter, 1, 100);
            continue;
        }
        if (n <= 0)
            return false;
        done += n;
    }
    return m_master >= 0;
}

QByteArray PseudoTerminal::read(int minBytes, int waitMs)
{
    QByteArray bytes;
    QElapsedTimer timer;
    timer.start();
    while (m_master >= 0 && bytes.size() < minBytes) {
        // A poll that times out or is interrupted comes back here, so the wait shrinks to what is
        // left of waitMs and never starts over.
        const qint64 left = waitMs - timer.elapsed();
        if (left <= 0)
            break;
        pollfd waiter{m_master, POLLIN, 0};
        if (::poll(&waiter, 1, static_cast<int>(left)) <= 0)
            continue;
        char chunk[512];
        const ssize_t n = ::read(m_master, chunk, sizeof chunk);
        // With no slave open, poll() returns at once for the hang-up, so the short sleep keeps
        // this loop from spinning.
        if (n <= 0) {
            // EIO until the program has opened the slave side
            ::usleep(5000);
            continue;
        }
        // A chunk is kept whole, so the result can be longer than minBytes.
        bytes.append(chunk, n);
    }
    return bytes;
}

void PseudoTerminal::close()
{
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
}

} // namespace platform
