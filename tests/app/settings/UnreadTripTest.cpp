// travel.ini with one of its values of a type the program does not store, or a trip statistic
// that is no number (a text that does not convert, an empty value, a negative or not finite
// number). The trip statistics are worked out from one another (the averages over the distance
// and the times, the distance checked against the maximum speed), so when one of them is not read
// they all start again together, the file is written so at once with the file as it was kept
// beside it, and the start notice names them. A value outside the trip leaves the trip as it was;
// a panel choice that does not convert is read as 0 without a word. The trip page and the file,
// at once and after the track recorder's save, then hold the averages of the values kept, in
// English and in a Chinese session.

#include "app/tools/frmTrackRecorder.h"
#include "framework/core/CPDocument.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPMapInfoWidget.h"
#include "gnss/CGPSMan.h"
#include "tests/app/settings/SettingsTestSupport.h"
#include "tests/app/settings/TripFileSupport.h"
#include "tests/support/CardFiles.h"
#include "tests/support/ChineseChild.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

namespace UnreadTripTest_cpp {

using namespace sondrix::test;
using namespace sondrix::test::settings;

namespace {

constexpr int kTripPage = 216;
constexpr int kStillFixes = 3;
const QByteArray kUnreadable = kUnreadableTripValue;

// The trip as the track recorder keeps it; the averages follow from the rest.
struct Trip
{
    double journey = 0;
    int moveTime = 0;
    int stillTime = 0;
    double maxSpeed = 0;

