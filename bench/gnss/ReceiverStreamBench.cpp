// Throughput of cutting, checking and parsing receiver sentences over every capture in
// tests/data, repeated to 12 MB (argument 1) or 127 MB (argument 10), beside gpsdecode on the
// same bytes in the same run.
// In process: our reader over the CR LF form and over a bare-LF copy. As whole processes, each
// started the same way on the same file: our gnss_decode, "gpsdecode -m" (minimal output, no
// JSON: the fairer peer) and plain gpsdecode (JSON). No waits, no sleeps.

#include "bench/support/ProcessBench.h"
#include "gnss/CGpsAnaThread.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

namespace {

constexpr int kRepeats = 64; // the captures are small; repeat them to 12 MB

QString capturesFolder()
{
    return QStringLiteral(SONDRIX_TEST_DATA_DIR "/nmea");
}

// Every capture once, with the CR that receivers send before each LF.
const QByteArray& crLfCaptures()
{
    static const QByteArray once = [] {
        QByteArray once;
        const QDir folder(capturesFolder());
        for (const QString& name : folder.entryList({"*.log"}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray raw = file.readAll();
            for (qsizetype i = 0; i < raw.size(); ++i) {
                if (raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r'))
                    once += '\r';
                once += raw[i];
            }
        }
        return once;
    }();
    return once;
}

// The captures repeated to 12 MB times the scale.
const QByteArray& crLfStream(int scale)
{
    static std::map<int, QByteArray> streams;
    QByteArray& bytes = streams[scale];
    if (bytes.isEmpty())
        bytes = crLfCaptures().repeated(kRepeats * scale);
    return bytes;
}

// The same stream as logs copied by other tools keep it.
const QByteArray& bareLfStream(int scale)
{
    static std::map<int, QByteArray> streams;
    QByteArray& bytes = streams[scale];
    if (bytes.isEmpty())
        bytes = QByteArray(crLfStream(scale)).replace("\r\n", "\n");
    return bytes;
}

void decodeInProcess(benchmark::State& state, const QByteArray& bytes)
{
    qint64 fixes = 0;
    for (auto _ : state) {
        CGpsAnaThread reader;
        reader.SetPacing({0, 0, 0});
        QObject::connect(&reader, &CGpsAnaThread::GPSUpdated,
                         [&fixes](const CPGpsInfo&) { ++fixes; });
        reader.FeedBytes(bytes.constData(), static_cast<int>(bytes.size()));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["fixes"] =
        benchmark::Counter(static_cast<double>(fixes) / static_cast<double>(state.iterations()));
}

void BM_CurvaleCutAndParse(benchmark::State& state)
{
    decodeInProcess(state, crLfStream(static_cast<int>(state.range(0))));
}

void BM_CurvaleCutAndParseBareLf(benchmark::State& state)
{
    decodeInProcess(state, bareLfStream(static_cast<int>(state.range(0))));
}

// The CR LF stream of a scale in a file every process reads.
QString streamFile(int scale)
{
    static QTemporaryDir dir;
    static std::map<int, QString> paths;
    QString& path = paths[scale];
    if (path.isEmpty()) {
        const QString file = dir.filePath(QStringLiteral("stream-%1.nmea").arg(scale));
        QFile out(file);
        const QByteArray& bytes = crLfStream(scale);
        if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size())
            path = file;
    }
    return path;
}

// Runs a decoder as a whole process per iteration under /usr/bin/time (peak_MiB), its output
// discarded.
void decodeAsProcess(benchmark::State& state, const QString& tool, const QStringList& arguments,
                     bool fromStandardInput)
{
    if (tool.isEmpty()) {
        state.SkipWithError("decoder not found (gpsdecode: Debian package gpsd-clients)");
        return;
    }
    const int scale = static_cast<int>(state.range(0));
    const QString input = streamFile(scale);
    if (input.isEmpty()) {
        state.SkipWithError("cannot write the stream");
        return;
    }
    sondrix::bench::ProcessRun run{tool, arguments, {}, {}};
    if (fromStandardInput)
        run.stdinFile = input;
    else
        run.arguments.append(input);
    sondrix::bench::timeProcess(state, run);
    state.SetBytesProcessed(state.iterations() * crLfStream(scale).size());
}

void BM_Process_GnssDecode(benchmark::State& state)
{
    decodeAsProcess(state, QStringLiteral(GNSS_DECODE_PATH), {}, false);
}

void BM_Process_GpsdecodeMinimal(benchmark::State& state)
{
    decodeAsProcess(state, sondrix::bench::findTool("gpsdecode"), {QStringLiteral("-m")}, true);
}

void BM_Process_GpsdecodeJson(benchmark::State& state)
{
    decodeAsProcess(state, sondrix::bench::findTool("gpsdecode"), {}, true);
}

// Wall-clock time for all: the peers' work happens in child processes. The argument is the
// scale: 1 for the 12 MB stream, 10 for ten times as much.
void atBothScales(benchmark::internal::Benchmark* bench)
{
    bench->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_CurvaleCutAndParse)->Apply(atBothScales);
BENCHMARK(BM_CurvaleCutAndParseBareLf)->Apply(atBothScales);
BENCHMARK(BM_Process_GnssDecode)->Apply(atBothScales);
BENCHMARK(BM_Process_GpsdecodeMinimal)->Apply(atBothScales);
BENCHMARK(BM_Process_GpsdecodeJson)->Apply(atBothScales);

} // namespace
