/*
 * Tests CGpsAnaThread at two levels. ReaderHarness feeds sentences in on the test thread, where
 * fixes arrive during the call, and checks which epochs are published and with which values.
 * ReplayFixture writes a file and lets the running thread read it, to check signal order, the
 * record file and the ending. An epoch is normally published when a sentence of a later second
 * arrives, so the streams end with one more sentence whose own epoch stays open. CReadFailures,
 * the counter of failed reads, is tested by itself on strings of read outcomes.
 */
#include "gnss/CGpsAnaThread.h"
#include "gnss/CReadFailures.h"
#include "tests/gnss/NmeaText.h"
#include "tests/gnss/ReplayEnd.h"
#include "tests/support/Patience.h"
#include "tests/support/TempDeviceRoot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace CGpsAnaThreadTest_cpp {

namespace {

using sondrix::test::binFrame;
using sondrix::test::nmea;

// GGA carries a time but no date, which matters for the tests on undated epochs. Quality "0"
// stands for a lost fix, and 4807.038 is 48 degrees and 7.038 minutes.
QByteArray gga(const char* time, const char* quality = "1", const char* altitude = "545.4")
{
    return nmea(QByteArray("GPGGA,") + time + ",4807.038,N,01131.000,E," + quality + ",08,0.9," +
                altitude + ",M,46.9,M,,");
}

// RMC brings the date (ddmmyy) that GGA lacks; status "V" makes it void. The position equals that
// of gga, so the two sentences of an epoch agree.
QByteArray rmc(const char* time, const char* date = "230314", const char* status = "A")
{
    return nmea(QByteArray("GPRMC,") + time + "," + status +
                ",4807.038,N,01131.000,E,000.5,084.4," + date + ",003.1,W");
}

// Satellites 3, 7 and 12 with signal strengths 40, 41 and 42. GSV has no time field, so it joins
// whichever epoch is open when it arrives.
const QByteArray kGsv = nmea("GPGSV,1,1,03,03,10,100,40,07,20,200,41,12,30,300,42");

// A reader fed directly on the test thread: publications arrive synchronously.
class ReaderHarness
{
public:
    ReaderHarness()
    {
        m_reader.SetPacing({0, 0, 0});
        QObject::connect(&m_reader, &CGpsAnaThread::GPSUpdated, &m_reader,
                         [this](const CPGpsInfo& info) { fixes.append(info); });
    }

    void feed(const QByteArray& bytes)
    {
        m_reader.FeedBytes(bytes.constData(), static_cast<int>(bytes.size()));
    }

