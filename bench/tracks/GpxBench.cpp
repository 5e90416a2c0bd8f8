// GPX tracks of 10k, 100k and 500k points read and written again as whole processes: our
// gpx_copy beside "gpsbabel -t -i gpx -f IN -o gpx -F OUT" on the same file in the same run,
// each started and reaped by the bench itself so its own time and peak resident memory are
// reported, without a wrapper process.
// The same tracks at 100k and 1M points (the track data page's 1x and 10x) read and written out as
// unicsv rows: "gpx_copy csv" beside "gpsbabel -t -i gpx -f IN -o unicsv -F OUT".
// In process: our writer and our reader alone on the 100k file.
// In process, at 100k and 1M points: another program's track (no count, length or times in its
// head) as the track data page reads it through its stored-track proxy, beside its points alone.

#include "bench/support/Scale.h"
#include "tracks/GPXTransmit.h"
#include "tracks/TrackHelpers.h"
#include "tracks/TrackProxy.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The generated track of a size, written once by gpx_copy.
QString trackFile(long points)
{
    static QMap<long, QString> files;
    if (!files.contains(points)) {
        const QString path = folder().filePath(QStringLiteral("track-%1.gpx").arg(points));
        const int code = QProcess::execute(QStringLiteral(GPX_COPY_PATH),
                                           {QStringLiteral("make"), QString::number(points), path});
        files.insert(points, code == 0 ? path : QString());
    }
    return files.value(points);
}

// Runs the command as a child of this process, output discarded, and reports the peak resident
// memory of its last run. The time is from the spawn to the child reaped, with no wrapper
// process (such as /usr/bin/time) whose own start would be counted on both sides; the peak is
// the kernel's for that child alone (wait4).
void timeProcess(benchmark::State& state, const QString& tool, const QStringList& arguments)
{
    if (tool.isEmpty()) {
        state.SkipWithError("tool missing (gpsbabel: Debian package gpsbabel)");
        return;
    }
    std::vector<QByteArray> words{QFile::encodeName(tool)};
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    long peakKiB = 0;
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        rusage usage{};
        if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0 ||
            wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the process failed");
            break;
        }
        peakKiB = usage.ru_maxrss;
    }
    posix_spawn_file_actions_destroy(&actions);
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}

void BM_Process_GpxCopy(benchmark::State& state)
{
    const QString in = trackFile(state.range(0));
    state.counters["file_MiB"] = static_cast<double>(QFileInfo(in).size()) / (1024.0 * 1024.0);
    timeProcess(state, QStringLiteral(GPX_COPY_PATH),
                {QStringLiteral("copy"), in, folder().filePath(QStringLiteral("ours.gpx"))});
}

void BM_Process_Gpsbabel(benchmark::State& state)
{
    const QString in = trackFile(state.range(0));
    state.counters["file_MiB"] = static_cast<double>(QFileInfo(in).size()) / (1024.0 * 1024.0);
    timeProcess(state, QStandardPaths::findExecutable(QStringLiteral("gpsbabel")),
                {"-t", "-i", "gpx", "-f", in, "-o", "gpx", "-F", folder().filePath("babel.gpx")});
}

void BM_Process_GpxCsv(benchmark::State& state)
{
    const QString in = trackFile(state.range(0));
    state.counters["file_MiB"] = static_cast<double>(QFileInfo(in).size()) / (1024.0 * 1024.0);
    timeProcess(state, QStringLiteral(GPX_COPY_PATH),
                {QStringLiteral("csv"), in, folder().filePath(QStringLiteral("ours.csv"))});
}

void BM_Process_GpsbabelUnicsv(benchmark::State& state)
{
    const QString in = trackFile(state.range(0));
    state.counters["file_MiB"] = static_cast<double>(QFileInfo(in).size()) / (1024.0 * 1024.0);
    timeProcess(
        state, QStandardPaths::findExecutable(QStringLiteral("gpsbabel")),
        {"-t", "-i", "gpx", "-f", in, "-o", "unicsv", "-F", folder().filePath("babel.csv")});
}

