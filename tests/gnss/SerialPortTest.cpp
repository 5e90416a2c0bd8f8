/*
 * Tests the receiver link from the port up to the published fixes. Pseudo-terminals play live
 * receivers and temporary files play recordings, so no hardware is needed. Some tests drive CCom
 * and the port list directly; others start a CGPSMan, collect what its signals deliver and poll
 * with waitFor, which keeps the event loop turning. On a live port the set-up commands are read
 * off before any sentence is written, and these tests end by asking the manager to exit and
 * waiting for it.
 */
#include "gnss/CCom.h"
#include "gnss/CGPSMan.h"
#include "gnss/CPSerialPortEnum.h"
#include "gnss/WeekRollover.h"
#include "platform/PseudoTerminal.h"
#include "platform/SerialPortList.h"
#include "platform/ThreadsAtExit.h"
#include "tests/gnss/NmeaText.h"
#include "tests/support/Patience.h"
#include "tests/support/TempDeviceRoot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace SerialPortTest_cpp {

namespace {

using sondrix::test::nmea;

// Signals queued for this thread arrive only while its event loop runs, so a plain sleep would
// never see them. The condition is called repeatedly and once more after the loop, so it must be
// repeatable; a result that turns true in the last pass still counts.
bool waitFor(const std::function<bool()>& done, int ms = sondrix::test::kPatienceMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return done();
}

// Connection --------------------------------------------------------------------------------------

TEST(CComTest, MissingPortFailsAndStaysClosed)
{
    CCom com;
    EXPECT_FALSE(com.Open("/dev/no-such-receiver", 9600, false));
    EXPECT_FALSE(com.IsUsable());
    int got = 0;
    char byte;
    EXPECT_FALSE(com.Read(&byte, 1, got));
}

TEST(CComTest, ReplayFileRefusesWritesAndLineSettings)
{
    sondrix::test::TempDeviceRoot root;
    root.writeFile("Storage Card/gps.txt", nmea("GPGGA,1"));
    CCom com;
    // The path differs from the file written above in its slashes and its letter case, so this
    // open also covers the path lookup.
    ASSERT_TRUE(com.Open("\\storage card\\gps.txt", 9600, true));
    EXPECT_TRUE(com.IsDiskFile());
    // This is the very rate passed to Open, so the refusal is due to the file and not to the
    // value.
    EXPECT_FALSE(com.ChangeBaudRate(9600));
    int written = 0;
    EXPECT_FALSE(com.Write("x", 1, written));
    char buffer[64];
    int got = 0;
    ASSERT_TRUE(com.Read(buffer, sizeof buffer, got));
    EXPECT_EQ(QByteArray(buffer, got), nmea("GPGGA,1"));
    ASSERT_TRUE(com.Read(buffer, sizeof buffer, got)); // the end of the file reads nothing
    EXPECT_EQ(got, 0);
    EXPECT_TRUE(com.Close());
    EXPECT_FALSE(com.IsUsable());
    EXPECT_TRUE(com.Close());
}

TEST(CComTest, PortReadsNothingWhenQuietAndRejectsUnknownRates)
{
    platform::PseudoTerminal pty;
    ASSERT_TRUE(pty.isOpen());
    CCom com;
    // A refused rate must leave the object usable: the same CCom opens the same port on the next
    // line.
    EXPECT_FALSE(com.Open(pty.slavePath(), 12345, false));
    ASSERT_TRUE(com.Open(pty.slavePath(), 115200, false));
    char buffer[16];
    // Starts at -1 so that the 0 expected below can only have been set by Read.
    int got = -1;
    EXPECT_TRUE(com.Read(buffer, sizeof buffer, got));
    EXPECT_EQ(got, 0);
}

TEST(CComTest, WriteIsNotHeldUpByAWaitingRead)
{
    platform::PseudoTerminal pty;
    CCom com;
    ASSERT_TRUE(com.Open(pty.slavePath(), 9600, false));
    std::atomic<bool> stop{false};
    // The thread goes back into Read as soon as it returns, so the writes below nearly always meet
    // a waiting read. It borrows com and stop by reference and must therefore end before they go
    // out of scope.
    QThread* reader = QThread::create([&com, &stop] {
        platform::noteOwnThread();
        char buffer[64];
        int got = 0;
        while (!stop)
            com.Read(buffer, sizeof buffer, got);
    });
    reader->start();
    // Time for the reader to enter its first read before the clock starts.
    QThread::msleep(20);
    // Twenty commands: were each held up by a waiting read, they would take seconds.
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 20; ++i) {
        int written = 0;
        EXPECT_TRUE(com.Write("$JASC,GPGGA,1\r", 14, written));
        EXPECT_EQ(written, 14);
    }
    // Twenty writes get the time of five read waits, which leaves room for a slow machine but not
    // for a wait per write.
    EXPECT_LT(timer.elapsed(), 5 * CCom::kReadWaitMs);
    EXPECT_EQ(pty.read(20 * 14, sondrix::test::kPatienceMs),
              QByteArray("$JASC,GPGGA,1\r").repeated(20));
    // The flag is looked at only between reads, so wait() lasts until the current read returns.
    stop = true;
    reader->wait();
    delete reader;
}

