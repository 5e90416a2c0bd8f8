// travel.ini holding a value the program never reads, beside the user's trip, when the file
// cannot be kept aside at the start (every dated name of the seconds around it is taken) and the
// clock runs on: the session uses the user's trip, the notice says what the next save does, and
// the track recorder's saves, one in a second whose names are taken and one in a second whose
// names are free, keep every value of the user's (read back key by key with crudini).

#include "framework/core/CPDocument.h"
#include "framework/core/CPTravelSettings.h"
#include "platform/Clock.h"
#include "tests/app/settings/SettingsTestSupport.h"
#include "tests/app/settings/TripFileSupport.h"
#include "tests/support/CardFiles.h"
#include "tests/support/KeptAside.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

namespace UnkeptTravelSettingsTest_cpp {

using namespace sondrix::test;
using namespace sondrix::test::settings;

namespace {

// How far the clock moves on once the dated names are no longer taken.
constexpr int kMoveOnSeconds = 60;

const QByteArray kUnreadable = "LastTrip=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)";

const QByteArray kUsersFile = "[TrackRecorder]\nMoveAverageSpeed=2.25\nTotalAverageSpeed=1.5\n"
                              "MaxSpeed=7.5\nStillTime=40\nMoveTime=360\nDbJourney=12345.5\n" +
                              kUnreadable +
                              "\n\n[frmTrackRecorder]\ninfoPanel_1=3\ninfoPanel_2=5\n"
                              "infoPanel_3=6\ninfoPanel_4=2\ninfoPanel_5=1\ninfoPanel_6=7\n";

struct Expected
{
    const char* section;
    const char* key;
    const char* value;
};

const Expected kUsersValues[] = {
    {"TrackRecorder", "MoveAverageSpeed", "2.25"}, {"TrackRecorder", "TotalAverageSpeed", "1.5"},
    {"TrackRecorder", "MaxSpeed", "7.5"},          {"TrackRecorder", "StillTime", "40"},
    {"TrackRecorder", "MoveTime", "360"},          {"TrackRecorder", "DbJourney", "12345.5"},
    {"frmTrackRecorder", "infoPanel_1", "3"},      {"frmTrackRecorder", "infoPanel_2", "5"},
    {"frmTrackRecorder", "infoPanel_3", "6"},      {"frmTrackRecorder", "infoPanel_4", "2"},
    {"frmTrackRecorder", "infoPanel_5", "1"},      {"frmTrackRecorder", "infoPanel_6", "7"},
};

// Where the first of the track recorder's saves falls.
enum class FirstSave
{
    NamesTaken, // 5 s after the start
    NamesFree,  // after the clock moved on
};

void expectUsersValues(const QString& path)
{
    for (const Expected& value : kUsersValues) {
        EXPECT_EQ(crudiniGet(path, QLatin1String(value.section), QLatin1String(value.key)),
                  QString::fromLatin1(value.value))
            << value.section << '/' << value.key;
    }
    EXPECT_TRUE(
        crudiniGet(path, QStringLiteral("TrackRecorder"), QStringLiteral("LastTrip")).isEmpty());
    EXPECT_FALSE(readFile(path).contains("LastTrip")) << readFile(path).toStdString();
}

void moveClockOn()
{
    platform::Clock::setUtc(platform::Clock::nowUtc().addSecs(kMoveOnSeconds));
}

class UnkeptTravelSettingsTest : public testing::TestWithParam<FirstSave>
{};

} // namespace

TEST_P(UnkeptTravelSettingsTest, TheUsersTripOutlivesTheSavesAsTheClockRuns)
{
    if (!haveCrudini())
        GTEST_SKIP() << "crudini is not installed (scripts/install-deps installs it)";
    PageHarness harness;
    const QString path = harness.root().filePath(QStringLiteral("Program Files/app/travel.ini"));
    writeBytes(path, kUsersFile);
    EveryKeptAsideNameTaken taken(path);

    harness.start();
    const QLabel* notice = harness.frame().LaterLabel();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(PageHarness::waitFor([notice] {
        return notice->isVisible() &&
               notice->text().contains(QStringLiteral(
                   "travel.ini: TrackRecorder/LastTrip could not be read and the defaults are "
                   "used. The file could not be kept aside; it stays as it was until a save "
                   "writes it without TrackRecorder/LastTrip."));
    })) << notice->text().toStdString();
    if (GetParam() == FirstSave::NamesFree) {
        taken.stop();
        moveClockOn();
    }

    // The session runs on the user's trip, not on the defaults.
    const CPTravelSettings& travel = harness.document().GetTravelSettings();
    EXPECT_EQ(travel.GetDbJourney(), 12345.5);
    EXPECT_EQ(travel.GetMaxSpeed(), 7.5);
    EXPECT_EQ(travel.GetMoveTime(), 360);
    EXPECT_EQ(travel.GetInfoPanelIndex_1(), 3);
    EXPECT_EQ(travel.GetInfoPanelIndex_6(), 7);

    ASSERT_TRUE(nextTripSave(path)) << "the track recorder saved travel.ini";
    {
        SCOPED_TRACE("first save");
        expectUsersValues(path);
    }
    taken.stop();
    moveClockOn();
    ASSERT_TRUE(nextTripSave(path)) << "the track recorder saved travel.ini again";
    {
        SCOPED_TRACE("save after the clock moved on");
        expectUsersValues(path);
    }

    // A save in a second with a free name keeps the file as it was; else none is made or lost.
    QStringList copies = keptCopies(path);
    for (const QString& name : taken.names())
        EXPECT_TRUE(copies.removeOne(name)) << name.toStdString();
    if (GetParam() == FirstSave::NamesTaken) {
        EXPECT_TRUE(copies.isEmpty()) << copies.join(u' ').toStdString();
    } else {
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(readFile(QFileInfo(path).dir().filePath(copies.front())), kUsersFile);
    }
}

INSTANTIATE_TEST_SUITE_P(BothSeconds, UnkeptTravelSettingsTest,
                         testing::Values(FirstSave::NamesTaken, FirstSave::NamesFree),
                         [](const testing::TestParamInfo<FirstSave>& info) {
                             return info.param == FirstSave::NamesTaken ? "FirstSaveNamesTaken"
                                                                        : "FirstSaveNamesFree";
                         });

} // namespace UnkeptTravelSettingsTest_cpp
