/*
 * Tests the ring file behind CTrackEx: creation, appending, wrapping, slicing, repair and backup.
 * Most tests write a point file byte by byte with the fixtures, open it through the class, then
 * compare two views: the slices in memory, which are in time order, and the decoded file, which is
 * in slot order. The log itself lies in the program folder, while backups go to the track folder
 * held by the shared settings.
 */
#include "tests/support/ClockBracket.h"
#include "tests/support/SmallCard.h"
#include "tests/tracks/LogFixtures.h"
#include "tracks/TrackEx.h"
#include "tracks/TrackHelpers.h"
#include "tracks/TrackMangSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace LogTrackTest_cpp {

using namespace sondrix::test;

namespace {

// Gives each test a fresh root and sets the track folder again, because the settings object is
// shared by the whole process and one test points it at a missing folder.
class LogTrackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root.root().makeFolder("Track");
        CTrackMangSet::Instance()->SetNdExtTrackPath("\\Track");
    }

    QString logPath() const { return root.path() + "/Program Files/app/Log.dat"; }
    QString backupPath(const QString& name = "TmpTk.bk") const
    {
        return root.path() + "/Track/" + name;
    }

    void writeLog(const QByteArray& bytes) const
    {
        root.root().writeFile("Program Files/app/Log.dat", bytes);
    }

    // Uses a non-fatal check since a function that returns a value cannot use ASSERT_TRUE; tests
    // that expect opening to fail build the log themselves.
    std::unique_ptr<CTrackEx> open(uint16_t capacity = 10000, bool overwrite = false) const
    {
        auto log = std::make_unique<CTrackEx>(capacity);
        log->SetFilePathEx("Log.dat", "LogHd.dat");
        log->SetOverWrt(overwrite);
        EXPECT_TRUE(log->OpenEx());
        return log;
    }

    // Joins the slices in order, which gives the points as a reader of the log sees them, wherever
    // their slots lie in the file.
    std::vector<int32_t> times(CTrackEx& log) const
    {
        std::vector<int32_t> out;
        for (int i = 0; i < log.GetSliceNum(); ++i)
            for (const TckPt& p : log.GetSliceTrace(i)->GetPtList())
                out.push_back(p.lTime);
        return out;
    }

    HarnexRoot root;
};

std::vector<TckPt> run(int32_t from, int count, int32_t step = 1)
{
    std::vector<TckPt> points;
    for (int i = 0; i < count; ++i)
        points.push_back(makePoint(30.0 + i * 1e-5, 120.0, from + i * step));
    return points;
}

} // namespace

TEST_F(LogTrackTest, OpeningWithoutFilesCreatesBoth)
{
    auto log = open();
    // An empty log is only its header, with start and count both 0.
    EXPECT_EQ(readFile(logPath()), QByteArray(4, '\0'));
    const QByteArray head = readFile(root.path() + "/Program Files/app/LogHd.dat");
    ASSERT_EQ(head.size(), 96);
    EXPECT_TRUE(head.startsWith("Dravonelk Trace H1.0"));
    EXPECT_EQ(log->GetPtCount(), 0u);
    EXPECT_EQ(log->GetStartTime(), 0);
    EXPECT_EQ(log->GetEndTime(), 0);
    EXPECT_EQ(log->GetSliceTrace(-1), nullptr);
    // Without points there is no slice at all, so even index 0 gives null.
    EXPECT_EQ(log->GetSliceTrace(0), nullptr);
}

TEST_F(LogTrackTest, AppendedBatchesLandInTheRingWithTheirCrc)
{
    auto log = open();
    const std::vector<TckPt> first = run(1000, 25);
    TckPtList batch(first.begin(), first.end());
    ASSERT_TRUE(log->AppendEx(batch));
    TckPtList second;
    for (const TckPt& p : run(1025, 7))
        second.push_back(p);
    ASSERT_TRUE(log->AppendEx(second));
    // AppendEx also stamps the CRC into the caller's points: computing it again must change
    // nothing, and it must not be 0.
    for (TckPt& p : batch) {
        const uint16_t crc = p.usCrc;
        StampTckPtCrc(p);
        EXPECT_EQ(p.usCrc, crc);
        EXPECT_NE(crc, 0);
    }
    const QByteArray bytes = readFile(logPath());
    EXPECT_EQ(bytes.size(), 4 + 48 * 32);
    const DecodedLog decoded = decodeLog(bytes);
    EXPECT_EQ(decoded.start, 0);
    EXPECT_EQ(decoded.count, 32);
    EXPECT_TRUE(decoded.everySlotChecks);
    EXPECT_EQ(decoded.records.back().lTime, 1031);

    TckPtList empty;
    EXPECT_FALSE(log->AppendEx(empty));
    // A batch as large as the whole ring is refused outright and, like an empty one, leaves the
    // file untouched.
    TckPtList tooMany(10000, makePoint(1, 1, 5));
    EXPECT_FALSE(log->AppendEx(tooMany));
    EXPECT_EQ(readFile(logPath()), bytes);
}