    CGpsAnaThread& reader() { return m_reader; }
    // Declared before m_reader and so destroyed after it: the connected lambda cannot outlive the
    // list it appends to.
    QVector<CPGpsInfo> fixes;

private:
    CGpsAnaThread m_reader;
};

// The second changes twice here and 120001 is repeated, but without an RMC or other dated sentence
// none of these epochs has a date, so nothing comes out.
TEST(ReaderEpochTest, PositionSentencesAloneAreNeverPublished)
{
    ReaderHarness h;
    h.feed(gga("120000") + gga("120001") + gga("120001") + gga("120002"));
    EXPECT_TRUE(h.fixes.isEmpty());
}

TEST(ReaderEpochTest, EachSecondIsPublishedWhenTheNextSecondBegins)
{
    ReaderHarness h;
    const QByteArray gsa = nmea("GPGSA,A,3,03,07,,,,,,,,,,,2.5,1.3,2.1");
    // Four sentences of one second, the last with the same time as the first, so the epoch stays
    // open.
    h.feed(gga("120000", "1", "100.0") + gsa + kGsv + rmc("120000"));
    EXPECT_TRUE(h.fixes.isEmpty());
    // This sentence closes the epoch of 120000 and brings altitude 101 itself. The old epoch has
    // to be published before the new values are stored, or the fix would show 101 instead of 100.
    h.feed(gga("120001", "1", "101.0"));
    ASSERT_EQ(h.fixes.size(), 1);
    const CPGpsInfo& first = h.fixes[0];
    EXPECT_EQ(first.tmUtc.tm_sec, 0);
    EXPECT_DOUBLE_EQ(first.dAltitude, 100.0); // the previous second's values
    EXPECT_EQ(first.nTimeKey, 120000);
    EXPECT_EQ(first.lstPlanet.size(), 3);
    h.feed(gsa + kGsv + rmc("120001") + gga("120002"));
    ASSERT_EQ(h.fixes.size(), 2);
    EXPECT_EQ(h.fixes[1].tmUtc.tm_sec, 1);
    EXPECT_DOUBLE_EQ(h.fixes[1].dAltitude, 101.0);
}

// GGA after RMC of the same second only adds to the epoch, but a second GGA with the same time
// closes it, although the time has not moved on.
TEST(ReaderEpochTest, RepeatedPositionSentencePublishesOnceDated)
{
    ReaderHarness h;
    h.feed(rmc("120000") + gga("120000"));
    EXPECT_TRUE(h.fixes.isEmpty());
    h.feed(gga("120000"));
    EXPECT_EQ(h.fixes.size(), 1);
}

// The key is the time read as a number, so 000001 becomes 1 and lies far below 235959. That large
// drop has to count as a new day, or nothing would be published after midnight. The fixes are
// those of 23:59:58, 23:59:59, 00:00:01 and 00:00:02; the RMC at 000003 closes the last.
TEST(ReaderEpochTest, TimeKeyStartsAgainAfterMidnight)
{
    ReaderHarness h;
    h.feed(rmc("235958", "310314") + rmc("235959", "310314"));
    ASSERT_EQ(h.fixes.size(), 1);
    h.feed(rmc("000001", "010414") + rmc("000002", "010414") + rmc("000003", "010414"));
    ASSERT_EQ(h.fixes.size(), 4);
    EXPECT_EQ(h.fixes[1].tmUtc.tm_hour, 23);
    EXPECT_EQ(h.fixes[2].tmUtc.tm_mday, 1);
    EXPECT_EQ(h.fixes[3].tmUtc.tm_sec, 2);
    EXPECT_EQ(h.fixes[3].nTimeKey, 2);
}

// 120006 publishes the epoch of 120005. 120004 is two seconds back, so it neither publishes nor
// lowers the key, and 120007 then publishes under the key 120006.
TEST(ReaderEpochTest, SmallStepBackInTimeIsNotANewDay)
{
    ReaderHarness h;
    h.feed(rmc("120005") + rmc("120006") + rmc("120004") + rmc("120007"));
    ASSERT_EQ(h.fixes.size(), 2); // at 120006 and 120007 only
    EXPECT_EQ(h.fixes[1].nTimeKey, 120006);
}

TEST(ReaderEpochTest, SatellitesInUseFollowActiveSatelliteSentences)
{
    struct Case
    {
        const char* name;
        QByteArray epoch;
        std::vector<bool> used; // satellites 3, 7, 12
    };
    // Without a GSA every satellite in view counts as used. With one, the listed satellites do,
    // and a further GSA in the same epoch adds to the set instead of replacing it.
    const Case cases[] = {
        {"no_gsa_all_in_use", kGsv + rmc("120000"), {true, true, true}},
        {"gsa_3_and_7",
         nmea("GPGSA,A,3,03,07,,,,,,,,,,,2.5,1.3,2.1") + kGsv + rmc("120000"),
         {true, true, false}},
        {"second_gsa_adds",
         nmea("GPGSA,A,3,03,,,,,,,,,,,,2.5,1.3,2.1") + nmea("GNGSA,A,3,12,,,,,,,,,,,,2.5,1.3,2.1") +
             kGsv + rmc("120000"),
         {true, false, true}},
    };
    for (const Case& c : cases) {
        ReaderHarness h;
        // The epoch follows a publication; the publication it completes is the second.
        h.feed(rmc("115958") + rmc("115959") + c.epoch + rmc("120001"));
        ASSERT_EQ(h.fixes.size(), 3) << c.name;
        // This is the fix of 115959: GSA and GSV carry no time and join that open second, and the
        // RMC of 120000 at the end of c.epoch closes it.
        const CPGpsInfo& fix = h.fixes[1];
        ASSERT_EQ(fix.lstPlanet.size(), 3) << c.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(fix.lstPlanet[i].bUsed, c.used[i]) << c.name << " satellite " << i;
    }
}

// Part 2 directly follows another GSV and extends the list to five. The single GSV later comes
// after an RMC and so starts a new list, leaving satellite 9 alone in the second fix.
TEST(ReaderEpochTest, FirstSatellitesSentenceAfterAnotherEmptiesTheList)
{
    ReaderHarness h;
    const QByteArray part1 = nmea("GPGSV,2,1,05,01,10,100,40,02,20,200,41,03,30,300,42,04,1,1,1");
    const QByteArray part2 = nmea("GPGSV,2,2,05,05,10,100,40");
    h.feed(part1 + part2 + rmc("120000") + rmc("120001") + nmea("GPGSV,1,1,01,09,10,100,40") +
           rmc("120002"));
    ASSERT_EQ(h.fixes.size(), 2);
    EXPECT_EQ(h.fixes[0].lstPlanet.size(), 5);
    ASSERT_EQ(h.fixes[1].lstPlanet.size(), 1);
    EXPECT_EQ(h.fixes[1].lstPlanet[0].nSatNum, 9);
}

// The stream has no GSA to report the loss and the RMC of 120001 still says "A", so the fix mode
// of 1 has to come from the GGA's quality of 0.
TEST(ReaderEpochTest, LostFixWithoutActiveSatellitesIsNotPublishedAsValid)
{
    ReaderHarness h;
    h.feed(rmc("120000") + gga("120000") + rmc("120001") + gga("120001", "0") + rmc("120002"));
    ASSERT_EQ(h.fixes.size(), 2);
    EXPECT_TRUE(h.fixes[0].IsValidGpsData());
    EXPECT_EQ(h.fixes[1].nQuality, 0);
    EXPECT_EQ(h.fixes[1].nFixMode, 1);
    EXPECT_FALSE(h.fixes[1].IsValidGpsData());
}

TEST(ReaderEpochTest, BrokenSentencesChangeNothing)
{
    ReaderHarness h;
    QByteArray badSum = gga("120000", "1", "5000.000");
    // The third byte from the end is the last checksum digit, before "\r\n". Choosing '1' for a
    // '0' and '0' for anything else makes sure that it really changes.
    badSum[badSum.size() - 3] = badSum[badSum.size() - 3] == '0' ? '1' : '0';
    // Between the good sentences stand one with a wrong checksum, one cut off before its line end
    // and a binary frame. The cut-off one claims status V, so bRmcValid staying true shows that it
    // was not taken in.
    h.feed(rmc("120000") + gga("120000") + badSum + "$GPRMC,120000,V,5000.0" +
           binFrame(QByteArray(52, '\x07'), 1) + rmc("120001"));
    ASSERT_EQ(h.fixes.size(), 1);
    EXPECT_NEAR(h.fixes[0].dLat, 48 + 7.038 / 60, 1e-12);
    EXPECT_TRUE(h.fixes[0].bRmcValid);
}

TEST(ReaderEpochTest, GarbageFillingTheBufferIsDroppedAndReadingGoesOn)
{
    // The first has no sentence start at all, the second a start that never ends. In the third the
    // '$' is at offset 8190, so the unfinished sentence runs across the 8192 mark. Each is
    // followed directly by a good RMC, which must survive for the one expected fix.
    const QByteArray garbages[] = {
        QByteArray(9000, 'x'),
        "$" + QByteArray(9000, 'x'),
        QByteArray(8190, 'x') + "$GPGGA,12",
    };
    for (const QByteArray& garbage : garbages) {
        ReaderHarness h;
        h.feed(garbage + rmc("120000") + rmc("120001"));
        EXPECT_EQ(h.fixes.size(), 1);
    }
}

// A receiver that reboots sends void RMCs for some seconds: none of those epochs may publish the
// last position before the restart as a valid fix.
TEST(ReaderEpochTest, RestartPublishesNoValidFixUntilTheFirstGoodEpoch)
{
    const QByteArray gsa = nmea("GPGSA,A,3,03,07,,,,,,,,,,,2.5,1.3,2.1");
    // The latitude is a parameter so that the position after the restart (48 degrees 8.5 minutes)
    // can be told from the one before it (7.038 minutes).
    const auto goodEpoch = [&gsa](const char* time, const char* lat) {
        return nmea(QByteArray("GPGGA,") + time + "," + lat +
                    ",N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,") +
               gsa + kGsv +
               nmea(QByteArray("GPRMC,") + time + ",A," + lat +
                    ",N,01131.000,E,000.5,084.4,230314,003.1,W");
    };
    // Has a time but no date and no position. Its epochs are still published, as invalid fixes.
    const auto voidRmc = [](const char* time) {
        return nmea(QByteArray("GPRMC,") + time + ",V,,,,,,,,,,N");
    };
    QByteArray capture = goodEpoch("120000", "4807.038") + goodEpoch("120001", "4807.038") +
                         goodEpoch("120002", "4807.038");
    // The length of 11 is given because the noise begins with a zero byte, at which a plain C
    // string would end. The RMC after it has no time either, so it must not add an epoch.
    capture += QByteArray("\x00\xff\x13$GPG\x7f\r\n\xfe", 11) + "$GPRMC,,V,,,,,,,,,,N*53\r\n";
    for (const char* time : {"120003", "120004", "120005", "120006", "120007"})
        capture += voidRmc(time);
    capture += goodEpoch("120008", "4808.500") + goodEpoch("120009", "4808.500") +
               goodEpoch("120010", "4808.500") + voidRmc("120011");

    ReaderHarness h;
    h.feed(capture);
    // Three good epochs, five void ones and three good ones again; the void RMC of 120011 only
    // closes the last.
    ASSERT_EQ(h.fixes.size(), 11);
    for (int i = 0; i < h.fixes.size(); ++i) {
        const bool restarting = i >= 3 && i <= 7; // the epochs 120003 to 120007
        EXPECT_EQ(h.fixes[i].IsValidGpsData(), !restarting) << "fix " << i;
        if (restarting) {
            EXPECT_EQ(h.fixes[i].nFixMode, 1) << "fix " << i;
        }
    }
    // The first good epoch after the restart already carries the new position: 4808.500 is 48 +
    // 8.5 / 60 degrees.
    EXPECT_NEAR(h.fixes[8].dLat, 48 + 8.5 / 60, 1e-9);
    EXPECT_EQ(h.fixes[8].nTimeKey, 120008);
}

// Which sentences of one epoch make it a fix.
TEST(ReaderEpochTest, AnEpochIsAFixOnlyByItsOwnSentences)
{
    struct Case
    {
        const char* name;
        QByteArray epoch; // at 120001, after a good epoch at 120000
        bool valid;
    };
    const QByteArray voidRmc = nmea("GPRMC,120001,V,,,,,,,,,,N");
    // Where an epoch has both sentences the GGA decides: a good one outweighs a void RMC and a
    // lost one outweighs a good RMC. A good RMC is enough by itself, while time and satellites
    // never are.
    const Case cases[] = {
        {"void_rmc_only", voidRmc, false},
        {"void_rmc_with_good_gga", gga("120001") + voidRmc, true},
        {"void_rmc_with_lost_gga", gga("120001", "0") + voidRmc, false},
        {"good_rmc_only", rmc("120001"), true},
        {"good_rmc_with_lost_gga", gga("120001", "0") + rmc("120001"), false},
        {"time_and_satellites_only", nmea("GPZDA,120001,23,03,2014,00,00") + kGsv, false},
    };
    for (const Case& c : cases) {
        ReaderHarness h;
        // The good epoch in front leaves a valid position behind, which the tested epoch must not
        // borrow. ZDA closes it with a time and no position of its own.
        h.feed(gga("120000") + rmc("120000") + c.epoch + nmea("GPZDA,120002,23,03,2014,00,00"));
        ASSERT_EQ(h.fixes.size(), 2) << c.name;
        EXPECT_TRUE(h.fixes[0].IsValidGpsData()) << c.name;
        EXPECT_EQ(h.fixes[1].IsValidGpsData(), c.valid) << c.name;
    }
}

// GPS 5, Galileo 5 and BeiDou 5 are different satellites of one epoch.
TEST(ReaderEpochTest, SatellitesOfSeveralConstellationsKeepTheirOwnEntries)
{
    const QByteArray inView = nmea("GPGSV,1,1,03,05,10,100,40,07,11,110,41,12,12,120,42") +
                              nmea("GLGSV,1,1,02,70,20,200,30,71,21,210,31") +
                              nmea("GAGSV,1,1,02,05,30,300,35,07,31,310,36") +
                              nmea("GBGSV,1,1,02,05,40,040,25,07,41,041,26");
    struct Case
    {
        const char* name;
        QByteArray active;
    };
    // The same satellites are marked in two ways: in the first case by the system id in the last
    // GSA field, with a shared GN talker, in the second by the talker itself.
    const Case cases[] = {
        {"combined_talker_with_system_ids", nmea("GNGSA,A,3,05,07,,,,,,,,,,,1.0,0.6,0.8,1") +
                                                nmea("GNGSA,A,3,70,,,,,,,,,,,,1.0,0.6,0.8,2") +
                                                nmea("GNGSA,A,3,05,,,,,,,,,,,,1.0,0.6,0.8,3") +
                                                nmea("GNGSA,A,3,07,,,,,,,,,,,,1.0,0.6,0.8,4")},
        {"one_talker_per_system", nmea("GPGSA,A,3,05,07,,,,,,,,,,,1.0,0.6,0.8") +
                                      nmea("GLGSA,A,3,70,,,,,,,,,,,,1.0,0.6,0.8") +
                                      nmea("GAGSA,A,3,05,,,,,,,,,,,,1.0,0.6,0.8") +
                                      nmea("GBGSA,A,3,07,,,,,,,,,,,,1.0,0.6,0.8")},
    };
    struct Expected
    {
        int system;
        int number;
        int snr;
        bool used;
    };
    // In the order of the GSV sentences, since the loop below compares by position. Number 7 is
    // used for GPS and BeiDou but not for Galileo, so matching by number alone would mark too
    // many.
    const Expected expected[] = {
        {kSystemGps, 5, 40, true},       {kSystemGps, 7, 41, true},
        {kSystemGps, 12, 42, false},     {kSystemGlonass, 70, 30, true},
        {kSystemGlonass, 71, 31, false}, {kSystemGalileo, 5, 35, true},
        {kSystemGalileo, 7, 36, false},  {kSystemBeidou, 5, 25, false},
        {kSystemBeidou, 7, 26, true},
    };
    for (const Case& c : cases) {
        // GSA may come before the satellites it names are listed, so the marks must come out the
        // same in both orders.
        for (const bool activeFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (activeFirst ? " GSA first" : " GSV first"));
            ReaderHarness h;
            const QByteArray epoch = activeFirst ? c.active + inView : inView + c.active;
            // The RMC of 115959 supplies the date, so the GGA of 120000 already publishes that
            // second as fixes[0]. The tested epoch is fixes[1], closed by the GGA of 120001.
            h.feed(rmc("115959") + gga("120000") + epoch + rmc("120000") + gga("120001"));
            ASSERT_EQ(h.fixes.size(), 2);
            const QVector<PLANET_INFO>& planets = h.fixes[1].lstPlanet;
            ASSERT_EQ(planets.size(), std::size(expected));
            for (size_t i = 0; i < std::size(expected); ++i) {
                const PLANET_INFO& p = planets[static_cast<int>(i)];
                EXPECT_EQ(p.nSystem, expected[i].system) << i;
                EXPECT_EQ(p.nSatNum, expected[i].number) << i;
                EXPECT_EQ(p.nSnr, expected[i].snr) << i;
                EXPECT_EQ(p.bUsed, expected[i].used) << i;
            }
        }
    }
}

