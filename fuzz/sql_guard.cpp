// The client SQL path: dialect translation (both engines'), the order-list check and the
// read-only guard over the server's schema (an in-memory database with every
// table, one row each). Any text must either run read-only within its limits or
// be refused with DatabaseError/AutomationError; the tables must stay as they were.
#include "appserver/database/Database.h"
#include "appserver/database/PgDialect.h"
#include "appserver/database/SqlText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

kv::server::Database& database()
{
    static kv::server::Database opened(QStringLiteral(":memory:"));
    static const bool filled = [] {
        opened.execute("INSERT INTO PURMA (MA001, MA002) VALUES ('S001', 'x')", {});
        opened.execute("INSERT INTO USERS (USER_ID) VALUES ('DS')", {});
        return true;
    }();
    (void)filled;
    return opened;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString translated = kv::server::SqlText::translate(text);
    (void)kv::server::PgDialect::translate(translated);
    (void)kv::server::PgDialect::resultName(QStringLiteral("ma001"), text);
    (void)kv::server::SqlText::andClause(text);
    try {
        (void)kv::server::SqlText::orderList(text, {QStringLiteral("MA001"), QStringLiteral("MA002")});
    } catch (const kv::AutomationError&) {
    }
    kv::server::QueryLimits limits;
    limits.rowCap = 1000;
    limits.timeLimitMilliseconds = 200;
    limits.byteCap = 1 << 20;
    limits.readableTables = {QStringLiteral("PURMA")};
    try {
        database().query(QStringLiteral("SELECT MA001 FROM PURMA WHERE 1=1") + kv::server::SqlText::andClause(text), {}, limits);
    } catch (const kv::AutomationError&) {
    }
    try {
        database().query(text, {}, limits);
    } catch (const kv::AutomationError&) {
    }
    const kv::server::QueryResult users = database().query(QStringLiteral("SELECT COUNT(*) FROM PURMA"));
    if (users.rows.empty() || users.rows[0][0].toInt() != 1)
        std::abort();
    return 0;
}
