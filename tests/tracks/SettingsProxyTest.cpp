/*
 * Tests the track settings, the start position taken from the log, and the proxy that stands for a
 * track file. HarnexRoot gives each test a root folder, and paths such as \Tmp are looked up below
 * it. CTrackMangSet and CTrackMan are reached through Instance and keep their state from one test
 * to the next. Tests therefore set what they depend on, and those that install a space callback
 * take it out again at the end.
 */
#include "tests/tracks/LogFixtures.h"
#include "tracks/GPXTransmit.h"
#include "tracks/Track.h"
#include "tracks/TrackMan.h"
#include "tracks/TrackMangSet.h"
#include "tracks/TrackProxy.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

namespace SettingsProxyTest_cpp {

using namespace sondrix::test;

namespace {

// Stands in for the check for free space, so where a file goes does not depend on the disk the
// test runs on.
bool roomEverywhere(bool)
{
    return true;
}

} // namespace

TEST(TrackSettings, DefaultsFoldersAndInit)
{
    HarnexRoot root;
    CTrackMangSet* settings = CTrackMangSet::Instance();
    EXPECT_EQ(CTrackMangSet::Instance(), settings);
    // These values differ from the defaults checked below, so the checks fail if Init leaves them
    // as they are.
    settings->SetTrackRecordMode(RecTrackByTime, 9, 9);
    settings->SetbHasSdCard(true);
    settings->SetNdTmpTrackAutoSavePath("\\Tmp");
    settings->Init();
    EnumRecTrack mode;
    int distance = 0, time = 0;
    settings->GetTrackRecordMode(mode, distance, time);
    EXPECT_EQ(mode, RecTrackAuto);
    EXPECT_EQ(distance, 3);
    EXPECT_EQ(time, 1);
    EXPECT_TRUE(settings->GetTrackOverWriteMode());
    EXPECT_EQ(settings->GetTrackDefaultColor(), 0xFF0000u);
    EXPECT_TRUE(settings->GetTrackRecordState());
    EXPECT_FALSE(settings->GetTmpTkIsSaveInFull());
    EXPECT_EQ(settings->GetTmpTkStartPos(), 0);
    EXPECT_FALSE(settings->GetbHasSdCard());
    EXPECT_EQ(settings->GetStoreTrkPlace(), StoreTrackCardWhenRoom);
    EXPECT_STREQ(settings->GetNdTmpTrackAutoSavePath(), "\\Tmp"); // folders survive Init
    EXPECT_TRUE(QFileInfo(root.path() + "/Tmp").isDir());

    // The parent folder does not exist, so no folder is made, yet the setting keeps the path.
    settings->SetNdExtTrackPath("\\No\\Parent");
    EXPECT_STREQ(settings->GetNdExtTrackPath(), "\\No\\Parent");
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/No"));
    settings->SetSdTmpTrackAutoSavePath("\\CardTmp");
    EXPECT_STREQ(settings->GetTrackSavePath(false, true), "\\CardTmp");
    EXPECT_STREQ(settings->GetExtTrackPath(false), "\\No\\Parent");
    // 301 characters with the backslash; the setting keeps the first 255.
    const std::string longPath = "\\" + std::string(300, 'x');
    settings->SetSdUserDataPath(longPath.c_str());
    EXPECT_EQ(std::strlen(settings->GetSdUserDataPath()), 255u);
}

TEST(TrackSettings, StartPositionComesFromTheLog)
{
    HarnexRoot root;
    root.root().makeFolder("Track");
    CTrackMangSet* settings = CTrackMangSet::Instance();
    settings->SetNdExtTrackPath("\\Track");
    CTrackMan* manager = CTrackMan::Instance();
    manager->StopLoadDataToMapThread();
    // The log belongs to a shared manager and might still be open from earlier use. Closing it
    // sets up the case without a log, in which the 77 set below has to give way to 0.
    manager->GetLogTrack()->CloseEx();
    settings->SetTmpTkStartPos(77);
    settings->ReSetTmpTkStartPos();
    EXPECT_EQ(settings->GetTmpTkStartPos(), 0); // no open log

    // A full ring whose oldest record is not at the front. Index 9998 gets time 1000, 9999 gets
    // 1001, index 0 goes on with 1002, and 9997 holds the newest, 10999. The header's start of
    // 9998 names the oldest.
    std::vector<TckPt> records;
    for (int i = 0; i < 10000; ++i)
        records.push_back(makePoint(1, 1, 1000 + ((i + 2) % 10000)));
    root.root().writeFile("Program Files/app/Log.dat", logFile(9998, records));
    CTrackEx* log = manager->GetLogTrack();
    log->SetFilePathEx("Log.dat", "LogHd.dat");
    ASSERT_TRUE(log->OpenEx());
    settings->ReSetTmpTkStartPos();
    EXPECT_EQ(settings->GetTmpTkStartPos(), 9998);
    // Closed again because the manager, and with it this log, lives on after the test.
    log->CloseEx();
}

TEST(TrackProxyTest, HeadIsReadOnDemandAndNamesFollowTheFile)
{
    HarnexRoot root;
    root.root().makeFolder("T");
    TckPtList points{makePoint(1, 1, 100), makePoint(1, 1.01, 200)};
    TckInfo info;
    info.iCount = 2;
    info.ulColor = 77;
    info.bVisible = true;
    info.lStartTime = 100;
    info.pPtList = &points;
    CGPXTransmit transmit;
    transmit.SetTrkInfo(&info);
    const QString path = root.path() + "/T/Walk 1.gpx";
    ASSERT_TRUE(transmit.WriteTrkFile(path.toStdU16String()));

    CTrackProxy proxy("\\T\\Walk 1.gpx");
    EXPECT_EQ(proxy.GetPtCount(), 2u);
    EXPECT_EQ(proxy.GetName(), "Walk 1"); // no name inside: the file's base name
    EXPECT_EQ(proxy.GetTrkFileName(), "Walk 1");
    EXPECT_EQ(proxy.GetColor(), 77u);
    EXPECT_TRUE(proxy.GetVisible());
    EXPECT_EQ(proxy.GetStartTime(), 100);
    // Deleting the file after the first getters shows which answers are remembered: the count
    // still is, while the point list comes back empty.
    QFile::remove(path);
    EXPECT_EQ(proxy.GetPtCount(), 2u); // cached, not read again
    TckPtList none;
    proxy.GetPtList(none);
    EXPECT_TRUE(none.empty()); // points are read per request; the file is gone

    CTrackProxy noDot("\\T\\plain");
    EXPECT_FALSE(noDot.Load(nullptr));
    EXPECT_TRUE(noDot.GetVisible()); // no head read: the visibility -1 is not 0
}

TEST(TrackProxyTest, NewFilesGoWhereTheSettingsSay)
{
    HarnexRoot root;
    CTrackMangSet* settings = CTrackMangSet::Instance();
    settings->Init();
    // Only Card is made by hand. Data and the Tmp folder inside it have to be made by the code
    // under test before Trip.gpx can be written.
    root.root().makeFolder("Card");
    settings->SetSdUserDataPath("\\Card\\Data");
    settings->SetSdTmpTrackAutoSavePath("\\Card\\Data\\Tmp");
    // A present card, the card as chosen place and a callback that reports room together send the
    // file to the card folder.
    settings->SetbHasSdCard(true);
    settings->SetStoreTrkPlace(StoreTrackCard);
    CTrackMan::Instance()->SetIsHasEnoughSpaceCallFun(roomEverywhere);

    CTrack track;
    track.SetName("Trip");
    track.AppendPt(makePoint(1, 1, 100), true);
    // Constructing a proxy from a track writes the file at once; the outcome is left in the track
    // and read with IsSaveSus.
    CTrackProxy proxy(track, false);
    EXPECT_TRUE(track.IsSaveSus());
    EXPECT_TRUE(QFileInfo::exists(root.path() + "/Card/Data/Tmp/Trip.gpx"));

    // Without a name there is no file name to build, so nothing is saved.
    CTrack unnamed;
    CTrackProxy nothing(unnamed, true);
    EXPECT_FALSE(unnamed.IsSaveSus());
    CTrack unsafe;
    // A name that would step out of the folder is refused.
    unsafe.SetName("../up");
    CTrackProxy refused(unsafe, false);
    EXPECT_FALSE(unsafe.IsSaveSus());
    // Both the callback and the settings outlive this test, so they are put back for the next one.
    CTrackMan::Instance()->SetIsHasEnoughSpaceCallFun(nullptr);
    settings->Init();
}

// The user-data folder of the place is made before the track folder; when it cannot be made the
// track is not written, even where the track folder itself could be.
TEST(TrackProxyTest, ANewFileNeedsItsUserDataFolder)
{
    HarnexRoot root;
    CTrackMangSet* settings = CTrackMangSet::Instance();
    settings->Init();
    settings->SetStoreTrkPlace(StoreTrackInternal);
    // NoParent is missing, so Data cannot be made below it, whereas \Tmp sits directly under the
    // root and could be.
    settings->SetNdUserDataPath("\\NoParent\\Data");
    settings->SetNdTmpTrackAutoSavePath("\\Tmp");
    CTrackMan::Instance()->SetIsHasEnoughSpaceCallFun(roomEverywhere);

    CTrack track;
    track.SetName("Trip");
    track.AppendPt(makePoint(1, 1, 100), true);
    CTrackProxy refused(track, false);
    EXPECT_FALSE(track.IsSaveSus());
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/Tmp/Trip.gpx"));

    settings->SetNdUserDataPath("\\Data");
    // The same track is used again: its save flag has to change from false to true, not stay as
    // the refused attempt left it.
    CTrackProxy written(track, false);
    EXPECT_TRUE(track.IsSaveSus());
    EXPECT_TRUE(QFileInfo::exists(root.path() + "/Tmp/Trip.gpx"));
    CTrackMan::Instance()->SetIsHasEnoughSpaceCallFun(nullptr);
    settings->Init();
}

TEST(TrackProxyTest, CoarseThinningRestoresTheDistance)
{
    HarnexRoot root;
    root.root().makeFolder("T");
    TckPtList points;
    // The latitude climbs in seven steps to 0.00006 degrees, between 6 and 7 metres, and drops
    // back, which gives the two thinnings something different to keep.
    for (int i = 0; i < 300; ++i)
        points.push_back(makePoint(30 + 1e-5 * (i % 7), 120 + 1e-5 * i, 1000 + i));
    TckInfo info;
    info.pPtList = &points;
    CGPXTransmit transmit;
    transmit.SetTrkInfo(&info);
    ASSERT_TRUE(transmit.WriteTrkFile((root.path() + "/T/w.gpx").toStdU16String()));
    CTrackProxy proxy("\\T\\w.gpx");
    TckPtList fine, coarse;
    proxy.GetSimplifyPtLst(fine, 0, false);
    proxy.GetSimplifyPtLst(coarse, 0, true);
    EXPECT_LT(coarse.size(), fine.size());
    TckPtList again;
    // The coarse call in between must not leave its larger distance behind; if it did, this list
    // would be shorter than the first.
    proxy.GetSimplifyPtLst(again, 0, false);
    EXPECT_EQ(again.size(), fine.size());
}

} // namespace SettingsProxyTest_cpp