    double moveAverage() const { return moveTime < 1 ? 0.0 : journey / moveTime; }
    double totalAverage() const
    {
        return moveTime + stillTime < 1 ? 0.0 : journey / (moveTime + stillTime);
    }
};

const Trip kUsersTrip{12000.0, 400, 100, 40.0};
constexpr int kPanelCount = 6;
// The user's panel choices, those the program starts with.
constexpr int kUsersPanels[kPanelCount] = {0, 0, 0, 1, 4, 4};

// The user's travel.ini, the value of one key replaced by badValue.
QByteArray usersFile(const QByteArray& badKey, const QByteArray& badValue)
{
    const QList<QPair<QByteArray, QByteArray>> trip = {
        {"MoveAverageSpeed", QByteArray::number(kUsersTrip.moveAverage())},
        {"TotalAverageSpeed", QByteArray::number(kUsersTrip.totalAverage())},
        {"MaxSpeed", QByteArray::number(kUsersTrip.maxSpeed)},
        {"StillTime", QByteArray::number(kUsersTrip.stillTime)},
        {"MoveTime", QByteArray::number(kUsersTrip.moveTime)},
        {"DbJourney", QByteArray::number(kUsersTrip.journey)},
    };
    const auto line = [&](const QByteArray& key, const QByteArray& value) {
        return key + '=' + (key == badKey ? badValue : value) + '\n';
    };
    QByteArray file = "[TrackRecorder]\n";
    for (const auto& [key, value] : trip)
        file += line(key, value);
    file += "\n[frmTrackRecorder]\n";
    for (int i = 0; i < kPanelCount; ++i)
        file += line("infoPanel_" + QByteArray::number(i + 1), QByteArray::number(kUsersPanels[i]));
    return file;
}

struct Row
{
    const char* key;
    QByteArray value; // what the file holds for key
    bool ofTheTrip;
    QString notice; // empty: the start tells nothing of travel.ini
};

QString chineseRestartNotice(const char* key, const char* others)
{
    return QStringLiteral("travel.ini：%1 无法读取，行程因此重新开始：%2 随之从 0 重新开始。"
                          "原文件已保留在旁边。")
        .arg(QLatin1String("TrackRecorder/") + QLatin1String(key), QLatin1String(others));
}

const char* const kOthersOfMoveTime =
    "MoveAverageSpeed, TotalAverageSpeed, MaxSpeed, StillTime, DbJourney";

// A value of a type the program does not store.
const Row kUnreadRows[] = {
    {"MoveAverageSpeed", kUnreadable, true,
     tripRestartNotice("MoveAverageSpeed",
                       "TotalAverageSpeed, MaxSpeed, StillTime, MoveTime, DbJourney")},
    {"TotalAverageSpeed", kUnreadable, true,
     tripRestartNotice("TotalAverageSpeed",
                       "MoveAverageSpeed, MaxSpeed, StillTime, MoveTime, DbJourney")},
    {"MaxSpeed", kUnreadable, true,
     tripRestartNotice("MaxSpeed",
                       "MoveAverageSpeed, TotalAverageSpeed, StillTime, MoveTime, DbJourney")},
    {"StillTime", kUnreadable, true,
     tripRestartNotice("StillTime",
                       "MoveAverageSpeed, TotalAverageSpeed, MaxSpeed, MoveTime, DbJourney")},
    {"MoveTime", kUnreadable, true, tripRestartNotice("MoveTime", kOthersOfMoveTime)},
    {"DbJourney", kUnreadable, true,
     tripRestartNotice("DbJourney",
                       "MoveAverageSpeed, TotalAverageSpeed, MaxSpeed, StillTime, MoveTime")},
    {"infoPanel_2", kUnreadable, false,
     QStringLiteral(
         "travel.ini: frmTrackRecorder/infoPanel_2 could not be read and the defaults are used.") +
         keptBesideSentence()},
};

// A text that does not convert; a panel choice that does not is read as 0 and the trip stays.
const Row kUnconvertedRows[] = {
    {"MoveTime", "5x10", true, tripRestartNotice("MoveTime", kOthersOfMoveTime)},
    {"MoveTime", "abc", true, tripRestartNotice("MoveTime", kOthersOfMoveTime)},
    {"MoveTime", "", true, tripRestartNotice("MoveTime", kOthersOfMoveTime)},
    {"MoveAverageSpeed", "abc", true,
     tripRestartNotice("MoveAverageSpeed",
                       "TotalAverageSpeed, MaxSpeed, StillTime, MoveTime, DbJourney")},
    {"TotalAverageSpeed", "", true,
     tripRestartNotice("TotalAverageSpeed",
                       "MoveAverageSpeed, MaxSpeed, StillTime, MoveTime, DbJourney")},
    {"MaxSpeed", "5x10", true,
     tripRestartNotice("MaxSpeed",
                       "MoveAverageSpeed, TotalAverageSpeed, StillTime, MoveTime, DbJourney")},
    {"StillTime", "abc", true,
     tripRestartNotice("StillTime",
                       "MoveAverageSpeed, TotalAverageSpeed, MaxSpeed, MoveTime, DbJourney")},
    {"DbJourney", "", true,
     tripRestartNotice("DbJourney",
                       "MoveAverageSpeed, TotalAverageSpeed, MaxSpeed, StillTime, MoveTime")},
    {"infoPanel_4", "abc", false, QString()},
};

// Numbers the program never writes: below zero, not finite, with a decimal comma.
const Row kOutOfRangeRows[] = {
    {"StillTime", "-100", true,
     tripRestartNotice("StillTime",
                       "MoveAverageSpeed, TotalAverageSpeed, MaxSpeed, MoveTime, DbJourney")},
    {"MaxSpeed", "nan", true,
     tripRestartNotice("MaxSpeed",
                       "MoveAverageSpeed, TotalAverageSpeed, StillTime, MoveTime, DbJourney")},
    {"DbJourney", "inf", true,
     tripRestartNotice("DbJourney",
                       "MoveAverageSpeed, TotalAverageSpeed, MaxSpeed, StillTime, MoveTime")},
    {"DbJourney", "12000,5", true,
     tripRestartNotice("DbJourney",
                       "MoveAverageSpeed, TotalAverageSpeed, MaxSpeed, StillTime, MoveTime")},
};

const Row kChineseRows[] = {
    {"MoveTime", kUnreadable, true, chineseRestartNotice("MoveTime", kOthersOfMoveTime)},
    {"MoveTime", "5x10", true, chineseRestartNotice("MoveTime", kOthersOfMoveTime)},
    {"infoPanel_2", kUnreadable, false,
     QStringLiteral(
         "travel.ini：frmTrackRecorder/infoPanel_2 无法读取，已使用默认值。原文件已保留在旁边。")},
};

// A valid fix of a receiver standing still.
CPGpsInfo stillFix()
{
    CPGpsInfo fix;
    fix.nQuality = 1;
    fix.nFixMode = 3;
    fix.bRmcValid = true;
    fix.dLat = 30.5;
    fix.dLon = 114.3;
    return fix;
}

// The panel (from 0) whose choice the row's value leaves at 0 as a number that does not convert;
// -1 for none.
int panelReadAsZero(const Row& row)
{
    const QByteArray key(row.key);
    if (!key.startsWith("infoPanel_") || row.value == kUnreadable)
        return -1;
    return key.mid(int(qstrlen("infoPanel_"))).toInt() - 1;
}

// The six trip statistics as the file holds them equal trip's.
void expectStoredTrip(const QString& path, const Trip& trip)
{
    const auto stored = [&path](const char* key) {
        return crudiniGet(path, QStringLiteral("TrackRecorder"), QLatin1String(key)).toDouble();
    };
    EXPECT_DOUBLE_EQ(stored("MoveAverageSpeed"), trip.moveAverage());
    EXPECT_DOUBLE_EQ(stored("TotalAverageSpeed"), trip.totalAverage());
    EXPECT_DOUBLE_EQ(stored("MaxSpeed"), trip.maxSpeed);
    EXPECT_DOUBLE_EQ(stored("StillTime"), trip.stillTime);
    EXPECT_DOUBLE_EQ(stored("MoveTime"), trip.moveTime);
    EXPECT_DOUBLE_EQ(stored("DbJourney"), trip.journey);
}

// Panels 4 to 6 show the moving average, the average over the whole trip and the distance, as
// the user chose them; a panel whose choice was read as 0 shows the first of its kinds.
void expectTripPanels(const frmTrackRecorder& page, const Trip& trip, int zeroPanel)
{
    const QString shown[] = {tripSpeedText(trip.moveAverage()), tripSpeedText(trip.totalAverage()),
                             tripJourneyText(trip.journey)};
    for (int i = 3; i < kPanelCount; ++i) {
        SCOPED_TRACE(i + 1);
        if (i == zeroPanel)
            EXPECT_EQ(page.infoPanel(i)->GetCurrentIndex(), 0);
        else
            EXPECT_EQ(page.infoPanel(i)->GetValue(), shown[i - 3]);
    }
}

enum class Session
{
    English,
    Chinese
};

// One start per row: the notice, the file and its kept copy, the trip page after a few fixes
// standing still, and the file after the track recorder's next save.
template <size_t N>
void checkEachRow(Session session, const Row (&rows)[N])
{
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + '=' + row.value.toStdString());
        PageHarness harness;
        const QString path =
            harness.root().filePath(QStringLiteral("Program Files/app/travel.ini"));
        const QByteArray users = usersFile(row.key, row.value);
        writeBytes(path, users);
        const QString app = appIni(harness);
        writeBytes(app, (QFileInfo::exists(app) ? readFile(app) : QByteArray()) +
                            (session == Session::English ? "\n[Language]\nlanguage=1\n"
                                                         : "\n[Language]\nlanguage=0\n"));
        harness.registerPage(kTripPage, [] { return new frmTrackRecorder(); });
        harness.start();
        // What the file holds before the track recorder's first save: a start now reads it.
        expectStoredTrip(path, row.ofTheTrip ? Trip() : kUsersTrip);
        const QStringList kept = keptCopies(path);
        if (row.notice.isEmpty()) {
            EXPECT_TRUE(kept.isEmpty()) << kept.join(u' ').toStdString();
        } else {
            EXPECT_EQ(kept.size(), 1) << "the file as it was is kept beside it";
            if (kept.size() == 1) {
                EXPECT_EQ(readFile(QFileInfo(path).dir().filePath(kept.first())), users);
            }
        }

