/*
 * Drives the track manager end to end against a throwaway folder tree and checks both its answers
 * and the bytes it leaves on disk. The fixture resets the process-wide manager and settings before
 * each test, and plain callback functions report back through globals. A test first sets the
 * settings and any files it needs, then calls loadAndWait, and only then records, adds or lists
 * tracks. The log tests decode Log.dat, while the track tests write small GPX files and often
 * reopen them through a fresh CTrackProxy, so that a value must have reached the file to be seen.
 */
#include "platform/DevicePaths.h"
#include "platform/DiskSpace.h"
#include "tests/support/Patience.h"
#include "tests/tracks/LogFixtures.h"
#include "tracks/GPXTransmit.h"
#include "tracks/Track.h"
#include "tracks/TrackMan.h"
#include "tracks/TrackMangSet.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <cstring>

namespace ManagerTest_cpp {

using namespace sondrix::test;

namespace {

// The manager is handed plain functions that carry no object of their own, so what they see and
// answer is kept in globals. SetUp gives them fresh values, otherwise one test's points would be
// counted in the next.
std::vector<TckPt> g_shown;
// Atomic because the callback is not assumed to run on the test's thread; the thread it does run
// on is one of the things tested.
std::atomic<int> g_loadCalls{0};
std::atomic<bool> g_loadedOnOwnerThread{false};
QThread* g_ownerThread = nullptr;
bool g_cardRoom = true;
bool g_internalRoom = true;

void showPoint(const TckPt& p)
{
    g_shown.push_back(p);
}

void loadToMap()
{
    ++g_loadCalls;
    g_loadedOnOwnerThread = QThread::currentThread() == g_ownerThread;
}

// Answers from the two flags, so a test decides which store counts as full without touching a real
// disk.
bool hasSpace(bool card)
{
    return card ? g_cardRoom : g_internalRoom;
}

class ManagerTest : public ::testing::Test
{
protected:
    // The manager outlives each test, so whatever an earlier one left running is stopped first:
    // the loading, then the recording, then the log file. Only then is it initialised and pointed
    // at folders under the new root. The callbacks go in last, after the globals they use have
    // been reset.
    void SetUp() override
    {
        manager = CTrackMan::Instance();
        manager->StopLoadDataToMapThread();
        manager->Stop();
        manager->GetLogTrack()->CloseEx();
        manager->Init();
        settings = CTrackMangSet::Instance();
        settings->Init();
        root.root().makeFolder("UserData");
        settings->SetNdUserDataPath("\\UserData");
        settings->SetNdExtTrackPath("\\UserData\\Track");
        settings->SetNdTmpTrackAutoSavePath("\\UserData\\Tmp");
        settings->SetStoreTrkPlace(StoreTrackInternal);
        g_shown.clear();
        g_loadCalls = 0;
        g_cardRoom = g_internalRoom = true;
        g_ownerThread = QThread::currentThread();
        manager->SetTmpTrackPtShowInMapCallFun(showPoint);
        manager->SetLoadTrackToMapCallFun(loadToMap);
        manager->SetIsHasEnoughSpaceCallFun(hasSpace);
    }

    // The log file lies under root, which is destroyed with the fixture right after this. The
    // manager lives on, so it has to let go of the file here.
    void TearDown() override
    {
        manager->StopLoadDataToMapThread();
        manager->Stop();
        manager->GetLogTrack()->CloseEx();
    }

