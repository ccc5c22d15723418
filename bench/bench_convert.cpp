// ConvertVariant over a two-dimensional array of 100,000 short Chinese texts,
// against OpenCC converting the same texts directly (UTF-8 in, UTF-8 out) in the
// same run. The difference is what the module adds around the conversion: the
// trip through the run-time loaded library, UTF-16/UTF-8 on both sides, and the
// copy of the array.
#include "environment/TCodeConverter.h"

#include <QCoreApplication>
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <iostream>
#include <map>
#include <opencc/opencc.h>
#include <string>
#include <vector>

namespace {

constexpr int rowCount = 1000;
constexpr int columnCount = 100;

// Short texts as a result grid holds them: names, statuses, units, places.
std::vector<QString> sampleTexts()
{
    static const char* const words[] = {"委外供应商", "已审核", "单价", "数量", "华东区仓库", "发票号码",
                                        "结案", "头发", "计划单", "采购订单", "质量检验", "备注说明"};
    std::vector<QString> texts;
    texts.reserve(rowCount * columnCount);
    for (int index = 0; index < rowCount * columnCount; ++index) {
        const QString word = QString::fromUtf8(words[index % std::size(words)]);
        texts.push_back(index % 3 == 0 ? word + QString::number(index % 97) : word);
    }
    return texts;
}

const std::vector<QString>& texts()
{
    static const std::vector<QString> all = sampleTexts();
    return all;
}

kv::Variant sampleGrid()
{
    kv::Variant grid = kv::Variant::createArray2D(0, rowCount - 1, 0, columnCount - 1);
    for (int row = 0; row < rowCount; ++row) {
        for (int column = 0; column < columnCount; ++column)
            grid.at(row, column) = texts()[std::size_t(row * columnCount + column)];
    }
    return grid;
}

void BM_ConvertVariant(benchmark::State& state)
{
    const TCodeConverter converter(nullptr, kv::CodePageSettings::fromCodePages("936", "950", "936"));
    const kv::Variant grid = sampleGrid();
    converter.ConvertVariant(2, kv::Variant("预热"));  // dictionaries load outside the timing
    for (auto _ : state) {
        kv::Variant converted = converter.ConvertVariant(2, grid);
        benchmark::DoNotOptimize(converted);
    }
}

void BM_OpenCCDirect(benchmark::State& state)
{
    const opencc::SimpleConverter converter("s2tw.json");
    std::vector<std::string> utf8;
    for (const QString& text : texts())
        utf8.push_back(text.toStdString());
    for (auto _ : state) {
        std::vector<std::string> converted;
        converted.reserve(utf8.size());
        for (const std::string& text : utf8)
            converted.push_back(converter.Convert(text));
        benchmark::DoNotOptimize(converted);
    }
}

BENCHMARK(BM_ConvertVariant)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCCDirect)->Unit(benchmark::kMillisecond);


} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    kvbench::RatioReporter reporter(kvbench::RatioReporter::Clock::Processor);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("convert_variant", "BM_ConvertVariant", "BM_OpenCCDirect", "1.1");
    benchmark::Shutdown();
    return 0;
}
