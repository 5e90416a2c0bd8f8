#pragma once

#include <QString>

#include <cstdint>

// Simulated device drivers ("BKL1:", "CPS1:", "BMT1:", ...). A driver is present when the folder
// <root>/devices/<name without the colon> exists (e.g. devices/BKL1). The output of a device
// control code is the whole content of the file "<CODE>.bin" in that folder, the code written as
// eight upper-case hexadecimal digits (devices/BKL1/01049C3C.bin); it is read on every call, so
// tests and simulators change a reading by rewriting the file.
namespace platform {

// Error codes of a failed call, as the device's drivers report them.
enum DeviceError : int
{
    kDeviceErrorNone = 0,
    kDeviceErrorNotOpen = 6,
    kDeviceErrorReadFault = 30,
    kDeviceErrorNotSupported = 50,
    kDeviceErrorBufferTooSmall = 122,
};

class DeviceDriver
{
public:
    DeviceDriver() = default;

    // An open driver, or a closed one when the device is not present.
    static DeviceDriver open(const QString& name);

    bool isOpen() const { return !m_folder.isEmpty(); }
    void close() { m_folder.clear(); }

    // Copies the output of code into out. False, with the error set, when the driver is closed,
    // the code has no output file, the output is larger than outSize or cannot be read.
    bool ioControl(uint32_t code, void* out, uint32_t outSize, uint32_t* returned,
                   int* error = nullptr) const;

    // The folder that feeds a driver of that name, present or not.
    static QString folderOf(const QString& name);
    static QString outputFileName(uint32_t code);

private:
    QString m_folder;
};

} // namespace platform
