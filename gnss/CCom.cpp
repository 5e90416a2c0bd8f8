/*
 * Opens, reads and writes one port or replay file behind a shared handle lock. Open, Close and
 * ChangeBaudRate take it exclusively, so they wait for a read or write in progress; Read, Write
 * and IsUsable share it. A replay file has no line speed, refuses writes and is read without a
 * wait.
 */
#include "gnss/CCom.h"

#include "platform/DevicePaths.h"
#include "platform/SerialPortList.h"

#include <QDebug>

CCom::~CCom()
{
    Close();
}

QString CCom::NativePath(const QString& name)
{
    // A name the platform knows as a port wins; then a leading backslash marks a device path, and
    // anything else is used unchanged.
    const QString device = platform::serialDevicePath(name);
    if (!device.isEmpty())
        return device;
    if (name.startsWith(QLatin1Char('\\')))
        return platform::nativePath(name);
    return name;
}

bool CCom::Open(const QString& name, int baudRate, bool diskFile)
{
    std::unique_lock<std::shared_mutex> lock(m_handleLock);
    m_port.close();
    const auto mode =
        diskFile ? platform::SerialPort::Mode::ReadOnlyFile : platform::SerialPort::Mode::Port;
    if (!m_port.open(NativePath(name), mode)) {
        qDebug() << "COM file open failed.";
        return false;
    }
    m_bDiskFile = diskFile;
    if (diskFile)
        return true;
    return ChangeBaudRateLocked(baudRate);
}

bool CCom::ChangeBaudRate(int baudRate)
{
    std::unique_lock<std::shared_mutex> lock(m_handleLock);
    return ChangeBaudRateLocked(baudRate);
}

// The caller holds m_handleLock exclusively. That lock is not re-entrant, so taking it here would
// deadlock Open.
bool CCom::ChangeBaudRateLocked(int baudRate)
{
    if (m_bDiskFile || !m_port.isOpen())
        return false;
    qDebug() << "COM file GetCommState...";
    qDebug() << "COM file SetCommState...";
    if (!m_port.setLine(baudRate)) {
        qDebug() << "failed." << m_port.lastError();
        return false;
    }
    return true;
}

bool CCom::Read(char* buffer, int size, int& got)
{
    got = 0;
    std::shared_lock<std::shared_mutex> lock(m_handleLock);
    if (!m_port.isOpen())
        return false;
    return m_port.read(buffer, size, got, m_bDiskFile ? 0 : kReadWaitMs);
}

bool CCom::Write(const char* buffer, int size, int& written)
{
    written = 0;
    std::shared_lock<std::shared_mutex> lock(m_handleLock);
    if (!m_port.isOpen() || m_bDiskFile)
        return false;
    // Writers share the handle lock, so this second one, taken after it, keeps their commands
    // apart without holding up a read.
    std::lock_guard<std::mutex> writeLock(m_writeLock);
    qDebug() << "COM WriteFile...";
    const bool ok = m_port.write(buffer, size, written);
    qDebug() << int(ok);
    return ok;
}

bool CCom::Close()
{
    std::unique_lock<std::shared_mutex> lock(m_handleLock);
    if (m_port.isOpen() && !m_bDiskFile)
        m_port.purge();
    m_port.close();
    return true;
}

bool CCom::IsUsable() const
{
    std::shared_lock<std::shared_mutex> lock(m_handleLock);
    return m_port.isOpen();
}
