// The date display and entry of the field text formats over a million stored
// dates: "YYYYMMDD" to the user's "YYYY/MM/DD" and the typed text back, against
// the same two conversions done with Qt's own date parsing and formatting
// (QDate::fromString / QDate::toString) in the same run.
#include "framework/data/DateTextFormat.h"

#include <QDate>
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int valueCount = 1000000;

const std::vector<QString>& storedDates()
{
    static const std::vector<QString> dates = [] {
        std::mt19937 random(20240105);
        std::uniform_int_distribution<int> dayOffset(0, 40 * 365);
        const QDate first(1990, 1, 1);
        std::vector<QString> result;
        result.reserve(valueCount);
        for (int index = 0; index < valueCount; ++index)
            result.push_back(first.addDays(dayOffset(random)).toString(QStringLiteral("yyyyMMdd")));
        return result;
    }();
    return dates;
}

void BM_FieldDateDisplayAndEntry(benchmark::State& state)
{
    const kv::DateTextSettings settings{dt_YYYYMMDD, QStringLiteral("/")};
    const std::vector<QString>& dates = storedDates();
    for (auto _ : state) {
        qsizetype checksum = 0;
        for (const QString& stored : dates) {
            const QString shown = kv::dateDisplayText(stored, settings);
            const QString typedBack = kv::dateEntryToStored(shown, settings);
            checksum += shown.size() + typedBack.size();
        }
        benchmark::DoNotOptimize(checksum);
    }
}

void BM_QtDateBaseline(benchmark::State& state)
{
    const QString storedFormat = QStringLiteral("yyyyMMdd");
    const QString shownFormat = QStringLiteral("yyyy/MM/dd");
    const std::vector<QString>& dates = storedDates();
    for (auto _ : state) {
        qsizetype checksum = 0;
        for (const QString& stored : dates) {
            const QString shown = QDate::fromString(stored, storedFormat).toString(shownFormat);
            const QString typedBack = QDate::fromString(shown, shownFormat).toString(storedFormat);
            checksum += shown.size() + typedBack.size();
        }
        benchmark::DoNotOptimize(checksum);
    }
}

BENCHMARK(BM_FieldDateDisplayAndEntry)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QtDateBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);


} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    storedDates();   // the sample is made outside the timing
    kvbench::RatioReporter reporter(kvbench::RatioReporter::Clock::Wall);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("field_formats", "BM_FieldDateDisplayAndEntry", "BM_QtDateBaseline", "1.0");
    benchmark::Shutdown();
    return 0;
}
