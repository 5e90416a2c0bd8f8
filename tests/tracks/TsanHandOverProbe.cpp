// The track loader's hand-over for a ThreadSanitizer build without suppressions: a worker thread
// fills a scan result and posts it through the loader's own receiver to the owning thread, which
// must stay quiet. With the argument "race" the adoption also writes a value that the worker
// writes too, unordered: that race must still be reported.
#include "tracks/TrackScanReceiver.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr int kFiles = 1000;
constexpr int kGeneration = 7;

// Read at the end, so neither write can be dropped.
int g_unordered = 0;

CTrackMan::ScanResult filledResult()
{
    CTrackMan::ScanResult result;
    for (int i = 0; i < kFiles; ++i)
        result.files.push_back({"\\Data\\Track\\t" + std::to_string(i) + ".gpx", i});
    result.tracks.push_back(std::make_unique<CTrackProxy>());
    result.notices.push_back({result.files.front().path, 0});
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool race = argc > 1 && std::strcmp(argv[1], "race") == 0;
    size_t adoptedFiles = 0;
    int adoptedGeneration = 0;
    TrackScanReceiver receiver([&](int generation, CTrackMan::ScanResult result) {
        adoptedGeneration = generation;
        adoptedFiles = result.files.size();
        result.tracks.clear();
        if (race)
            g_unordered = 1;
        QTimer::singleShot(200, &app, &QCoreApplication::quit);
    });
    std::thread worker([&] {
        receiver.post(kGeneration, filledResult());
        if (race) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            g_unordered = 2;
        }
    });
    app.exec();
    worker.join();
    std::printf("adopted %zu files of generation %d, last write %d\n", adoptedFiles,
                adoptedGeneration, g_unordered);
    return adoptedFiles == kFiles && adoptedGeneration == kGeneration ? 0 : 1;
}