// Reads as the loop sees them: F failed, E succeeded with nothing, C brought a checked frame.
TEST(ReadFailuresTest, OnlyACheckedFrameStartsTheCountAgain)
{
    struct Case
    {
        const char* name;
        std::string reads;
        std::vector<size_t> reportedAt; // indexes of the reads that report no data
    };
    const std::string failed11(11, 'F');
    // The eleventh failure in a row reports, at index 10, and counting then begins anew, so the
    // next report is at 21. Empty answers neither count nor reset: with an E between failures the
    // eleventh F is at index 20. After ten failures the C at index 10 resets, which moves the
    // report from 11 to 21.
    const Case cases[] = {
        {"eleven_failed", failed11, {10}},
        {"twenty_two_failed", failed11 + failed11, {10, 21}},
        {"empty_answers_between_failures", "FEFEFEFEFEFEFEFEFEFEF", {20}},
        {"checked_frame_starts_again", "FFFFFFFFFFC" + failed11, {21}},
        {"empty_answers_alone", std::string(30, 'E'), {}},
    };
    for (const Case& c : cases) {
        CReadFailures failures;
        std::vector<size_t> reported;
        for (size_t i = 0; i < c.reads.size(); ++i) {
            if (failures.OnRead(c.reads[i] != 'F', c.reads[i] == 'C'))
                reported.push_back(i);
        }
        EXPECT_EQ(reported, c.reportedAt) << c.name;
    }
}

