#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Runs an independent geodesy tool (PROJ's cct and cs2cs, GeographicLib's CartConvert, ...)
// over lines of input and reads back its numeric columns.
namespace toolrun {

using Rows = std::vector<std::vector<double>>;

// True when the program is on PATH.
bool available(const QString& program);

// Runs program with args, feeding one line per input row (values in C-locale notation), and
// returns the first `columns` numbers of each output line. Empty on failure.
Rows run(const QString& program, const QStringList& args, const Rows& input, int columns);

} // namespace toolrun

// Skips the test with a clear message when a checker is missing (scripts/install-deps has it).
#define REQUIRE_TOOL(program)                                                                      \
    do {                                                                                           \
        if (!toolrun::available(program))                                                          \
            GTEST_SKIP() << "checker " << program                                                  \
                         << " not installed (scripts/install-deps installs it)";                   \
    } while (0)
