// Timing helpers of the suites that time whole runs themselves (a million-record
// load is too long for repeated benchmark iterations): the best of three wall
// or processor times, and the "ratio NAME VALUE TARGET" line every suite prints.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <time.h>

namespace kvbench {

inline double bestSecondsOf(const std::function<void()>& run, int attempts = 3)
{
    double best = 1e300;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The processor time of the calling process, all its threads together.
inline double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The best of three processor times of the calling process: on a shared
// machine the neighbours' load does not count.
inline double bestProcessorSecondsOf(const std::function<void()>& run, int attempts = 3)
{
    double best = 1e300;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const double start = processorSeconds();
        run();
        best = std::min(best, processorSeconds() - start);
    }
    return best;
}

inline void printRatio(const char* name, double value, double target)
{
    std::printf("ratio %s %.3f %.2f\n", name, value, target);
    std::fflush(stdout);
}

} // namespace kvbench