// Through the running thread, as a replay file is read ------------------------------------------

class ReplayFixture : public ::testing::Test
{
protected:
    // Replays the bytes through the reader thread until all of them were handled and it has ended.
    void replay(const QByteArray& bytes, const QString& recordPath = QString())
    {
        const QString path = m_root.writeFile("replay.nmea", bytes);
        CGpsAnaThread reader;
        reader.SetPacing({0, 1, 0});
        // Lives on the test thread while the signals come from the reader thread, so the handlers
        // are queued and run here when events are processed; fixes and events need no lock.
        QObject receiver;
        qint64 read = 0;
        QObject::connect(&reader, &CGpsAnaThread::GPSUpdated, &receiver,
                         [this](const CPGpsInfo& info) {
                             fixes.append(info);
                             events.append("fix");
                         });
        QObject::connect(&reader, &CGpsAnaThread::GPSBINUpdated, &receiver,
                         [&read](const QByteArray& raw) { read += raw.size(); });
        QObject::connect(&reader, &CGpsAnaThread::GPSStart, &receiver,
                         [this] { events.append("start"); });
        QObject::connect(&reader, &CGpsAnaThread::GPSStop, &receiver,
                         [this] { events.append("stop"); });
        // Null rather than empty is the test: leaving out the argument means no recording.
        if (!recordPath.isNull())
            reader.SetRecordGpsConfig(true, recordPath);
        ASSERT_TRUE(reader.InitGPS(path, 0, true));
        ASSERT_TRUE(sondrix::test::waitUntilReplayHandled(path, read));
        reader.RequestExit();
        ASSERT_TRUE(reader.wait(sondrix::test::kPatienceMs));
        // Delivers what the thread queued while ending, such as the empty fix and the stop;
        // without it these would be missing from the lists.
        QCoreApplication::processEvents();
    }

