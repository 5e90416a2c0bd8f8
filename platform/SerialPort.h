#pragma once

#include <QString>

// A serial port (termios on a /dev/tty* node) or a plain file read in its place. Not locked: the
// owner serialises what must not overlap.
namespace platform {

class SerialPort
{
public:
    enum class Mode
    {
        Port,         // read and write, exclusive, raw line settings
        ReadOnlyFile, // a recorded stream replayed from disk
    };

    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    bool open(const QString& path, Mode mode);
    bool isOpen() const { return m_fd >= 0; }
    // Raw 8N1 at the given rate, no flow control; false for rates the line does not know.
    bool setLine(int baudRate);
    // Waits up to waitMs for bytes, then takes what is there; no bytes is a success.
    bool read(char* buffer, int size, int& got, int waitMs);
    bool write(const char* buffer, int size, int& written);
    // Drops what is queued in both directions.
    void purge();
    void close();
    // errno of the last failed call.
    int lastError() const { return m_lastError; }

    static bool isSupportedBaudRate(int baudRate);

private:
    int m_fd = -1;
    int m_lastError = 0;
};

} // namespace platform
