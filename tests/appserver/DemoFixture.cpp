/*
 * Builds the shared demo database lazily, on the first call to path(), and names it as the
 * server's database. freshCopy() hands out numbered copies of that file for tests that write, and
 * open() and rowCount() wrap kv::server::Database. Before each copy, the shared file is
 * checkpointed so the copy holds all committed data. On a PostgreSQL run, path() and freshCopy()
 * return database clones instead.
 */
#include "DemoFixture.h"

#include "appserver/demo/DemoData.h"
#include "appserver/objects/ServerEnvironment.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace kvtest {
namespace {

QTemporaryDir& folder()
{
    // A function-local static, so the folder lives from first use to program exit and holds the
    // demo file and every copy.
    static QTemporaryDir directory;
    return directory;
}

} // namespace

QString DemoFixture::path()
{
    // The lambda runs only on the first call, so the demo data is generated, and the path set,
    // once per run.
    static const QString file = [] {
        const QString name = kvtest::onPostgreSql() ? postgreSqlDemoClone() : folder().filePath(QStringLiteral("demo.sqlite"));
        if (!kvtest::onPostgreSql())
            kv::server::DemoData::ensure(name);
        kv::server::ServerEnvironment::setDatabasePath(name);
        return name;
    }();
    return file;
}

QString DemoFixture::freshCopy()
{
    if (kvtest::onPostgreSql())
        return postgreSqlDemoClone();
    static int copies = 0;
    const QString name = folder().filePath(QStringLiteral("copy%1.sqlite").arg(++copies));
    // A checkpointed copy: open the shared file once so its journal is folded in.
    {
        auto database = open(path());
        // A TRUNCATE checkpoint folds the write-ahead log into the main file, so copying that one
        // file carries every committed row. The Database closes at the closing brace, before the
        // copy.
        sqlite3_wal_checkpoint_v2(database->handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    QFile::copy(path(), name);
    return name;
}

std::shared_ptr<kv::server::Database> DemoFixture::open(const QString& filePath)
{
    return std::make_shared<kv::server::Database>(filePath);
}

std::int64_t DemoFixture::rowCount(const QString& filePath, const QString& table)
{
    const kv::server::QueryResult result = open(filePath)->query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    // Gives -1 when the count query returns no row.
    return result.rows.empty() ? -1 : result.rows[0][0].toInt64();
}

} // namespace kvtest