void BM_HarnexReadGpx(benchmark::State& state)
{
    const QString in = trackFile(state.range(0));
    for (auto _ : state) {
        TckPtList points;
        TckInfo info;
        info.pPtList = &points;
        CGPXTransmit transmit;
        if (!transmit.ReadTrkFile(in.toStdU16String(), &info) ||
            points.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("read failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Another program's GPX 1.0 track of that many points, written once: a name and one segment, no
// count, length or times in its head, every point with elevation and time (about 96 bytes a
// point, as such a file of 100k points of 9.9 MB).
QString foreignTrackFile(long points)
{
    static QMap<long, QString> files;
    if (files.contains(points))
        return files.value(points);
    const QString path = folder().filePath(QStringLiteral("foreign-%1.gpx").arg(points));
    QFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    written = written && file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<gpx version=\"1.0\" creator=\"other\" "
                                    "xmlns=\"http://www.topografix.com/GPX/1/0\">\n"
                                    "<trk><name>Foreign</name><trkseg>\n") > 0;
    QByteArray text;
    constexpr int32_t start = 1335859200; // 2012-05-01 08:00:00 UTC
    for (long i = 0; written && i < points; ++i) {
        text += "<trkpt lat=\"" + QByteArray::number(30.5 + 1e-5 * i, 'f', 6) + "\" lon=\"" +
                QByteArray::number(114.3 + 1e-5 * (i % 100), 'f', 6) + "\"><ele>40.0</ele><time>" +
                QByteArray::fromStdString(FormatGpxTime(static_cast<int32_t>(start + i))) +
                "</time></trkpt>\n";
        if (text.size() > (1 << 20) || i + 1 == points) {
            written = file.write(text) == text.size();
            text.clear();
        }
    }
    written = written && file.write("</trkseg></trk>\n</gpx>\n") > 0;
    file.close();
    files.insert(points, written ? path : QString());
    return files.value(points);
}

// The time of one timed section, on the clock and in this thread's CPU (the work done, which the
// other programs of a loaded machine do not stretch): reported as the iteration's time and as the
// counter cpu_ms.
class Section
{
public:
    explicit Section(benchmark::State& state) : m_state(state) {}
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;
    void begin()
    {
        m_wall = std::chrono::steady_clock::now();
        m_cpu = threadCpuSeconds();
    }
    void end()
    {
        m_state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall).count());
        m_cpuTotal += threadCpuSeconds() - m_cpu;
    }
    ~Section()
    {
        if (m_state.iterations() > 0)
            m_state.counters["cpu_ms"] = m_cpuTotal * 1e3 / double(m_state.iterations());
    }

private:
    static double threadCpuSeconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    }
    benchmark::State& m_state;
    std::chrono::steady_clock::time_point m_wall;
    double m_cpu = 0.0;
    double m_cpuTotal = 0.0;
};

// The page's reading of a listed track: its head was read by the scan (not timed), then the page
// asks the visibility, every point, the count, the times, the length and the area.
void BM_ForeignTrackShown(benchmark::State& state)
{
    const QString in = foreignTrackFile(state.range(0));
    Section section(state);
    for (auto _ : state) {
        CTrackProxy proxy(in.toStdString());
        if (in.isEmpty() || !proxy.Load(nullptr)) {
            state.SkipWithError("the track does not read");
            return;
        }
        section.begin();
        proxy.GetVisible();
        TckPtList points;
        proxy.GetPtList(points);
        const uint32_t count = proxy.GetPtCount();
        benchmark::DoNotOptimize(int64_t{proxy.GetStartTime()} + proxy.GetEndTime());
        benchmark::DoNotOptimize(proxy.GetLength() + proxy.GetArea());
        section.end();
        if (count != points.size() || points.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("not every point was shown");
    }
}

// The peer: the same file's points alone, as a fresh proxy reads them (one reading of the file).
void BM_ForeignTrackPoints(benchmark::State& state)
{
    const QString in = foreignTrackFile(state.range(0));
    Section section(state);
    for (auto _ : state) {
        section.begin();
        CTrackProxy proxy(in.toStdString());
        TckPtList points;
        proxy.GetPtList(points);
        section.end();
        if (points.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("not every point was read");
    }
}

void BM_HarnexWriteGpx(benchmark::State& state)
{
    TckPtList points;
    TckInfo info;
    info.pPtList = &points;
    CGPXTransmit reader;
    if (!reader.ReadTrkFile(trackFile(state.range(0)).toStdU16String(), &info)) {
        state.SkipWithError("read failed");
        return;
    }
    const QString out = folder().filePath(QStringLiteral("written.gpx"));
    for (auto _ : state) {
        CGPXTransmit writer;
        writer.SetTrkInfo(&info);
        if (!writer.WriteTrkFile(out.toStdU16String()))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

#define SIZES ->Arg(10000)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_Process_GpxCopy) SIZES->Iterations(sondrix::bench::iterations(3));
BENCHMARK(BM_Process_Gpsbabel) SIZES->Iterations(sondrix::bench::iterations(3));
#undef SIZES
#define SIZES ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_Process_GpxCsv) SIZES->Iterations(sondrix::bench::iterations(3));
BENCHMARK(BM_Process_GpsbabelUnicsv) SIZES->Iterations(sondrix::bench::iterations(3));
#undef SIZES
BENCHMARK(BM_HarnexReadGpx)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HarnexWriteGpx)->Arg(100000)->Unit(benchmark::kMillisecond);
#define SIZES ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime()
BENCHMARK(BM_ForeignTrackShown) SIZES->Iterations(sondrix::bench::iterations(5));
BENCHMARK(BM_ForeignTrackPoints) SIZES->Iterations(sondrix::bench::iterations(5));
#undef SIZES

} // namespace
