// One 100,000-row query through the query server object and its provider
// ("KvQueryS.Class1", "pvdQuery": request, statement, typed packet of Variants),
// against SQLite running the same statement and reading every row in the same
// run. Prints "ratio query_provider VALUE 1.1".
#include "RatioReporter.h"
#include "appserver/database/Database.h"
#include "appserver/demo/DemoData.h"
#include "appserver/objects/QueryServer.h"
#include "platform/automation/ProviderProtocol.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <iostream>
#include <map>

namespace {

// Both the bulk receipts written into the demo database and the row-count checks in the two
// benchmarks use this one figure.
constexpr int resultRows = 100'000;

// The database lives in a temporary folder that is removed when the static instance is destroyed
// at exit; `sql` stays empty until the provider benchmark records the statement it ran.
struct Setup {
    QTemporaryDir folder;
    QString file;
    QString sql;

    Setup()
    {
        file = folder.filePath(QStringLiteral("bench.sqlite"));
        kv::server::Database database(file);
        kv::server::DemoData::fill(database);
        kv::server::DemoData::addBulkReceipts(database, resultRows);
    }
};

Setup& setup()
{
    // Built once, on first call; main calls it before any benchmark so the 100,000 generated
    // receipts are not timed.
    static Setup instance;
    return instance;
}

kv::Variant request()
{
    kv::Variant array = kv::Variant::createArray(0, 13);
    array[0] = "MOCTH";
    array[1] = "50";
    // Both conditions restrict to the bulk supplier, one on MOCTH and one on MOCTK, so the query
    // returns exactly the generated receipts.
    array[12] = kv::Variant::arrayOf({QStringLiteral("MOCTH.TH005='%1'").arg(QLatin1String(kv::server::DemoIdentity::bulkSupplier)),
                                      QStringLiteral("MOCTK.TK004='%1'").arg(QLatin1String(kv::server::DemoIdentity::bulkSupplier))});
    array[13] = "CHS";
    return array;
}

void BM_QueryProvider(benchmark::State& state)
{
    // The server and its connection are made once per benchmark run, outside the timed loop.
    kv::server::QueryServer server(std::make_shared<kv::server::Database>(setup().file));
    for (auto _ : state) {
        std::vector<kv::Variant> arguments{request(), kv::Variant()};
        if (!server.invoke(QStringLiteral("GetQueryData"), arguments).toBool())
            state.SkipWithError("query refused");
        // Fetches from the "pvdQuery" provider after GetQueryData has prepared it; the call order
        // matters.
        std::vector<kv::Variant> fetch{kv::Variant("pvdQuery"), kv::Variant(-1), kv::Variant(0), kv::Variant()};
        const kv::Variant packet = server.invoke(QLatin1String(kv::provider::FetchMethod), fetch);
        // Row count comes from the packet's upper bound on dimension 1 plus one, so bound 99,999
        // means 100,000 rows.
        if (packet[2].highBound(1) + 1 != resultRows)
            state.SkipWithError("wrong row count");
        std::vector<kv::Variant> none;
        // The statement text is read inside the timing and kept as the SQLite baseline's input.
        setup().sql = server.invoke(QStringLiteral("SQLCommand"), none).toString();
        benchmark::DoNotOptimize(packet);
    }
}

void BM_SqliteStepping(benchmark::State& state)
{
    // Depends on registration order: BM_QueryProvider runs first, and if it is filtered out the
    // baseline has no statement and skips.
    if (setup().sql.isEmpty()) {
        state.SkipWithError("run the provider benchmark first");
        return;
    }
    sqlite3* connection = nullptr;
    sqlite3_open_v2(setup().file.toUtf8().constData(), &connection, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray sql = setup().sql.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(connection, sql.constData(), -1, &statement, nullptr);
        std::int64_t rows = 0;
        std::size_t bytes = 0;
        double sum = 0;
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < columns; ++column) {
                // Text columns are counted in bytes and every other column is read as a double, so
                // each value is converted once.
                if (sqlite3_column_type(statement, column) == SQLITE_TEXT) {
                    benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
                    bytes += std::size_t(sqlite3_column_bytes(statement, column));
                } else {
                    sum += sqlite3_column_double(statement, column);
                }
            }
            ++rows;
        }
        sqlite3_finalize(statement);
        if (rows != resultRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(connection);
}

BENCHMARK(BM_QueryProvider)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SqliteStepping)->Unit(benchmark::kMillisecond)->MinTime(2.0);


} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    setup();
    // Wall time is used for both figures.
    kvbench::RatioReporter reporter(kvbench::RatioReporter::Clock::Wall);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Divides the provider's time by SQLite's and prints it with "1.1".
    reporter.printRatio("query_provider", "BM_QueryProvider", "BM_SqliteStepping", "1.1");
    benchmark::Shutdown();
    return 0;
}
