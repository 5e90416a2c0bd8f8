/*
 * Checks what CPSystemFunc finds out about a device by building small device roots on disk: an
 * information block, driver folders, card folders and a list of cards. InitParams reads the root
 * and the getters are then compared with what was written, so the files must be in place before it
 * is called. The last tests cover the program clock, which moves by an offset while the host clock
 * stays, and the restart, which ends the process.
 */
#include "common/CPSystemFunc.h"

#include "common/CPDebug.h"
#include "platform/Clock.h"
#include "platform/DevicePaths.h"
#include "tests/common/DeviceFiles.h"

#include <QDir>

#include <gtest/gtest.h>

#include <vector>

namespace CPSystemFuncTest_cpp {

namespace {

using sondrix::test::DeviceInfoBlock;
using sondrix::test::TempDeviceRoot;

class CPSystemFuncTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Source and offset of the clock are shared by the whole process, so they are put back
        // even when a test stops halfway.
        platform::Clock::setSource({});
        platform::Clock::resetOffset();
    }
    TempDeviceRoot m_root;
};

TEST_F(CPSystemFuncTest, ReadsTheDeviceInformationBlock)
{
    DeviceInfoBlock block;
    block.compass = 0;
    sondrix::test::writeDeviceInfo(m_root, block.bytes());
    m_root.makeFolder(QStringLiteral("devices/BMT1"));
    m_root.makeFolder(QStringLiteral("devices/CPS1"));

    CPSystemFunc func;
    ASSERT_TRUE(func.InitParams());
    EXPECT_TRUE(func.CanGetGpsInfo());
    uint32_t value = 0;
    EXPECT_TRUE(func.GetGpsType(value));
    // This value, the port and the baud rate are the defaults of DeviceInfoBlock; the test changes
    // only the compass field.
    EXPECT_EQ(value, 3u);
    EXPECT_TRUE(func.GetGpsPort(value));
    EXPECT_EQ(value, 5u);
    EXPECT_TRUE(func.GetGpsBuandRate(value));
    EXPECT_EQ(value, 115200u);
    EXPECT_TRUE(func.HasBarometer());
    EXPECT_FALSE(func.HasCompass()); // the block says none, whatever the driver
    EXPECT_FALSE(func.HasiPPP());
    EXPECT_NE(func.m_pGetSystemPowerStatusEx, nullptr);
    EXPECT_EQ(func.m_pSHCameraCapture, nullptr);
}

TEST_F(CPSystemFuncTest, MissingOrBadDevices)
{
    struct Case
    {
        const char* name;
        std::function<void(const TempDeviceRoot&)> prepare;
        bool initResult;
        bool gpsInfo;
        bool barometer;
    };
    // A block cut to 59 bytes or one byte too long is not used, yet InitParams still succeeds; it
    // fails here when there is no BKL1. The short block case has a BMT1 folder and still no
    // barometer, and the last case has a good block without the folder: both are needed.
    const std::vector<Case> cases = {
        {"no BKL1", [](const TempDeviceRoot&) {}, false, false, false},
        {"short block",
         [](const TempDeviceRoot& root) {
             sondrix::test::writeDeviceInfo(root, DeviceInfoBlock().bytes().left(59));
             root.makeFolder(QStringLiteral("devices/BMT1"));
         },
         true, false, false},
        {"long block",
         [](const TempDeviceRoot& root) {
             sondrix::test::writeDeviceInfo(root, DeviceInfoBlock().bytes() + "x");
         },
         true, false, false},
        {"block but no barometer driver",
         [](const TempDeviceRoot& root) {
             sondrix::test::writeDeviceInfo(root, DeviceInfoBlock().bytes());
         },
         true, true, false},
    };
    for (const Case& c : cases) {
        TempDeviceRoot root;
        c.prepare(root);
        CPSystemFunc func;
        EXPECT_EQ(func.InitParams(), c.initResult) << c.name;
        EXPECT_EQ(func.CanGetGpsInfo(), c.gpsInfo) << c.name;
        EXPECT_EQ(func.HasBarometer(), c.barometer) << c.name;
        // A value no block here supplies, so a getter that fails but writes to its output is
        // noticed.
        uint32_t port = 77;
        EXPECT_EQ(func.GetGpsPort(port), c.gpsInfo) << c.name;
        if (!c.gpsInfo) {
            EXPECT_EQ(port, 77u) << c.name; // output untouched
        }
        int16_t heading = 0;
        EXPECT_FALSE(func.GetCompassData(heading)) << c.name;
    }
}

TEST_F(CPSystemFuncTest, CompassHeading)
{
    sondrix::test::writeDeviceInfo(m_root, DeviceInfoBlock().bytes());
    CPSystemFunc func;
    ASSERT_TRUE(func.InitParams());
    int16_t heading = 0;
    EXPECT_FALSE(func.GetCompassData(heading)); // no CPS1 driver
    sondrix::test::writeCompassHeading(m_root, -123);
    // The driver folder came after the first InitParams, so it is looked for again. The heading
    // itself is read at each call: the one-byte file below is refused without another InitParams.
    ASSERT_TRUE(func.InitParams());
    EXPECT_TRUE(func.GetCompassData(heading));
    EXPECT_EQ(heading, -123);
    m_root.writeFile(QStringLiteral("devices/CPS1/01014E24.bin"), "\x01");
    EXPECT_FALSE(func.GetCompassData(heading)); // one byte is no heading
    EXPECT_EQ(heading, -123);
}

