// The look for the temporaries that killed saves left: a start's (platform::removeCutShortSaves)
// with none and with 32 noted folders of 2000 files each, and the opening of a project
// (CPProject::Load) whose images folder holds none and 2000 photos. Nothing is left to remove:
// what is measured is the look itself. bench/projectdb/callgrind-look counts the instructions of
// each under callgrind, which the README's figures give.

#include "bench/support/Scale.h"
#include "platform/CutShortSaves.h"
#include "platform/DevicePaths.h"
#include "projectdb/CPProject.h"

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

__attribute__((noinline)) bool openProject(CPProject& project, const QString& path)
{
    return project.Load(path);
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

void BM_ProjectOpen(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Survey.kzx2"));
    {
        CPProject made;
        if (!made.Load(path) ||
            !fillFolder(folder.filePath(QStringLiteral("images")), int(state.range(0)))) {
            state.SkipWithError("cannot make the project");
            return;
        }
    }
    for (auto _ : state) {
        CPProject project;
        if (!openProject(project, path)) {
            state.SkipWithError("the project did not open");
            return;
        }
        state.PauseTiming();
        project.Release();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_StartLook)
    ->ArgName("folders")
    ->Arg(0)
    ->Arg(kNotedFolders)
    ->Iterations(sondrix::bench::iterations(5))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectOpen)
    ->ArgName("photos")
    ->Arg(0)
    ->Arg(kFilesAFolder)
    ->Iterations(sondrix::bench::iterations(5))
    ->Unit(benchmark::kMillisecond);

} // namespace
