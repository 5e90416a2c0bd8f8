#include "framework/core/Platform.h"

#include "tests/support/TempDeviceRoot.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

namespace PlatformTest_cpp {

namespace {

using sondrix::test::TempDeviceRoot;

// The 60-byte device record of "BKL1:": name, 24 bytes of the driver, board code at 56.
QByteArray deviceRecord(const QByteArray& name, uint32_t boardCode)
{
    QByteArray record(60, '\0');
    record.replace(0, name.size(), name);
    qToLittleEndian(boardCode, record.data() + 56);
    return record;
}

void writeRecord(const TempDeviceRoot& root, const QByteArray& record)
{
    root.writeFile(QStringLiteral("devices/BKL1/01049C3C.bin"), record);
}

TEST(PlatformTest, BoardCodes)
{
    struct Case
    {
        uint32_t code;
        int32_t expected; // from an earlier type of 3
    };
    const Case cases[] = {{8, 0},  {16, 1}, {19, 1}, {9, 2},  {20, 2}, {21, 2}, {10, 3},
                          {17, 3}, {12, 4}, {11, 3}, {18, 3}, {0, 0},  {99, 0}};
    TempDeviceRoot root;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        writeRecord(root, deviceRecord("R317", c.code));
        Platform platform;
        platform.m_platformType = 3;
        EXPECT_EQ(platform.GetPlatformDeviceInfo(), 1);
        EXPECT_EQ(platform.m_platformType, c.expected);
        EXPECT_EQ(QByteArray(platform.m_deviceName, 5), QByteArray("R317\0", 5));
    }
}

TEST(PlatformTest, DeviceNames)
{
    TempDeviceRoot root;
    Platform platform;
    EXPECT_EQ(platform.Init(), 1);
    EXPECT_EQ(platform.m_reserved1, 0);
    EXPECT_EQ(platform.m_reserved2, 0);

    const QByteArray full(32, 'N');
    writeRecord(root, deviceRecord(full, 12));
    platform.GetPlatformDeviceInfo();
    EXPECT_EQ(QByteArray(platform.m_deviceName, 32), full); // no room for a zero byte

    // A shorter name overwrites only its own bytes.
    writeRecord(root, deviceRecord("abc", 12));
    platform.GetPlatformDeviceInfo();
    EXPECT_EQ(QByteArray(platform.m_deviceName, 32), "abc" + full.mid(3));

    // Sixty bytes without a zero: no name at all, nothing read past the record.
    writeRecord(root, QByteArray(60, 'Z'));
    platform.GetPlatformDeviceInfo();
    EXPECT_EQ(QByteArray(platform.m_deviceName, 32), "abc" + full.mid(3));
    EXPECT_EQ(platform.m_platformType, 0); // "ZZZZ" is no board code

    // Without the driver the name stays and the type becomes 0.
    platform.m_platformType = 4;
    root.writeFile(QStringLiteral("devices/BKL1/01049C3C.bin"), QByteArray());
    Platform absent;
    std::memcpy(absent.m_deviceName, "kept", 4);
    absent.m_platformType = 2;
    TempDeviceRoot empty;
    EXPECT_EQ(absent.GetPlatformDeviceInfo(), 1);
    EXPECT_EQ(absent.m_platformType, 0);
    EXPECT_EQ(QByteArray(absent.m_deviceName, 4), QByteArray("kept"));
}

} // namespace

} // namespace PlatformTest_cpp
