// A server object with named providers held in memory, for tests of the client
// data set: it serves packets of the asked size from a cursor, counts its calls
// and keeps the request parameters, and applies change sets to its rows. A change
// whose new values contain the refusal marker fails with "Refused: <key>", and an
// apply stops after maxErrors + 1 failures, as the real provider host does.
// Rows are matched by their first field (the key).
#pragma once

#include "platform/automation/Dispatch.h"
#include "platform/dataset/TCustomRemoteServer.h"

#include <map>
#include <memory>
#include <vector>

namespace kv::test {

struct FieldSpec {
    QString name;
    QString type;
    int size = 0;
    QString label;
};

struct ProviderTable {
    std::vector<FieldSpec> fields;
    std::vector<std::vector<Variant>> rows;
};

class ProviderDouble : public DispatchObject {
public:
    ProviderDouble();

    void addProvider(const QString& name, ProviderTable table);
    ProviderTable& table(const QString& name) { return tables_.at(name); }

    QString refusalMarker = QStringLiteral("BAD");
    int fetchCalls = 0;
    int closeCalls = 0;
    int applyCalls = 0;
    std::vector<Variant> firstFetchParams;
    std::vector<int> packetSizes;

private:
    Variant fetch(const QString& name, int packetSize, std::int64_t cursor, const Variant& param);
    Variant apply(const QString& name, const Variant& delta, int maxErrors);
    void applyChange(ProviderTable& table, const QString& kind, const Variant& oldValues, const Variant& newValues);

    std::map<QString, ProviderTable> tables_;
    struct Cursor {
        QString provider;
        std::size_t position = 0;
    };
    std::map<std::int64_t, Cursor> cursors_;
    std::int64_t nextCursor_ = 1;
};

// A connection that hands out one server object.
class ServerLink : public TCustomRemoteServer {
public:
    explicit ServerLink(DispatchPtr server, QObject* owner = nullptr) : TCustomRemoteServer(owner), server_(std::move(server)) {}
    DispatchPtr appServer() override { return server_; }

private:
    DispatchPtr server_;
};

// Five suppliers: CODE, NAME, QTY (Integer), PRICE (Float), DAY (Date), OK (Boolean).
ProviderTable supplierTable();

} // namespace kv::test
