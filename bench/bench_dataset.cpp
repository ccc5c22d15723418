// The client data set at the size of a large query result: 1,000,000 records
// of 12 columns (codes, dates as digit text, a Chinese name, quantities and
// amounts, a status flag), served in packets by an in-process provider.
//
// Figures, each against a baseline measured in the same run:
// - load: opening the data set and fetching every packet, against the same
//   packets copied into plain per-column vectors (QString, int, double);
// - memory: the resident bytes the loaded data set adds, against the bytes of
//   the values themselves (UTF-8 bytes of texts, 4 per integer, 8 per floating
//   value);
// - sort: ordering by one column through IndexFieldNames, against
//   std::stable_sort of that column's (value, row index) pairs, for a text, a
//   floating and an integer column.
// - the result data set of the query form loaded through the reference query
//   server ("KvQueryS.Class1", provider "pvdQuery") created in process for the
//   address 127.0.0.1, against SQLite stepping the same statement; and the
//   same through the network daemon on another loop-back address, against the
//   in-process load (the request and the packet are part of both).
// Each time is the best of three runs. Output: "ratio NAME VALUE TARGET".
// The provider's own work (building packets) is part of both load figures.
// KV_BENCH_SERVER_RECORDS sets the size of the server result (default 1,000,000).
// KV_BENCH_PROCESSOR_TIME=1 times the query server loads and their baseline by
// the processor time of this process instead (for comparing builds on a busy
// machine; the figures of record are wall times).
#include "BestTime.h"
#include "ResidentMemory.h"
#include "SqliteStepping.h"
#include "appserver/daemon/HttpDaemon.h"
#include "appserver/database/Database.h"
#include "appserver/demo/DemoData.h"
#include "appserver/objects/ServerClasses.h"
#include "appserver/objects/ServerEnvironment.h"
#include "platform/automation/ClassFactory.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/ProviderProtocol.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TSocketConnection.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <numeric>
#include <thread>
#include <vector>

using kv::Variant;

namespace {

// KV_BENCH_RECORDS overrides the size for a quick look.
const int recordCount = qEnvironmentVariableIsSet("KV_BENCH_RECORDS") ? qEnvironmentVariableIntValue("KV_BENCH_RECORDS")
                                                                       : 1'000'000;
constexpr int packetRecords = 50'000;

struct Column {
    const char* name;
    const char* type;
    int size;
};

const Column columns[] = {{"TA001", "String", 4},  {"TA002", "String", 11}, {"TA003", "String", 8},
                          {"TA004", "String", 10}, {"MA002", "String", 20}, {"TA008", "String", 4},
                          {"TA016", "Float", 0},   {"TA017", "Float", 0},   {"TA018", "Float", 0},
                          {"TA019", "Integer", 0}, {"TA020", "String", 1},  {"TA021", "String", 30}};
constexpr int columnCount = int(std::size(columns));

// The result as the server holds it: one vector per column. Repeating values
// share one string, as they would coming out of a database driver's cache.
struct Source {
    std::vector<std::vector<QString>> texts = std::vector<std::vector<QString>>(columnCount);
    std::vector<std::vector<double>> reals = std::vector<std::vector<double>>(columnCount);
    std::vector<int> integers;
};

Source makeSource()
{
    static const char* const names[] = {"华东精密", "北方机械厂", "东方电子", "南方五金制品", "西部包装", "远航物流"};
    std::vector<QString> kinds, days, suppliers;
    for (int index = 0; index < 20; ++index)
        kinds.push_back(QStringLiteral("A%1").arg(index, 3, 10, QLatin1Char('0')));
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 28; ++day)
            days.push_back(QStringLiteral("2024%1%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0')));
    }
    for (int index = 0; index < 2000; ++index)
        suppliers.push_back(QStringLiteral("V%1").arg(index, 5, 10, QLatin1Char('0')));
    const QString usd = QStringLiteral("USD"), rmb = QStringLiteral("RMB"), yes = QStringLiteral("Y"), no = QStringLiteral("N");
    Source source;
    for (auto& column : source.texts)
        column.reserve(std::size_t(recordCount));
    for (int record = 0; record < recordCount; ++record) {
        const int supplier = (record * 7919) % 2000;
        const double quantity = double((record * 37) % 1000) + 0.5;
        const double price = double((record * 13) % 500) / 4.0;
        source.texts[0].push_back(kinds[std::size_t(record % 20)]);
        source.texts[1].push_back(QStringLiteral("%1").arg(record, 11, 10, QLatin1Char('0')));
        source.texts[2].push_back(days[std::size_t(record % 336)]);
        source.texts[3].push_back(suppliers[std::size_t(supplier)]);
        source.texts[4].push_back(QString::fromUtf8(names[supplier % std::size(names)]));
        source.texts[5].push_back(record % 5 == 0 ? usd : rmb);
        source.reals[6].push_back(quantity);
        source.reals[7].push_back(price);
        source.reals[8].push_back(quantity * price);
        source.integers.push_back(record % 97);
        source.texts[10].push_back(record % 3 == 0 ? no : yes);
        source.texts[11].push_back(record % 4 == 0 ? QStringLiteral("加急 #%1").arg(record % 1000) : QString());
    }
    return source;
}

const Source& source()
{
    static const Source all = makeSource();
    return all;
}

bool isText(int column)
{
    return QLatin1String(columns[column].type) == QLatin1String("String");
}

Variant cellOf(int record, int column)
{
    if (isText(column))
        return source().texts[std::size_t(column)][std::size_t(record)];
    if (column == 9)
        return source().integers[std::size_t(record)];
    return source().reals[std::size_t(column)][std::size_t(record)];
}

// Serves the source in packets, as the application server's provider host does.
class Provider : public kv::DispatchObject {
public:
    Provider() : DispatchObject(QStringLiteral("Bench.Provider"))
    {
        addMethod(QLatin1String(kv::provider::FetchMethod), [this](std::vector<Variant>& arguments) {
            return fetch(argument(arguments, 1).toInt(), argument(arguments, 2).toInt64());
        });
        addMethod(QLatin1String(kv::provider::CloseMethod), [](std::vector<Variant>&) { return Variant(); });
    }

