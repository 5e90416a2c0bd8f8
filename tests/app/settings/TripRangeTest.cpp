// travel.ini holding trip statistics at and near the top of their types' ranges, read at a start
// and run on by a replayed walk, standing or moving. A time at the top of an int stays there and
// the two times are summed wider; a distance or a speed near the largest double stays finite. A
// number beyond its type's range, written as a text or stored as a number of a wider type, is no
// number and starts the trip again like one, with the same notice and the file as it was kept
// beside it. A value that is not read under a trip key's name in another section is not the
// trip's and leaves the trip as it was. After the track recorder's save the file, read back with
// crudini, holds no negative time or distance and averages that follow from what it holds, and
// the trip page shows them.

#include "app/tools/frmTrackRecorder.h"
#include "common/PositionInfo.h"
#include "framework/core/CPDocument.h"
#include "framework/widgets/CPMapInfoWidget.h"
#include "gnss/CGPSMan.h"
#include "tests/app/settings/SettingsTestSupport.h"
#include "tests/app/settings/TripFileSupport.h"
#include "tests/support/CardFiles.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

namespace TripRangeTest_cpp {

using namespace sondrix::test;
using namespace sondrix::test::settings;

namespace {

constexpr int kTripPage = 216;
constexpr qint64 kIntTop = std::numeric_limits<int>::max();
constexpr double kDoubleTop = std::numeric_limits<double>::max();

// Epochs of the replayed walk, one a second; the last one is never handed on (an epoch is
// complete when the next one starts).
constexpr int kWalkEpochs = 8;
constexpr double kWalkKnots = 10.0;
// Knots become metres per second with the receiver interface's factor 1.85.
constexpr double kWalkMetresPerSecond = kWalkKnots * 1.85 / 3.6;
// About 4.4 m north a second: slower than the fixes' speed, so no step counts as a jump.
constexpr double kWalkStepDegrees = 4e-5;
// Longer than any step of the walk.
constexpr double kLongestStepMetres = 10.0;
// Fixes first counted standing when the walk starts moving: the state changes on the third.
constexpr qint64 kFixesBeforeMoving = 2;
const CGpsAnaThread::Pacing kFast{0, 2, 0};

const char* const kTripKeys[] = {"MoveAverageSpeed", "TotalAverageSpeed", "MaxSpeed",
                                 "StillTime",        "MoveTime",          "DbJourney"};

// The six trip statistics; the times are wider than an int so that a sum or a file's value
// beyond one stays what it is.
struct Trip
{
    double moveAverage = 0;
    double totalAverage = 0;
    double maxSpeed = 0;
    qint64 stillTime = 0;
    qint64 moveTime = 0;
    double journey = 0;
};

enum class Walk
{
    Standing,
    Moving
};

struct Row
{
    const char* name;
    Trip stored;
    Walk walk;
    // A key whose line holds text instead of its number in stored; null for none.
    const char* key;
    QByteArray text;
    // That value is no number for its key: the trip starts again.
    bool restarts;
    // Lines after the trip's section.
    QByteArray after;
};

// A failing row is named, not dumped.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// A number as an older version stored it: "@Variant(" and its streamed bytes, each escaped.
QByteArray storedNumber(const QVariant& value)
{
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_0);
        stream << value;
    }
    QByteArray text = "@Variant(";
    for (const char byte : bytes)
        text += "\\x" + QByteArray::number(static_cast<uint8_t>(byte), 16);
    return text + ')';
}

