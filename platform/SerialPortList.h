#pragma once

#include <QString>
#include <QVector>

// Serial ports of the machine, found in /sys/class/tty and shown to the user under the handheld's
// port names "COMn:". The numbering is fixed by the device node so a saved choice stays valid:
//   ttyUSB0..9 -> COM1:..COM10:   (USB serial receivers)
//   ttyACM0..9 -> COM11:..COM20:  (USB modem-class receivers)
//   rfcomm0..9 -> COM21:..COM30:  (Bluetooth serial links)
// Further ports (a pseudo-terminal for tests and the demo) are named in
// "<device root>/devices/serial-ports", one "COM31: /path/to/node" a line; a relative path is
// taken from that folder.
namespace platform {

struct SerialPortName
{
    QString portName;   // "COM3:"
    QString devicePath; // "/dev/ttyUSB2"
    bool bluetooth = false;
};

// Ports in the order the system lists them: USB and ACM ports, the listed ports, then
// Bluetooth links.
QVector<SerialPortName> listSerialPorts();

// The device node of a port name ("COM3:" or "COM3"); empty when the name is not one of ours.
// A listed port comes first, so the list may also name a node for a numbered port.
QString serialDevicePath(const QString& portName);

// The ports of a "serial-ports" text: lines "COMn: path" (n from 1 to 999); blank lines, lines
// starting with '#' and malformed lines are skipped, a name already listed keeps its first path.
// Relative paths are joined under base. At most kMaxListedPorts ports are taken.
constexpr int kMaxListedPorts = 64;
QVector<SerialPortName> parseListedPorts(const QByteArray& text, const QString& base);

// Root of the sysfs tree ("/sys" unless overridden; an empty text restores it). Tests point it
// at a folder of their own.
void setSysRoot(const QString& root);
QString sysRoot();

} // namespace platform