// Port list ---------------------------------------------------------------------------------------

class PortListTest : public ::testing::Test
{
protected:
    // A port exists here merely as a folder name. The tests expect ttyUSB1, ttyACM0 and rfcomm0 to
    // be listed; the other four names must be passed over.
    PortListTest()
    {
        for (const char* node :
             {"ttyS0", "ttyUSB1", "ttyACM0", "rfcomm0", "ttyUSB10", "tty1", "ttyUSBx"})
            m_sys.makeFolder(QStringLiteral("class/tty/") + node);
        platform::setSysRoot(m_sys.path());
    }
    // The body runs before m_sys is destroyed, so the override is gone before the tree it points
    // to.
    ~PortListTest() override { platform::setSysRoot(QString()); }

    sondrix::test::TempDeviceRoot m_sys; // a tree standing in for /sys
};

TEST_F(PortListTest, ListsReceiversUnderPortNames)
{
    CPSerialPortEnum ports;
    // The constructor has already filled the list, in sorted order; the explicit EnumeratePorts
    // call below leaves it in another order.
    ASSERT_EQ(ports.GetCount(), 3u);
    EXPECT_EQ(ports[0], "COM11:"); // sorted by code unit: '1' comes before ':'
    EXPECT_EQ(ports[1], "COM21:");
    EXPECT_EQ(ports[2], "COM2:");
    // An index just past the end gives an empty string.
    EXPECT_EQ(ports[3], QString());
    EXPECT_EQ(ports.EnumeratePorts(), 3u); // wired ports first, then Bluetooth links
    EXPECT_EQ(ports[0], "COM2:");
    EXPECT_EQ(ports[1], "COM11:");
    EXPECT_EQ(ports[2], "COM21:");
    const CPSerialPortEnum copy(ports);
    ports.Clear();
    EXPECT_EQ(copy.GetCount(), 3u);
}

TEST_F(PortListTest, PortNamesMapToDeviceNodes)
{
    // Each kind of device has its own stretch of numbers: COM2 is ttyUSB1, COM11 is ttyACM0, and
    // COM30 is rfcomm9, nine after the COM21 that stands for rfcomm0. Letter case and the closing
    // colon don't matter, and 0 and 31 lie outside the range.
    EXPECT_EQ(platform::serialDevicePath("COM2:"), "/dev/ttyUSB1");
    EXPECT_EQ(platform::serialDevicePath("com11"), "/dev/ttyACM0");
    EXPECT_EQ(platform::serialDevicePath("COM30:"), "/dev/rfcomm9");
    EXPECT_EQ(platform::serialDevicePath("COM31:"), QString());
    EXPECT_EQ(platform::serialDevicePath("COM0:"), QString());
    // A device path is no port name, so this lookup gives nothing, while NativePath hands such a
    // path through unchanged.
    EXPECT_EQ(platform::serialDevicePath("/dev/ttyUSB0"), QString());
    EXPECT_EQ(CCom::NativePath("/dev/pts/4"), "/dev/pts/4");
}

