/*
 * Times external programs by running each one under /usr/bin/time inside the benchmark loop and
 * reading the peak memory from what that tool prints on standard error. A missing program or a
 * failed run ends the benchmark with a message instead of a figure.
 */
#include "bench/support/ProcessBench.h"

#include <QProcess>
#include <QStandardPaths>

namespace sondrix::bench {
namespace {

constexpr int kProcessTimeoutMs = 600000;

// "/usr/bin/time -f 'peak %M'" prints the peak resident set in KiB as its last line.
double peakKiBOf(const QByteArray& err)
{
    // The last match is taken because the program's own error output comes before it. "peak 20480"
    // gives 20480; no match gives 0.
    const qsizetype at = err.lastIndexOf("peak ");
    return at < 0 ? 0 : err.mid(at + 5).trimmed().toDouble();
}

} // namespace

QString findTool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

void timeProcess(benchmark::State& state, const ProcessRun& run,
                 const std::function<void()>& prepare)
{
    const QString time =
        QStandardPaths::findExecutable(QStringLiteral("time"), {QStringLiteral("/usr/bin")});
    if (run.program.isEmpty() || time.isEmpty()) {
        state.SkipWithError("program missing (peers and /usr/bin/time: scripts/install-deps)");
        return;
    }
    double peakKiB = 0;
    for (auto _ : state) {
        if (prepare) {
            state.PauseTiming();
            prepare();
            state.ResumeTiming();
        }
        QProcess process;
        if (!run.stdinFile.isEmpty())
            process.setStandardInputFile(run.stdinFile);
        process.setStandardOutputFile(run.stdoutFile.isEmpty() ? QProcess::nullDevice()
                                                               : run.stdoutFile);
        process.start(time,
                      QStringList{QStringLiteral("-f"), QStringLiteral("peak %M"), run.program} +
                          run.arguments);
        // waitForFinished also returns false when the process could not start or ran past the
        // ten-minute limit.
        if (!process.waitForFinished(kProcessTimeoutMs) ||
            process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            state.SkipWithError(
                ("process failed: " + process.readAllStandardError().right(300)).constData());
            return;
        }
        // Overwritten by each iteration, so the counter reports the last run: 20480 KiB becomes 20
        // MiB.
        peakKiB = peakKiBOf(process.readAllStandardError());
    }
    state.counters["peak_MiB"] = peakKiB / 1024.0;
}

} // namespace sondrix::bench