TEST_F(LogTrackTest, FullRingWithAndWithoutOverwrite)
{
    writeLog(logFile(0, run(100000, 9995)));
    {
        auto log = open(10000, true);
        TckPtList batch;
        for (const TckPt& p : run(200000, 10))
            batch.push_back(p);
        // With 9995 slots used, five points fill slots 9995 to 9999 and the other five replace
        // slots 0 to 4, so the oldest point is now in slot 5.
        ASSERT_TRUE(log->AppendEx(batch));
        const DecodedLog decoded = decodeLog(readFile(logPath()));
        EXPECT_EQ(decoded.start, 5);
        EXPECT_EQ(decoded.count, 10000);
        EXPECT_TRUE(decoded.everySlotChecks);
        EXPECT_EQ(decoded.records[9995].lTime, 200000);
        EXPECT_EQ(decoded.records[4].lTime, 200009);
        EXPECT_EQ(log->GetPtCount(), 10000u);
        EXPECT_EQ(times(*log).front(), 100005); // the five oldest left
        EXPECT_EQ(times(*log).back(), 200009);
        // A wrapped ring with start 9998 goes on at 9998.
        log->CloseEx();
    }
    // The same file is written again for the second half, after the first log has gone out of
    // scope.
    writeLog(logFile(0, run(100000, 9995)));
    {
        auto log = open(10000, false);
        TckPtList batch;
        for (const TckPt& p : run(200000, 10))
            batch.push_back(p);
        // A refusal here is not all or nothing: the points that fit, 200000 to 200004, are stored,
        // and start stays 0.
        EXPECT_FALSE(log->AppendEx(batch)); // five points did not fit: reported
        DecodedLog decoded = decodeLog(readFile(logPath()));
        EXPECT_EQ(decoded.start, 0);
        EXPECT_EQ(decoded.count, 10000);
        EXPECT_EQ(decoded.records.back().lTime, 200004);
        EXPECT_EQ(log->GetPtCount(), 10000u);
        const QByteArray before = readFile(logPath());
        TckPtList next;
        next.push_back(makePoint(1, 1, 300000));
        // Once the ring is full, nothing more is written.
        EXPECT_FALSE(log->AppendEx(next));
        EXPECT_EQ(readFile(logPath()), before);
    }
}

TEST_F(LogTrackTest, WrappedRingReadsInTimeOrder)
{
    std::vector<TckPt> records;
    for (int32_t t : {60, 70, 30, 40, 50})
        records.push_back(makePoint(1, 1, t));
    // Start 2 names the slot of the oldest point: reading goes 30, 40, 50 from slots 2 to 4, then
    // 60, 70 from slots 0 and 1.
    writeLog(logFile(2, records));
    auto log = open(5, true);
    EXPECT_EQ(times(*log), (std::vector<int32_t>{30, 40, 50, 60, 70}));
    EXPECT_EQ(log->GetSliceNum(), 1);
    TckPtList batch;
    for (int32_t t : {80, 90, 100, 110})
        batch.push_back(makePoint(1, 1, t));
    // The four points replace slots 2, 3, 4 and 0, which leaves 70 in slot 1 as the oldest.
    ASSERT_TRUE(log->AppendEx(batch));
    const DecodedLog decoded = decodeLog(readFile(logPath()));
    EXPECT_EQ(decoded.start, 1); // (2 + 4) mod 5
    EXPECT_EQ(times(*log), (std::vector<int32_t>{70, 80, 90, 100, 110}));
}

TEST_F(LogTrackTest, SlicesStartAtGapsOf1800Seconds)
{
    std::vector<TckPt> records;
    for (int32_t t : {10, 20, 1900, 1910, 3709, 5509})
        records.push_back(makePoint(1, 1, t));
    writeLog(logFile(0, records));
    auto log = open();
    // 1910 -> 3709 is 1799 s (same slice), 3709 -> 5509 exactly 1800 s (new slice).
    ASSERT_EQ(log->GetSliceNum(), 3);
    // The 1880 s from 20 to 1900 end the first slice after two points.
    EXPECT_EQ(log->GetSliceTrace(0)->GetPtList().size(), 2u);
    EXPECT_EQ(log->GetSliceTrace(1)->GetPtList().size(), 3u);
    EXPECT_EQ(log->GetStartTime(), 10);
    EXPECT_EQ(log->GetEndTime(), 5509);
}

