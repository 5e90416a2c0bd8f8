#include "platform/SerialPortList.h"

#include <QCollator>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>

namespace platform {
namespace {

constexpr int kPortsPerKind = 10;

struct PortKind
{
    const char* prefix;
    int firstNumber;
    bool bluetooth;
};

constexpr PortKind kKinds[] = {
    {"ttyUSB", 1, false},
    {"ttyACM", 11, false},
    {"rfcomm", 21, true},
};

QMutex g_rootMutex;
QString g_sysRoot;

// Index of a node of the given kind ("ttyUSB3" -> 3), or -1.
int nodeIndex(const QString& node, const PortKind& kind)
{
    const QString prefix = QString::fromLatin1(kind.prefix);
    if (!node.startsWith(prefix))
        return -1;
    bool ok = false;
    const QString digits = node.mid(prefix.size());
    const int index = digits.toInt(&ok);
    if (!ok || index < 0 || index >= kPortsPerKind || digits != QString::number(index))
        return -1;
    return index;
}

QString portNameOf(int number)
{
    return QStringLiteral("COM%1:").arg(number);
}

} // namespace

void setSysRoot(const QString& root)
{
    QMutexLocker lock(&g_rootMutex);
    g_sysRoot = root;
}

QString sysRoot()
{
    QMutexLocker lock(&g_rootMutex);
    return g_sysRoot.isEmpty() ? QStringLiteral("/sys") : g_sysRoot;
}

QVector<SerialPortName> listSerialPorts()
{
    const QDir ttyClass(sysRoot() + QStringLiteral("/class/tty"));
    const QStringList nodes =
        ttyClass.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    QVector<SerialPortName> ports;
    for (const PortKind& kind : kKinds) {
        QVector<int> indexes;
        for (const QString& node : nodes) {
            const int index = nodeIndex(node, kind);
            if (index >= 0)
                indexes.append(index);
        }
        std::sort(indexes.begin(), indexes.end());
        for (int index : indexes) {
            SerialPortName port;
            port.portName = portNameOf(kind.firstNumber + index);
            port.devicePath =
                QStringLiteral("/dev/%1%2").arg(QLatin1String(kind.prefix)).arg(index);
            port.bluetooth = kind.bluetooth;
            ports.append(port);
        }
    }
    return ports;
}

QString serialDevicePath(const QString& portName)
{
    static const QRegularExpression pattern(QStringLiteral("^COM(\\d{1,2}):?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(portName);
    if (!match.hasMatch())
        return QString();
    const int number = match.captured(1).toInt();
    for (const PortKind& kind : kKinds) {
        const int index = number - kind.firstNumber;
        if (index >= 0 && index < kPortsPerKind)
            return QStringLiteral("/dev/%1%2").arg(QLatin1String(kind.prefix)).arg(index);
    }
    return QString();
}

} // namespace platform
