/*
 * Checks how trip statistics and info panel choices are loaded from and saved to an INI file under
 * a temporary device root. Load returns 0 when it had to create the file with defaults and 1 when
 * it read one; Save returns 0 on success and -1 on failure. Most tests write a file, load it,
 * change a value, save, and read the result with a second object or byte by byte. The harder cases
 * cover a full card and stored values that must not reach QSettings.
 */
#include "framework/core/CPTravelSettings.h"

#include "platform/Clock.h"
#include "tests/support/KeptAside.h"
#include "tests/support/SmallCard.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace CPTravelSettingsTest_cpp {

namespace {

using sondrix::test::TempDeviceRoot;

// Relative to the device root; Load and Save receive the bare file name and reach this folder by
// themselves.
const QString kTravelIni = QStringLiteral("Program Files/app/travel.ini");

TEST(CPTravelSettingsTest, MissingFileIsWrittenWithDefaults)
{
    TempDeviceRoot root;
    CPTravelSettings travel;
    EXPECT_EQ(travel.Load(QStringLiteral("travel.ini")), 0);

    const QSettings file(root.filePath(kTravelIni), QSettings::IniFormat);
    // Twelve keys are six statistics and six info panels.
    EXPECT_EQ(file.allKeys().size(), 12);
    for (const char* key : {"TrackRecorder/MoveAverageSpeed", "TrackRecorder/TotalAverageSpeed",
                            "TrackRecorder/MaxSpeed", "TrackRecorder/StillTime",
                            "TrackRecorder/MoveTime", "TrackRecorder/DbJourney"})
        EXPECT_EQ(file.value(key).toString(), QStringLiteral("0")) << key;
    // Default choices of panels 1 to 6. The keys count from 1, hence i + 1 below.
    const int panels[] = {0, 0, 0, 1, 4, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(file.value(QStringLiteral("frmTrackRecorder/infoPanel_%1").arg(i + 1)).toInt(),
                  panels[i]);
    CPTravelSettings again;
    // The file now exists, so the second load reports 1.
    EXPECT_EQ(again.Load(QStringLiteral("travel.ini")), 1);
}

TEST(CPTravelSettingsTest, MissingPanelKeepsItsDefault)
{
    TempDeviceRoot root;
    // infoPanel_5 is left out on purpose and must come back as its default, 4, while its
    // neighbours take the values from the file. DbJourney is missing too and reads as 0.
    root.writeFile(kTravelIni, "[frmTrackRecorder]\ninfoPanel_1=7\ninfoPanel_2=8\ninfoPanel_3=9\n"
                               "infoPanel_4=10\ninfoPanel_6=12\n"
                               "[TrackRecorder]\nMaxSpeed=12.5\nMoveTime=360\n");
    CPTravelSettings travel;
    EXPECT_EQ(travel.Load(QStringLiteral("travel.ini")), 1);
    EXPECT_EQ(travel.GetInfoPanelIndex_1(), 7);
    EXPECT_EQ(travel.GetInfoPanelIndex_4(), 10);
    EXPECT_EQ(travel.GetInfoPanelIndex_5(), 4);
    EXPECT_EQ(travel.GetInfoPanelIndex_6(), 12);
    EXPECT_EQ(travel.GetMaxSpeed(), 12.5);
    EXPECT_EQ(travel.GetMoveTime(), 360);
    EXPECT_EQ(travel.GetDbJourney(), 0.0);
}

// A save that finds the card full fails and leaves the user's trip as it was: Qt's own commit
// renamed a cut file over it when its flush found no room.
TEST(CPTravelSettingsTest, ASaveOnAFullCardLeavesTheFileAsItWas)
{
    SONDRIX_RUN_ON_SMALL_CARD(1024 * 1024);
    TempDeviceRoot root;
    const QByteArray users = "[TrackRecorder]\nDbJourney=12345.5\nMaxSpeed=7.5\nMoveTime=360\n"
                             "[frmTrackRecorder]\ninfoPanel_1=3\n";
    const QString path = root.writeFile(kTravelIni, users);
    CPTravelSettings travel;
    ASSERT_EQ(travel.Load(QStringLiteral("travel.ini")), 1);
    const QString folder = QFileInfo(path).path();
    ASSERT_TRUE(sondrix::test::mountCardOver(folder));
    // Leaves the card no room, so that the save below fails for lack of space.
    ASSERT_TRUE(sondrix::test::fillUp(folder, QStringLiteral("filler.bin")));
    travel.SetMaxSpeed(9.25);
    EXPECT_EQ(travel.Save(QStringLiteral("travel.ini")), -1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte by byte, because a cut or rewritten file could still load without an error.
    EXPECT_EQ(file.readAll(), users);
    // An open file would keep the mounted card busy and make the unmount fail.
    file.close();
    EXPECT_TRUE(sondrix::test::unmount(folder));
}

// A stored variant naming a list of 4294967280 entries would make QSettings reserve gigabytes:
// the line is set aside before a load and before a save, and the other values are kept.
TEST(CPTravelSettingsTest, AValueNamingAHugeContainerIsSetAside)
{
    TempDeviceRoot root;
    // The doubled backslashes put the escapes into the file as text, in the form in which
    // QSettings stores a variant.
    const QByteArray huge = "infoPanel_2=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n";
    const QByteArray ini =
        "[TrackRecorder]\nMaxSpeed=12.5\n[frmTrackRecorder]\ninfoPanel_1=3\n" + huge;
    const QString path = root.writeFile(kTravelIni, ini);
    CPTravelSettings travel;
    EXPECT_EQ(travel.Load(QStringLiteral("travel.ini")), 1);
    EXPECT_EQ(travel.GetMaxSpeed(), 12.5);
    EXPECT_EQ(travel.GetInfoPanelIndex_1(), 3);
    // The value set aside counts as missing, so panel 2 falls back to its default, 0.
    EXPECT_EQ(travel.GetInfoPanelIndex_2(), 0);
    const QDir folder = QFileInfo(path).dir();
    const QStringList kept = folder.entryList({QStringLiteral("travel.ini.*.bad")});
    ASSERT_EQ(kept.size(), 1);
    // The file kept aside holds the whole original, not just the offending line.
    EXPECT_EQ(sondrix::test::readFile(folder.filePath(kept.front())), ini);

    // Another such line put there while the program runs.
    root.writeFile(kTravelIni, sondrix::test::readFile(path) + huge);
    travel.SetDbJourney(42.5);
    // The save has to deal with the line added after the load, and still writes the new journey
    // and keeps the older speed.
    EXPECT_EQ(travel.Save(QStringLiteral("travel.ini")), 0);
    CPTravelSettings again;
    EXPECT_EQ(again.Load(QStringLiteral("travel.ini")), 1);
    EXPECT_EQ(again.GetDbJourney(), 42.5);
    EXPECT_EQ(again.GetMaxSpeed(), 12.5);
}

// A value that cannot be kept aside (every dated name of the seconds the test runs in is taken):
// the rest of the file is read, and a save drops only the values the load met; one put there
// since the load leaves the file unwritten.
TEST(CPTravelSettingsTest, ValuesThatCannotBeKeptAsideGoOnlyWithTheSaveTheLoadMetThem)
{
    TempDeviceRoot root;
    const QByteArray unreadable = "LastTrip=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n";
    const QByteArray ini = "[TrackRecorder]\nMaxSpeed=7.5\n" + unreadable +
                           "DbJourney=12345.5\n[frmTrackRecorder]\ninfoPanel_1=3\n";
    const QString path = root.writeFile(kTravelIni, ini);
    // Occupies the names a kept-aside file could take. It stays in scope for both passes below,
    // since neither may find a free name.
    const sondrix::test::EveryKeptAsideNameTaken taken(path);

    const QByteArray another = "[Other]\nlist=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n";
    for (const bool anotherSinceLoad : {false, true}) {
        SCOPED_TRACE(anotherSinceLoad);
        // Both passes begin with the same file, because the first one changes it by saving.
        root.writeFile(kTravelIni, ini);
        CPTravelSettings travel;
        ASSERT_EQ(travel.Load(QStringLiteral("travel.ini")), 1);
        EXPECT_EQ(travel.GetMaxSpeed(), 7.5);
        EXPECT_EQ(travel.GetDbJourney(), 12345.5);
        EXPECT_EQ(travel.GetInfoPanelIndex_1(), 3);
        EXPECT_EQ(sondrix::test::readFile(path), ini) << "the load writes nothing";
        if (anotherSinceLoad)
            root.writeFile(kTravelIni, ini + another);

        travel.SetMoveTime(360);
        // In the first pass the file holds just the value the load has met, so the save drops it
        // and succeeds. In the second a new one has appeared since, so the save refuses with -1
        // rather than lose it.
        EXPECT_EQ(travel.Save(QStringLiteral("travel.ini")), anotherSinceLoad ? -1 : 0);
        QStringList names = taken.names();
        // Sorted to match entryList, which returns its names in order. Equal lists mean that no
        // further file was set aside.
        names.sort();
        EXPECT_EQ(QFileInfo(path).dir().entryList({QStringLiteral("travel.ini.*.bad")}), names);
        if (anotherSinceLoad) {
            EXPECT_EQ(sondrix::test::readFile(path), ini + another);
            // Nothing was saved in this pass, so there is no result to load again.
            continue;
        }
        // The unreadable entry is gone, while the values around it, before and after, are read
        // back below.
        EXPECT_FALSE(sondrix::test::readFile(path).contains("LastTrip"));
        CPTravelSettings again;
        EXPECT_EQ(again.Load(QStringLiteral("travel.ini")), 1);
        EXPECT_EQ(again.GetMaxSpeed(), 7.5);
        EXPECT_EQ(again.GetDbJourney(), 12345.5);
        EXPECT_EQ(again.GetInfoPanelIndex_1(), 3);
        EXPECT_EQ(again.GetMoveTime(), 360);
    }
}

TEST(CPTravelSettingsTest, StatisticsRoundTrip)
{
    TempDeviceRoot root;
    CPTravelSettings travel;
    travel.SetMoveAverageSpeed(1.25);
    travel.SetTotalAverageSpeed(0.75);
    travel.SetDbJourney(12345.678);
    travel.SetStillTime(42);
    travel.Save(QStringLiteral("travel.ini"));
    CPTravelSettings read;
    read.Load(QStringLiteral("travel.ini"));
    EXPECT_EQ(read.GetMoveAverageSpeed(), 1.25);
    EXPECT_EQ(read.GetTotalAverageSpeed(), 0.75);
    // 12345.678 has no exact binary form, so equality holds only if the file keeps enough digits
    // to give back the same double.
    EXPECT_EQ(read.GetDbJourney(), 12345.678);
    EXPECT_EQ(read.GetStillTime(), 42);
}

} // namespace

} // namespace CPTravelSettingsTest_cpp
