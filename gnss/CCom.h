#pragma once

#include "curvale_export.h"
#include "platform/SerialPort.h"

#include <QString>

#include <mutex>
#include <shared_mutex>

// The receiver's connection: a serial port, or a recorded receiver stream replayed from disk.
// Port names are the handheld's ("COM3:"), a device path ("/dev/ttyUSB0", a pseudo-terminal) or a
// rooted device path ("\storage card\gps.txt").
class CURVALE_EXPORT CCom
{
public:
    // How long a read waits for the first byte.
    static constexpr int kReadWaitMs = 100;
    // How long the port driver wants after opening before the port is used. Open does not wait:
    // the reader waits it out on its own thread, so the window is never held up by it.
    static constexpr int kSettleMs = 200;

    CCom() = default;
    virtual ~CCom();
    CCom(const CCom&) = delete;
    CCom& operator=(const CCom&) = delete;

    bool Open(const QString& name, int baudRate, bool diskFile);
    bool ChangeBaudRate(int baudRate);
    bool Read(char* buffer, int size, int& got);
    bool Write(const char* buffer, int size, int& written);
    bool Close();
    bool IsUsable() const;
    bool IsDiskFile() const { return m_bDiskFile; }

    // The native path a port or file name is opened at.
    static QString NativePath(const QString& name);

private:
    bool ChangeBaudRateLocked(int baudRate);

    platform::SerialPort m_port;
    bool m_bDiskFile = false;
    // Reads and writes share the handle and run side by side, so a read that waits for bytes never
    // holds up a command written from the GUI thread; opening and closing take it exclusively.
    mutable std::shared_mutex m_handleLock;
    std::mutex m_writeLock; // one command on the wire at a time
};
