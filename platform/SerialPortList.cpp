/*
 * Maps between "COMn:" names and device nodes in both directions. Listing scans the tty class
 * folder of sysfs and merges in the ports of the list file; looking up a name consults the list
 * file first and then computes the node from the number alone. Both directions share the kKinds
 * table, so a change there moves the names and the nodes together. The list file is read anew at
 * each call, and the one shared state is the sysfs root, guarded by its mutex.
 */
#include "platform/SerialPortList.h"

#include "platform/DevicePaths.h"

#include <QDir>
#include <QFile>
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

// The first numbers lie kPortsPerKind apart so that the ranges never overlap. The order of the
// rows is also the order of the listing, and the listed ports go in just before the Bluetooth row.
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
    // Comparing with the number written back refuses other spellings of it: "ttyUSB03" and
    // "ttyUSB+3" both convert to 3, but neither is "3". Without this, two names could claim one
    // port.
    if (!ok || index < 0 || index >= kPortsPerKind || digits != QString::number(index))
        return -1;
    return index;
}

QString portNameOf(int number)
{
    return QStringLiteral("COM%1:").arg(number);
}

// The list file is small; anything longer is not ours and is ignored whole.
constexpr qint64 kMaxListBytes = 64 * 1024;

QVector<SerialPortName> listedPorts()
{
    const QString folder = devicesFolder();
    QFile file(folder + QStringLiteral("/serial-ports"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > kMaxListBytes) {
        qWarning("serial-ports: file over %lld bytes ignored", kMaxListBytes);
        return {};
    }
    // The read is capped as well as the size check, so a file that grows in between still cannot
    // bring in more than the limit.
    return parseListedPorts(file.read(kMaxListBytes), folder);
}

// "COMn:" with n from 1 to 999, without leading zeros; the canonical name or empty.
QString listedName(const QString& word)
{
    static const QRegularExpression pattern(QStringLiteral("^COM([1-9]\\d{0,2}):$"));
    return pattern.match(word).hasMatch() ? word : QString();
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

QVector<SerialPortName> parseListedPorts(const QByteArray& text, const QString& base)
{
    QVector<SerialPortName> ports;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray& raw : lines) {
        if (ports.size() >= kMaxListedPorts)
            break;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The first white space ends the name; the path may contain more of it, so "COM31: my
        // port" gives the path "my port". A line of a single word has no path and is skipped.
        const int space = static_cast<int>(line.indexOf(QRegularExpression(QStringLiteral("\\s"))));
        if (space <= 0)
            continue;
        const QString name = listedName(line.left(space));
        const QString path = line.mid(space + 1).trimmed();
        if (name.isEmpty() || path.isEmpty() || path.contains(QChar(0)))
            continue;
        const bool known = std::any_of(ports.cbegin(), ports.cend(),
                                       [&name](const auto& port) { return port.portName == name; });
        if (known)
            continue;
        SerialPortName port;
        port.portName = name;
        port.devicePath = QDir::isAbsolutePath(path) ? path : QDir(base).filePath(path);
        ports.append(port);
    }
    return ports;
}

QVector<SerialPortName> listSerialPorts()
{
    const QDir ttyClass(sysRoot() + QStringLiteral("/class/tty"));
    // QDir::System also lets through special files and links whose target is missing, which the
    // other filters would leave out.
    const QStringList nodes =
        ttyClass.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    QVector<SerialPortName> ports;
    const auto has = [&ports](const QString& name) {
        return std::any_of(ports.cbegin(), ports.cend(),
                           [&name](const SerialPortName& port) { return port.portName == name; });
    };
    for (const PortKind& kind : kKinds) {
        // Listed ports enter here, ahead of the Bluetooth links, and take precedence over them:
        // with "COM21:" in the list, rfcomm0 is found later under the same name and left out.
        if (kind.bluetooth) {
            for (const SerialPortName& listed : listedPorts()) {
                if (!has(listed.portName))
                    ports.append(listed);
            }
        }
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
            if (!has(port.portName))
                ports.append(port);
        }
    }
    return ports;
}

QString serialDevicePath(const QString& portName)
{
    static const QRegularExpression pattern(QStringLiteral("^COM(\\d{1,3}):?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(portName);
    if (!match.hasMatch())
        return QString();
    // Going through the number drops leading zeros and supplies the colon, so "com05" is looked up
    // as "COM5:".
    const int number = match.captured(1).toInt();
    const QString canonical = portNameOf(number);
    for (const SerialPortName& listed : listedPorts()) {
        if (listed.portName == canonical)
            return listed.devicePath;
    }
    // The node is computed without looking whether it exists, so a saved choice resolves even
    // while the device is unplugged. For COM12 the USB row gives index 11, out of range, and the
    // ACM row gives 1, hence /dev/ttyACM1.
    for (const PortKind& kind : kKinds) {
        const int index = number - kind.firstNumber;
        if (index >= 0 && index < kPortsPerKind)
            return QStringLiteral("/dev/%1%2").arg(QLatin1String(kind.prefix)).arg(index);
    }
    return QString();
}

} // namespace platform
