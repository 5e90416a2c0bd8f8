#pragma once

#include "curvale_export.h"

#include <QString>
#include <QStringList>

// The serial ports the user can pick the receiver from, under the handheld's names ("COM3:").
class CURVALE_EXPORT CPSerialPortEnum
{
public:
    // Lists the ports and sorts the names.
    CPSerialPortEnum();
    ~CPSerialPortEnum();
    CPSerialPortEnum(const CPSerialPortEnum& other) = default;
    CPSerialPortEnum& operator=(const CPSerialPortEnum& other) = default;

    // Lists again in the system's order (wired ports, then Bluetooth links), unsorted.
    unsigned EnumeratePorts();
    unsigned GetCount() const;
    QString operator[](unsigned index) const;
    void Clear();

private:
    void AddActivePorts();
    void AddMsBtPorts();

    QStringList m_lstPorts;
};
