// travel.ini with one of its values of a type the program does not store. The trip statistics are
// worked out from one another (the averages over the distance and the times, the distance checked
// against the maximum speed), so when one of them is not read they all start again together and
// the start notice names them; a value outside the trip leaves the trip as it was. The trip page
// and the file, at once and after the track recorder's save, then hold the averages of the values
// kept, in English and in a Chinese session.

#include "app/tools/frmTrackRecorder.h"
#include "framework/core/CPDocument.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPMapInfoWidget.h"
#include "gnss/CGPSMan.h"
#include "tests/app/settings/SettingsTestSupport.h"
#include "tests/support/CardFiles.h"
#include "tests/support/ChineseChild.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

namespace UnreadTripTest_cpp {

using namespace sondrix::test;
using namespace sondrix::test::settings;

namespace {

constexpr int kTripPage = 216;
constexpr int kStillFixes = 3;
const QByteArray kUnreadable = "@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)";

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

// The user's travel.ini, one value of it (by key) replaced by a value the program does not store.
QByteArray usersFile(const QByteArray& unreadableKey)
{
    const QList<QPair<QByteArray, QByteArray>> trip = {
        {"MoveAverageSpeed", QByteArray::number(kUsersTrip.moveAverage())},
        {"TotalAverageSpeed", QByteArray::number(kUsersTrip.totalAverage())},
        {"MaxSpeed", QByteArray::number(kUsersTrip.maxSpeed)},
        {"StillTime", QByteArray::number(kUsersTrip.stillTime)},
        {"MoveTime", QByteArray::number(kUsersTrip.moveTime)},
        {"DbJourney", QByteArray::number(kUsersTrip.journey)},
    };
    QByteArray file = "[TrackRecorder]\n";
    for (const auto& [key, value] : trip)
        file += key + '=' + (key == unreadableKey ? kUnreadable : value) + '\n';
    file += "\n[frmTrackRecorder]\ninfoPanel_1=0\ninfoPanel_2=";
    file += unreadableKey == "infoPanel_2" ? kUnreadable : QByteArray("0");
    return file + "\ninfoPanel_3=0\ninfoPanel_4=1\ninfoPanel_5=4\ninfoPanel_6=4\n";
}

struct Row
{
    const char* key;
    bool ofTheTrip;
    QString notice;  // English
    QString chinese; // what a Chinese session says; empty: not checked there
};

const QString kKeptBeside = QStringLiteral(" The file as it was is kept beside it.");

QString restartNotice(const char* key, const char* others)
{
    return QStringLiteral("travel.ini: %1 could not be read, so the trip starts again: %2 start "
                          "again from 0 as well.")
               .arg(QLatin1String(key), QLatin1String(others)) +
           kKeptBeside;
}

const Row kRows[] = {
    {"MoveAverageSpeed", true,
     restartNotice("MoveAverageSpeed",
                   "TotalAverageSpeed, MaxSpeed, StillTime, MoveTime, DbJourney"),
     QString()},
    {"TotalAverageSpeed", true,
     restartNotice("TotalAverageSpeed",
                   "MoveAverageSpeed, MaxSpeed, StillTime, MoveTime, DbJourney"),
     QString()},
    {"MaxSpeed", true,
     restartNotice("MaxSpeed",
                   "MoveAverageSpeed, TotalAverageSpeed, StillTime, MoveTime, DbJourney"),
     QString()},
    {"StillTime", true,
     restartNotice("StillTime",
                   "MoveAverageSpeed, TotalAverageSpeed, MaxSpeed, MoveTime, DbJourney"),
     QString()},
    {"MoveTime", true,
     restartNotice("MoveTime",
                   "MoveAverageSpeed, TotalAverageSpeed, MaxSpeed, StillTime, DbJourney"),
     QStringLiteral("travel.ini：MoveTime 无法读取，行程因此重新开始：MoveAverageSpeed, "
                    "TotalAverageSpeed, MaxSpeed, StillTime, DbJourney 随之从 0 重新开始。"
                    "原文件已保留在旁边。")},
    {"DbJourney", true,
     restartNotice("DbJourney",
                   "MoveAverageSpeed, TotalAverageSpeed, MaxSpeed, StillTime, MoveTime"),
     QString()},
    {"infoPanel_2", false,
     QStringLiteral("travel.ini: infoPanel_2 could not be read and the defaults are used.") +
         kKeptBeside,
     QStringLiteral("travel.ini：infoPanel_2 无法读取，已使用默认值。原文件已保留在旁边。")},
};

QString speedText(double metresPerSecond)
{
    return QStringLiteral("  ") + QString::number(metresPerSecond * 3.6, 'f', 2) +
           QStringLiteral(" km/h");
}

QString journeyText(double metres)
{
    return metres < 1000
               ? QStringLiteral("    ") + QString::number(metres, 'f', 1) + QStringLiteral(" m")
               : QStringLiteral("    ") + QString::number(metres * 0.001, 'f', 2) +
                     QStringLiteral(" km");
}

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

// The next of the track recorder's saves (every 5 s): the file is written anew.
bool nextSave(const QString& path)
{
    const QDateTime before = QFileInfo(path).lastModified();
    return PageHarness::waitFor([&] { return QFileInfo(path).lastModified() != before; });
}

enum class Session
{
    English,
    Chinese
};

// One start per row: the notice, the trip page after a few fixes standing still, and the file
// after the track recorder's next save.
void checkEachRow(Session session)
{
    for (const Row& row : kRows) {
        const QString said = session == Session::English ? row.notice : row.chinese;
        if (said.isEmpty())
            continue;
        SCOPED_TRACE(row.key);
        PageHarness harness;
        const QString path =
            harness.root().filePath(QStringLiteral("Program Files/app/travel.ini"));
        writeBytes(path, usersFile(row.key));
        const QString app = appIni(harness);
        writeBytes(app, (QFileInfo::exists(app) ? readFile(app) : QByteArray()) +
                            (session == Session::English ? "\n[Language]\nlanguage=1\n"
                                                         : "\n[Language]\nlanguage=0\n"));
        harness.registerPage(kTripPage, [] { return new frmTrackRecorder(); });
        harness.start();
        // What the file holds before the track recorder's first save: a start now reads it.
        const auto stored = [&path](const char* key) {
            return crudiniGet(path, QStringLiteral("TrackRecorder"), QLatin1String(key)).toDouble();
        };
        EXPECT_DOUBLE_EQ(stored("DbJourney"), row.ofTheTrip ? 0.0 : kUsersTrip.journey);
        EXPECT_DOUBLE_EQ(stored("MoveAverageSpeed"),
                         row.ofTheTrip ? 0.0 : kUsersTrip.moveAverage());

        const QLabel* notice = harness.frame().LaterLabel();
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(PageHarness::waitFor([&] {
            return notice->isVisible() && notice->text().remove(u'\n').contains(said);
        })) << notice->text().toStdString();

        harness.frame().SwitchToView(kTripPage, CPPageMgr::SwitchEffect(2), false);
        auto* page = qobject_cast<frmTrackRecorder*>(harness.frame().GetCurrentView());
        ASSERT_NE(page, nullptr);
        for (int i = 0; i < kStillFixes; ++i)
            harness.document().GetGpsMain()->OnGpsRefresh(stillFix());
        Trip kept = row.ofTheTrip ? Trip() : kUsersTrip;
        kept.stillTime += kStillFixes;
        // Panels 4 to 6 show the moving average, the average over the whole trip and the distance.
        EXPECT_EQ(page->infoPanel(3)->GetValue(), speedText(kept.moveAverage()));
        EXPECT_EQ(page->infoPanel(4)->GetValue(), speedText(kept.totalAverage()));
        EXPECT_EQ(page->infoPanel(5)->GetValue(), journeyText(kept.journey));

        ASSERT_TRUE(nextSave(path)) << "the track recorder saved travel.ini";
        EXPECT_DOUBLE_EQ(stored("MoveAverageSpeed"), kept.moveAverage());
        EXPECT_DOUBLE_EQ(stored("TotalAverageSpeed"), kept.totalAverage());
        EXPECT_DOUBLE_EQ(stored("MaxSpeed"), kept.maxSpeed);
        EXPECT_DOUBLE_EQ(stored("StillTime"), kept.stillTime);
        EXPECT_DOUBLE_EQ(stored("MoveTime"), kept.moveTime);
        EXPECT_DOUBLE_EQ(stored("DbJourney"), kept.journey);
    }
}

} // namespace

TEST(UnreadTripTest, TheTripStartsAgainTogetherAndTheNoticeSaysWhich)
{
    ASSERT_TRUE(haveCrudini()) << "crudini is installed by scripts/install-deps";
    checkEachRow(Session::English);
}

TEST(UnreadTripChineseTest, TheNoticeIsChinese)
{
    if (ranInChineseChild("UnreadTripChineseTest.TheNoticeIsChinese"))
        return;
    ASSERT_TRUE(haveCrudini()) << "crudini is installed by scripts/install-deps";
    checkEachRow(Session::Chinese);
}

} // namespace UnreadTripTest_cpp