    sondrix::test::TempDeviceRoot m_root;
    QVector<CPGpsInfo> fixes;
    QStringList events;
};

TEST_F(ReplayFixture, GarbageThenGoodSentencesRecovers)
{
    // The "$" with 200 letters is a start that never completes and runs straight into the first
    // good RMC, which must still be found.
    replay(QByteArray(8192, '\x55') + "$" + QByteArray(200, 'z') + rmc("120000") + gga("120000") +
           rmc("120001") + gga("120001") + rmc("120002"));
    ASSERT_EQ(fixes.size(), 3); // two epochs and the empty fix at the end
    EXPECT_EQ(fixes[0].tmUtc.tm_sec, 0);
    EXPECT_EQ(fixes[1].tmUtc.tm_sec, 1);
    EXPECT_EQ(fixes[2].nFixMode, 1);
}

TEST_F(ReplayFixture, EndingPublishesAnEmptyFixBeforeStopping)
{
    replay(rmc("120000") + gga("120000") + rmc("120001"));
    // The first fix is the epoch of 120000, closed by the last RMC. The epoch of 120001 is still
    // open at the end and is not published; the empty fix comes instead, ahead of the stop, so
    // that consumers drop the old position.
    EXPECT_EQ(events, (QStringList{"start", "fix", "fix", "stop"}));
    ASSERT_EQ(fixes.size(), 2);
    EXPECT_TRUE(fixes[0].IsValidGpsData());
    EXPECT_FALSE(fixes[1].IsValidGpsData());
    EXPECT_EQ(fixes[1].dLat, 0);
    EXPECT_EQ(fixes[1].tmUtc.tm_year, 0);
}

