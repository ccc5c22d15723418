// kvdemodata: writes the demo company into a database.
//   kvdemodata --db FILE|LOCATION [--bulk-rows N] [--bulk-payables N]
// LOCATION names a PostgreSQL database ("pg:host=... dbname=... user=..." or a
// "postgresql://" address, see DatabaseLocation); anything else is a SQLite file.
// --bulk-rows adds N receipt lines for the benchmark supplier "S999",
// --bulk-payables N payables for it (a million for the million-row figure).
#include "appserver/database/Database.h"
#include "appserver/database/DatabaseLocation.h"
#include "appserver/demo/DemoData.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the demo company into a database file."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("db"), QStringLiteral("Database file, or a PostgreSQL location (pg:key=value...)."),
                      QStringLiteral("FILE")});
    parser.addOption({QStringLiteral("bulk-rows"), QStringLiteral("Receipt lines for the benchmark supplier."),
                      QStringLiteral("N"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("bulk-payables"), QStringLiteral("Payables for the benchmark supplier."),
                      QStringLiteral("N"), QStringLiteral("0")});
    parser.process(application);
    if (!parser.isSet(QStringLiteral("db"))) {
        std::fprintf(stderr, "kvdemodata: --db FILE is required\n");
        return 2;
    }
    const auto count = [&parser](const char* option) {
        bool ok = false;
        const qint64 value = parser.value(QLatin1String(option)).toLongLong(&ok);
        if (!ok || value < 0) {
            std::fprintf(stderr, "kvdemodata: --%s needs a number\n", option);
            std::exit(2);
        }
        return value;
    };
    const qint64 bulkRows = count("bulk-rows");
    const qint64 bulkPayables = count("bulk-payables");
    try {
        const QString path = parser.value(QStringLiteral("db"));
        if (!kv::server::DatabaseLocation::isPostgreSql(path))
            QDir().mkpath(QFileInfo(path).absolutePath());
        kv::server::Database database(path);
        kv::server::DemoData::fill(database);
        if (bulkRows > 0)
            kv::server::DemoData::addBulkReceipts(database, bulkRows);
        if (bulkPayables > 0)
            kv::server::DemoData::addBulkPayables(database, bulkPayables);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kvdemodata: %s\n", error.what());
        return 1;
    }
    return 0;
}
