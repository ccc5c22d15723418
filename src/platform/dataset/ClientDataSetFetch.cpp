// Fetching packets from the provider for TClientDataSet: the first packet with
// the field definitions and the data request parameter, the next packets on
// demand, and closing the provider's cursor.
#include "platform/automation/ProviderProtocol.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TCustomRemoteServer.h"

#include <QScopeGuard>

#include <algorithm>
#include <future>

using kv::FieldKind;
using kv::Variant;

namespace {

// Element `column` of row `row` of a two-dimensional array, counted from its bounds.
const Variant& cell(const Variant& table, int row, int column)
{
    return table.at(table.lowBound(1) + row, table.lowBound(2) + column);
}

int rowCountOf(const Variant& table)
{
    return table.isArray() ? table.highBound(1) - table.lowBound(1) + 1 : 0;
}

int columnCountOf(const Variant& table)
{
    return table.isArray() && table.dimensionCount() == 2 ? table.highBound(2) - table.lowBound(2) + 1 : 0;
}

// A data set that takes every record at once asks for them in parts of this
// size: a single packet of a million records would hold each cell as a Variant
// at once, on the server and (through a daemon) again on the client, before the
// columns take them. Parts this large keep the number of calls small.
constexpr int wholeResultPart = 32768;

} // namespace

kv::DispatchPtr TClientDataSet::appServer() const
{
    if (!remoteServer_)
        fail(QStringLiteral("No remote server for provider '%1'").arg(providerName_));
    kv::DispatchPtr server = remoteServer_->appServer();
    if (!server)
        fail(QStringLiteral("The remote server of provider '%1' has no application server").arg(providerName_));
    return server;
}

Variant TClientDataSet::fetchPacket(std::int64_t cursor, int packetSize)
{
    return fetchPacketFrom(*appServer(), cursor, packetSize);
}

Variant TClientDataSet::fetchPacketFrom(kv::Dispatch& server, std::int64_t cursor, int packetSize) const
{
    std::vector<Variant> arguments{Variant(providerName_), Variant(packetSize), Variant(cursor),
                                   cursor == 0 ? requestParam_ : Variant()};
    Variant packet = server.invoke(QString::fromLatin1(kv::provider::FetchMethod), arguments);
    if (!packet.isArray() || packet.dimensionCount() != 1 || packet.elementCount() < 4)
        fail(QStringLiteral("Provider '%1' answered with a malformed packet").arg(providerName_));
    return packet;
}

void TClientDataSet::openFromProvider()
{
    const bool wholeResult = packetRecords_ < 0;
    Variant packet = fetchPacket(0, wholeResult ? wholeResultPart : packetRecords_);
    const int base = packet.lowBound();
    bindPacketFields(packet.at(base + 1));
    const Variant& next = packet.at(base);
    cursor_ = next.isEmptyOrNull() ? 0 : next.toInt64();
    const Variant& total = packet.at(base + 3);
    providerRecordCount_ = total.isEmptyOrNull() ? -1 : total.toInt64();
    changeLog_.clear();
    order_.clear();
    if (wholeResult)
        loadWholeResult(std::move(packet));
    else
        loadPacketRows(packet);
    if (cursor_ == 0)
        store_.shrinkToFit();
}

// Each part is loaded while the provider is asked for the next one: the server
// steps its cursor (or the daemon sends the bytes) while the columns take the
// cells. The calls stay on this thread (a lost connection is told on the
// connection's thread, which may be this one); the other thread touches only
// the store and the order, which this one leaves alone until it has finished.
void TClientDataSet::loadWholeResult(Variant packet)
{
    const kv::DispatchPtr server = appServer();
    for (;;) {
        // A provider that keeps its cursor open but sends nothing more ends the loop.
        if (cursor_ == 0 || rowCountOf(packet.at(packet.lowBound() + 2)) == 0) {
            loadPacketRows(packet);
            return;
        }
        const std::int64_t cursor = cursor_;
        std::future<void> loading = std::async(std::launch::async, [this, part = std::move(packet)]() mutable {
            const Variant cells = std::move(part);   // freed on this thread, beside the next call
            loadPacketRows(cells);
        });
        Variant next = fetchPacketFrom(*server, cursor, wholeResultPart);
        loading.get();
        takeCursorOf(next);
        packet = std::move(next);
    }
}

void TClientDataSet::takeCursorOf(const Variant& packet)
{
    const int base = packet.lowBound();
    const Variant& next = packet.at(base);
    cursor_ = next.isEmptyOrNull() ? 0 : next.toInt64();
    // The last packet of a result tells its total when the first could not.
    const Variant& total = packet.at(base + 3);
    if (!total.isEmptyOrNull() && total.toInt64() >= 0)
        providerRecordCount_ = total.toInt64();
}