    Variant fetch(int packetSize, std::int64_t cursor)
    {
        const int first = int(cursor);
        const int count = std::min(packetSize < 0 ? recordCount : packetSize, recordCount - first);
        Variant definitions = Variant::createArray2D(0, columnCount - 1, 0, 3);
        for (int index = 0; index < columnCount; ++index) {
            definitions.at(index, 0) = QString::fromLatin1(columns[index].name);
            definitions.at(index, 1) = QString::fromLatin1(columns[index].type);
            definitions.at(index, 2) = columns[index].size;
            definitions.at(index, 3) = QString();
        }
        Variant packet = Variant::createArray2D(0, count - 1, 0, columnCount - 1);
        for (int record = 0; record < count; ++record) {
            for (int column = 0; column < columnCount; ++column)
                packet.at(record, column) = cellOf(first + record, column);
        }
        const std::int64_t next = first + count >= recordCount ? 0 : first + count;
        return Variant::arrayOf({Variant(next), definitions, packet, Variant(std::int64_t(recordCount))});
    }
};

using kvbench::printRatio;

void openAll(TClientDataSet& dataSet)
{
    dataSet.Close();
    dataSet.Open();
    dataSet.Last();
}

// The baseline load: the same packets, each column copied into a plain vector.
struct RawColumns {
    std::vector<std::vector<QString>> texts = std::vector<std::vector<QString>>(columnCount);
    std::vector<std::vector<double>> reals = std::vector<std::vector<double>>(columnCount);
    std::vector<std::vector<int>> integers = std::vector<std::vector<int>>(columnCount);
};

void loadRaw(Provider& provider, RawColumns& raw)
{
    raw = RawColumns();
    std::int64_t cursor = 0;
    do {
        const Variant packet = provider.fetch(packetRecords, cursor);
        cursor = packet.at(0).toInt64();
        const Variant& data = packet.at(2);
        const int count = data.highBound(1) + 1;
        for (int column = 0; column < columnCount; ++column) {
            const QLatin1String type(columns[column].type);
            for (int record = 0; record < count; ++record) {
                const Variant& value = data.at(record, column);
                if (type == QLatin1String("Float"))
                    raw.reals[std::size_t(column)].push_back(value.isEmptyOrNull() ? 0 : value.toDouble());
                else if (type == QLatin1String("Integer"))
                    raw.integers[std::size_t(column)].push_back(value.isEmptyOrNull() ? 0 : value.toInt());
                else
                    raw.texts[std::size_t(column)].push_back(value.toString());
            }
        }
    } while (cursor != 0);
}

std::size_t valueBytes()
{
    std::size_t total = 0;
    for (int column = 0; column < columnCount; ++column) {
        if (!isText(column)) {
            total += std::size_t(recordCount) * (column == 9 ? sizeof(std::int32_t) : sizeof(double));
            continue;
        }
        for (const QString& text : source().texts[std::size_t(column)])
            total += std::size_t(text.toUtf8().size());
    }
    return total;
}

template <typename Value>
double baselineSort(const std::vector<Value>& values)
{
    return kvbench::bestSecondsOf([&values] {
        std::vector<std::pair<Value, int>> pairs;
        pairs.reserve(values.size());
        for (std::size_t index = 0; index < values.size(); ++index)
            pairs.emplace_back(values[index], int(index));
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& left, const auto& right) { return left.first < right.first; });
    });
}

