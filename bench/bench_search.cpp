// The search dialog's search over a grid of 1,000,000 records: finding a text that
// only the last record holds, from the first record, with the browse form's options
// (not case sensitive, part of the cell), against a plain loop over the same
// column's display texts doing a case-insensitive contains.
//
// Both read every cell through the data set's display text (what the grid shows);
// the difference is the search's own work: right-trimming, upper-casing character by
// character, and moving the cursor to the record found.
// Output: "ratio search_vs_plain_loop VALUE 1.5". KV_BENCH_RECORDS sets the size.
#include "RatioReporter.h"
#include "conditions/DataSetTextSearch.h"
#include "platform/dataset/TClientDataSet.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

const int recordCount = qEnvironmentVariableIsSet("KV_BENCH_RECORDS") ? qEnvironmentVariableIntValue("KV_BENCH_RECORDS")
                                                                       : 1'000'000;
const QString needle = QStringLiteral("ziel");

// Codes and supplier names; only the last name holds the searched text.
TClientDataSet& suppliers()
{
    static TClientDataSet* dataSet = [] {
        static const char* const names[] = {"华东精密", "北方机械厂", "Eastern Electric", "南方五金制品", "西部包装"};
        auto* created = new TClientDataSet;
        created->FieldDefs().Add(QStringLiteral("MA001"), kv::FieldType::String, 10);
        created->FieldDefs().Add(QStringLiteral("MA002"), kv::FieldType::String, 40);
        created->CreateDataSet();
        TField* code = created->FieldByName(QStringLiteral("MA001"));
        TField* name = created->FieldByName(QStringLiteral("MA002"));
        for (int record = 0; record < recordCount; ++record) {
            created->Append();
            code->SetAsString(QStringLiteral("V%1").arg(record, 7, 10, QLatin1Char('0')));
            name->SetAsString(record + 1 == recordCount
                                  ? QStringLiteral("远航物流 ZIEL 分部")
                                  : QStringLiteral("%1 %2").arg(QString::fromUtf8(names[record % 5])).arg(record));
            created->Post();
        }
        created->MergeChangeLog();
        created->First();
        return created;
    }();
    return *dataSet;
}

void BM_SearchDialogSearch(benchmark::State& state)
{
    TClientDataSet& dataSet = suppliers();
    TField& name = *dataSet.FieldByName(QStringLiteral("MA002"));
    TTextSearchOptions options;
    options.text = needle;
    for (auto _ : state) {
        dataSet.First();
        const bool found = SearchDataSet(dataSet, name, options);
        if (!found || dataSet.RecNo() != recordCount)
            state.SkipWithError("the last record was not found");
        benchmark::DoNotOptimize(found);
    }
}

void BM_PlainLoopBaseline(benchmark::State& state)
{
    TClientDataSet& dataSet = suppliers();
    TField& name = *dataSet.FieldByName(QStringLiteral("MA002"));
    for (auto _ : state) {
        int foundRow = -1;
        for (int row = 0; row < dataSet.RecordCount(); ++row) {
            if (dataSet.DisplayTextAt(row, name).contains(needle, Qt::CaseInsensitive)) {
                foundRow = row;
                break;
            }
        }
        if (foundRow != recordCount - 1)
            state.SkipWithError("the last record was not found");
        benchmark::DoNotOptimize(foundRow);
    }
}

BENCHMARK(BM_SearchDialogSearch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainLoopBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    suppliers();   // the data set is built outside the timing
    kvbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("search_vs_plain_loop", "BM_SearchDialogSearch", "BM_PlainLoopBaseline", "1.5");
    benchmark::Shutdown();
    return 0;
}
