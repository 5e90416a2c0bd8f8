// Ports named in "<root>/devices/serial-ports": parsing of hostile text and their place among
// the ports of the system.

#include "platform/SerialPortList.h"
#include "gnss/CPSerialPortEnum.h"
#include "tests/support/TempDeviceRoot.h"

#include <gtest/gtest.h>

namespace SerialPortListTest_cpp {

namespace {

// Each row is compared whole by flatten(), so expected pins the names, the resolved paths and
// their order together.
struct ParseCase
{
    const char* name;
    QByteArray text;
    QStringList expected; // "name=path"
};

// portName carries its own trailing colon, so COM31 at /a becomes "COM31:=/a", and one EXPECT_EQ
// covers a whole list.
QStringList flatten(const QVector<platform::SerialPortName>& ports)
{
    QStringList out;
    for (const auto& port : ports)
        out << port.portName + '=' + port.devicePath;
    return out;
}

} // namespace

TEST(SerialPortListTest, ListedPortTextIsParsedStrictly)
{
    // The text with a NUL inside is built with an explicit length, because QByteArray taken from a
    // bare literal would stop at the NUL and hide the bytes after it.
    const ParseCase cases[] = {
        {"Plain", "COM31: /dev/pts/7\n", {"COM31:=/dev/pts/7"}},
        {"RelativeAndCrLf",
         "COM31: A\r\nCOM40:\tsub/B\r\n",
         {"COM31:=/base/A", "COM40:=/base/sub/B"}},
        {"CommentsAndBlanks", "# ports\n\n   \nCOM5: /x\n", {"COM5:=/x"}},
        {"NoColon", "COM31 /dev/pts/7\n", {}},
        {"NoPath", "COM31:\nCOM32:   \n", {}},
        {"LeadingZeroOrZero", "COM031: /a\nCOM0: /b\n", {}},
        {"TooLargeNumber", "COM1000: /a\n", {}},
        {"LowerCase", "com3: /a\n", {}},
        {"DuplicateKeepsFirst", "COM7: /a\nCOM7: /b\n", {"COM7:=/a"}},
        {"EmbeddedNul", QByteArray("COM7: /a\0b\n", 11), {}},
        {"BinaryNoise", QByteArray("\xff\xfe\x00\x01COM9: /z", 12), {}},
        {"NoTrailingNewline", "COM9: /z", {"COM9:=/z"}},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(flatten(platform::parseListedPorts(c.text, QStringLiteral("/base"))), c.expected)
            << c.name;

    // Two hundred valid lines with distinct names: no rule on syntax, range or duplicates drops
    // one, so only the cap can shorten the result.
    QByteArray many;
    for (int i = 1; i <= 200; ++i)
        many += "COM" + QByteArray::number(i) + ": /p\n";
    EXPECT_EQ(platform::parseListedPorts(many, QStringLiteral("/")).size(),
              platform::kMaxListedPorts);
}

TEST(SerialPortListTest, ListedPortsJoinTheEnumerationAndResolve)
{
    sondrix::test::TempDeviceRoot root;
    const QString sys = root.makeFolder(QStringLiteral("sys/class/tty"));
    root.makeFolder(QStringLiteral("sys/class/tty/ttyUSB0"));
    root.makeFolder(QStringLiteral("sys/class/tty/rfcomm1"));
    // Points the enumeration at the temporary tree, so the ports of the machine running the test
    // stay out of the expected lists.
    platform::setSysRoot(root.filePath(QStringLiteral("sys")));
    root.writeFile(QStringLiteral("devices/serial-ports"), "COM31: A\nCOM1: /dev/other\n");
    const QString devices = root.filePath(QStringLiteral("devices"));

    // ttyUSB0 takes COM1 first, so the listed COM1 is left out here. The relative path "A" is
    // joined to the devices folder, not to the working directory.
    EXPECT_EQ(
        flatten(platform::listSerialPorts()),
        (QStringList{"COM1:=/dev/ttyUSB0", "COM31:=" + devices + "/A", "COM22:=/dev/rfcomm1"}));
    EXPECT_EQ(platform::serialDevicePath(QStringLiteral("COM31:")), devices + "/A");
    // Lookup by name differs from the enumeration: the listed path wins over ttyUSB0, which holds
    // COM1 in the list above.
    EXPECT_EQ(platform::serialDevicePath(QStringLiteral("COM1:")), QStringLiteral("/dev/other"));
    EXPECT_EQ(platform::serialDevicePath(QStringLiteral("COM32:")), QString());

    const CPSerialPortEnum ports;
    // This class orders by port, so COM22 comes before COM31, the reverse of listSerialPorts().
    ASSERT_EQ(ports.GetCount(), 3u);
    EXPECT_EQ(ports[0], QStringLiteral("COM1:"));
    EXPECT_EQ(ports[1], QStringLiteral("COM22:"));
    EXPECT_EQ(ports[2], QStringLiteral("COM31:"));

    // An oversized list is ignored whole.
    root.writeFile(QStringLiteral("devices/serial-ports"), QByteArray(70 * 1024, '#'));
    // The same name resolved before the rewrite, so an empty answer shows that the new content of
    // the file counts.
    EXPECT_EQ(platform::serialDevicePath(QStringLiteral("COM31:")), QString());
    platform::setSysRoot(QString());
    Q_UNUSED(sys);
}

} // namespace SerialPortListTest_cpp
