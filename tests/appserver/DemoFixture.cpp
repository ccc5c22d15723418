#include "DemoFixture.h"

#include "appserver/demo/DemoData.h"
#include "appserver/objects/ServerEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace kvtest {
namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir directory;
    return directory;
}

} // namespace

QString DemoFixture::path()
{
    static const QString file = [] {
        const QString name = folder().filePath(QStringLiteral("demo.sqlite"));
        kv::server::DemoData::ensure(name);
        kv::server::ServerEnvironment::setDatabasePath(name);
        return name;
    }();
    return file;
}

QString DemoFixture::freshCopy()
{
    static int copies = 0;
    const QString name = folder().filePath(QStringLiteral("copy%1.sqlite").arg(++copies));
    // A checkpointed copy: open the shared file once so its journal is folded in.
    {
        auto database = open(path());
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
    sqlite3* connection = nullptr;
    sqlite3_open_v2(filePath.toUtf8().constData(), &connection, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(table).toUtf8();
    std::int64_t count = -1;
    if (sqlite3_prepare_v2(connection, sql.constData(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return count;
}

} // namespace kvtest
