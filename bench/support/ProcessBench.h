#pragma once

#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <functional>

// Whole processes timed side by side: each run starts the program under /usr/bin/time, so the
// benchmark's real time is the process's wall time from start to exit and the counter
// "peak_MiB" its peak resident memory.
namespace sondrix::bench {

struct ProcessRun
{
    QString program;
    QStringList arguments;
    QString stdinFile;  // empty: no input
    QString stdoutFile; // empty: discarded
};

// The program's path on PATH, empty when it is not installed.
QString findTool(const char* name);

// Runs the process once per iteration (prepare runs before each, untimed). Skips the benchmark
// with a message when the program or /usr/bin/time is missing or the process fails.
void timeProcess(benchmark::State& state, const ProcessRun& run,
                 const std::function<void()>& prepare = {});

} // namespace sondrix::bench
