// Schema: every table of the reference application server, declared once as data.
//
// Each table lists its columns with their kind, size and caption, and its key.
// The same declaration creates the tables (SQLite or PostgreSQL), types the fields of provider
// packets, checks the column names that the apply step may write, and labels the
// lookup window. Nothing here talks to a database; see Database for that.
// Dates are 8-character "YYYYMMDD" texts and year-months 6-character texts, as
// the client expects them.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kv::server {

enum class ColumnKind {
    Text,       // fixed-size text
    Date,       // "YYYYMMDD" text
    Integer,    // whole number
    Number,     // decimal number with `decimals` places
    Memo,       // long text
};

struct ColumnDef {
    const char* name;
    ColumnKind kind;
    int size;          // characters for texts, total digits for numbers
    int decimals;      // numbers only
    const char* label; // caption shown in lookups and packets
};

struct TableDef {
    const char* name;
    const char* caption;
    std::vector<ColumnDef> columns;
    std::vector<const char*> key;

    const ColumnDef* column(const QString& columnName) const; // nullptr when absent
    QStringList columnNames() const;
    QString createStatement() const;                               // SQLite's types
    QString createStatement(const char* (*typeName)(ColumnKind)) const; // an engine's own
};

class Schema {
public:
    static const std::vector<TableDef>& tables();
    static const TableDef* table(const QString& tableName); // case-insensitive; nullptr when absent
    // The provider type name of a column kind (ProviderProtocol.h).
    static const char* providerType(ColumnKind kind);
};

} // namespace kv::server
