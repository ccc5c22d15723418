/*
 * Builds a throwaway SQLite-style company database for service tests and offers read-only probes
 * over it. The constructor fills known rows whose values the validator tests check, rowCount and
 * contentDigest read the file back, and render turns Variant answers into text that a table of
 * expected strings can hold.
 */
#include "ServiceFixture.h"

#include "appserver/database/Schema.h"

#include <QCryptographicHash>
#include <QStringList>

namespace kvtest {
namespace {

// Runs the same parameterized statement once per row, binding the row's values to the ? marks in
// order; an empty row list runs nothing.
void insert(kv::server::Database& database, const char* statement, std::initializer_list<std::vector<kv::Variant>> rows)
{
    for (const auto& row : rows)
        database.execute(statement, row);
}

} // namespace

// folder_ is declared before database_, so the temporary folder exists before its path is used to
// open the file.
ServiceFixture::ServiceFixture()
    : database_(std::make_shared<kvshell::ServiceDatabase>(folder_.filePath(QStringLiteral("company.db"))))
{
    // The INSERTs below rely on the tables already existing once database_ has been constructed.
    kv::server::Database& database = database_->get();
    // The USD row (MF005=5, MF006=3) is the one the validator test reads back as
    // "[USD,4,2,5,3,美元]".
    insert(database, "INSERT INTO CMSMF (MF001,MF002,MF003,MF004,MF005,MF006) VALUES (?,?,?,?,?,?)",
           {{"RMB", "人民币", 4, 2, 4, 2}, {"USD", "美元", 4, 2, 5, 3}, {"JPY", "日元", 2, 0, 2, 0}});
    insert(database, "INSERT INTO INVMB (MB001,MB002,MB003,MB004) VALUES (?,?,?,?)",
           {{"A1-001", "轴承座", "M6x20", "PCS"}, {"A1-002", "齿轮", "φ12", "PCS"}, {"B2-001", "外壳", "", "SET"}});
    insert(database, "INSERT INTO CMSMW (MW001,MW002) VALUES (?,?)", {{"P01", "车削"}, {"P02", "铣削"}});
    insert(database,
           "INSERT INTO ADMMB (MB001,MB002,MB003,MB004,MB005,MB006,MB007,MB008,MB009,MB010,MB011) "
           "VALUES (?,?,?,?,?,?,?,?,?,?,?)",
           {{"VENQ31", "委外供应商信息查询", "RPT1", "PUR", "Q", "", "", "", "Y", "W", "Supplier Inquiry"}});
    // MOCTI gets two precision rows inserted TI024 first, so an answer listing TI019 first shows
    // that the service sorts them.
    insert(database, "INSERT INTO NUMFD (FD001,FD002,FD003,FD004) VALUES (?,?,?,?)",
           {{"MOCTI", "TI024", 16, 4}, {"MOCTI", "TI019", 16, 3}, {"ACPTA", "TA029", 12, 2}});
    // MA027 has only a CHS label, which is what makes the validator repeat the Chinese text in the
    // other-language column.
    insert(database, "INSERT INTO ADMMD (MD001,MD002,MD003,MD004) VALUES (?,?,?,?)",
           {{"PURMA", "MA026", "CHS", "价格说明"}, {"PURMA", "MA026", "ENU", "Price note"},
            {"PURMA", "MA027", "CHS", "备注二"}});
    insert(database, "INSERT INTO F2LINK (LK001,LK002,LK003,LK004,LK005) VALUES (?,?,?,?,?)",
           {{"CMSMF", "CMSMF", "MF001,MF002", "币种,名称", ""},
            {"CMSMF-02", "CMSMF", "MF001,MF003", "币种,单价小数", "MF003>2"}});
    insert(database, "INSERT INTO DOCUS (NCONDITION,CREATOR,PROGRAMME,CREATE_DATE,VCONDITION,ActivePage) VALUES (?,?,?,?,?,?)",
           {{"本月", "DS", "VENQ31", "20250102", "Where TA003>='20250101'", 2}});
    insert(database, "INSERT INTO SYSPARAM (COMPANY,PARAM,VALUE) VALUES (?,?,?)",
           {{"C01", "SYS003", "RMB"}, {"C01", "SYS001", "1"}, {"C02", "SYS003", "USD"}});
    insert(database, "INSERT INTO ATTACH (AT001,AT002,AT003) VALUES (?,?,?)",
           {{"VENQ31", "S001", "a.pdf"}, {"VENQ31", "S001", "b.pdf"}, {"VENQ31", "S002", "c.pdf"}});
}

int ServiceFixture::rowCount(const char* table)
{
    // The table name is pasted into the SQL text, not bound; COUNT(*) always yields exactly one
    // row, so rows[0][0] is there.
    return database_->get().query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).rows[0][0].toInt();
}

QString ServiceFixture::contentDigest()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Tables are walked in Schema::tables order and rows sorted by the first two columns, so
    // insertion order does not change the digest; this assumes every table has at least two
    // columns.
    for (const kv::server::TableDef& table : kv::server::Schema::tables()) {
        const kv::server::QueryResult rows =
            database_->get().query(QStringLiteral("SELECT * FROM %1 ORDER BY 1,2").arg(QLatin1String(table.name)));
        for (const auto& row : rows.rows)
            for (const kv::Variant& cell : row)
                hash.addData((cell.isEmptyOrNull() ? QStringLiteral("<null>") : cell.toString()).toUtf8() + '\x1f');
    }
    // Hashing the schema statements too means a changed table definition alters the digest even
    // when no row changed.
    for (const QString& statement : database_->get().schemaStatements())
        hash.addData(statement.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

QString ServiceFixture::render(const kv::Variant& value)
{
    if (value.isEmpty())
        return QStringLiteral("Empty");
    if (!value.isArray())
        return value.isNull() ? QStringLiteral("Null") : value.toString();
    QStringList parts;
    // A 2-D array becomes one bracketed group per row, e.g. a 2×3 precision answer renders as
    // "[[TI019,16,3],[TI024,16,4]]".
    if (value.dimensionCount() == 2) {
        // Loops run from lowBound to highBound, so arrays not based at zero render the same; an
        // array with no elements renders as "[]".
        for (int row = value.lowBound(1); row <= value.highBound(1); ++row) {
            QStringList cells;
            for (int column = value.lowBound(2); column <= value.highBound(2); ++column)
                cells << render(value.at(row, column));
            parts << QLatin1Char('[') + cells.join(QLatin1Char(',')) + QLatin1Char(']');
        }
    } else {
        for (int index = value.lowBound(); index <= value.highBound(); ++index)
            parts << render(value.at(index));
    }
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace kvtest
