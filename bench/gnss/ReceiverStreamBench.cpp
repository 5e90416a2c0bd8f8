// Throughput of cutting, checking and parsing receiver sentences over every capture in
// tests/data, repeated to 12 MB, beside gpsdecode on the same bytes in the same run.
// In process: our reader over the CR LF form and over a bare-LF copy. As whole processes, each
// started the same way on the same file: our gnss_decode, "gpsdecode -m" (minimal output, no
// JSON: the fairer peer) and plain gpsdecode (JSON). No waits, no sleeps.

#include "gnss/CGpsAnaThread.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRepeats = 64; // the captures are small; repeat them to 12 MB

QString capturesFolder()
{
    return QStringLiteral(SONDRIX_TEST_DATA_DIR "/nmea");
}

// Every capture, with the CR that receivers send before each LF, repeated.
const QByteArray& crLfStream()
{
    static const QByteArray bytes = [] {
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
        return once.repeated(kRepeats);
    }();
    return bytes;
}

// The same stream as logs copied by other tools keep it.
const QByteArray& bareLfStream()
{
    static const QByteArray bytes = QByteArray(crLfStream()).replace("\r\n", "\n");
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
    decodeInProcess(state, crLfStream());
}

void BM_CurvaleCutAndParseBareLf(benchmark::State& state)
{
    decodeInProcess(state, bareLfStream());
}

// The CR LF stream in a file every process reads.
const QString& streamFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("stream.nmea"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(crLfStream()) != crLfStream().size())
            return QString();
        return file;
    }();
    return path;
}

// Runs a decoder as a whole process per iteration, its output discarded.
void decodeAsProcess(benchmark::State& state, const QString& tool, const QStringList& arguments,
                     bool fromStandardInput)
{
    if (tool.isEmpty()) {
        state.SkipWithError("decoder not found (gpsdecode: Debian package gpsd-clients)");
        return;
    }
    const QString input = streamFile();
    if (input.isEmpty()) {
        state.SkipWithError("cannot write the stream");
        return;
    }
    for (auto _ : state) {
        QProcess process;
        if (fromStandardInput)
            process.setStandardInputFile(input);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(tool, fromStandardInput ? arguments : arguments + QStringList{input});
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            state.SkipWithError("decoder failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * crLfStream().size());
}

void BM_Process_GnssDecode(benchmark::State& state)
{
    decodeAsProcess(state, QStringLiteral(GNSS_DECODE_PATH), {}, false);
}

void BM_Process_GpsdecodeMinimal(benchmark::State& state)
{
    decodeAsProcess(state, QStandardPaths::findExecutable(QStringLiteral("gpsdecode")),
                    {QStringLiteral("-m")}, true);
}

void BM_Process_GpsdecodeJson(benchmark::State& state)
{
    decodeAsProcess(state, QStandardPaths::findExecutable(QStringLiteral("gpsdecode")), {}, true);
}

// Wall-clock time for all: the peers' work happens in child processes.
BENCHMARK(BM_CurvaleCutAndParse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurvaleCutAndParseBareLf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Process_GnssDecode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Process_GpsdecodeMinimal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Process_GpsdecodeJson)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
