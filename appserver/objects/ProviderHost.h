// ProviderHost: the server side of the provider protocol (ProviderProtocol.h)
// for the named providers of one server object.
//
// A provider describes what it serves as a ProviderPlan: one read-only statement
// with bound parameters and the declared fields of its result (so packets are
// typed and labelled even for computed columns). The host opens cursors, hands
// out packets of the requested size, counts records and passes change sets to
// the provider's apply step, collecting one error per failed change. It does not
// decide what a provider may read or write; the providers do, and every
// statement runs through Database's guards.
#pragma once

#include "appserver/database/Database.h"
#include "appserver/database/Schema.h"

#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kv::server {

struct FieldDef {
    QString name;
    QString label;
    ColumnKind kind = ColumnKind::Text;
    int size = 0;
};

struct ProviderPlan {
    QString sql;
    std::vector<Variant> parameters;
    std::vector<FieldDef> fields;
    // The tables the statement may read (the provider's own); empty for any.
    QStringList readableTables;
    // An opened cursor that the plan hands over (the query server prepares its
    // statement when the query is asked for, so refusals are known early).
    std::unique_ptr<ReadCursor> preparedCursor;
    // The rows of `sql` with `parameters`, when the planner has just counted
    // them itself: a record count then runs no second count.
    std::optional<std::int64_t> knownCount;
};

// One change of a change set: kind "I", "U" or "D", with field names and values.
struct ProviderChange {
    QString kind;
    QStringList fields;
    std::vector<Variant> oldValues;
    std::vector<Variant> newValues;

    const Variant* oldValue(const QString& field) const;
    const Variant* newValue(const QString& field) const;
};

class ProviderHost {
public:
    using Planner = std::function<ProviderPlan(const Variant& param)>;
    using Applier = std::function<void(const ProviderChange& change)>;   // throws to refuse one change

    explicit ProviderHost(Database& database);
    ~ProviderHost();

    void addProvider(const QString& name, Planner planner, Applier applier = {});
    bool hasProvider(const QString& name) const;

    Variant fetch(const QString& name, int packetSize, std::int64_t cursorId, const Variant& param);
    void close(const QString& name, std::int64_t cursorId);
    std::int64_t recordCount(const QString& name, const Variant& param);
    Variant apply(const QString& name, const Variant& delta, int maxErrors);

    static Variant fieldDefinitions(const std::vector<FieldDef>& fields);
    static std::vector<FieldDef> fieldsOf(const TableDef& table, const QStringList& columns);
    // The host's limits, narrowed to the tables `readableTables`.
    QueryLimits limitsFor(const QStringList& readableTables) const;

    QueryLimits limits;

private:
    struct Provider {
        Planner planner;
        Applier applier;
    };
    struct OpenCursor {
        QString provider;
        std::unique_ptr<ReadCursor> cursor;
        std::vector<FieldDef> fields;
        std::vector<CellKind> kinds;
        std::vector<ReadCursor::Cell> spareChunk;   // the room the last packet read its cells into
        std::int64_t delivered = 0;
    };
    const Provider& provider(const QString& name) const;
    Variant nextPacket(std::int64_t cursorId, OpenCursor& open, int packetSize);

    Database& database_;
    QHash<QString, Provider> providers_;    // keyed by lower-case name
    std::map<std::int64_t, OpenCursor> cursors_;
    std::int64_t nextCursorId_ = 1;
};

} // namespace kv::server