void TClientDataSet::bindPacketFields(const Variant& definitions)
{
    fieldDefs_.Clear();
    QStringList labels;
    const int definitionCount = rowCountOf(definitions);
    const int definitionColumns = columnCountOf(definitions);
    if (definitionCount > 0 && definitionColumns < 2)
        fail(QStringLiteral("Provider '%1' sent malformed field definitions").arg(providerName_));
    for (int row = 0; row < definitionCount; ++row) {
        const QString name = cell(definitions, row, 0).toString();
        const kv::FieldType type = kv::fieldTypeFromName(cell(definitions, row, 1).toString());
        const Variant& size = definitionColumns > 2 ? cell(definitions, row, 2) : Variant();
        fieldDefs_.Add(name, type, size.isEmptyOrNull() ? 0 : size.toInt());
        labels.append(definitionColumns > 3 ? cell(definitions, row, 3).toString() : QString());
    }
    const bool persistent = std::any_of(fields_.begin(), fields_.end(),
                                        [](TField* field) { return !field->IsCalculated(); });
    if (!persistent) {
        for (int index = 0; index < fieldDefs_.Count(); ++index) {
            const TFieldDef& definition = fieldDefs_[index];
            auto* field = new TField(this, definition.Name, definition.DataType, definition.Size, FieldKind::Data);
            field->defaultField_ = true;
            if (!labels[index].isEmpty())
                field->displayLabel_ = labels[index];
            fields_.append(field);
        }
    }
    buildStore();
    packetColumnOf_.assign(dataFields_.size(), -1);
    for (std::size_t column = 0; column < dataFields_.size(); ++column) {
        TField* field = dataFields_[column];
        const int index = fieldDefs_.IndexOf(field->FieldName());
        if (index < 0)
            fail(QStringLiteral("Field '%1' not found").arg(field->FieldName()));
        packetColumnOf_[column] = index;
        if (!field->HasDisplayLabel() && !labels[index].isEmpty())
            field->displayLabel_ = labels[index];
    }
}

int TClientDataSet::loadPacketRows(const Variant& packet)
{
    const Variant& rows = packet.at(packet.lowBound() + 2);
    const int rowCount = rowCountOf(rows);
    if (rowCount == 0)
        return 0;
    const int columnCount = columnCountOf(rows);
    if (columnCount != fieldDefs_.Count())
        fail(QStringLiteral("Provider '%1' sent %2 values per record for %3 fields")
                 .arg(providerName_)
                 .arg(columnCount)
                 .arg(fieldDefs_.Count()));
    const Row first = store_.rowCount();
    if (first == 0 && providerRecordCount_ > rowCount && providerRecordCount_ < std::int64_t(UINT32_MAX)) {
        // The provider said how many records will come: size the columns once.
        store_.reserve(Row(providerRecordCount_));
        order_.reserve(std::size_t(providerRecordCount_));
    }
    store_.appendRows(rows.arrayElements(), columnCount, packetColumnOf_);
    for (Row row = first; row < store_.rowCount(); ++row)
        order_.push_back(row);
    positionsValid_ = false;
    ++dataGeneration_;
    return rowCount;
}

bool TClientDataSet::fetchMoreForCursor()
{
    if (cursor_ == 0)
        return false;
    const Variant packet = fetchPacket(cursor_, packetRecords_);
    takeCursorOf(packet);
    const int before = int(order_.size());
    const int added = loadPacketRows(packet);
    if (cursor_ == 0)
        store_.shrinkToFit();
    if (added == 0)
        return false;
    if (activeSortKeys().empty()) {
        notify(deRecordsAppended, nullptr, before);
    } else {
        applyOrder(true);
        notify(deDataSetChange);
    }
    if (current_ < 0)
        current_ = 0;
    eof_ = false;
    return true;
}

int TClientDataSet::GetNextPacket()
{
    checkActive();
    const int before = int(order_.size());
    fetchMoreForCursor();
    return int(order_.size()) - before;
}

void TClientDataSet::fetchAll()
{
    // Everything at once would build the whole rest of the result as one packet;
    // large packets keep both that memory and the number of round trips small.
    const int savedPacket = packetRecords_;
    const auto restorePacket = qScopeGuard([this, savedPacket] { packetRecords_ = savedPacket; });
    packetRecords_ = savedPacket > 0 ? std::max(savedPacket, 10000) : -1;
    while (cursor_ != 0 && fetchMoreForCursor()) {
    }
}

void TClientDataSet::closeProviderCursor()
{
    if (cursor_ == 0)
        return;
    const std::int64_t cursor = cursor_;
    cursor_ = 0;
    if (!remoteServer_)
        return;
    // A cursor that cannot be dropped (the connection is gone) must not keep the
    // data set from closing; the server drops it with the connection.
    try {
        if (kv::DispatchPtr server = remoteServer_->connectedAppServer()) {
            std::vector<Variant> arguments{Variant(providerName_), Variant(cursor)};
            server->invoke(QString::fromLatin1(kv::provider::CloseMethod), arguments);
        }
    } catch (const std::exception&) {
    }
}

Variant TClientDataSet::DataRequest(const Variant& data)
{
    requestParam_ = data;
    return Variant();
}