TEST_F(CPSystemFuncTest, StorageCardEnumeration)
{
    struct Case
    {
        const char* name;
        QByteArray list; // null: no list file
        QStringList folders;
        bool found;
        QString path;
    };
    // Without a list the folder Storage Card is the default. With one, that name wins in any
    // letter case and at any place, then the first listed name whose folder exists. The path keeps
    // the spelling found and gets a leading backslash.
    const std::vector<Case> cases = {
        {"default card", QByteArray(), {"Storage Card"}, true, "\\Storage Card"},
        {"default card missing", QByteArray(), {}, false, QString()},
        {"storage card wins",
         "SD Card\nStorage Card\n",
         {"SD Card", "Storage Card"},
         true,
         "\\Storage Card"},
        {"case of the name",
         "SD Card\nSTORAGE CARD\n",
         {"SD Card", "STORAGE CARD"},
         true,
         "\\STORAGE CARD"},
        {"first existing",
         "Missing\nSD Card\nUSB Disk\n",
         {"SD Card", "USB Disk"},
         true,
         "\\SD Card"},
        {"listed but absent", "Storage Card\n", {}, false, QString()},
        {"empty list", "", {"Storage Card"}, false, QString()},
        {"unsafe names skipped", "../escape\n\nSD Card\n", {"SD Card"}, true, "\\SD Card"},
    };
    for (const Case& c : cases) {
        TempDeviceRoot root;
        sondrix::test::writeDeviceInfo(root, DeviceInfoBlock().bytes());
        // The test is for null, not for empty, because a list file without names is a case of its
        // own.
        if (!c.list.isNull())
            root.writeFile(QStringLiteral("devices/cards"), c.list);
        for (const QString& folder : c.folders)
            root.makeFolder(folder);
        CPSystemFunc func;
        EXPECT_TRUE(func.InitParams()) << c.name;
        EXPECT_EQ(func.hasSdCard(), c.found) << c.name;
        EXPECT_EQ(func.GetSdCardPth(), c.path) << c.name;
    }
}

TEST_F(CPSystemFuncTest, ModelProbe)
{
    struct Case
    {
        QByteArray identification;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"PX523K", true},
        {"PX523K-R2 v1.4", true},
        {"PX523", false},
        {"PX523X", false},
        {"px523k00", false},
        {"", false},
        {"QPX523K", false},
        {QByteArray("PX523K") + QByteArray(40, 'z'), true}, // 32 bytes of text at most
    };
    // The same root serves all the cases, so each call must read the block afresh instead of
    // keeping an earlier answer. The name must stand at the very start, in capitals, and may be
    // followed by more text.
    EXPECT_FALSE(IsPX523KHardWare()); // no driver at all
    for (const Case& c : cases) {
        DeviceInfoBlock block;
        block.identification = c.identification;
        sondrix::test::writeDeviceInfo(m_root, block.bytes());
        EXPECT_EQ(IsPX523KHardWare(), c.expected) << c.identification.constData();
    }
}

TEST_F(CPSystemFuncTest, GnssTimeMovesTheProgramClockOnly)
{
    const qint64 hostBase = qint64{1406195864} * 1000 + 400; // 2014-07-24 09:57:44.400
    // A source that stands still makes the offsets exact, whatever time the test takes.
    platform::Clock::setSource([hostBase] { return hostBase; });
    CPSystemFunc func;

    struct tm same = {};
    same.tm_year = 114;
    same.tm_mon = 6;
    same.tm_mday = 24;
    same.tm_hour = 9;
    same.tm_min = 57;
    same.tm_sec = 44;
    // tm_year counts from 1900 and tm_mon from 0, so 114 and 6 mean July 2014. The host is 400 ms
    // further on, but within the same second, so the offset stays 0.
    EXPECT_TRUE(func.SetSystemTimeByGPSTime(same));
    EXPECT_EQ(platform::Clock::offsetMSecs(), 0);

    struct tm later = same;
    later.tm_year = 145; // 2045, past the 32-bit seconds
    EXPECT_TRUE(func.SetSystemTimeByGPSTime(later));
    EXPECT_EQ(platform::Clock::nowUtc(), QDateTime(QDate(2045, 7, 24), QTime(9, 57, 44), Qt::UTC));
    EXPECT_GT(platform::Clock::nowSecs(), qint64{0x7FFFFFFF});

    struct tm invalid = same;
    // Months run from 0 to 11, so 12 is refused, and the clock must keep the 2045 set before.
    invalid.tm_mon = 12;
    EXPECT_FALSE(func.SetSystemTimeByGPSTime(invalid));
    EXPECT_EQ(platform::Clock::nowUtc().date().year(), 2045);

    // The host clock itself is untouched.
    platform::Clock::setSource({});
    platform::Clock::resetOffset();
    // The program's time is taken between two readings of the host clock, so a second that ends
    // meanwhile does not fail the test.
    const qint64 hostBefore = QDateTime::currentSecsSinceEpoch();
    const qint64 program = platform::Clock::nowSecs();
    const qint64 hostAfter = QDateTime::currentSecsSinceEpoch();
    EXPECT_LE(hostBefore, program);
    EXPECT_LE(program, hostAfter);
}

TEST_F(CPSystemFuncTest, RestartEndsTheProgramAndLogsIt)
{
    const QString log = platform::programFolder() + QStringLiteral("/log.txt");
    // EXPECT_EXIT runs the block in a child process, so the installed handler and the exit stay
    // there. The log file is what the test can still read afterwards, so the line must be on disk
    // before the process ends.
    EXPECT_EXIT(
        {
            qInstallMessageHandler(CPDebug::MessageOutput);
            g_SysFunc.ReStartMachine();
        },
        testing::ExitedWithCode(0), "");
    EXPECT_TRUE(sondrix::test::readFile(log).startsWith("Warning: Restart requested"));
}

} // namespace

} // namespace CPSystemFuncTest_cpp