    // Starts the load and keeps this thread's event loop turning until the manager reports that it
    // is done. Sleeping instead would hold back anything queued for this thread, and loadToMap is
    // expected to run here. A timeout fails the test, but the ASSERT leaves only this helper, so
    // the caller's next lines still run.
    void loadAndWait()
    {
        CTrackMan::LoadData(); // static, as the framework calls it
        QElapsedTimer timer;
        timer.start();
        while (manager->IsLoadingDataToMap() && timer.elapsed() < sondrix::test::kPatienceMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(manager->IsLoadingDataToMap());
    }

    QString trackFolder() const { return root.path() + "/UserData/Track"; }

    // Writes a real track file through CGPXTransmit and then dates it. Points lie 0.0001 degrees
    // of latitude apart and one second apart from time 1000, so equal arguments give equal
    // content. The folder must exist already.
    void writeGpx(const QString& fileName, const char* innerName, int points, qint64 mtime,
                  bool visible = true)
    {
        TckPtList list;
        for (int i = 0; i < points; ++i)
            list.push_back(makePoint(30 + i * 1e-4, 120, 1000 + i));
        TckInfo info;
        std::strncpy(info.szName, innerName, 32);
        info.iCount = points;
        info.bVisible = visible;
        // Only the address is handed over, so list has to stay alive until WriteTrkFile returns.
        info.pPtList = &list;
        CGPXTransmit transmit;
        transmit.SetTrkInfo(&info);
        const QString path = trackFolder() + "/" + fileName;
        ASSERT_TRUE(transmit.WriteTrkFile(path.toStdU16String()));
        // The date is set after writing, because writing would move it to the present. ReadWrite
        // opens the file without emptying it, and setFileTime needs an open file.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(mtime),
                                     QFileDevice::FileModificationTime));
    }

    HarnexRoot root;
    CTrackMan* manager = nullptr;
    CTrackMangSet* settings = nullptr;
};

} // namespace

// 75 fixes make one full batch of 60 and 15 more that are still held, so the exact size below
// proves that Stop writes the remainder too.
TEST_F(ManagerTest, RecordingFillsTheLogExactly)
{
    settings->SetTrackRecordMode(RecTrackByTime, 3, 1);
    loadAndWait();
    EXPECT_EQ(g_loadCalls, 1);
    EXPECT_TRUE(g_loadedOnOwnerThread);
    ASSERT_TRUE(manager->Start());
    // A second Start while recording is refused, as is a second Stop further down.
    EXPECT_FALSE(manager->Start());
    for (int i = 0; i < 75; ++i)
        EXPECT_TRUE(manager->SaveToTempTrack(makePoint(30 + i * 1e-5, 120, 5000 + i, 1, 1)));
    EXPECT_EQ(g_shown.size(), 75u);
    ASSERT_TRUE(manager->Stop());
    EXPECT_FALSE(manager->Stop());

    const QByteArray bytes = readFile(root.path() + "/Program Files/app/Log.dat");
    // Four bytes at the front and 48 for each point: 4 + 48 * 75 = 3604.
    EXPECT_EQ(bytes.size(), 4 + 48 * 75);
    const DecodedLog log = decodeLog(bytes);
    EXPECT_EQ(log.count, 75);
    EXPECT_TRUE(log.everySlotChecks);
    EXPECT_EQ(readFile(root.path() + "/Program Files/app/LogHd.dat").size(), 96);
    // The log takes 10000 points, so 75 of them fill 75 / 10000 = 0.0075 of it.
    EXPECT_NEAR(manager->GetSpaceRate(), 0.0075, 1e-12);
}

// Ten fixes 0.0001 degrees of longitude apart at latitude 30 are steps of about 9.6 m, some 87 m
// in all and far below the 1000 m asked for. Only the first fix is stored on the way; the last
// one, time 5009, gets in because Stop stores the unfinished stretch.
TEST_F(ManagerTest, StopKeepsTheLastStretchOfADistanceRecording)
{
    settings->SetTrackRecordMode(RecTrackByDistance, 1000, 1);
    loadAndWait();
    ASSERT_TRUE(manager->Start());
    for (int i = 0; i < 10; ++i)
        manager->SaveToTempTrack(makePoint(30, 120 + i * 1e-4, 5000 + i, 0, 1));
    ASSERT_TRUE(manager->Stop());
    const DecodedLog log = decodeLog(readFile(root.path() + "/Program Files/app/Log.dat"));
    ASSERT_EQ(log.count, 2);
    EXPECT_EQ(log.records[0].lTime, 5000);
    EXPECT_EQ(log.records[1].lTime, 5009);
}