TEST_F(ReplayFixture, RecordFileKeepsRecognisedFramesAsReceived)
{
    QByteArray badSum = gga("120000");
    badSum[badSum.size() - 3] = badSum[badSum.size() - 3] == '0' ? '1' : '0';
    const QByteArray unknown = nmea("GPHDT,274.07,T");
    // Mixes what belongs in the file with what does not. The bad checksum and the PASHR sentence
    // are kept, while the noise, the unknown HDT and the binary frame are left out.
    const QByteArray stream = "noise" + rmc("120000") + badSum + unknown +
                              binFrame(QByteArray(52, '\x07')) + "$PASHR,SNV,1\r\n" + rmc("120001");
    m_root.makeFolder("Storage Card");
    // Backslashes and lower case, while the folder was made as "Storage Card": the device path has
    // to be matched regardless of case.
    replay(stream, QStringLiteral("\\storage card\\RecGpsData.txt"));

    const QByteArray recorded =
        sondrix::test::readFile(m_root.filePath("Storage Card/RecGpsData.txt"));
    const QRegularExpression header("^\\r\\n//          New Record Time: \\d{4}-\\d{1,2}-\\d{1,2}, "
                                    "\\d{1,2}:\\d\\d:\\d\\d\\r\\n");
    // Latin-1 gives one character for each byte, so the matched length can serve as a byte offset
    // in recorded below.
    const QRegularExpressionMatch match = header.match(QString::fromLatin1(recorded));
    ASSERT_TRUE(match.hasMatch()) << recorded.left(80).toStdString();
    EXPECT_EQ(recorded.mid(match.capturedLength()),
              rmc("120000") + badSum + "$PASHR,SNV,1\r\n" + rmc("120001"));
    EXPECT_EQ(fixes.size(), 2); // the bad sentence reached the file but no fix
}

