/*
 * Moves bytes over one descriptor that is either a terminal line or a plain file. A port is
 * opened, then given its line settings, then read and written; opening again closes the earlier
 * descriptor first, and the destructor closes the last one. The waiting is done with poll, not by
 * the descriptor itself. A call that fails returns false and leaves its errno in m_lastError,
 * which a later success does not reset.
 */
#include "platform/SerialPort.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {
namespace {

struct BaudEntry
{
    int rate;
    speed_t code;
};

constexpr BaudEntry kBaudRates[] = {
    {1200, B1200},     {2400, B2400},     {4800, B4800},     {9600, B9600},
    {19200, B19200},   {38400, B38400},   {57600, B57600},   {115200, B115200},
    {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool baudCode(int rate, speed_t& code)
{
    for (const BaudEntry& entry : kBaudRates) {
        if (entry.rate == rate) {
            code = entry.code;
            return true;
        }
    }
    return false;
}

} // namespace

SerialPort::~SerialPort()
{
    close();
}

bool SerialPort::isSupportedBaudRate(int baudRate)
{
    speed_t code;
    return baudCode(baudRate, code);
}

bool SerialPort::open(const QString& path, Mode mode)
{
    close();
    const QByteArray native = path.toUtf8();
    // O_NOCTTY keeps the port from becoming the process's controlling terminal. O_NONBLOCK keeps
    // the open from waiting for a carrier and turns a full or empty queue into EAGAIN, which read
    // and write below handle.
    const int flags = mode == Mode::Port ? (O_RDWR | O_NOCTTY | O_NONBLOCK) : O_RDONLY;
    m_fd = ::open(native.constData(), flags | O_CLOEXEC);
    if (m_fd < 0) {
        m_lastError = errno;
        return false;
    }
    // Nobody else may open the port while we hold it (a pseudo-terminal accepts this too).
    if (mode == Mode::Port && ::isatty(m_fd))
        ::ioctl(m_fd, TIOCEXCL);
    return true;
}

bool SerialPort::setLine(int baudRate)
{
    speed_t code;
    if (m_fd < 0 || !baudCode(baudRate, code)) {
        m_lastError = EINVAL;
        return false;
    }
    termios settings{};
    if (::tcgetattr(m_fd, &settings) != 0) {
        m_lastError = errno;
        return false;
    }
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With both at zero the line never holds a read back for more bytes or for a timer; the wait
    // belongs to poll in read.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    ::cfsetispeed(&settings, code);
    ::cfsetospeed(&settings, code);
    if (::tcsetattr(m_fd, TCSANOW, &settings) != 0) {
        m_lastError = errno;
        return false;
    }
    return true;
}

bool SerialPort::read(char* buffer, int size, int& got, int waitMs)
{
    got = 0;
    if (m_fd < 0) {
        m_lastError = EBADF;
        return false;
    }
    if (size <= 0)
        return true;
    pollfd waiter{m_fd, POLLIN, 0};
    const int ready = ::poll(&waiter, 1, waitMs);
    if (ready < 0) {
        m_lastError = errno;
        // A signal that cuts the wait short is a success with got still 0, so the caller can
        // simply read again.
        return errno == EINTR;
    }
    if (ready == 0)
        return true;
    const ssize_t n = ::read(m_fd, buffer, static_cast<size_t>(size));
    if (n < 0) {
        m_lastError = errno;
        return errno == EAGAIN || errno == EINTR;
    }
    // Zero bytes alone is no failure: a plain file gives that at its end. Only together with a
    // hang-up does it end the connection.
    if (n == 0 && (waiter.revents & POLLHUP)) {
        m_lastError = EIO; // the other end has gone away
        return false;
    }
    got = static_cast<int>(n);
    return true;
}

bool SerialPort::write(const char* buffer, int size, int& written)
{
    written = 0;
    if (m_fd < 0) {
        m_lastError = EBADF;
        return false;
    }
    // One write may take just part of the buffer, so the loop goes on from written, which after a
    // failure still tells how much went out. The 1000 ms limit applies to each wait for room, not
    // to the whole call.
    while (written < size) {
        const ssize_t n = ::write(m_fd, buffer + written, static_cast<size_t>(size - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN) {
                pollfd waiter{m_fd, POLLOUT, 0};
                if (::poll(&waiter, 1, 1000) > 0)
                    continue;
            }
            m_lastError = errno;
            return false;
        }
        written += static_cast<int>(n);
    }
    return true;
}

void SerialPort::purge()
{
    if (m_fd >= 0 && ::isatty(m_fd))
        ::tcflush(m_fd, TCIOFLUSH);
}

void SerialPort::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace platform
