// The "serial-ports" list from the device root: any bytes give at most the capped number of
// well-formed ports.

#include "platform/SerialPortList.h"

#include <QByteArray>
#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QVector<platform::SerialPortName> ports =
        platform::parseListedPorts(text, QStringLiteral("/devices"));
    static const QRegularExpression name(QStringLiteral("^COM[1-9][0-9]{0,2}:$"));
    if (ports.size() > platform::kMaxListedPorts)
        std::abort();
    for (const platform::SerialPortName& port : ports) {
        if (!name.match(port.portName).hasMatch() || port.devicePath.isEmpty())
            std::abort();
    }
    return 0;
}
