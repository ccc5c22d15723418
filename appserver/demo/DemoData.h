// DemoData: fills a database with a demo company, so that the module has
// believable Chinese data to show: suppliers, items, processes, currencies with
// their decimals, and three years of payables, notes, receipts, returns, work
// orders, pricing and monthly statistics, plus the system tables (programs,
// users with rights, company parameters, messages, colour definitions).
//
// The content is deterministic (a fixed seed), so tests can rely on the demo
// supplier "S001" and its documents. The first three suppliers also trade in a
// second currency; "S040" has no documents at all. The system tables carry the
// inquiry's program links, voucher formats, format document and computed fields. `addBulkReceipts` and
// `addBulkPayables` add benchmark-sized receipt lines and payables for one supplier. It writes only through the server's own
// parameterised statements.
#pragma once

#include <QString>
#include <cstdint>

namespace kv::server {

class Database;

struct DemoIdentity {
    static constexpr const char* company = "KVT01";
    static constexpr const char* databaseName = "KVTDEMO";
    static constexpr const char* user = "DS";
    static constexpr const char* restrictedUser = "ZHANGW";    // may not see amounts
    static constexpr const char* supplier = "S001";
    static constexpr const char* bulkSupplier = "S999";
    static constexpr const char* emptySupplier = "S040";      // no documents at all
    static constexpr const char* program = "VENQ31";
};

class DemoData {
public:
    // Fills an empty database; a database with the demo company is only updated (update).
    static void fill(Database& database);
    // Brings a demo company written by an older build up to this build's colour
    // conditions, the demo user's colour setting and the computed fields,
    // unless they have been changed since: what a user changed stays.
    static void update(Database& database);
    // The colour definition of the inquiry (the XML kept in "ADMNH").
    static QString colourDefinition();
    // Opens `filePath` (creating it) and fills it when it holds no demo company.
    static void ensure(const QString& filePath);
    // Adds `rows` receipt lines (query "MOCTH-50") for the bulk supplier.
    static void addBulkReceipts(Database& database, std::int64_t rows);
    // Adds `rows` audited payables (query "ACPTA-53") for the bulk supplier, two in
    // three with a payment against them.
    static void addBulkPayables(Database& database, std::int64_t rows);
};

} // namespace kv::server
