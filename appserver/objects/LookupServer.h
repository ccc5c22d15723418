// LookupServer: "F2WindowS.Class1", the server behind the lookup window.
//
// A lookup key names an "F2LINK" entry: a table, the columns to show with their
// captions, and an optional fixed filter. `LookupDefinition(key)` answers
// [table, columns, captions]; `LookupData(key, typed, maxRows, condition)`
// answers [field definitions, rows] (the packet shapes of ProviderProtocol.h)
// for the rows whose first column starts with, or whose second column contains,
// the typed text, so the window can filter as the user types. The entry's
// filter and the client's condition must each be one logical expression over
// the lookup table's columns (ConditionGuard); a refused one raises and never
// runs. Unknown keys and columns that the schema does not know raise an error.
#pragma once

#include "appserver/objects/ServerObject.h"

namespace kv::server {

class LookupServer : public ServerObject {
public:
    static constexpr const char* progId = "F2WindowS.Class1";

    explicit LookupServer(std::shared_ptr<Database> database);

    Variant definition(const QString& key);
    Variant data(const QString& key, const QString& typed, int maxRows, const QString& condition);

private:
    struct Link {
        const TableDef* table = nullptr;
        QStringList columns;
        QStringList captions;
        QString filter;
    };
    Link link(const QString& key);
};

} // namespace kv::server