// The program's end releases the manager while it records: the points the strategy still held,
// and the stretch it was measuring, are in the point file as a Stop leaves them.
TEST_F(ManagerTest, ReleaseAtTheEndStoresWhatAStopStores)
{
    struct Case
    {
        EnumRecTrack mode;
        int distance;
        int time;
        int fixes;
        // Points expected in the file afterwards. The two distance-based cases give 2, the first
        // fix and the last, since their ten fixes never cover 1000 m.
        int stored;
    } const cases[] = {
        {RecTrackByTime, 1, 1, 40, 40}, // a batch is 60: all 40 still held
        {RecTrackByDistance, 1000, 1, 10, 2},
        {RecTrackAuto, 1000, 60, 10, 2},
    };
    const QString logPath = root.path() + "/Program Files/app/Log.dat";
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        settings->SetTrackRecordMode(c.mode, c.distance, c.time);
        QByteArray afterStop;
        // The order matters: the Stop run comes first and fills afterStop, which the release run
        // is then compared with byte for byte.
        for (const bool release : {false, true}) {
            SCOPED_TRACE(release ? "release" : "stop");
            loadAndWait();
            // Empties the log and writes that to disk, so that both runs start from zero points
            // and their files can be compared.
            manager->GetLogTrack()->ClearAllSliceTrace();
            ASSERT_TRUE(manager->GetLogTrack()->SaveSliceData());
            ASSERT_TRUE(manager->Start());
            for (int i = 0; i < c.fixes; ++i)
                manager->SaveToTempTrack(makePoint(30, 120 + i * 1e-4, 5000 + i, 0, 1));
            // Nothing has reached the file yet, so every point found later was written by the Stop
            // or the release itself.
            EXPECT_EQ(decodeLog(readFile(logPath)).count, 0);
            if (release) {
                // The old pointer is dead after the release, so the fixture's member must be
                // fetched again before TearDown uses it. The callbacks were set on the released
                // manager and are given to the new one.
                CTrackMan::ReleaseInstance();
                manager = CTrackMan::Instance();
                manager->SetTmpTrackPtShowInMapCallFun(showPoint);
                manager->SetLoadTrackToMapCallFun(loadToMap);
                manager->SetIsHasEnoughSpaceCallFun(hasSpace);
            } else {
                ASSERT_TRUE(manager->Stop());
                manager->GetLogTrack()->CloseEx();
            }
            const QByteArray bytes = readFile(logPath);
            const DecodedLog log = decodeLog(bytes);
            ASSERT_EQ(log.count, c.stored);
            EXPECT_EQ(bytes.size(), 4 + 48 * c.stored);
            EXPECT_TRUE(log.everySlotChecks);
            // The fixes are numbered from 5000, so the last of 40 has time 5039 and the last of 10
            // has time 5009.
            EXPECT_EQ(log.records.back().lTime, 5000 + c.fixes - 1);
            if (release) {
                EXPECT_EQ(bytes, afterStop);
            } else {
                afterStop = bytes;
            }
        }
    }
}

// A mode outside the known ones lets Start return true without starting anything: isStart stays
// false, fixes are dropped without being shown, and Stop has nothing to stop. FlushOut still
// succeeds, as nothing is waiting.
TEST_F(ManagerTest, RecordingEdgeCases)
{
    settings->SetTrackRecordMode(static_cast<EnumRecTrack>(5), 3, 1);
    loadAndWait();
    EXPECT_TRUE(manager->Start());
    EXPECT_FALSE(manager->isStart());
    manager->SaveToTempTrack(makePoint(1, 1, 100));
    EXPECT_TRUE(g_shown.empty());
    EXPECT_FALSE(manager->Stop());
    EXPECT_TRUE(manager->FlushOut());

    // A fix that arrives while the loading flag is set is neither stored nor shown.
    settings->SetTrackRecordMode(RecTrackByTime, 3, 1);
    // Init is run again with no load after it, which leaves the manager in the loading state while
    // Start is called.
    manager->Init();
    manager->SetTmpTrackPtShowInMapCallFun(showPoint);
    ASSERT_TRUE(manager->Start());
    manager->SaveToTempTrack(makePoint(1, 1, 100));
    EXPECT_TRUE(g_shown.empty());
}

// Loading and Start both go through without a usable log file. The failure shows only when a batch
// is written, and with a hold limit of 1 that is the very first fix.
TEST_F(ManagerTest, AFailingLogIsReported)
{
    settings->SetTrackRecordMode(RecTrackByTime, 60, 60); // hold limit 1: every fix is a batch
    root.root().makeFolder("Program Files/app/Log.dat");  // a folder where the file should be
    loadAndWait();
    EXPECT_FALSE(manager->GetLogTrack()->IsOpen());
    ASSERT_TRUE(manager->Start());
    EXPECT_FALSE(manager->SaveToTempTrack(makePoint(1, 1, 100)));
}

