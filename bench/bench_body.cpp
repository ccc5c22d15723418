// The query data module's result at a million records: the receipts query of the
// bulk supplier (query "MOCTH-50") read into cdsBody of a TdmKvQuery whose query
// server lives in this process, as on the loop-back address.
//
// Figures, each against a baseline measured in the same run:
// - memory: the resident bytes loading the result adds, against the bytes of its values
//   (UTF-8 bytes of texts, 8 per number), counted by SQLite stepping the same
//   statement;
// - sort: SortBody on one column (the click on a result title), against
//   std::stable_sort of that column's values (UTF-8 strings) with row indexes.
// Each time is the best of three runs. Output: "ratio NAME VALUE TARGET".
//
// Loading the result (in process against SQLite stepping, and through the daemon
// against in process) is measured by bench_dataset on the same query.
#include "BestTime.h"
#include "ResidentMemory.h"
#include "appserver/database/Database.h"
#include "appserver/demo/DemoData.h"
#include "appserver/objects/ServerClasses.h"
#include "appserver/objects/ServerEnvironment.h"
#include "framework/data/TdmKvQuery.h"
#include "platform/automation/ClassFactory.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using kv::Variant;

namespace {

// KV_BENCH_RECORDS overrides the size for a quick look.
const int recordCount = qEnvironmentVariableIsSet("KV_BENCH_RECORDS") ? qEnvironmentVariableIntValue("KV_BENCH_RECORDS")
                                                                       : 1'000'000;
// The column sorted: item codes, many records per code, in no order.
const QString sortColumn = QStringLiteral("TI004");

using kvbench::printRatio;

Variant receiptsRequest()
{
    const QString supplier = QLatin1String(kv::server::DemoIdentity::bulkSupplier);
    Variant request = Variant::createArray(0, 13);
    request[0] = "MOCTH";
    request[1] = "50";
    request[12] = Variant::arrayOf({QStringLiteral("MOCTH.TH005='%1'").arg(supplier),
                                    QStringLiteral("MOCTK.TK004='%1'").arg(supplier)});
    request[13] = "CHS";
    return request;
}

// Bytes of the values the statement yields, and the sort column's values.
struct SqliteResult {
    std::size_t valueBytes = 0;
    int records = 0;
    std::vector<std::string> sortValues;
};

SqliteResult stepStatement(const QString& file, const QString& sqlText)
{
    SqliteResult result;
    sqlite3* connection = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &connection, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection, sqlText.toUtf8().constData(), -1, &statement, nullptr);
    const int columnCount = sqlite3_column_count(statement);
    int sortIndex = -1;
    for (int column = 0; column < columnCount; ++column) {
        if (sortColumn.compare(QString::fromUtf8(sqlite3_column_name(statement, column)), Qt::CaseInsensitive) == 0)
            sortIndex = column;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < columnCount; ++column) {
            const int type = sqlite3_column_type(statement, column);
            if (type == SQLITE_TEXT)
                result.valueBytes += std::size_t(sqlite3_column_bytes(statement, column));
            else if (type != SQLITE_NULL)
                result.valueBytes += sizeof(double);
        }
        if (sortIndex >= 0) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, sortIndex));
            result.sortValues.emplace_back(text ? text : "");
        }
        ++result.records;
    }
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return result;
}

double stableSortBaseline(const std::vector<std::string>& values)
{
    return kvbench::bestSecondsOf([&values] {
        std::vector<std::pair<std::string, int>> pairs;
        pairs.reserve(values.size());
        for (std::size_t index = 0; index < values.size(); ++index)
            pairs.emplace_back(values[index], int(index));
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& left, const auto& right) { return left.first < right.first; });
    });
}

// A click on the title after each reset: always the first, ascending sort.
double sortBodySeconds(TdmKvQuery& module)
{
    double best = 1e300;
    for (int attempt = 0; attempt < 3; ++attempt) {
        module.SortBody(QString());
        const auto start = std::chrono::steady_clock::now();
        module.SortBody(sortColumn);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("bench.sqlite"));
    {
        kv::server::Database database(file);
        kv::server::DemoData::fill(database);
        kv::server::DemoData::addBulkReceipts(database, recordCount);
    }
    kv::server::ServerEnvironment::setDatabasePath(file);
    kv::server::ServerClasses::registerAll(kv::ClassFactory::instance());

    // The module as AfterConnect leaves it on 127.0.0.1.
    TdmKvQuery module;
    module.QueryForm.sortEnabled = [] { return true; };
    const kv::DispatchPtr server = kv::CreateOleObject(QLatin1String(TdmKvQuery::QueryServerProgId));
    module.MIDAS1()->SetAppServer(server);
    module.QueryServer = Variant(server);
    Variant answer;
    if (!module.QueryServer.call(QStringLiteral("GetQueryData"), {receiptsRequest(), answer}).toBool()) {
        std::printf("query refused\n");
        return 1;
    }
    const std::size_t residentBefore = kvbench::settledResidentBytes();
    const auto loadStart = std::chrono::steady_clock::now();
    module.OpenBody();
    const double loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart).count();
    const std::size_t residentAfter = kvbench::settledResidentBytes();
    TClientDataSet& body = *module.cdsBody();
    const QString sql = module.QueryServer.call(QStringLiteral("SQLCommand")).toString();
    const SqliteResult stepped = stepStatement(file, sql);
    std::printf("cdsBody: %d records of %d fields loaded in %.3f s; sqlite stepping %d records\n", body.RecordCount(),
                body.FieldCount(), loadSeconds, stepped.records);
    if (stepped.records != body.RecordCount() || !body.FindField(sortColumn)) {
        std::printf("the data set and the statement disagree\n");
        return 1;
    }

    const std::size_t memory = residentAfter - std::min(residentBefore, residentAfter);
    std::printf("loading adds %zu resident bytes (records alone %zu), values %zu bytes\n", memory,
                body.RecordMemoryBytes(), stepped.valueBytes);
    printRatio("body_memory_vs_values", double(memory) / double(stepped.valueBytes), 1.0);

    const double ours = sortBodySeconds(module);
    const double baseline = stableSortBaseline(stepped.sortValues);
    std::printf("SortBody(%s) %.3f s, std::stable_sort %.3f s\n", qPrintable(sortColumn), ours, baseline);
    printRatio("body_sortbody_vs_stable_sort", ours / baseline, 1.0);
    return 0;
}