double dataSetSort(TClientDataSet& dataSet, const char* field)
{
    double best = 1e300;
    for (int attempt = 0; attempt < 3; ++attempt) {
        dataSet.SetIndexFieldNames(QString());
        const auto start = std::chrono::steady_clock::now();
        dataSet.SetIndexFieldNames(QString::fromLatin1(field));
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// ---- The result data set through the reference query server ----

double bestServerSecondsOf(const std::function<void()>& run)
{
    static const bool processorTime = qEnvironmentVariableIntValue("KV_BENCH_PROCESSOR_TIME") != 0;
    return processorTime ? kvbench::bestProcessorSecondsOf(run) : kvbench::bestSecondsOf(run);
}

Variant queryRequest()
{
    Variant array = Variant::createArray(0, 13);
    array[0] = "MOCTH";
    array[1] = "50";
    array[12] = Variant::arrayOf({QStringLiteral("MOCTH.TH005='%1'").arg(QLatin1String(kv::server::DemoIdentity::bulkSupplier)),
                                  QStringLiteral("MOCTK.TK004='%1'").arg(QLatin1String(kv::server::DemoIdentity::bulkSupplier))});
    array[13] = "CHS";
    return array;
}

struct BodyLoad {
    double seconds = 0;
    int records = 0;
    QString sql;
    QStringList fields;
};

// The query form's road: ask the query server for the query, then open cdsBody on "pvdQuery".
BodyLoad loadBody(const QString& address, int port)
{
    TSocketConnection connection;
    connection.setObjectName(QStringLiteral("MIDAS1"));
    connection.SetAddress(address);
    connection.SetPort(port);
    connection.SetServerName(QStringLiteral("KvQueryS.Class1"));
    BodyLoad load;
    load.seconds = bestServerSecondsOf([&] {
        TClientDataSet body;
        body.setObjectName(QStringLiteral("cdsBody"));
        body.SetRemoteServer(&connection);
        body.SetProviderName(QStringLiteral("pvdQuery"));
        body.SetFetchOnDemand(false);
        std::vector<Variant> arguments{queryRequest(), Variant()};
        if (!connection.appServer()->invoke(QStringLiteral("GetQueryData"), arguments).toBool())
            throw std::runtime_error("query refused");
        body.Open();
        load.records = body.RecordCount();
        load.fields.clear();
        for (TField* field : body.Fields())
            load.fields << field->FieldName() + u':' + kv::fieldTypeName(field->DataType());
    });
    std::vector<Variant> none;
    load.sql = connection.appServer()->invoke(QStringLiteral("SQLCommand"), none).toString();
    return load;
}

void benchmarkQueryServer()
{
    const int records = qEnvironmentVariableIsSet("KV_BENCH_SERVER_RECORDS")
        ? qEnvironmentVariableIntValue("KV_BENCH_SERVER_RECORDS")
        : 1'000'000;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("bench.sqlite"));
    {
        kv::server::Database database(file);
        kv::server::DemoData::fill(database);
        kv::server::DemoData::addBulkReceipts(database, records);
    }
    kv::server::ServerEnvironment::setDatabasePath(file);
    kv::server::ServerClasses::registerAll(kv::ClassFactory::instance());

    const BodyLoad inProcess = loadBody(QStringLiteral("127.0.0.1"), 211);
    // What the server alone takes for the same request and packet, for reading the figure.
    const double providerAlone = bestServerSecondsOf([] {
        const kv::DispatchPtr server = kv::CreateOleObject(QStringLiteral("KvQueryS.Class1"));
        std::vector<Variant> request{queryRequest(), Variant()};
        server->invoke(QStringLiteral("GetQueryData"), request);
        std::vector<Variant> fetch{Variant("pvdQuery"), Variant(-1), Variant(0), Variant()};
        server->invoke(QLatin1String(kv::provider::FetchMethod), fetch);
    });
    std::printf("query server alone (request and packet): %.3f s; fields %s\n", providerAlone,
                qPrintable(inProcess.fields.join(u' ')));
    const double processorBefore = kvbench::processorSeconds();
    const kvbench::SteppingResult baseline = kvbench::sqliteStepping(file, inProcess.sql);
    if (baseline.records != inProcess.records)
        std::printf("sqlite read %d records, the data set %d\n", baseline.records, inProcess.records);
    // The stepping runs three times; in processor time their mean stands for the best.
    const double stepping = qEnvironmentVariableIntValue("KV_BENCH_PROCESSOR_TIME") != 0
        ? (kvbench::processorSeconds() - processorBefore) / 3
        : baseline.seconds;
    std::printf("query server in process: %.3f s for %d records, sqlite stepping %.3f s\n", inProcess.seconds,
                inProcess.records, stepping);
    printRatio("dataset_body_load_inprocess_vs_sqlite", inProcess.seconds / stepping, 1.2);

    kv::server::DaemonOptions options;
    options.host = QStringLiteral("127.0.0.2");
    options.port = 0;
    kv::server::HttpDaemon daemon(options);
    const int port = daemon.bind();
    std::thread serving([&daemon] { daemon.run(); });
    BodyLoad remote;
    try {
        remote = loadBody(options.host, port);
    } catch (...) {
        daemon.stop();
        serving.join();
        throw;
    }
    daemon.stop();
    serving.join();
    std::printf("query server through the daemon: %.3f s for %d records\n", remote.seconds, remote.records);
    printRatio("dataset_body_load_daemon_vs_inprocess", remote.seconds / inProcess.seconds, 1.3);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    source();
    auto provider = std::make_shared<Provider>();
    TSocketConnection connection;
    connection.SetAppServer(provider);
    TClientDataSet dataSet;
    dataSet.setObjectName(QStringLiteral("cdsBody"));
    dataSet.SetRemoteServer(&connection);
    dataSet.SetProviderName(QStringLiteral("pvdQuery"));
    dataSet.SetPacketRecords(packetRecords);

    // The first load, before any other: memory freed by later loads stays with
    // the allocator and would hide what a load adds.
    const std::size_t values = valueBytes();
    const std::size_t before = kvbench::settledResidentBytes();
    openAll(dataSet);
    const std::size_t after = kvbench::settledResidentBytes();
    const std::size_t held = after - std::min(before, after);
    std::printf("memory: data set adds %zu resident bytes (records alone %zu), values %zu bytes\n", held,
                dataSet.RecordMemoryBytes(), values);
    dataSet.Close();

    RawColumns raw;
    const double rawLoad = kvbench::bestSecondsOf([&] { loadRaw(*provider, raw); });
    const double ourLoad = kvbench::bestSecondsOf([&] { openAll(dataSet); });
    std::printf("load: data set %.3f s, raw vectors %.3f s, %d records\n", ourLoad, rawLoad, dataSet.RecordCount());
    printRatio("dataset_load_vs_raw_vectors", ourLoad / rawLoad, 1.5);
    printRatio("dataset_memory_vs_value_bytes", double(held) / double(values), 1.0);

    struct SortCase {
        const char* name;
        const char* field;
        std::function<double()> baseline;
    };
    const SortCase sorts[] = {
        {"dataset_sort_text_vs_stable_sort", "TA004", [&raw] { return baselineSort(raw.texts[3]); }},
        {"dataset_sort_float_vs_stable_sort", "TA018", [&raw] { return baselineSort(raw.reals[8]); }},
        {"dataset_sort_integer_vs_stable_sort", "TA019", [&raw] { return baselineSort(raw.integers[9]); }},
    };
    for (const SortCase& sort : sorts) {
        const double baseline = sort.baseline();
        const double ours = dataSetSort(dataSet, sort.field);
        std::printf("sort %s: data set %.3f s, stable_sort %.3f s\n", sort.field, ours, baseline);
        printRatio(sort.name, ours / baseline, 1.0);
    }
    dataSet.Close();
    raw = RawColumns();
    benchmarkQueryServer();
    return 0;
}
