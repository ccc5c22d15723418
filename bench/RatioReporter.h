// RatioReporter: the console reporter of our Google Benchmark suites. It keeps
// each benchmark's time per iteration so that a suite can print its figure as
// "ratio NAME VALUE TARGET" (our time over the baseline's, lower is better).
// Processor time is the default: the machine is shared, and wall time would
// measure the neighbours as well.
#pragma once

#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace kvbench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { Processor, Wall };

    // Plain text, so the ratio line starts its line in logs and pipes.
    explicit RatioReporter(Clock clock = Clock::Processor)
        : ConsoleReporter(OO_Tabular), clock_(clock)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            seconds_[run.benchmark_name()] = clock_ == Clock::Processor ? run.GetAdjustedCPUTime()
                                                                        : run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Time per iteration of the first benchmark whose name starts with prefix; 0 when none ran.
    double timeOf(const std::string& prefix) const
    {
        for (const auto& [name, seconds] : seconds_) {
            if (name.rfind(prefix, 0) == 0)
                return seconds;
        }
        return 0.0;
    }

    // Prints the ratio line of `ours` against `baseline`, when both ran.
    void printRatio(const std::string& figure, const std::string& ours, const std::string& baseline,
                    const std::string& target) const
    {
        const double oursTime = timeOf(ours);
        const double baselineTime = timeOf(baseline);
        if (oursTime > 0 && baselineTime > 0)
            std::cout << "ratio " << figure << ' ' << oursTime / baselineTime << ' ' << target << std::endl;
    }

private:
    Clock clock_;
    std::map<std::string, double> seconds_;
};

} // namespace kvbench