// A receiver on a pseudo-terminal -----------------------------------------------------------------

double twoMetres()
{
    return 2.0;
}

TEST(ReceiverOverPtyTest, SetsUpTheReceiverAndDeliversCorrectedFixesOnTheGuiThread)
{
    platform::PseudoTerminal pty;
    ASSERT_TRUE(pty.isOpen());
    CGPSMan man;
    man.SetTxHeightCallFun(&twoMetres);
    man.Reader().SetPacing({0, 1, 0});
    QVector<CPGpsInfo> fixes;
    bool onGuiThread = true;
    // With man as the context object, a signal emitted on another thread is queued to the thread
    // man lives in. The flag latches: one delivery on a wrong thread keeps it false.
    QObject::connect(&man, &CGPSMan::GPSUpdated, &man, [&](const CPGpsInfo& info) {
        onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
        fixes.append(info);
    });
    ASSERT_TRUE(man.InitGPS(pty.slavePath(), 9600, false));

    const QByteArray commands = pty.read(45, sondrix::test::kPatienceMs);
    // The explicit length is needed because a NUL follows each command: three times 14 characters
    // and a NUL make 45, and without it the array would end at the first NUL.
    EXPECT_EQ(commands, QByteArray("$JASC,GPRRE,1\r\0$JASC,GPGST,1\r\0$JASC,GPGGA,1\r\0", 45));

    const QByteArray epoch1 = nmea("GPRMC,120000,A,4807.038,N,01131.000,E,000.5,084.4,230314,,") +
                              nmea("GPGGA,120000,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    ASSERT_TRUE(pty.write(epoch1));
    // A sentence of the next second follows, so the test doesn't depend on epoch 1 being published
    // before a later time is seen.
    ASSERT_TRUE(pty.write(nmea("GPRMC,120001,A,4807.038,N,01131.000,E,000.5,084.4,230314,,")));
    ASSERT_TRUE(waitFor([&] { return !fixes.isEmpty(); }));
    EXPECT_TRUE(onGuiThread);
    EXPECT_TRUE(fixes[0].IsValidGpsData());
    // The altitude 545.4 of the GGA less the 2.0 of twoMetres; the 46.9 in the same sentence plays
    // no part.
    EXPECT_DOUBLE_EQ(fixes[0].dHeight, 543.4);
    EXPECT_FALSE(man.isNoGpsData());

    int written = 0;
    EXPECT_TRUE(man.Write("$JASC,GPZDA,1\r", 14, written));
    EXPECT_EQ(pty.read(14, sondrix::test::kPatienceMs), QByteArray("$JASC,GPZDA,1\r"));

    // The receiver goes away: reads fail and the manager hears of it.
    int noData = 0;
    QObject::connect(&man, &CGPSMan::GpsNoData, &man, [&noData] { ++noData; });
    pty.close();
    EXPECT_TRUE(waitFor([&] { return noData > 0; }));
    EXPECT_FALSE(man.IsValidGpsData());

    bool stopped = false;
    QObject::connect(&man, &CGPSMan::GPSStop, &man, [&stopped] { stopped = true; });
    man.RequestExit();
    EXPECT_TRUE(man.wait(sondrix::test::kPatienceMs));
    // The thread may have ended before its signal is handled here, so the event loop has to run
    // once more.
    EXPECT_TRUE(waitFor([&] { return stopped; }));
    EXPECT_TRUE(man.isNoGpsData());
}

// No-fix epochs as a receiver past the GPS week rollover sends them: a ZDA with the date it
// believes and a GGA without a position.
struct DatedEpoch
{
    const char* name;
    QDate sent;
    QDate published; // by a live receiver
};

// Writes one epoch more than it is given, repeating the last date a second later, so that a newer
// time follows each epoch under test. The list must not be empty, since back() is read. Times
// count up from 120000 as plain numbers, which stay valid clock times for up to 60 epochs.
QByteArray noFixCapture(const std::vector<DatedEpoch>& epochs)
{
    QByteArray capture;
    for (std::size_t i = 0; i <= epochs.size(); ++i) {
        const QDate date = i < epochs.size() ? epochs[i].sent : epochs.back().sent;
        const QByteArray time = QByteArray::number(120000 + static_cast<int>(i));
        capture += nmea("GPZDA," + time + "," + date.toString("dd,MM,yyyy").toLatin1() + ",00,00");
        capture += nmea("GPGGA," + time + ",,,,,0,00,99.9,,M,,M,,");
    }
    return capture;
}

QDate dateOf(const CPGpsInfo& fix)
{
    return QDate(fix.tmUtc.tm_year + 1900, fix.tmUtc.tm_mon + 1, fix.tmUtc.tm_mday);
}

// Dates are relative to the build, so the cases hold whenever the program is built. In the second
// case one rollover still ends before the build, at 3 days less one rollover, and only the next
// reaches built + 3. The build day itself must stay.
std::vector<DatedEpoch> rolloverEpochs()
{
    const QDate built = gnss::programBuildDate();
    const int rollover = gnss::kDaysPerRollover;
    return {
        {"one rollover behind", built.addDays(10 - rollover), built.addDays(10)},
        {"two rollovers behind", built.addDays(3 - 2 * rollover), built.addDays(3)},
        {"the day of the build", built, built},
        {"after the build", built.addDays(400), built.addDays(400)},
    };
}

TEST(ReceiverOverPtyTest, DatesBeforeTheBuildAreMovedOnByWholeRollovers)
{
    ASSERT_TRUE(gnss::programBuildDate().isValid());
    // From 2024 on, the oldest date sent falls in late 1984 or after, well past the start of GPS
    // time in 1980; dates before that start are not moved.
    ASSERT_GE(gnss::programBuildDate().year(), 2024);
    platform::PseudoTerminal pty;
    ASSERT_TRUE(pty.isOpen());
    CGPSMan man;
    man.Reader().SetPacing({0, 1, 0});
    QVector<CPGpsInfo> fixes;
    QObject::connect(&man, &CGPSMan::GPSUpdated, &man,
                     [&fixes](const CPGpsInfo& info) { fixes.append(info); });
    ASSERT_TRUE(man.InitGPS(pty.slavePath(), 9600, false));
    pty.read(45, sondrix::test::kPatienceMs); // the set-up commands

    const std::vector<DatedEpoch> epochs = rolloverEpochs();
    ASSERT_TRUE(pty.write(noFixCapture(epochs)));
    ASSERT_TRUE(waitFor([&] { return fixes.size() >= static_cast<int>(epochs.size()); }));
    for (std::size_t i = 0; i < epochs.size(); ++i) {
        SCOPED_TRACE(epochs[i].name);
        const CPGpsInfo& fix = fixes[static_cast<int>(i)];
        EXPECT_EQ(dateOf(fix), epochs[i].published);
        // Only the date may move: 12:00:02 must still read 120002.
        EXPECT_EQ(fix.tmUtc.tm_hour * 10000 + fix.tmUtc.tm_min * 100 + fix.tmUtc.tm_sec,
                  120000 + static_cast<int>(i));
        EXPECT_EQ(fix.nFixMode, 1);
    }
    man.RequestExit();
    EXPECT_TRUE(man.wait(sondrix::test::kPatienceMs));
}

// Sends the same epochs as the live test, but from a file: the two dates before the build, which a
// live port moves on, must come out as they were sent.
TEST(ReceiverOverPtyTest, AReplayedRecordingKeepsItsDates)
{
    sondrix::test::TempDeviceRoot root;
    const std::vector<DatedEpoch> epochs = rolloverEpochs();
    const QString path = root.writeFile("replay.nmea", noFixCapture(epochs));
    CGPSMan man;
    man.Reader().SetPacing({0, 1, 0});
    QVector<CPGpsInfo> fixes;
    QObject::connect(&man, &CGPSMan::GPSUpdated, &man,
                     [&fixes](const CPGpsInfo& info) { fixes.append(info); });
    ASSERT_TRUE(man.InitGPS(path, 0, true));
    ASSERT_TRUE(waitFor([&] { return fixes.size() >= static_cast<int>(epochs.size()); }));
    for (std::size_t i = 0; i < epochs.size(); ++i) {
        SCOPED_TRACE(epochs[i].name);
        EXPECT_EQ(dateOf(fixes[static_cast<int>(i)]), epochs[i].sent);
    }
    man.RequestExit();
    EXPECT_TRUE(man.wait(sondrix::test::kPatienceMs));
}

TEST(WeekRolloverTest, OnlyWholeGpsDatesMove)
{
    // A fixed build date lets the expected dates be written out as constants.
    const QDate built(2026, 12, 15);
    struct Case
    {
        const char* name;
        std::tm utc;
        bool moved;
        QDate after;
    };
    const auto day = [](int year, int month, int dayOfMonth) {
        std::tm utc{};
        utc.tm_year = year - 1900;
        utc.tm_mon = month - 1;
        utc.tm_mday = dayOfMonth;
        // An hour other than zero, so that a lost time of day would show in the last check.
        utc.tm_hour = 7;
        return utc;
    };
    // A rollover is 1024 weeks, or 7168 days. From 22 August 1999 the first step reaches 7 April
    // 2019, still before the build, so a second leads to 21 November 2038. The day before the
    // build moves by one step, the build day by none.
    const std::vector<Case> cases = {
        {"a 1999 date two rollovers back", day(1999, 8, 22), true, QDate(2038, 11, 21)},
        {"the last day before the build", day(2026, 12, 14), true, QDate(2046, 7, 30)},
        {"the build day", day(2026, 12, 15), false, QDate(2026, 12, 15)},
        {"before GPS time began", day(1979, 5, 1), false, QDate(1979, 5, 1)},
        {"a ZDA without its date", std::tm{}, false, QDate()},
        {"day 31 of February", day(2010, 2, 31), false, QDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The correction works in place, so each case keeps its original for the hour comparison.
        std::tm utc = c.utc;
        EXPECT_EQ(gnss::correctWeekRollover(utc, built), c.moved);
        // An impossible date becomes the null QDate and so equals QDate(): an empty tm has day 0,
        // and February has no day 31.
        EXPECT_EQ(QDate(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday), c.after);
        EXPECT_EQ(utc.tm_hour, c.utc.tm_hour);
    }
}

TEST(ReceiverOverPtyTest, ReplayFileSendsNoCommands)
{
    sondrix::test::TempDeviceRoot root;
    const QString path = root.writeFile("replay.nmea", nmea("GPGGA,1"));
    CGPSMan man;
    man.Reader().SetPacing({0, 1, 0});
    int failed = 0;
    QObject::connect(&man, &CGPSMan::GPSFailed, &man, [&failed] { ++failed; });
    EXPECT_FALSE(man.InitGPS(root.filePath("missing"), 0, true));
    EXPECT_TRUE(waitFor([&] { return failed == 1; }));
    // The manager that has just failed on a missing file must still start on a good one.
    ASSERT_TRUE(man.InitGPS(path, 0, true));
    EXPECT_TRUE(man.isRunning());
    int written = 0;
    EXPECT_FALSE(man.Write("x", 1, written));
    man.RequestExit();
    EXPECT_TRUE(man.wait(sondrix::test::kPatienceMs));
}

} // namespace

} // namespace SerialPortTest_cpp