        const QLabel* notice = harness.frame().LaterLabel();
        ASSERT_NE(notice, nullptr);
        if (!row.notice.isEmpty()) {
            EXPECT_TRUE(PageHarness::waitFor([&] {
                return notice->isVisible() && notice->text().remove(u'\n').contains(row.notice);
            })) << notice->text().toStdString();
        }

        harness.frame().SwitchToView(kTripPage, CPPageMgr::SwitchEffect(2), false);
        auto* page = qobject_cast<frmTrackRecorder*>(harness.frame().GetCurrentView());
        ASSERT_NE(page, nullptr);
        for (int i = 0; i < kStillFixes; ++i)
            harness.document().GetGpsMain()->OnGpsRefresh(stillFix());
        Trip trip = row.ofTheTrip ? Trip() : kUsersTrip;
        trip.stillTime += kStillFixes;
        const int zeroPanel = panelReadAsZero(row);
        expectTripPanels(*page, trip, zeroPanel);

        ASSERT_TRUE(nextTripSave(path)) << "the track recorder saved travel.ini";
        expectStoredTrip(path, trip);
        if (zeroPanel >= 0) {
            EXPECT_EQ(crudiniGet(path, QStringLiteral("frmTrackRecorder"), QLatin1String(row.key)),
                      QStringLiteral("0"));
        }
        // The start's notices have shown by the save, the first one the event loop meets.
        if (row.notice.isEmpty()) {
            EXPECT_FALSE(notice->isVisible() &&
                         notice->text().contains(QStringLiteral("travel.ini")))
                << notice->text().toStdString();
        }
    }
}

} // namespace

TEST(UnreadTripTest, TheTripStartsAgainTogetherAndTheNoticeSaysWhich)
{
    ASSERT_TRUE(haveCrudini()) << "crudini is installed by scripts/install-deps";
    checkEachRow(Session::English, kUnreadRows);
}

TEST(UnconvertedTripTest, ATextThatIsNoNumberRestartsTheTripAPanelChoiceReadsAsZero)
{
    ASSERT_TRUE(haveCrudini()) << "crudini is installed by scripts/install-deps";
    checkEachRow(Session::English, kUnconvertedRows);
}

TEST(TripOutOfRangeTest, ANumberTheProgramNeverWritesRestartsTheTrip)
{
    ASSERT_TRUE(haveCrudini()) << "crudini is installed by scripts/install-deps";
    checkEachRow(Session::English, kOutOfRangeRows);
}

TEST(UnreadTripChineseTest, TheNoticeIsChinese)
{
    if (ranInChineseChild("UnreadTripChineseTest.TheNoticeIsChinese"))
        return;
    ASSERT_TRUE(haveCrudini()) << "crudini is installed by scripts/install-deps";
    checkEachRow(Session::Chinese, kChineseRows);
}

} // namespace UnreadTripTest_cpp