// The table fixes how the wish and the room combine. StoreTrackCard never falls back: a full or
// absent card gives false. StoreTrackCardWhenRoom turns to internal memory in both situations.
// StoreTrackInternal ignores the card, so it fails when internal memory is full even if a card is
// present.
TEST_F(ManagerTest, StoragePlace)
{
    struct Case
    {
        bool card, cardRoom;
        EnumStoreTrack wanted;
        bool internalRoom;
        bool result, onCard;
    } cases[] = {
        {true, true, StoreTrackCard, false, true, true},
        {true, true, StoreTrackCardWhenRoom, false, true, true},
        {true, true, StoreTrackInternal, true, true, false},
        {true, false, StoreTrackCardWhenRoom, true, true, false},
        {true, false, StoreTrackCard, true, false, false},
        {false, true, StoreTrackCardWhenRoom, true, true, false},
        {false, true, StoreTrackCard, true, false, false},
        {true, false, StoreTrackInternal, false, false, false},
    };
    for (const Case& c : cases) {
        settings->SetbHasSdCard(c.card);
        settings->SetStoreTrkPlace(c.wanted);
        g_cardRoom = c.cardRoom;
        g_internalRoom = c.internalRoom;
        bool onCard = false;
        EXPECT_EQ(manager->GetStoragePlace(onCard), c.result);
        EXPECT_EQ(onCard, c.onCard);
    }
    // Without a callback nobody can vouch for the space, and the answer is false.
    manager->SetIsHasEnoughSpaceCallFun(nullptr);
    bool onCard = false;
    EXPECT_FALSE(manager->GetStoragePlace(onCard));
}

