#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>

// "--scale=N" on a benchmark's command line: N times the input, for the 10x rows beside the 1x
// ones. Taken out of argv before benchmark::Initialize, which refuses flags it does not know.
// SONDRIX_BENCH_ONCE=1 in the environment: every case for one iteration.
namespace sondrix::bench {

inline int& scaleSlot()
{
    static int scale = 1;
    return scale;
}

// The scale the program was started with, 1 without the flag.
inline int scale()
{
    return scaleSlot();
}

// A case's fixed iteration count, or 1 when SONDRIX_BENCH_ONCE is set: CI runs every case once
// to see that it still runs. Read from the environment because cases are registered before main.
inline int iterations(int count)
{
    const char* once = std::getenv("SONDRIX_BENCH_ONCE");
    return once && *once && std::strcmp(once, "0") != 0 ? 1 : count;
}

inline void takeScale(int& argc, char** argv)
{
    constexpr const char* flag = "--scale=";
    const std::size_t flagLength = std::strlen(flag);
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], flag, flagLength) == 0)
            scaleSlot() = std::max(1, std::atoi(argv[i] + flagLength));
        else
            argv[kept++] = argv[i];
    }
    if (kept < argc)
        argv[kept] = nullptr;
    argc = kept;
}

} // namespace sondrix::bench
