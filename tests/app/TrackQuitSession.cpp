// One run of the program for the track quit test: the program's own start-up on the device root in
// SONDRIX_ROOT, a user inside the program's event loop, and the program's own shut-down.
//   track-quit-session <screen> record <power|sigterm|close> <time of the walk's last fix>
//     waits until the program keeps the walk's last fix, prints the kept points' times as
//     "kept t1 t2 ...", then ends the program that way;
//   track-quit-session <screen> show
//     opens the temporary track on the track data page and prints its "count", "start" and
//     "end" as shown, then ends the program.

#include "app/shell/CPApplication.h"
#include "app/shell/CPSondrixTool.h"
#include "app/shell/QuitSignals.h"
#include "app/shell/StartUp.h"
#include "app/tools/CPTrackDataFrm.h"
#include "app/tools/CPTrackListFrm.h"
#include "common/CPDebug.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPImageItem.h"
#include "platform/LazyModule.h"
#include "platform/ScreenSize.h"
#include "platform/ThreadsAtExit.h"
#include "tests/app/demo/E2eUser.h"
#include "tracks/TrackMan.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

using sondrix::e2e::User;

constexpr int kHomePage = 101;
constexpr int kToolsPage = 240;
constexpr int kTrackListPage = 215;
constexpr int kTrackDataPage = 217;
constexpr int kTrackTool = 3;

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Every point the track store keeps: those in its log and those its strategy still holds.
TckPtList keptPoints()
{
    TckPtList points;
    CTrackMan::Instance()->GetTopTmpPtLst(points, INT_MAX);
    return points;
}

bool pressPowerButton(User& user)
{
    if (!User::waitForPage(kHomePage))
        return false;
    user.answers = {QStringLiteral("OK")};
    return User::tap(User::find<CPImageItem>(User::page(), QStringLiteral("exitBtn")));
}

bool end(User& user, const QString& how)
{
    if (how == QLatin1String("power"))
        return pressPowerButton(user);
    if (how == QLatin1String("sigterm"))
        return ::kill(::getpid(), SIGTERM) == 0;
    if (how == QLatin1String("close"))
        return g_MainFrm->close();
    return false;
}

bool record(User& user, const QString& how, int32_t lastFix)
{
    if (!User::waitFor([lastFix] {
            const TckPtList points = keptPoints();
            return !points.empty() && points.back().lTime == lastFix;
        })) {
        CTrackMan* tracks = CTrackMan::Instance();
        say(QStringLiteral("the last fix was not kept: %1 kept, recording %2, loading %3")
                .arg(keptPoints().size())
                .arg(tracks->isStart())
                .arg(tracks->IsLoadingDataToMap()));
        return false;
    }
    QString kept = QStringLiteral("kept");
    for (const TckPt& point : keptPoints())
        kept += QLatin1Char(' ') + QString::number(point.lTime);
    say(kept);
    return end(user, how);
}

bool show()
{
    if (!User::waitForPage(kHomePage) ||
        !User::tap(User::find<CPImageItem>(User::page(), QStringLiteral("toolBtn"))) ||
        !User::waitForPage(kToolsPage))
        return false;
    auto* tools = qobject_cast<CPSondrixTool*>(User::page());
    CPImageItem* trackTool = tools->toolButtons().at(kTrackTool);
    for (int guard = 0; guard < 4 && !trackTool->isVisible(); ++guard)
        User::tap(tools->upDownButton());
    // The tool refuses the track list while the start's scan runs; the user waits for it.
    if (!User::waitFor([] { return !CTrackMan::Instance()->IsLoadingDataToMap(); }) ||
        !User::tap(trackTool) || !User::waitForPage(kTrackListPage))
        return false;
    QListWidget* list = qobject_cast<CPTrackListFrm*>(User::page())->list();
    if (list->count() == 0)
        return false;
    // A tap on the row: the program's touch style opens a row on one click.
    const QRect row = list->visualItemRect(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    if (!User::waitForPage(kTrackDataPage))
        return false;
    auto* data = qobject_cast<CPTrackDataFrm*>(User::page());
    say(QStringLiteral("count ") + data->pointCount()->text());
    say(QStringLiteral("start ") + data->startTime()->text());
    say(QStringLiteral("end ") + data->endTime()->text());
    ExitApplication(0);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <screen> record <end> <last fix> | show\n", argv[0]);
        return 2;
    }
    const QString mode = QString::fromLatin1(argv[2]);
    platform::setScreenOverride(QString::fromLatin1(argv[1]));
    UseInstallFonts();
    CPDebug::Install();
    InitSystem();
    int code = 0;
    {
        CPApplication app(argc, argv);
        // Wired as the program wires it.
        QuitSignals quitSignals;
        QObject::connect(&quitSignals, &QuitSignals::quitRequested, [] { ExitApplication(0); });
        StartUp(app);
        User user;
        bool done = false;
        QTimer::singleShot(0, &app, [&] {
            if (mode == QLatin1String("record") && argc >= 5)
                done = record(user, QString::fromLatin1(argv[3]), std::atoi(argv[4]));
            else if (mode == QLatin1String("show"))
                done = show();
            if (!done) {
                say(QStringLiteral("the user could not go on on page ") +
                    QString::number(User::pageId()));
                ExitApplication(1);
            }
        });
        code = app.exec();
        ShutdownApp(app);
        say(QStringLiteral("ended"));
    }
    platform::endProcessIfLoadLeftBehind(code);
    // No limit of its own: a thread that never ends is named, and CTest's limit ends the run.
    platform::waitForOwnThreads(QDeadlineTimer::Forever);
    return code;
}
