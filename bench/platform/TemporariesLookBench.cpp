// The look for the temporaries that killed saves left: a start's (platform::removeCutShortSaves)
// with no noted folder and with 32 noted folders of 2000 files each, and the look a project's
// opening makes in its images folder (platform::removeSaveTemporaries) with none and with 2000
// photos. Nothing is left to remove: what is measured is the look itself. callgrind-look counts
// the instructions of one look under callgrind, which the README's figures give.

#include "bench/support/Scale.h"
#include "platform/CutShortSaves.h"
#include "platform/DevicePaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kFilesAFolder = 2000;
constexpr int kNotedFolders = 32;

// Empty files named as a card's photos are: "IMG_0001.JPG".
bool fillFolder(const QString& folder, int files)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 1; i <= files; ++i) {
        QFile file(folder + QStringLiteral("/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// A device root whose program folder notes folders of the card, each holding files.
std::unique_ptr<QTemporaryDir> deviceWithNotes(int folders)
{
    auto root = std::make_unique<QTemporaryDir>();
    QByteArray list;
    for (int i = 0; i < folders; ++i) {
        const QString folder = root->filePath(QStringLiteral("Storage Card/Photos%1").arg(i));
        if (!fillFolder(folder, kFilesAFolder))
            return nullptr;
        list += QFile::encodeName(folder) + '\n';
    }
    QDir().mkpath(root->filePath(QStringLiteral("Program Files/app")));
    QFile file(root->filePath(QStringLiteral("Program Files/app/save-folders.lst")));
    if (!file.open(QIODevice::WriteOnly) || file.write(list) != list.size())
        return nullptr;
    return root;
}

// Apart, so that callgrind counts only these calls (--toggle-collect).
__attribute__((noinline)) void lookAtStart()
{
    platform::removeCutShortSaves();
}

__attribute__((noinline)) void lookAtOpening(const QString& images)
{
    platform::removeSaveTemporaries(images);
}

void BM_StartLook(benchmark::State& state)
{
    const auto root = deviceWithNotes(int(state.range(0)));
    if (!root) {
        state.SkipWithError("cannot make the device root");
        return;
    }
    platform::setDeviceRoot(root->path());
    for (auto _ : state)
        lookAtStart();
    platform::setDeviceRoot(QString());
    state.SetItemsProcessed(state.iterations() * state.range(0) * kFilesAFolder);
}

void BM_PhotosLook(benchmark::State& state)
{
    QTemporaryDir project;
    const QString images = project.filePath(QStringLiteral("images"));
    if (!fillFolder(images, int(state.range(0)))) {
        state.SkipWithError("cannot make the images folder");
        return;
    }
    for (auto _ : state)
        lookAtOpening(images);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_StartLook)
    ->ArgName("folders")
    ->Arg(0)
    ->Arg(kNotedFolders)
    ->Iterations(sondrix::bench::iterations(5))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhotosLook)
    ->ArgName("photos")
    ->Arg(0)
    ->Arg(kFilesAFolder)
    ->Iterations(sondrix::bench::iterations(5))
    ->Unit(benchmark::kMillisecond);

} // namespace