// The space callback answers for the projects folder; the folder the track files go to is
// measured as well, on its own volume: a store whose track folder is short is not chosen.
TEST_F(ManagerTest, StoragePlaceMeasuresTheTrackFolderToo)
{
    root.root().makeFolder("Storage Card/UserData");
    settings->SetSdExtTrackPath("\\Storage Card\\UserData\\Track");
    settings->SetbHasSdCard(true);
    settings->SetStoreTrkPlace(StoreTrackCardWhenRoom);
    // Free space is faked through an override file in the devices folder. The callback keeps
    // saying yes for both stores, as SetUp left it, so only this file can change the result.
    const QString overrides =
        platform::devicesFolder() + QLatin1Char('/') + platform::freeSpaceOverrideFile();
    struct Case
    {
        const char* shortFolders; // device folders with 1 MiB free, one a line
        bool result, onCard;
    } cases[] = {
        {"", true, true},
        {"\\Storage Card\\UserData", true, false},
        {"\\Storage Card\\UserData\n\\UserData", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortFolders);
        QByteArray lines;
        for (const QString& folder :
             QString::fromLatin1(c.shortFolders).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines += platform::nativePath(folder).toUtf8() + "\t1048576\n";
        QDir().mkpath(QFileInfo(overrides).path());
        QFile file(overrides);
        // Truncate drops the previous case's lines; the first case leaves an empty file, which
        // overrides nothing.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines);
        // Closed before the question is asked, so that the lines are on disk and not still in the
        // buffer.
        file.close();
        // Starts as the opposite of what is expected, so the check passes only if GetStoragePlace
        // really sets it.
        bool onCard = !c.onCard;
        EXPECT_EQ(manager->GetStoragePlace(onCard), c.result);
        if (c.result) {
            EXPECT_EQ(onCard, c.onCard);
        }
    }
}

TEST_F(ManagerTest, ScanListsTenVisibleRepairedTracksNewestFirst)
{
    root.root().makeFolder("UserData/Track");
    // Each file gets its own second, so the newest-first order has no ties to settle.
    const qint64 base = 1600000000;
    writeGpx("a.GPX", "Upper", 3, base + 1);
    writeGpx("b.gpx", "Walk", 3, base + 2);
    writeGpx("c.gpx", "Walk", 3, base + 3);
    writeGpx("d.gpx", "Walk", 3, base + 4);
    writeGpx("e.gpx", "a?b", 3, base + 5);
    writeGpx("f.gpx", "", 2, base + 6); // takes its 40-byte file name below
    QFile::rename(trackFolder() + "/f.gpx",
                  trackFolder() + "/0123456789012345678901234567890123456789.gpx");
    QFile f(trackFolder() + "/0123456789012345678901234567890123456789.gpx");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::fromSecsSinceEpoch(base + 6), QFileDevice::FileModificationTime);
    f.close();
    writeGpx("g.gpx", "Seven", 1, base + 7);
    writeGpx("h.gpx", "Eight", 1, base + 8);
    writeGpx("i.gpx", "Nine", 1, base + 9);
    writeGpx("j.gpx", "Ten", 1, base + 10);
    writeGpx("k.gpx", "Eleven", 1, base + 11);
    writeGpx("empty.gpx", "Empty", 0, base + 12); // a track without points is not listed
    root.root().writeFile("UserData/Track/notes.gpx", "not a track at all");
    root.root().writeFile("UserData/Track/readme.txt", "ignored");
    // Hashes taken before the load show later that names are repaired in the list only and the
    // files stay as they were.
    const auto before = hashTree(trackFolder());

    loadAndWait();
    // Eleven files hold points and are listed, all of them asking to be visible, but only ten may
    // be.
    ASSERT_EQ(manager->GetCnt(), 11u);
    EXPECT_EQ(manager->GetVisibleTrkCnt(), 10);
    std::vector<std::string> names;
    for (unsigned long i = 0; i < manager->GetCnt(); ++i)
        names.push_back(manager->GetTrack(i)->GetName());
    // Repairs follow the list order, newest first: d.gpx keeps "Walk", the older c.gpx becomes
    // "Walk_1" and b.gpx "Walk_2". The question mark in "a?b" turns into an underscore. The track
    // without a name takes its file name, cut from 40 bytes to 32.
    const std::vector<std::string> expected = {
        "Eleven", "Ten",  "Nine",   "Eight",  "Seven", "01234567890123456789012345678901",
        "a_b",    "Walk", "Walk_1", "Walk_2", "Upper"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(hashTree(trackFolder()), before);
    // Counts files, not listed tracks: the eleven, empty.gpx and notes.gpx. The upper-case a.GPX
    // is included, readme.txt is not.
    EXPECT_EQ(manager->GetTrackFiles().size(), 13u);

    // Lookup by name ignores case, while GetTrackSel answers -1 for the same text. An index equal
    // to the count gives null.
    EXPECT_NE(manager->GetTrack(std::string("WALK")), nullptr);
    EXPECT_EQ(manager->GetTrackSel("WALK"), -1);
    EXPECT_EQ(manager->GetTrack(manager->GetCnt()), nullptr);
    EXPECT_EQ(manager->GetUseable(), 9);
}

TEST_F(ManagerTest, AddedTracksNeverReplaceFiles)
{
    root.root().makeFolder("UserData/Track");
    loadAndWait();
    CTrack track;
    track.SetName("Walk");
    track.AppendPt(makePoint(1, 1, 100), true);
    track.AppendPt(makePoint(1, 1.001, 160), true);
    // Written after the load, so the manager's list knows nothing of this file and AddTrack has to
    // notice it on disk. The new track moves aside to Walk_1.gpx.
    root.root().writeFile("UserData/Track/Walk.gpx", "someone else's file");
    ASSERT_TRUE(manager->AddTrack(track));
    EXPECT_EQ(readFile(trackFolder() + "/Walk.gpx"), QByteArray("someone else's file"));
    CTrackProxy* proxy = manager->GetTrack(std::string("Walk"));
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetTrkFileName(), "Walk_1");
    EXPECT_TRUE(QFileInfo::exists(trackFolder() + "/Walk_1.gpx"));
    EXPECT_FALSE(manager->AddTrack(track)); // same name listed: the new file is not kept listed

    // A rename onto an existing name fails and both files stay.
    const QByteArray mine = readFile(trackFolder() + "/Walk_1.gpx");
    EXPECT_FALSE(proxy->SetTrkFileName("Walk"));
    EXPECT_EQ(readFile(trackFolder() + "/Walk.gpx"), QByteArray("someone else's file"));
    EXPECT_EQ(readFile(trackFolder() + "/Walk_1.gpx"), mine);
    // A name that would lead out of the track folder is refused.
    EXPECT_FALSE(proxy->SetTrkFileName("../escape"));
    EXPECT_TRUE(proxy->SetTrkFileName("Renamed"));
    EXPECT_EQ(readFile(trackFolder() + "/Renamed.gpx"), mine);
    // Renaming the file leaves the track's own name alone; the two are independent.
    EXPECT_EQ(proxy->GetName(), "Walk");

    // Automatic saves within one second get names of their own.
    TckPtList none;
    // An empty list is accepted and still produces a file.
    ASSERT_TRUE(manager->SaveTempTrkToTrack(none));
    ASSERT_TRUE(manager->SaveTempTrkToTrack(none));
    const QStringList saved =
        QDir(root.path() + "/UserData/Tmp").entryList({"AutoSaveTrk-*.gpx"}, QDir::Files);
    EXPECT_EQ(saved.size(), 2);

    // The track is found by its own name, but the file removed is the one it owns now,
    // Renamed.gpx. Walk.gpx only happens to match the name. Do not use proxy after this.
    manager->DelTrack(std::string("Walk"));
    EXPECT_FALSE(QFileInfo::exists(trackFolder() + "/Renamed.gpx"));
    EXPECT_TRUE(QFileInfo::exists(trackFolder() + "/Walk.gpx")); // not ours: stays
}