TEST_F(LogTrackTest, DamagedLogIsBackedUpByteForByteAndRebuilt)
{
    const std::vector<TckPt> points = run(5000, 6, 10);
    // The flipped byte spoils the CRC of the third record, 5020. The stray byte shifts the last
    // two records off the 48-byte grid, so the repair has to find slots at odd offsets to keep
    // 5040 and 5050.
    QByteArray damaged = logFile(0, points);
    damaged[4 + 48 * 2 + 3] = static_cast<char>(damaged[4 + 48 * 2 + 3] ^ 0x40); // flipped byte
    damaged.insert(4 + 48 * 4, '\x7F');                                          // stray byte
    writeLog(damaged);
    // An older backup is there already: it is kept and the new one takes a free name.
    root.root().writeFile("Track/TmpTk.bk", "older backup");

    auto log = open();
    EXPECT_EQ(readFile(backupPath()), QByteArray("older backup"));
    EXPECT_EQ(readFile(backupPath("TmpTk-1.bk")), damaged);
    const DecodedLog rebuilt = decodeLog(readFile(logPath()));
    EXPECT_EQ(rebuilt.start, 0);
    EXPECT_EQ(rebuilt.count, 5);
    EXPECT_EQ(readFile(logPath()).size(), 4 + 48 * 5);
    EXPECT_TRUE(rebuilt.everySlotChecks);
    EXPECT_EQ(times(*log), (std::vector<int32_t>{5000, 5010, 5030, 5040, 5050}));
    // The lost record must vanish, not come back as a slot of zeros.
    for (const TckPt& p : rebuilt.records)
        EXPECT_FALSE(p.dLat == 0.0 && p.dLon == 0.0);
}

TEST_F(LogTrackTest, BadSlotInAConsistentFileNeverBecomesAPointAtZero)
{
    QByteArray bytes = logFile(0, run(7000, 3, 5));
    // Size and header agree here, so only the CRC gives the damage away; the changed bit is in the
    // longitude of the second record, 7005.
    bytes[4 + 48 + 10] = static_cast<char>(bytes[4 + 48 + 10] ^ 1);
    writeLog(bytes);
    auto log = open();
    EXPECT_EQ(times(*log), (std::vector<int32_t>{7000, 7010}));
    EXPECT_EQ(log->GetSliceNum(), 1);
    EXPECT_EQ(readFile(backupPath()), bytes);
    EXPECT_EQ(decodeLog(readFile(logPath())).count, 2);
}

TEST_F(LogTrackTest, DamagedLogStaysWhenItCannotBeMovedAside)
{
    CTrackMangSet::Instance()->SetNdExtTrackPath("\\Missing\\Track"); // cannot be created
    QByteArray damaged = logFile(0, run(5000, 2));
    damaged.append('x');
    writeLog(damaged);
    CTrackEx log;
    log.SetFilePathEx("Log.dat", "LogHd.dat");
    // Opening fails rather than rebuilding over bytes of which no copy could be made.
    EXPECT_FALSE(log.OpenEx());
    EXPECT_EQ(readFile(logPath()), damaged);
}

