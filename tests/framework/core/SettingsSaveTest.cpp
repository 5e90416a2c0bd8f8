// Each settings file the program writes, saved through its own save function on a small card
// with little room left: the file stays as it was or is the whole new file, and the save says
// which.
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPTravelSettings.h"
#include "platform/CompassDriver.h"
#include "platform/Registry.h"
#include "tests/support/SaveTable.h"
#include "tests/support/SmallCard.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace SettingsSaveTest_cpp {

namespace {

using sondrix::test::IniValue;
using sondrix::test::readFile;
using sondrix::test::SettingsSave;
using sondrix::test::TempDeviceRoot;

constexpr qint64 kCardBytes = 256 * 1024;
const QString kTravelIni = QStringLiteral("travel.ini");
const QString kAppIni = QStringLiteral("app.ini");

SettingsSave travelIni(const TempDeviceRoot& root)
{
    SettingsSave save;
    save.name = kTravelIni;
    save.before = "[TrackRecorder]\nDbJourney=12345.5\nMaxSpeed=7.5\nMoveAverageSpeed=3.25\n"
                  "MoveTime=360\nStillTime=42\nTotalAverageSpeed=2.5\n\n"
                  "[frmTrackRecorder]\ninfoPanel_1=3\ninfoPanel_2=0\ninfoPanel_3=0\n"
                  "infoPanel_4=1\ninfoPanel_5=4\ninfoPanel_6=4\n";
    save.path = root.writeFile(QStringLiteral("Program Files/app/travel.ini"), save.before);
    save.save = [] {
        CPTravelSettings travel;
        travel.Load(kTravelIni);
        travel.SetDbJourney(23456.75);
        travel.SetMoveTime(720);
        return travel.Save(kTravelIni) == 0;
    };
    save.changed = {
        {QStringLiteral("TrackRecorder"), QStringLiteral("DbJourney"), QStringLiteral("23456.75")},
        {QStringLiteral("TrackRecorder"), QStringLiteral("MoveTime"), QStringLiteral("720")},
        {QStringLiteral("frmTrackRecorder"), QStringLiteral("infoPanel_1"), QStringLiteral("3")}};
    return save;
}

// The compass calibration's counts and results beside a camera value.
SettingsSave registryIni(const TempDeviceRoot&)
{
    SettingsSave save;
    save.name = QStringLiteral("registry.ini");
    save.before = "[HKEY_LOCAL_MACHINE]\n"
                  "Drivers\\BuiltIn\\Compass\\Calibration_Horizontal=200\n"
                  "Drivers\\BuiltIn\\Compass\\Calibration_Vertical=150\n"
                  "Drivers\\BuiltIn\\Compass\\Calibration_X=512\n"
                  "Drivers\\BuiltIn\\Compass\\Calibration_Y=1024\n"
                  "Drivers\\BuiltIn\\Compass\\Calibration_Z=2048\n"
                  "Software\\Microsoft\\Pictures\\Camera\\OEM\\PictureResolution\\OptionNum=3\n";
    save.path = platform::registryFile();
    save.save = [] {
        return platform::writeRegistryDword(platform::RegistryRoot::LocalMachine,
                                            platform::CompassDriver::registryKey(),
                                            QStringLiteral("Calibration_Y"), 4096);
    };
    const QString section = QStringLiteral("HKEY_LOCAL_MACHINE");
    save.changed = {{section, QStringLiteral("Drivers\\BuiltIn\\Compass\\Calibration_Y"),
                     QStringLiteral("4096")},
                    {section, QStringLiteral("Drivers\\BuiltIn\\Compass\\Calibration_X"),
                     QStringLiteral("512")}};
    return save;
}

// app.ini as the program writes it, with a key of another reader's; broken, its last lines are
// one the writer cannot read, which a save drops.
SettingsSave appIni(const TempDeviceRoot& root, bool broken)
{
    SettingsSave save;
    save.name = broken ? QStringLiteral("app.ini (broken)") : kAppIni;
    const QString path =
        root.writeFile(QStringLiteral("Program Files/app/app.ini"), "[Screen]\nsize=480x640\n");
    CPAppSettings written;
    written.SetMapZoom(7.0);
    written.SetCurProName(QStringLiteral("Walk_1"));
    EXPECT_EQ(written.Save(kAppIni), 0);
    save.before = readFile(path);
    if (broken)
        save.before += "[Notes\nwritten by hand\n";
    save.path = root.writeFile(QStringLiteral("Program Files/app/app.ini"), save.before);
    save.save = [] {
        CPAppSettings settings;
        settings.Load(kAppIni);
        settings.SetMapZoom(1234.5);
        settings.SetCurProName(QStringLiteral("Walk_2"));
        return settings.Save(kAppIni) == 0;
    };
    save.changed = {
        {QStringLiteral("map"), QStringLiteral("zoom"), QStringLiteral("1234.5")},
        {QStringLiteral("DataBase"), QStringLiteral("curproname"), QStringLiteral("Walk_2")},
        {QStringLiteral("Screen"), QStringLiteral("size"), QStringLiteral("480x640")}};
    return save;
}

// The program folder (the device root for the registry) on a card of 256 KiB, each row in a
// process of its own; a suite for each file, so that the files' rows run side by side.
void runRow(const std::function<SettingsSave(const TempDeviceRoot&)>& make, int freeKiB)
{
    TempDeviceRoot root;
    sondrix::test::runSaveRow(make(root), freeKiB);
}

class TravelIniSave : public testing::TestWithParam<int>
{};
class RegistryIniSave : public testing::TestWithParam<int>
{};
class AppIniSave : public testing::TestWithParam<int>
{};
class BrokenAppIniSave : public testing::TestWithParam<int>
{};

TEST_P(TravelIniSave, TheFileStaysOrIsWholeAndTheSaveSaysWhich)
{
    SONDRIX_RUN_ON_SMALL_CARD(kCardBytes);
    runRow(travelIni, GetParam());
}

TEST_P(RegistryIniSave, TheFileStaysOrIsWholeAndTheSaveSaysWhich)
{
    SONDRIX_RUN_ON_SMALL_CARD(kCardBytes);
    runRow(registryIni, GetParam());
}

TEST_P(AppIniSave, TheFileStaysOrIsWholeAndTheSaveSaysWhich)
{
    SONDRIX_RUN_ON_SMALL_CARD(kCardBytes);
    runRow([](const TempDeviceRoot& root) { return appIni(root, false); }, GetParam());
}

TEST_P(BrokenAppIniSave, TheFileStaysOrIsWholeAndTheSaveSaysWhich)
{
    SONDRIX_RUN_ON_SMALL_CARD(kCardBytes);
    runRow([](const TempDeviceRoot& root) { return appIni(root, true); }, GetParam());
}

const auto kRooms = testing::ValuesIn(sondrix::test::kSaveTableRooms);
const auto kRoomName = [](const testing::TestParamInfo<int>& info) {
    return sondrix::test::saveRoomName(info.param);
};
INSTANTIATE_TEST_SUITE_P(Rows, TravelIniSave, kRooms, kRoomName);
INSTANTIATE_TEST_SUITE_P(Rows, RegistryIniSave, kRooms, kRoomName);
INSTANTIATE_TEST_SUITE_P(Rows, AppIniSave, kRooms, kRoomName);
INSTANTIATE_TEST_SUITE_P(Rows, BrokenAppIniSave, kRooms, kRoomName);

// QSettings keeps what it failed to write for the process and writes it again when the file is
// next opened, even only to be read: a save that failed on a full card leaves nothing that a
// later load writes once a little room is back.
TEST(FailedSaveTest, ALaterLoadWritesNothing)
{
    SONDRIX_RUN_ON_SMALL_CARD(kCardBytes);
    TempDeviceRoot root;
    const SettingsSave travel = travelIni(root);
    const QString folder = QFileInfo(travel.path).path();
    ASSERT_TRUE(sondrix::test::mountCardOver(folder));
    ASSERT_TRUE(sondrix::test::leaveFree(folder, 0));
    CPTravelSettings full;
    ASSERT_EQ(full.Load(kTravelIni), 1);
    full.SetDbJourney(1.5);
    EXPECT_EQ(full.Save(kTravelIni), -1);
    EXPECT_EQ(readFile(travel.path), travel.before);

    ASSERT_TRUE(sondrix::test::leaveFree(folder, 4096));
    CPTravelSettings later;
    EXPECT_EQ(later.Load(kTravelIni), 1);
    EXPECT_EQ(later.GetDbJourney(), 12345.5);
    EXPECT_EQ(readFile(travel.path), travel.before);
    QDir(folder).remove(QStringLiteral("filler.bin"));
    EXPECT_TRUE(sondrix::test::unmount(folder));
}

} // namespace

} // namespace SettingsSaveTest_cpp
