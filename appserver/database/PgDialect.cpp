/*
 * Rewrites the server's SQLite-style statement texts for PostgreSQL. translate runs upsert first,
 * which turns INSERT OR REPLACE/IGNORE into an ON CONFLICT clause on the schema's key.
 * numberedPlaceholders then turns each "?" into $1, $2... in order of appearance. createStatement
 * maps column kinds to PostgreSQL types, and resultName recovers a lower-cased result name's
 * spelling from the statement or, failing that, the schema.
 */
#include "appserver/database/PgDialect.h"

#include "appserver/database/Schema.h"

#include <QRegularExpression>
#include <QStringList>

namespace kv::server {
namespace {

// Numbers the "?" marks that stand outside literals, quoted names and comments.
QString numberedPlaceholders(const QString& sql)
{
    QString result;
    result.reserve(sql.size() + 16);
    int next = 0;
    // For example "a = ? AND b = '?'" becomes "a = $1 AND b = '?'".
    for (qsizetype index = 0; index < sql.size(); ++index) {
        const QChar character = sql.at(index);
        if (character == QLatin1Char('\'') || character == QLatin1Char('"')) {
            // An unterminated quote copies the rest of the text unchanged.
            const qsizetype end = sql.indexOf(character, index + 1);
            const qsizetype stop = end < 0 ? sql.size() : end + 1;
            result += sql.mid(index, stop - index);
            // One before stop because the loop's increment moves past the copied span.
            index = stop - 1;
        } else if (character == QLatin1Char('-') && sql.mid(index, 2) == QLatin1String("--")) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), index);
            // The span stops before the newline, which the next step copies as a plain character.
            const qsizetype stop = end < 0 ? sql.size() : end;
            result += sql.mid(index, stop - index);
            index = stop - 1;
        } else if (character == QLatin1Char('/') && sql.mid(index, 2) == QLatin1String("/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), index + 2);
            const qsizetype stop = end < 0 ? sql.size() : end + 2;
            result += sql.mid(index, stop - index);
            index = stop - 1;
        } else if (character == QLatin1Char('?')) {
            // Numbering starts at 1 and follows the marks' order in the text.
            result += QLatin1Char('$') + QString::number(++next);
        } else {
            result += character;
        }
    }
    return result;
}

QString upsert(const QString& sql)
{
    // Anchored at the start: captures the verb, the table name and the bracketed column list.
    static const QRegularExpression insertOr(
        QStringLiteral("^\\s*INSERT\\s+OR\\s+(REPLACE|IGNORE)\\s+INTO\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*\\(([^)]*)\\)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = insertOr.match(sql);
    if (!match.hasMatch())
        return sql;
    const TableDef* table = Schema::table(match.captured(2));
    // Restarting at the table name drops the "OR REPLACE" or "OR IGNORE" words.
    QString statement = QStringLiteral("INSERT INTO ") + sql.mid(match.capturedStart(2));
    if (!table)
        return statement;
    QStringList key;
    for (const char* column : table->key)
        key << QLatin1String(column);
    if (match.captured(1).compare(QLatin1String("IGNORE"), Qt::CaseInsensitive) == 0)
        return statement + QStringLiteral(" ON CONFLICT (%1) DO NOTHING").arg(key.join(QLatin1Char(',')));
    QStringList updates;
    // INSERT OR REPLACE INTO t (id, name, qty) with key id gives ON CONFLICT (id) DO UPDATE SET
    // name=EXCLUDED.name,qty=EXCLUDED.qty.
    for (const QString& column : match.captured(3).split(QLatin1Char(','))) {
        const QString name = column.trimmed();
        if (!key.contains(name, Qt::CaseInsensitive))
            updates << QStringLiteral("%1=EXCLUDED.%1").arg(name);
    }
    // When every listed column is part of the key there is nothing to update, so a conflict is
    // ignored.
    if (updates.isEmpty())
        return statement + QStringLiteral(" ON CONFLICT (%1) DO NOTHING").arg(key.join(QLatin1Char(',')));
    return statement + QStringLiteral(" ON CONFLICT (%1) DO UPDATE SET %2").arg(key.join(QLatin1Char(',')),
                                                                                updates.join(QLatin1Char(',')));
}

bool isAsciiNamePart(QChar character)
{
    const char16_t code = character.unicode();
    return (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z') || (code >= u'0' && code <= u'9')
        || code == u'_';
}

const char* pgType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer: return "BIGINT";
    case ColumnKind::Number: return "NUMERIC";
    // Every kind other than Integer and Number is declared TEXT.
    default: return "TEXT";
    }
}

} // namespace

QString PgDialect::translate(const QString& sql)
{
    return numberedPlaceholders(upsert(sql));
}

QString PgDialect::createStatement(const TableDef& table)
{
    return table.createStatement(&pgType);
}

QString PgDialect::resultName(const QString& foldedName, const QString& statement)
{
    // A name with upper-case letters cannot have been folded, and an empty one has nothing to
    // find, so both are returned as they are.
    if (foldedName.isEmpty() || foldedName != foldedName.toLower())
        return foldedName;   // quoted in the statement: already as written
    // The first place the statement writes the name as a whole word; a search,
    // not a pattern, as every column of every cursor asks.
    for (qsizetype from = statement.indexOf(foldedName, 0, Qt::CaseInsensitive); from >= 0;
         from = statement.indexOf(foldedName, from + 1, Qt::CaseInsensitive)) {
        const qsizetype end = from + foldedName.size();
        // A preceding '$' also counts as part of a name, so a match right after one is not a word
        // start.
        const bool wordStarts = from == 0
            || !(isAsciiNamePart(statement.at(from - 1)) || statement.at(from - 1) == QLatin1Char('$'));
        const bool wordEnds = end == statement.size() || !isAsciiNamePart(statement.at(end));
        // "orderno" in "SELECT OrderNo FROM t" returns "OrderNo".
        if (wordStarts && wordEnds)
            return statement.mid(from, foldedName.size());
    }
    // Not in the statement: the first schema table that has the column gives its declared
    // spelling.
    for (const TableDef& table : Schema::tables()) {
        if (const ColumnDef* column = table.column(foldedName))
            return QLatin1String(column->name);
    }
    return foldedName;
}

} // namespace kv::server
