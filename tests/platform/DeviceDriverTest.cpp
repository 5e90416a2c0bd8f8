/*
 * Checks a device driver whose answers come from files. Each device is a folder below "devices",
 * named without the colon, and each control code is a file in it named by eight hex digits.
 * ioControl finds the file for its code and hands back the bytes, the count and an error code. The
 * tests write these files into a temporary root first, then open the device by name.
 */
#include "platform/DeviceDriver.h"

#include "tests/support/TempDeviceRoot.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

namespace DeviceDriverTest_cpp {

namespace {

using platform::DeviceDriver;
using sondrix::test::TempDeviceRoot;

TEST(DeviceDriverTest, ControlCodesAnswerFromTheirFiles)
{
    TempDeviceRoot root;
    root.writeFile(QStringLiteral("devices/BMT1/01014E28.bin"), QByteArray::fromHex("a08c0100"));
    root.writeFile(QStringLiteral("devices/BMT1/01014E24.bin"), QByteArray::fromHex("01"));
    root.writeFile(QStringLiteral("devices/BMT1/00000001.bin"), QByteArray());
    EXPECT_FALSE(DeviceDriver::open(QStringLiteral("XYZ1:")).isOpen());
    const DeviceDriver driver = DeviceDriver::open(QStringLiteral("BMT1:"));
    ASSERT_TRUE(driver.isOpen());

    struct Case
    {
        const char* name;
        uint32_t code;
        uint32_t outSize;
        bool ok;
        int error;
        uint32_t returned;
    };
    // The buffer may be larger than the answer, and the returned count then tells how much is
    // valid. A buffer that is too small fails with a count of 0 rather than giving part of the
    // answer.
    const std::vector<Case> cases = {
        {"pressure", 0x01014E28, 4, true, platform::kDeviceErrorNone, 4},
        {"shorter answer", 0x01014E24, 4, true, platform::kDeviceErrorNone, 1},
        {"empty answer", 0x00000001, 4, true, platform::kDeviceErrorNone, 0},
        {"buffer too small", 0x01014E28, 3, false, platform::kDeviceErrorBufferTooSmall, 0},
        {"unknown code", 0x01014E2C, 4, false, platform::kDeviceErrorNotSupported, 0},
    };
    for (const Case& c : cases) {
        unsigned char out[8] = {};
        // Starting values that no case expects, so a call that leaves either output unwritten
        // fails the check.
        uint32_t returned = 99;
        int error = -1;
        EXPECT_EQ(driver.ioControl(c.code, out, c.outSize, &returned, &error), c.ok) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(returned, c.returned) << c.name;
    }

    int32_t pascals = 0;
    ASSERT_TRUE(driver.ioControl(0x01014E28, &pascals, sizeof(pascals), nullptr));
    // The file holds the number low byte first: a0 8c 01 00 is 0x00018CA0, which is 101536.
    EXPECT_EQ(qFromLittleEndian(pascals), 101536);
    root.writeFile(QStringLiteral("devices/BMT1/01014E28.bin"), QByteArray::fromHex("10270000"));
    ASSERT_TRUE(driver.ioControl(0x01014E28, &pascals, sizeof(pascals), nullptr));
    EXPECT_EQ(qFromLittleEndian(pascals), 10000); // read again on every call

    DeviceDriver closed = driver;
    // Closing the copy must leave the driver it was copied from open.
    closed.close();
    int error = 0;
    EXPECT_FALSE(closed.ioControl(0x01014E28, &pascals, sizeof(pascals), nullptr, &error));
    EXPECT_EQ(error, platform::kDeviceErrorNotOpen);
    EXPECT_TRUE(driver.isOpen()); // copies are independent
}

TEST(DeviceDriverTest, NamesStayInsideTheDevicesFolder)
{
    TempDeviceRoot root;
    root.makeFolder(QStringLiteral("devices/BKL1"));
    // This folder really exists, so "../secret:" below is refused for its name and not because
    // nothing is there.
    root.makeFolder(QStringLiteral("secret"));
    EXPECT_TRUE(DeviceDriver::open(QStringLiteral("BKL1:")).isOpen());
    EXPECT_FALSE(DeviceDriver::open(QStringLiteral("../secret:")).isOpen());
    EXPECT_FALSE(DeviceDriver::open(QStringLiteral("..")).isOpen());
    EXPECT_FALSE(DeviceDriver::open(QString()).isOpen());
}

} // namespace

} // namespace DeviceDriverTest_cpp