// Changing the name and colour rewrites the head of a file with segments of two points and one.
// All three points and both segments must survive, and the file keeps its name "two" although the
// track is now "renamed".
TEST_F(ManagerTest, HeadRewriteKeepsEverySegment)
{
    root.root().makeFolder("UserData/Track");
    root.root().writeFile(
        "UserData/Track/two.gpx",
        "<gpx><trk><name>two</name><trkseg><trkpt lat=\"1\" lon=\"2\"/><trkpt lat=\"1.1\" "
        "lon=\"2\"/></trkseg><trkseg><trkpt lat=\"3\" lon=\"4\"/></trkseg></trk></gpx>");
    loadAndWait();
    CTrackProxy* proxy = manager->GetTrack(0ul);
    ASSERT_NE(proxy, nullptr);
    proxy->SetName("renamed");
    proxy->SetColor(0x123456);
    ASSERT_TRUE(proxy->SaveTrackData());
    CTrackProxy reread(proxy->GetTrackPath());
    EXPECT_EQ(reread.GetName(), "renamed");
    EXPECT_EQ(reread.GetTrkFileName(), "two");
    TckPtList points;
    reread.GetPtList(points);
    EXPECT_EQ(points.size(), 3u);
    EXPECT_EQ(readFile(trackFolder() + "/two.gpx").count("<trkseg>"), 2);
}

// A save states the number of points it actually writes, whatever the file claimed. In the first
// case the file says 3, but latitude 91 is impossible and that point is dropped, so 2 is written.
TEST_F(ManagerTest, HeadRewriteCountsThePointsItWrites)
{
    struct Case
    {
        const char* name;
        const char* number; // null: no count in the file
        const char* points;
        int written;
    };
    const char* sound = "<trkpt lat=\"1\" lon=\"2\"/><trkpt lat=\"1.1\" lon=\"2\"/>";
    const Case cases[] = {
        {"an impossible point beside two sound ones", "3", "<trkpt lat=\"91\" lon=\"2\"/>", 2},
        {"a count too high", "5", "", 2},
        {"no count", nullptr, "<trkpt lat=\"1.2\" lon=\"2\"/>", 3},
        {"a count that is no number", "three", "", 2},
    };
    root.root().makeFolder("UserData/Track");
    for (const Case& c : cases) {
        const QByteArray number =
            c.number ? QByteArray("<number>") + c.number + "</number>" : QByteArray();
        root.root().writeFile("UserData/Track/other.gpx", "<gpx><trk><name>other</name>" + number +
                                                              "<trkseg>" + sound + c.points +
                                                              "</trkseg></trk></gpx>");
        CTrackProxy proxy(std::string("\\UserData\\Track\\other.gpx"));
        ASSERT_TRUE(proxy.Load(nullptr)) << c.name; // the head, as the track page reads it
        proxy.SetColor(0x123456);
        ASSERT_TRUE(proxy.SaveTrackData()) << c.name;
        // The proxy that saved must show the new count as well, not only one that reads the file
        // afresh.
        EXPECT_EQ(proxy.GetPtCount(), static_cast<uint32_t>(c.written)) << c.name;

        const QByteArray written = readFile(trackFolder() + "/other.gpx");
        EXPECT_EQ(written.count("<trkpt"), c.written) << c.name;
        EXPECT_TRUE(written.contains("<number>" + QByteArray::number(c.written) + "</number>"))
            << c.name << "\n"
            << written.toStdString();
        CTrackProxy reread(proxy.GetTrackPath());
        EXPECT_EQ(reread.GetPtCount(), static_cast<uint32_t>(c.written)) << c.name;
    }
}

