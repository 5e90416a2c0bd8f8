// Ten seconds of the real sampler in the shared library beside the receiver manager replaying a
// capture: the provider asks the manager for its fix (taking the manager's lock) on the sampling
// thread while the manager, holding that lock on this thread, asks the sampler for the
// barometric height through the document's callback. Nothing may deadlock.

#include "barometer/Barometer.h"
#include "gnss/CGPSMan.h"
#include "tests/support/Patience.h"
#include "tests/support/TempDeviceRoot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <utility>

namespace ReplayIntegrationTest_cpp {

namespace {

CGPSMan* g_man = nullptr;
std::atomic<int> g_providerCalls{0};
std::atomic<int> g_heightAnswers{0};
// The last height the callback gave; the manager calls it on this thread before publishing.
bool g_answered = false;
float g_lastAnswer = 0;

// The application's provider: a copy of the manager's current fix.
int providerFromReceiver(BAROMETER_GPS* gps)
{
    ++g_providerCalls;
    CPGpsInfo fix;
    const bool valid = g_man->GetGPSInfo(fix);
    gps->latitude = fix.dLat;
    gps->longitude = fix.dLon;
    gps->altitude = static_cast<float>(fix.dAltitude);
    gps->fixType = fix.nFixMode;
    return valid ? 1 : 0;
}

// The document's barometer callback: the calibrated altitude replaces the fix's height.
bool barometerHeight(float& height)
{
    BAROMETER_DATA sample{};
    if (Barometer_HasCalib() && Barometer_GetCurrentData(&sample)) {
        height = sample.altitude;
        ++g_heightAnswers;
        g_answered = true;
        g_lastAnswer = height;
        return true;
    }
    return false;
}

QString withCrLf(const QByteArray& bytes, const sondrix::test::TempDeviceRoot& root)
{
    QByteArray fixed;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            fixed += '\r';
        fixed += bytes[i];
    }
    return root.writeFile("replay.nmea", fixed);
}

TEST(BarometerWithReceiver, TenSecondsOfReplayWithoutDeadlock)
{
    sondrix::test::TempDeviceRoot root;
    QByteArray pressure(4, '\0');
    qToLittleEndian<qint32>(100000, pressure.data());
    root.writeFile("devices/BMT1/01014E28.bin", pressure);
    root.writeFile("devices/BMT1/01014E24.bin", QByteArray(4, '\0'));
    const QString capture =
        withCrLf(sondrix::test::readFile(sondrix::test::testDataPath("nmea/ublox-8.log")), root);

    CGPSMan man;
    g_man = &man;
    man.Reader().SetPacing({0, 2, 130}); // the capture's 72 fixes over about ten seconds
    man.SetBaroMeterDataCallFun(&barometerHeight);
    std::mutex fixesGuard;
    std::set<std::pair<double, double>> positions;
    int heightsReplaced = 0;
    QObject::connect(&man, &CGPSMan::GPSUpdated, &man, [&](const CPGpsInfo& fix) {
        std::lock_guard<std::mutex> lock(fixesGuard);
        positions.insert({fix.dLat, fix.dLon});
        if (g_answered) {
            EXPECT_FLOAT_EQ(static_cast<float>(fix.dHeight), g_lastAnswer);
            ++heightsReplaced;
        }
        g_answered = false;
    });

    Barometer_RegisterGPSFunc(&providerFromReceiver);
    Barometer_SetIsSaveData(1);
    ASSERT_TRUE(man.InitGPS(capture, 0, true));
    const int thread = Barometer_Start();
    ASSERT_GT(thread, 0);
    EXPECT_EQ(Barometer_Start(), thread);

    const int64_t began = GetLocalTime64();
    const auto storedSoFar = [began] {
        const HBAROMETERLIST stored =
            Barometer_GetData(began, AddSubTime(GetLocalTime64(), 1, 1), 1);
        const int count = Barometer_GetDataCount(stored);
        Barometer_ReleaseData(stored);
        return count;
    };
    // Ten seconds of samples, and on a busy machine on until what is checked below has come.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000 ||
           (timer.elapsed() < sondrix::test::kPatienceMs &&
            (g_providerCalls.load() <= 5 || heightsReplaced == 0 || storedSoFar() < 8))) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    const HBAROMETERLIST list = Barometer_GetData(began, AddSubTime(GetLocalTime64(), 1, 1), 1);
    man.RequestExit();
    EXPECT_TRUE(man.wait(sondrix::test::kPatienceMs));
    EXPECT_EQ(Barometer_Stop(), 1);
    EXPECT_EQ(Barometer_Stop(), 1);
    QCoreApplication::processEvents();

    EXPECT_GT(g_providerCalls.load(), 5);
    const int count = Barometer_GetDataCount(list);
    EXPECT_GE(count, 8); // about one stored sample a second
    int positioned = 0;
    for (int i = 0; i < count; ++i) {
        const BAROMETER_DATA* sample = Barometer_GetDataAt(list, i);
        if (sample->latitude == 0 && sample->longitude == 0)
            continue; // before the first fix
        ++positioned;
        std::lock_guard<std::mutex> lock(fixesGuard);
        EXPECT_TRUE(positions.count({sample->latitude, sample->longitude}))
            << sample->latitude << " " << sample->longitude;
    }
    Barometer_ReleaseData(list);
    EXPECT_GT(positioned, 0);
    // Three-dimensional fixes calibrate the sampler, whose height then replaces the fixes'.
    EXPECT_EQ(Barometer_HasCalib(), 1);
    EXPECT_GT(g_heightAnswers.load(), 0);
    EXPECT_GT(heightsReplaced, 0);
    g_man = nullptr;
}

} // namespace

} // namespace ReplayIntegrationTest_cpp
