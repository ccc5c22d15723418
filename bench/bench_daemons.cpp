// Two network daemons of the reference application server over one database,
// each a `kvappserver` process on its own loop-back address, under 100 clients
// at once making 1,000 calls each (see DaemonLoad.h for the mix). Baseline,
// measured in the same run: one client alone making the same calls against one
// daemon. Output: "ratio NAME VALUE TARGET" for the median and the 99th
// percentile latency under load over the lone client's median and over the
// fair share (clients x the lone client's median / cores: what a call would
// wait were the cores shared evenly), and "load" lines with the absolute
// figures. Any error fails the benchmark.
// KV_BENCH_LOAD_CLIENTS and KV_BENCH_LOAD_CALLS change the size of the load;
// KV_BENCH_LOAD_DATABASE names the database (kvappserver's --db: a PostgreSQL
// location "pg:..." or a file), else a new SQLite file with the demo company.
// The name of each figure says which engine it ran on.
#include "BestTime.h"
#include "DaemonLoad.h"

#include "appserver/database/DatabaseLocation.h"
#include "appserver/demo/DemoData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

int setting(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

void report(const char* what, const kvload::LoadResult& result)
{
    std::printf("load %s: %d calls in %.1f s, %d errors, p50 %.2f ms, p99 %.2f ms\n", what, result.calls,
                result.seconds, result.errors, result.percentile(0.5), result.percentile(0.99));
    for (const QString& error : result.firstErrors)
        std::printf("  %s\n", qPrintable(error));
    std::fflush(stdout);
}

// One line per kind of call: where a call's time goes under load.
void reportKinds(const QString& engine, const kvload::LoadResult& result)
{
    for (const auto& [kind, values] : result.latencyByKind)
        std::printf("load %s kind %-12s %6zu calls, p50 %7.2f ms, p99 %7.2f ms, max %7.1f ms\n", qPrintable(engine),
                    qPrintable(kind), values.size(), kvload::percentileOf(values, 0.5),
                    kvload::percentileOf(values, 0.99), values.empty() ? 0.0 : values.back());
}

// The daemons' own time per member from their logs (from the given offsets on):
// what a call spent being served, beside what the client waited.
void reportDaemonTimes(const QString& engine, const QStringList& logFiles, const std::vector<qint64>& offsets)
{
    std::map<QString, std::vector<double>> merged;
    for (qsizetype index = 0; index < logFiles.size(); ++index) {
        for (auto& [member, values] : kvload::daemonTimes(logFiles[index], offsets[std::size_t(index)]))
            merged[member].insert(merged[member].end(), values.begin(), values.end());
    }
    for (auto& [member, values] : merged) {
        std::sort(values.begin(), values.end());
        std::printf("load %s daemon %-36s %6zu calls, p50 %7.2f ms, p99 %7.2f ms, max %7.1f ms\n",
                    qPrintable(engine), qPrintable(member), values.size(), kvload::percentileOf(values, 0.5),
                    kvload::percentileOf(values, 0.99), values.empty() ? 0.0 : values.back());
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString database = qEnvironmentVariableIsSet("KV_BENCH_LOAD_DATABASE")
        ? qEnvironmentVariable("KV_BENCH_LOAD_DATABASE")
        : folder.filePath(QStringLiteral("load.sqlite"));
    kv::server::DemoData::ensure(database);
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kvappserver"));
    const QStringList hosts{QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")};
    // Each client keeps two connections open, each holding a worker of its daemon.
    const int clients = setting("KV_BENCH_LOAD_CLIENTS", 100);
    kvload::DaemonProcesses daemons(program, hosts, database, folder.path(), clients + 16);

    kvload::LoadPlan alone;
    alone.hosts = hosts.mid(0, 1);
    alone.port = daemons.port();
    alone.clients = 1;
    alone.callsPerClient = setting("KV_BENCH_LOAD_CALLS", 1000);
    alone.timeLimit = std::chrono::seconds(120);
    const kvload::LoadResult baseline = kvload::runLoad(alone);
    const QString engine = kv::server::DatabaseLocation::isPostgreSql(database) ? QStringLiteral("postgresql")
                                                                                 : QStringLiteral("sqlite");
    report(qPrintable(QStringLiteral("%1, 1 client").arg(engine)), baseline);

    QStringList logFiles;
    std::vector<qint64> logOffsets;
    for (const QString& host : hosts) {
        logFiles << folder.filePath(host + QStringLiteral(".log"));
        logOffsets.push_back(QFileInfo(logFiles.last()).size());
    }
    kvload::LoadPlan crowd = alone;
    crowd.hosts = hosts;
    crowd.clients = clients;
    crowd.timeLimit = std::chrono::seconds(600);
    const kvload::LoadResult load = kvload::runLoad(crowd);
    report(qPrintable(QStringLiteral("%1, %2 clients over 2 daemons").arg(engine).arg(crowd.clients)), load);
    reportKinds(engine, load);
    reportDaemonTimes(engine, logFiles, logOffsets);

    const double lone = baseline.percentile(0.5);
    if (lone > 0) {
        const auto name = [&engine](const char* figure, const char* baselineName) {
            return QStringLiteral("daemon_load_%1_%2_vs_%3")
                .arg(engine, QLatin1String(figure), QLatin1String(baselineName))
                .toStdString();
        };
        kvbench::printRatio(name("p50", "lone_client").c_str(), load.percentile(0.5) / lone, 60.0);
        kvbench::printRatio(name("p99", "lone_client").c_str(), load.percentile(0.99) / lone, 400.0);
        // With every core busy, a call waits for the calls of the others ahead of it.
        const int cores = std::max(1, int(std::thread::hardware_concurrency()));
        const double fairShare = double(crowd.clients) * lone / double(cores);
        std::printf("load %s fair share: %d clients x %.2f ms / %d cores = %.2f ms\n", qPrintable(engine),
                    crowd.clients, lone, cores, fairShare);
        kvbench::printRatio(name("p50", "fair_share").c_str(), load.percentile(0.5) / fairShare, 1.5);
        kvbench::printRatio(name("p99", "fair_share").c_str(), load.percentile(0.99) / fairShare, 3.0);
    }
    return baseline.errors == 0 && load.errors == 0 ? 0 : 1;
}