QByteArray shortest(double value)
{
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

// The user's trip: 12 km in 400 s moving and 100 s standing, at most 40 m/s.
Trip usersTrip()
{
    return Trip{30.0, 24.0, 40.0, 100, 400, 12000.0};
}

Trip withTimes(Trip trip, qint64 still, qint64 move)
{
    trip.stillTime = still;
    trip.moveTime = move;
    return trip;
}

Trip withSpeedsAndJourney(Trip trip, double average, double max, double journey)
{
    trip.moveAverage = trip.totalAverage = average;
    trip.maxSpeed = max;
    trip.journey = journey;
    return trip;
}

// A trip the start keeps.
Row kept(const char* name, const Trip& stored, Walk walk)
{
    return Row{name, stored, walk, nullptr, QByteArray(), false, QByteArray()};
}

// The user's trip with the line of key holding text, which is no number for it.
Row restarting(const char* name, Walk walk, const char* key, const QByteArray& text)
{
    return Row{name, usersTrip(), walk, key, text, true, QByteArray()};
}

// The user's trip, then another section.
Row withSection(const char* name, const QByteArray& section)
{
    return Row{name, usersTrip(), Walk::Moving, nullptr, QByteArray(), false, section};
}

const Row kTimeRows[] = {
    // The file of the report: a time at the top, the other values 0.
    kept("StandingAtTheTop", withTimes(Trip(), kIntTop, 1), Walk::Standing),
    kept("StandingOneBelowTheTop", withTimes(usersTrip(), kIntTop - 1, 400), Walk::Standing),
    kept("MovingAtTheTop", withTimes(usersTrip(), 100, kIntTop), Walk::Moving),
    kept("MovingOneBelowTheTop", withTimes(usersTrip(), 0, kIntTop - 1), Walk::Moving),
    kept("BothTimesAboveHalfTheRange", withTimes(usersTrip(), 2147483000, 2147483000),
         Walk::Standing),
    restarting("StandingBeyondTheRange", Walk::Standing, "StillTime", "2147483648"),
    restarting("MovingFarBeyondTheRange", Walk::Moving, "MoveTime", "9999999999"),
    restarting("StandingStoredWiderBeyondTheRange", Walk::Standing, "StillTime",
               storedNumber(QVariant(qlonglong(4294967396LL)))),
    restarting("MovingStoredAsAHugeDouble", Walk::Moving, "MoveTime",
               storedNumber(QVariant(1e300))),
};

const Row kDistanceRows[] = {
    kept("JourneyAtTheTop", withSpeedsAndJourney(usersTrip(), 30.0, 40.0, kDoubleTop),
         Walk::Moving),
    kept("JourneyNearTheTop", withSpeedsAndJourney(usersTrip(), 30.0, 40.0, 1e308), Walk::Moving),
    kept("MaxSpeedAtTheTop", withSpeedsAndJourney(usersTrip(), 30.0, kDoubleTop, 12000.0),
         Walk::Moving),
    kept("EverySpeedAndTheJourneyAtTheTop",
         withSpeedsAndJourney(usersTrip(), kDoubleTop, kDoubleTop, kDoubleTop), Walk::Moving),
    kept("JourneyAtTheTopOfAStandingTrip",
         withSpeedsAndJourney(withTimes(Trip(), kIntTop, 0), kDoubleTop, kDoubleTop, kDoubleTop),
         Walk::Standing),
    restarting("JourneyBeyondTheRange", Walk::Moving, "DbJourney", "1.8e308"),
    restarting("MaxSpeedFarBeyondTheRange", Walk::Moving, "MaxSpeed", "1e309"),
};

const Row kOtherSectionRows[] = {
    withSection("UnreadTripKeyInAnotherSection",
                QByteArray("\n[Other]\nMoveTime=") + kUnreadableTripValue + '\n'),
    withSection("UnconvertedTripKeyInAnotherSection",
                "\n[Other]\nStillTime=2147483648\nDbJourney=abc\n"),
};

QByteArray usersFile(const Row& row)
{
    const Trip& trip = row.stored;
    const QByteArray numbers[] = {
        shortest(trip.moveAverage),        shortest(trip.totalAverage),
        shortest(trip.maxSpeed),           QByteArray::number(trip.stillTime),
        QByteArray::number(trip.moveTime), shortest(trip.journey)};
    QByteArray file = "[TrackRecorder]\n";
    for (size_t i = 0; i < std::size(kTripKeys); ++i) {
        const bool replaced = row.key && qstrcmp(row.key, kTripKeys[i]) == 0;
        file += QByteArray(kTripKeys[i]) + '=' + (replaced ? row.text : numbers[i]) + '\n';
    }
    return file +
           "\n[frmTrackRecorder]\ninfoPanel_1=0\ninfoPanel_2=0\ninfoPanel_3=0\n"
           "infoPanel_4=1\ninfoPanel_5=4\ninfoPanel_6=4\n" +
           row.after;
}

QString restartNoticeOf(const char* key)
{
    QStringList others;
    for (const char* other : kTripKeys) {
        if (qstrcmp(other, key) != 0)
            others << QLatin1String(other);
    }
    return tripRestartNotice(key, others.join(QStringLiteral(", ")).toLatin1().constData());
}

QString expectedNotice(const Row& row)
{
    if (row.restarts)
        return restartNoticeOf(row.key);
    if (row.after.contains("@Variant"))
        return QStringLiteral(
                   "travel.ini: Other/MoveTime could not be read and the defaults are used.") +
               keptBesideSentence();
    return QString();
}

// The trip after fixes handed on by the walk, from what the start kept. The times stop at the
// top of an int; the journey grows by at most a step a moving fix.
Trip afterWalk(const Row& row, qint64 fixes)
{
    Trip trip = row.restarts ? Trip() : row.stored;
    const qint64 standing =
        row.walk == Walk::Standing ? fixes : std::min(fixes, kFixesBeforeMoving);
    trip.stillTime = std::min(trip.stillTime + standing, kIntTop);
    trip.moveTime = std::min(trip.moveTime + (fixes - standing), kIntTop);
    if (row.walk == Walk::Moving)
        trip.maxSpeed = std::max(trip.maxSpeed, kWalkMetresPerSecond);
    return trip;
}

QList<WalkFix> walkOf(Walk walk)
{
    const bool moving = walk == Walk::Moving;
    QList<WalkFix> fixes = straightWalk(30.5, 114.3, kWalkEpochs, moving ? kWalkStepDegrees : 0);
    for (WalkFix& fix : fixes)
        fix.speedKnots = moving ? kWalkKnots : 0;
    return fixes;
}

// The trip as the file holds it; a value that is no number, or one below zero, fails.
Trip storedTrip(const QString& path)
{
    Trip trip;
    const auto number = [&path](const char* key) {
        const QString text = crudiniGet(path, QStringLiteral("TrackRecorder"), QLatin1String(key));
        bool converted = false;
        const double value = text.toDouble(&converted);
        EXPECT_TRUE(converted && std::isfinite(value) && value >= 0)
            << key << '=' << text.toStdString();
        return value;
    };
    const auto seconds = [&path](const char* key) {
        const QString text = crudiniGet(path, QStringLiteral("TrackRecorder"), QLatin1String(key));
        bool converted = false;
        const int value = text.toInt(&converted);
        EXPECT_TRUE(converted && value >= 0) << key << '=' << text.toStdString();
        return qint64{value};
    };
    trip.moveAverage = number("MoveAverageSpeed");
    trip.totalAverage = number("TotalAverageSpeed");
    trip.maxSpeed = number("MaxSpeed");
    trip.stillTime = seconds("StillTime");
    trip.moveTime = seconds("MoveTime");
    trip.journey = number("DbJourney");
    return trip;
}

void expectTrip(const Row& row, const Trip& stored, qint64 fixes)
{
    const Trip expected = afterWalk(row, fixes);
    EXPECT_EQ(stored.stillTime, expected.stillTime);
    EXPECT_EQ(stored.moveTime, expected.moveTime);
    EXPECT_NEAR(stored.maxSpeed, expected.maxSpeed, expected.maxSpeed * 1e-9);
    const double walked = row.walk == Walk::Moving ? fixes * kLongestStepMetres : 0.0;
    EXPECT_GE(stored.journey, expected.journey);
    EXPECT_LE(stored.journey, expected.journey + walked);
    EXPECT_DOUBLE_EQ(stored.moveAverage,
                     stored.moveTime < 1 ? 0.0 : stored.journey / double(stored.moveTime));
    EXPECT_DOUBLE_EQ(stored.totalAverage,
                     stored.journey / double(stored.stillTime + stored.moveTime));
}

// Panels 4 to 6 show the moving average, the average over the whole trip and the distance.
void expectTripPanels(const frmTrackRecorder& page, const Trip& trip)
{
    const QString shown[] = {tripSpeedText(trip.moveAverage), tripSpeedText(trip.totalAverage),
                             tripJourneyText(trip.journey)};
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(page.infoPanel(i)->GetValue(), shown[i - 3]) << "panel " << i + 1;
}

// The fixes the walk hands on, as the track recorder takes them.
class FixCount : public QObject
{
public:
    explicit FixCount(CGPSMan* gps)
    {
        connect(gps, &CGPSMan::GPSUpdated, this, [this](CPGpsInfo fix) {
            PositionInfo position;
            if (!CGPSMan::GpsInfoToPosInfo(fix, position))
                return;
            ++m_fixes;
            m_lastSecond = fix.tmUtc.tm_sec;
        });
    }
    qint64 fixes() const { return m_fixes; }
    // The walk's last epoch that is handed on has come.
    bool walkDone() const { return m_lastSecond == kWalkEpochs - 2; }

private:
    qint64 m_fixes = 0;
    int m_lastSecond = -1;
};

class TripRangeTest : public testing::TestWithParam<Row>
{
protected:
    void run()
    {
        ASSERT_TRUE(haveCrudini()) << "crudini is installed by scripts/install-deps";
        const Row& row = GetParam();
        PageHarness harness;
        const QString path =
            harness.root().filePath(QStringLiteral("Program Files/app/travel.ini"));
        const QByteArray users = usersFile(row);
        writeBytes(path, users);
        harness.registerPage(kTripPage, [] { return new frmTrackRecorder(); });
        harness.start();

        const QString notice = expectedNotice(row);
        const QStringList kept = keptCopies(path);
        if (notice.isEmpty()) {
            EXPECT_TRUE(kept.isEmpty()) << kept.join(u' ').toStdString();
        } else {
            EXPECT_EQ(kept.size(), 1) << "the file as it was is kept beside it";
            if (kept.size() == 1) {
                EXPECT_EQ(readFile(QFileInfo(path).dir().filePath(kept.first())), users);
            }
            const QLabel* shown = harness.frame().LaterLabel();
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(PageHarness::waitFor([&] {
                return shown->isVisible() && shown->text().remove(u'\n').contains(notice);
            })) << shown->text().toStdString();
        }

        harness.frame().SwitchToView(kTripPage, CPPageMgr::SwitchEffect(2), false);
        auto* page = qobject_cast<frmTrackRecorder*>(harness.frame().GetCurrentView());
        ASSERT_NE(page, nullptr);
        FixCount count(harness.document().GetGpsMain());
        ASSERT_TRUE(harness.replayWalk(walkOf(row.walk),
                                       QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC), kFast));
        ASSERT_TRUE(PageHarness::waitFor([&] { return count.walkDone(); }));
        harness.stopReceiver();
        ASSERT_GT(count.fixes(), kFixesBeforeMoving) << "the walk moved";

        ASSERT_TRUE(nextTripSave(path)) << "the track recorder saved travel.ini";
        const Trip stored = storedTrip(path);
        expectTrip(row, stored, count.fixes());
        expectTripPanels(*page, stored);
    }
};

std::string rowName(const testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

} // namespace

class TripTimeAtTopTest : public TripRangeTest
{};
class TripDistanceAtTopTest : public TripRangeTest
{};
class TripKeyOfAnotherSectionTest : public TripRangeTest
{};

TEST_P(TripTimeAtTopTest, StaysThereOrStartsTheTripAgainAndIsSavedNeverNegative)
{
    run();
}

TEST_P(TripDistanceAtTopTest, StaysFiniteOrStartsTheTripAgain)
{
    run();
}

TEST_P(TripKeyOfAnotherSectionTest, LeavesTheTripAsItWas)
{
    run();
}

INSTANTIATE_TEST_SUITE_P(Rows, TripTimeAtTopTest, testing::ValuesIn(kTimeRows), rowName);
INSTANTIATE_TEST_SUITE_P(Rows, TripDistanceAtTopTest, testing::ValuesIn(kDistanceRows), rowName);
INSTANTIATE_TEST_SUITE_P(Rows, TripKeyOfAnotherSectionTest, testing::ValuesIn(kOtherSectionRows),
                         rowName);

} // namespace TripRangeTest_cpp