TEST_F(ManagerTest, HeadValuesAFileDoesNotStateAreWhatItsPointsGive)
{
    // Along one meridian 0.03 degrees: 108 arc-minutes of 1852 m each on the program's sphere.
    const char* meridian = "<trkpt lat=\"30.00\" lon=\"114\">%1</trkpt>"
                           "<trkpt lat=\"30.01\" lon=\"114\">%2</trkpt>"
                           "<trkpt lat=\"30.03\" lon=\"114\">%3</trkpt>";
    // 0.03 degrees are 1.8 arc-minutes, and 1.8 * 1852 = 3333.6 m. The two legs, 0.01 and 0.02
    // degrees, add up to this.
    const double metres = 0.03 * 60 * 1852;
    const auto utc = [](const char* text) {
        return static_cast<int32_t>(
            QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toSecsSinceEpoch());
    };
    struct Case
    {
        const char* name;
        const char* head; // inside trk, before trkseg
        const char* times[3];
        uint32_t count;
        int32_t start;
        int32_t end;
    };
    // A value stated in the head wins on reading, and a missing one comes from the points. The
    // second case therefore reports 5 points and the 08:00 start although the file has three
    // points from 09:00 on, while its end, not stated, is the last point's 10:15. Points without
    // times give 0 for both.
    const Case cases[] = {
        {"no head values",
         "",
         {"2014-07-03T09:00:00Z", "2014-07-03T09:05:07Z", "2014-07-03T10:15:00Z"},
         3,
         utc("2014-07-03T09:00:00Z"),
         utc("2014-07-03T10:15:00Z")},
        {"a stated count and start kept",
         "<number>5</number><extensions><starttime>2014-07-03T08:00:00Z</starttime></extensions>",
         {"2014-07-03T09:00:00Z", "2014-07-03T09:05:07Z", "2014-07-03T10:15:00Z"},
         5,
         utc("2014-07-03T08:00:00Z"),
         utc("2014-07-03T10:15:00Z")},
        {"points without times", "", {"", "", ""}, 3, 0, 0},
    };
    root.root().makeFolder("UserData/Track");
    const std::string path = "\\UserData\\Track\\other.gpx";
    for (const Case& c : cases) {
        QString points = QString::fromLatin1(meridian);
        // Each arg call fills the lowest marker still left, so the three passes fill %1, %2 and %3
        // in turn. An empty time removes the marker and leaves a point without a time element.
        for (const char* time : c.times)
            points = points.arg(*time ? QStringLiteral("<time>%1</time>").arg(QLatin1String(time))
                                      : QString());
        root.root().writeFile("UserData/Track/other.gpx",
                              QByteArray("<gpx version=\"1.0\"><trk><name>other</name>") + c.head +
                                  "<trkseg>" + points.toLatin1() + "</trkseg></trk></gpx>");
        // As the track page shows a track: its points read, then the values. They come from that
        // reading; the file is not read for them again (it is away meanwhile).
        CTrackProxy shown(path);
        ASSERT_TRUE(shown.Load(nullptr)) << c.name;
        TckPtList read;
        shown.GetPtList(read);
        ASSERT_EQ(read.size(), 3u) << c.name;
        const QString file = trackFolder() + "/other.gpx";
        ASSERT_TRUE(QFile::rename(file, file + ".away")) << c.name;
        // Asked twice, so that an answer which changes once it has been worked out would be
        // caught.
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(shown.GetPtCount(), c.count) << c.name;
            EXPECT_NEAR(shown.GetLength(), metres, 1e-6) << c.name;
            EXPECT_EQ(shown.GetStartTime(), c.start) << c.name;
            EXPECT_EQ(shown.GetEndTime(), c.end) << c.name;
        }
        ASSERT_TRUE(QFile::rename(file + ".away", file)) << c.name;

        // As the track page asks, after the scan read the head.
        CTrackProxy asked(path);
        // Unlike above, the test does not read the points before asking, and the file is back in
        // place, so the same values have to be found from there.
        ASSERT_TRUE(asked.Load(nullptr)) << c.name;
        EXPECT_EQ(asked.GetPtCount(), c.count) << c.name;
        EXPECT_NEAR(asked.GetLength(), metres, 1e-6) << c.name;
        EXPECT_EQ(asked.GetStartTime(), c.start) << c.name;
        EXPECT_EQ(asked.GetEndTime(), c.end) << c.name;

        // A rewrite of a head nobody asked for states the same.
        CTrackProxy saved(path);
        ASSERT_TRUE(saved.Load(nullptr)) << c.name;
        saved.SetColor(0x123456);
        ASSERT_TRUE(saved.SaveTrackData()) << c.name;
        const QByteArray written = readFile(trackFolder() + "/other.gpx");
        // Always 3, even where the head stated 5: a save counts the points. The stated start time,
        // in contrast, is kept.
        EXPECT_TRUE(written.contains("<number>3</number>")) << c.name;
        // The length is narrowed to float before it is printed, so 3333.6 appears as 3333.600098.
        // The reread below allows 1e-3 for that reason, where the values worked out directly must
        // agree within 1e-6.
        const QByteArray length = QByteArray::number(double(static_cast<float>(metres)), 'f', 6);
        EXPECT_TRUE(written.contains("<length>" + length + "</length>")) << c.name << "\n"
                                                                         << written.toStdString();
        CTrackProxy reread(path);
        EXPECT_EQ(reread.GetPtCount(), 3u) << c.name;
        EXPECT_NEAR(reread.GetLength(), metres, 1e-3) << c.name;
        EXPECT_EQ(reread.GetStartTime(), c.start) << c.name;
        EXPECT_EQ(reread.GetEndTime(), c.end) << c.name;
        EXPECT_EQ(reread.GetColor(), 0x123456u) << c.name;
    }
}

