// Throughput of cutting and parsing receiver sentences: our reader's path over the receiver
// captures in tests/data, beside gpsdecode decoding the same bytes in the same run. No waits, no sleeps.

#include "gnss/CGpsAnaThread.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRepeats = 16; // the captures are small; repeat them to a few megabytes

QString capturesFolder()
{
    return QStringLiteral(SONDRIX_TEST_DATA_DIR "/nmea");
}

// Every capture, with the CR that receivers send before each LF, repeated.
const QByteArray& stream()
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

void BM_CurvaleCutAndParse(benchmark::State& state)
{
    const QByteArray& bytes = stream();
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

void BM_Gpsdecode(benchmark::State& state)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gpsdecode"));
    if (tool.isEmpty()) {
        state.SkipWithError("gpsdecode not installed (Debian package gpsd-clients)");
        return;
    }
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("stream.nmea"));
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly) || file.write(stream()) != stream().size()) {
        state.SkipWithError("cannot write the stream");
        return;
    }
    file.close();
    for (auto _ : state) {
        QProcess process;
        process.setStandardInputFile(input);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(tool, {});
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            state.SkipWithError("gpsdecode failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * stream().size());
}

// Wall-clock time for both: the peer's work happens in a child process.
BENCHMARK(BM_CurvaleCutAndParse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Gpsdecode)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
