// Benchmark main: a QCoreApplication exists for code that needs Qt's event loop, settings or
// database drivers while Google Benchmark runs; "--scale=N" is taken out for the 10x rows.

#include "bench/support/Scale.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    sondrix::bench::takeScale(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