TEST_F(ManagerTest, AFullLogIsSavedAsATrackBeforeItWraps)
{
    std::vector<TckPt> records;
    // 9999 points, one short of the 10000 the log takes, laid out on a grid of 100 by 100. Their
    // times run from 10000 to 19998, so the fix at 50000 stands out as the newest.
    for (int i = 0; i < 9999; ++i)
        records.push_back(makePoint(30 + (i % 100) * 1e-4, 120 + (i / 100) * 1e-4, 10000 + i));
    // In place before loadAndWait, which is what brings these points into the manager's log.
    root.root().writeFile("Program Files/app/Log.dat", logFile(0, records));
    settings->SetTmpTkIsSaveInFull(true);
    settings->SetTmpTkStartPos(0);
    settings->SetTrackRecordMode(RecTrackByTime, 3, 61); // every kept fix is a batch of its own
    loadAndWait();
    ASSERT_EQ(manager->GetLogTrack()->GetPtCount(), 9999u);
    ASSERT_TRUE(manager->Start());
    EXPECT_TRUE(manager->SaveToTempTrack(makePoint(31, 121, 50000)));
    const QStringList saved =
        QDir(root.path() + "/UserData/Tmp").entryList({"AutoSaveTrk-*.gpx"}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    CTrack track;
    ASSERT_TRUE(track.Load((root.path() + "/UserData/Tmp/" + saved[0]).toStdString()));
    EXPECT_GT(track.GetPtCount(), 1u);
    // The saved track ends with the very fix that filled the log, so that fix is taken in before
    // the save is made. The log itself still holds all 10000 points afterwards.
    EXPECT_EQ(track.GetPtList().back().lTime, 50000);
    EXPECT_EQ(manager->GetLogTrack()->GetPtCount(), 10000u);
}

} // namespace ManagerTest_cpp