// The fallback file has the fixed name RecGpsData.txt, not the rec.txt that was asked for.
TEST_F(ReplayFixture, RecordFileFallsBackToTheRootWhenItsFolderIsMissing)
{
    replay(rmc("120000"), QStringLiteral("\\no such folder\\rec.txt"));
    const QByteArray recorded = sondrix::test::readFile(m_root.filePath("RecGpsData.txt"));
    EXPECT_TRUE(recorded.endsWith(rmc("120000"))) << recorded.toStdString();
}

TEST_F(ReplayFixture, MissingReplayFileFails)
{
    CGpsAnaThread reader;
    int failed = 0;
    // Connected without a receiver object, so the lambda runs directly during InitGPS and the
    // count is right without processing events.
    QObject::connect(&reader, &CGpsAnaThread::GPSFailed, [&failed] { ++failed; });
    EXPECT_FALSE(reader.InitGPS(m_root.filePath("missing.nmea"), 0, true));
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(reader.isRunning());
}

TEST_F(ReplayFixture, ExitWakesTheReaderFromItsPacing)
{
    // A minute of pacing after every step: an exit must not wait out any of it, nor handle the
    // rest of the read's epochs first.
    QByteArray stream;
    for (int second = 0; second < 10; ++second) {
        // Adds one digit to "12000", giving 120000 to 120009, so the loop cannot go past ten
        // seconds.
        const QByteArray time = QByteArray("12000") + QByteArray::number(second);
        stream += rmc(time.constData()) + gga(time.constData());
    }
    const QString path = m_root.writeFile("replay.nmea", stream);
    CGpsAnaThread reader;
    reader.SetPacing({60000, 60000, 60000});
    QObject receiver;
    QObject::connect(&reader, &CGpsAnaThread::GPSUpdated, &receiver,
                     [this](const CPGpsInfo& info) { fixes.append(info); });
    ASSERT_TRUE(reader.InitGPS(path, 0, true));
    QElapsedTimer timer;
    timer.start();
    // Events have to be processed while waiting, because the fix is queued to receiver on this
    // thread; the time limit keeps a silent reader from hanging the test.
    while (fixes.isEmpty() && timer.elapsed() < sondrix::test::kPatienceMs) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    ASSERT_EQ(fixes.size(), 1);
    reader.RequestExit();
    ASSERT_TRUE(reader.wait(sondrix::test::kPatienceMs));
    QCoreApplication::processEvents();
    // The file holds enough epochs for nine regular fixes, so a total of two shows that the rest
    // were dropped at the exit.
    ASSERT_EQ(fixes.size(), 2); // the first epoch, then the empty fix of the ending
    EXPECT_FALSE(fixes.last().IsValidGpsData());
}

} // namespace

} // namespace CGpsAnaThreadTest_cpp