// Each recovery syncs its rebuilt log: the 1005 run on a small card (tmpfs, where syncs cost
// nothing) when the system allows one, else in the usual temporary folder.
TEST(LogBackups, RepeatedRecoveriesKeepOnlyTheNewestBackups)
{
    SONDRIX_PREFER_SMALL_CARD(32 * 1024 * 1024);
    HarnexRoot root;
    root.root().makeFolder("Track");
    CTrackMangSet::Instance()->SetNdExtTrackPath("\\Track");
    // Shares the start of the backups' names but has no number, so the clean-up must pass it over.
    root.root().writeFile("Track/TmpTk-notes.bk", "not a backup of ours");
    QByteArray damaged = logFile(0, run(5000, 2));
    damaged.append('x');
    // The first backup is TmpTk.bk and the last TmpTk-1004.bk. Going past 999 matters because
    // names sorted as text put 1000 before 999; the five newest must be picked by number.
    for (int recovery = 0; recovery < 1005; ++recovery) {
        root.root().writeFile("Program Files/app/Log.dat", damaged);
        // Built anew in each round, so the previous log is gone before the damaged file is written
        // again.
        CTrackEx log;
        log.SetFilePathEx("Log.dat", "LogHd.dat");
        ASSERT_TRUE(log.OpenEx()) << "recovery " << recovery;
        ASSERT_EQ(log.GetPtCount(), 2u) << "recovery " << recovery;
    }
    QStringList kept = QDir(root.path() + "/Track").entryList(QDir::Files);
    kept.sort();
    EXPECT_EQ(kept, (QStringList{"TmpTk-1000.bk", "TmpTk-1001.bk", "TmpTk-1002.bk", "TmpTk-1003.bk",
                                 "TmpTk-1004.bk", "TmpTk-notes.bk"}));
    EXPECT_EQ(readFile(root.path() + "/Track/TmpTk-1004.bk"), damaged);

    // Recording goes on after the last recovery.
    CTrackEx log;
    log.SetFilePathEx("Log.dat", "LogHd.dat");
    log.SetOverWrt(true);
    ASSERT_TRUE(log.OpenEx());
    const std::vector<TckPt> next = run(9000, 3);
    TckPtList more(next.begin(), next.end());
    EXPECT_TRUE(log.AppendEx(more));
    // The two points recovered last and the three new ones.
    EXPECT_EQ(log.GetPtCount(), 5u);
}

// Whatever the header claims, the whole slots with a good CRC are kept and the original bytes go
// to the backup. A header that counts two records over a file cut after the first yields one
// point, and a file with no good slot yields an empty log.
TEST_F(LogTrackTest, MalformedPointFiles)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
        std::vector<int32_t> times;
    } cases[] = {
        {"three bytes", QByteArray("\x01\x02\x03", 3), {}},
        {"start above count", logFile(4, run(10, 3)), {10, 11, 12}},
        {"count above the file", logFile(0, run(10, 2)).left(4 + 48), {10}},
        {"garbage", QByteArray(300, '\xAB'), {}},
        {"header claims 65535",
         QByteArray("\xFF\xFF\xFF\xFF", 4) + logSlot(makePoint(1, 1, 9)),
         {9}},
    };
    for (Case& c : cases) {
        writeLog(c.bytes);
        // With the folder emptied, each case's backup gets the plain name TmpTk.bk; an older one
        // would push it to a numbered name.
        QDir(root.path() + "/Track").removeRecursively();
        QDir().mkpath(root.path() + "/Track");
        auto log = open();
        EXPECT_EQ(times(*log), c.times) << c.what;
        const QByteArray rebuilt = readFile(logPath());
        EXPECT_EQ(rebuilt.size(), 4 + 48 * static_cast<qsizetype>(c.times.size())) << c.what;
        EXPECT_EQ(readFile(backupPath()), c.bytes) << c.what;
    }
}

TEST_F(LogTrackTest, RecentPointsAndClearing)
{
    const int32_t now = CurrentUtcSeconds();
    std::vector<TckPt> records;
    // Ages in seconds, on both sides of the 60 s asked for below.
    for (int32_t age : {120, 70, 40, 10})
        records.push_back(makePoint(1, 1, now - age));
    writeLog(logFile(0, records));
    auto log = open();
    // 60 s back from the second the log reads, however long after the test's it comes.
    TckPtList out{makePoint(9, 9, 1)};
    ClockBracket asked;
    log->GetTopPtLst(out, 60);
    asked.close();
    std::vector<int32_t> times;
    for (const TckPt& point : out)
        times.push_back(point.lTime);
    // The expected list is worked out for a given second. If the log reads its clock in the test's
    // own second, ages 40 and 10 qualify; 21 s later the first is 61 and drops out. The leading 1
    // is the point already in the list, which must stay in front.
    EXPECT_TRUE(asked.anySecond([&](qint64 second) {
        std::vector<int32_t> expected{1};
        for (const TckPt& record : records)
            if (second - record.lTime <= 60)
                expected.push_back(record.lTime);
        return times == expected;
    })) << testing::PrintToString(times);

    log->ClearAllSliceTrace();
    // Saving after the clearing brings the file back to a bare header of four zero bytes.
    EXPECT_TRUE(log->SaveSliceData());
    EXPECT_EQ(readFile(logPath()), QByteArray(4, '\0'));
    EXPECT_EQ(log->GetPtCount(), 0u);
}

} // namespace LogTrackTest_cpp
