/*
 * Builds the upper-case name sets a condition is checked against. ofStatement takes columns from
 * the result list and from the Schema definition of each table read. It takes qualifiers from
 * those table names plus names found in the statement text by regular expressions. Clause words
 * the patterns catch by accident are dropped.
 */
#include "appserver/database/ConditionScope.h"

#include "appserver/database/Schema.h"

#include <QRegularExpression>

namespace kv::server {
namespace {

QSet<QString> upperCase(const QStringList& names)
{
    QSet<QString> set;
    for (const QString& name : names)
        set.insert(name.trimmed().toUpper());
    return set;
}

bool isClauseWord(const QString& word)
{
    // Built once. It drops words the patterns below catch by accident: in ") AS X" the second
    // pattern captures AS, and in "FROM T WHERE" the third captures WHERE.
    static const QSet<QString> words = upperCase(QStringLiteral(
        "WHERE,ON,AND,OR,UNION,ALL,ORDER,GROUP,BY,THEN,ELSE,END,WHEN,AS,LEFT,RIGHT,INNER,OUTER,CROSS,JOIN,FROM,"
        "SELECT,LIMIT,HAVING,USING").split(QLatin1Char(',')));
    return words.contains(word.toUpper());
}

// The names that qualify columns in `statement`: every name written before a
// ".", every name given to a derived table ") NAME", and every table alias
// ("FROM TABLE NAME", "JOIN TABLE NAME").
QStringList qualifiersWritten(const QString& statement)
{
    // Examples: "A.COL" yields A, "(SELECT ...) D" yields D, and "FROM TAB T" or "JOIN TAB AS T"
    // yields T.
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\s*\\.")),
        QRegularExpression(QStringLiteral("\\)\\s*([A-Za-z_][A-Za-z0-9_]*)")),
        QRegularExpression(QStringLiteral("\\b(?:FROM|JOIN)\\s+[A-Za-z_][A-Za-z0-9_]*\\s+(?:AS\\s+)?([A-Za-z_][A-Za-z0-9_]*)"),
                           QRegularExpression::CaseInsensitiveOption),
    };
    QStringList names;
    for (const QRegularExpression& pattern : patterns) {
        for (QRegularExpressionMatchIterator match = pattern.globalMatch(statement); match.hasNext();) {
            // Duplicates do no harm, since the constructor puts the names into a set.
            const QString name = match.next().captured(1);
            if (!isClauseWord(name))
                names << name;
        }
    }
    return names;
}

} // namespace

ConditionScope::ConditionScope(const QStringList& columns, const QStringList& qualifiers)
    : columns_(upperCase(columns)), qualifiers_(upperCase(qualifiers))
{
}

ConditionScope ConditionScope::ofStatement(const QString& serverStatement, const QStringList& tables,
                                           const QStringList& resultColumns)
{
    QStringList columns = resultColumns;
    for (const QString& tableName : tables) {
        // A name Schema::table does not find adds no columns, but it is still kept as a qualifier
        // through `tables`.
        if (const TableDef* table = Schema::table(tableName))
            columns << table->columnNames();
    }
    return ConditionScope(columns, tables + qualifiersWritten(serverStatement));
}

} // namespace kv::server
