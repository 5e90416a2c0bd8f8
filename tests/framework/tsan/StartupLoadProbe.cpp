// The start-up load of stored tracks while fixes arrive, for a ThreadSanitizer build: the
// receiver's reader thread replays a walk while the track store's loader scans 40 stored tracks,
// wired the way the track recorder wires them, while the owning thread shows each fix's local
// time as the info panels do. Fixes reach the track store, and the store's callbacks reach the
// map's stand-in, on the owning thread only. Exit 0 when the load ended with
// every track while fixes arrived on both sides of it. With the argument "race" a thread of its
// own also shows a point while fixes arrive, the fault of a callback run off the owning thread,
// which ThreadSanitizer must report.

#include "gnss/CGPSMan.h"
#include "platform/DevicePaths.h"
#include "tests/support/NmeaWalk.h"
#include "tracks/GPXTransmit.h"
#include "tracks/TrackMan.h"
#include "tracks/TrackMangSet.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kStoredTracks = 40;
constexpr int kPointsPerTrack = 200;
constexpr int kEpochs = 3000;
constexpr qint64 kGiveUpMs = 120000;

// What the map's track layer holds: touched by the callbacks only, never locked.
struct TrackLayerStandIn
{
    std::vector<std::string> storedTracks;
    std::vector<TckPt> temporaryTrack;
    int wrongThreadCalls = 0;
};
TrackLayerStandIn g_layer;

void checkOwningThread()
{
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        ++g_layer.wrongThreadCalls;
}

void loadTracksToMap()
{
    checkOwningThread();
    g_layer.storedTracks.clear();
    CTrackMan* manager = CTrackMan::Instance();
    for (unsigned long i = 0; i < manager->GetCnt(); ++i)
        g_layer.storedTracks.push_back(std::to_string(i));
}

void showTemporaryPoint(const TckPt& point)
{
    checkOwningThread();
    g_layer.temporaryTrack.push_back(point);
}

bool writeStoredTracks(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int f = 0; f < kStoredTracks; ++f) {
        TckPtList points;
        for (int i = 0; i < kPointsPerTrack; ++i) {
            TckPt point;
            point.dLat = 30 + i * 1e-4;
            point.dLon = 120 + f * 1e-3;
            point.lTime = 1000 + i;
            points.push_back(point);
        }
        TckInfo info;
        std::snprintf(info.szName, sizeof info.szName, "stored%d", f);
        info.pPtList = &points;
        CGPXTransmit transmit;
        transmit.SetTrkInfo(&info);
        const QString file = folder + QStringLiteral("/stored%1.gpx").arg(f);
        if (!transmit.WriteTrkFile(file.toStdU16String()))
            return false;
    }
    return true;
}

TckPt toTrackPoint(const CPGpsInfo& fix)
{
    TckPt point;
    point.dLat = fix.dLat;
    point.dLon = fix.dLon;
    point.dEle = fix.dHeight;
    point.dSpeed = fix.dSpeed;
    point.fCourse = static_cast<float>(fix.dCourse);
    point.lTime =
        static_cast<int32_t>(fix.tmUtc.tm_hour * 3600 + fix.tmUtc.tm_min * 60 + fix.tmUtc.tm_sec);
    return point;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool race = argc > 1 && std::strcmp(argv[1], "race") == 0;
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    platform::setDeviceRoot(root.path());
    if (!writeStoredTracks(root.path() + QStringLiteral("/Data/Track")))
        return 2;
    const QString walkFile = root.filePath(QStringLiteral("walk.nmea"));
    {
        QFile file(walkFile);
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        file.write(sondrix::test::nmeaWalk(sondrix::test::straightWalk(30.5, 114.3, kEpochs, 1e-5),
                                           QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC)));
    }

    CTrackMangSet* settings = CTrackMangSet::Instance();
    settings->Init();
    settings->SetNdUserDataPath("\\Data");
    settings->SetNdExtTrackPath("\\Data\\Track");
    settings->SetTrackRecordMode(RecTrackByTime, 1, 1);
    CTrackMan* manager = CTrackMan::Instance();
    manager->Init();
    manager->SetLoadTrackToMapCallFun(&loadTracksToMap);
    manager->SetTmpTrackPtShowInMapCallFun(&showTemporaryPoint);

    // The receiver first, as the document starts it before the track recorder loads.
    CGPSMan gps;
    int fixesBeforeLoading = 0;
    int fixesWhileLoading = 0;
    int fixesStored = 0;
    bool loadStarted = false;
    QString panelClock;
    QObject::connect(&gps, &CGPSMan::GPSUpdated, &app, [&](const CPGpsInfo& fix) {
        checkOwningThread();
        // The info panels show each fix's local time while the loader scans the folders.
        panelClock =
            QDateTime::currentDateTimeUtc().toLocalTime().toString(QStringLiteral("hh:mm:ss"));
        if (!CGPSMan::IsValidGpsData(fix))
            return;
        if (!loadStarted) {
            ++fixesBeforeLoading;
            return;
        }
        if (manager->IsLoadingDataToMap()) {
            ++fixesWhileLoading;
            return;
        }
        manager->SaveToTempTrack(toTrackPoint(fix));
        ++fixesStored;
    });
    gps.Reader().SetPacing(CGpsAnaThread::Pacing{0, 2, 2});
    if (!gps.InitGPS(walkFile, 0, true))
        return 2;
    QElapsedTimer waited;
    waited.start();
    while (fixesBeforeLoading == 0 && waited.elapsed() < kGiveUpMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    loadStarted = true;
    CTrackMan::LoadData();
    manager->Start();
    std::thread offThread;
    if (race)
        offThread = std::thread([] { showTemporaryPoint(TckPt()); });

    while (waited.elapsed() < kGiveUpMs && (manager->IsLoadingDataToMap() || fixesStored < 100))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (offThread.joinable())
        offThread.join();
    gps.RequestExit();
    gps.wait(10000);
    manager->Stop();
    manager->StopLoadDataToMapThread();
    manager->GetLogTrack()->CloseEx();

    std::printf("stored tracks %zu, fixes while loading %d, fixes stored %d, shown points %zu, "
                "calls off the owning thread %d\n",
                g_layer.storedTracks.size(), fixesWhileLoading, fixesStored,
                g_layer.temporaryTrack.size(), g_layer.wrongThreadCalls);
    const bool ok = g_layer.storedTracks.size() == kStoredTracks && fixesWhileLoading > 0 &&
                    fixesStored >= 100 && g_layer.wrongThreadCalls == 0;
    return ok ? 0 : 1;
}
