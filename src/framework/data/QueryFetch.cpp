#include "framework/data/QueryFetch.h"

#include "platform/automation/AutomationError.h"
#include "platform/automation/CancellableCall.h"
#include "platform/automation/ProviderProtocol.h"

#include <exception>

namespace kv {
namespace {

int rowCountOf(const Variant& rows)
{
    return rows.isArray() && rows.dimensionCount() == 2 ? rows.highBound(1) - rows.lowBound(1) + 1 : 0;
}

} // namespace

QueryFetch::QueryFetch(DispatchPtr server, Variant request) : server_(std::move(server)), request_(std::move(request))
{
    if (!server_)
        throw AutomationError(QStringLiteral("No query server"));
}

void QueryFetch::cancel() noexcept
{
    cancelled_.store(true);
    if (CancellableCall* cancellation = cancellationOf(server_.get()))
        cancellation->cancelRunningCall();
}

// Every step looks at the cancel first; what a stopped call raised is the
// cancel's doing, not a failure to report.
QueryFetch::Outcome QueryFetch::run()
{
    try {
        std::vector<Variant> arguments{request_, Variant()};
        result_.accepted = server_->invoke(QStringLiteral("GetQueryData"), arguments).toBool();
        if (cancelled())
            return Outcome::Cancelled;
        if (!result_.accepted)
            return Outcome::Finished;
        result_.sql = askText("SQLCommand");
        result_.labels = askText("DisplayLabels");
        result_.orderBy = askText("OrderBy");
        if (cancelled() || fetchRows() == Outcome::Cancelled)
            return Outcome::Cancelled;
        result_.version = askText("ProgVerS");
    } catch (const std::exception&) {
        if (cancelled())
            return Outcome::Cancelled;
        throw;
    }
    return cancelled() ? Outcome::Cancelled : Outcome::Finished;
}

QString QueryFetch::askText(const char* member)
{
    std::vector<Variant> none;
    return server_->invoke(QLatin1String(member), none).toString();
}

QueryFetch::Outcome QueryFetch::fetchRows()
{
    std::vector<Variant> packets;
    std::int64_t cursor = 0;
    std::int64_t rows = 0;
    do {
        std::vector<Variant> arguments{Variant(QLatin1String(ProviderName)), Variant(PacketRows), Variant(cursor),
                                       Variant()};
        Variant packet = server_->invoke(QLatin1String(provider::FetchMethod), arguments);
        if (!packet.isArray() || packet.dimensionCount() != 1 || packet.elementCount() < 4)
            throw AutomationError(QStringLiteral("Provider '%1' answered with a malformed packet").arg(QLatin1String(ProviderName)));
        const Variant& next = packet.at(packet.lowBound());
        cursor = next.isEmptyOrNull() ? 0 : next.toInt64();
        rows += rowCountOf(packet.at(packet.lowBound() + 2));
        rowsFetched_.store(rows, std::memory_order_relaxed);
        packets.push_back(std::move(packet));
        if (cancelled()) {
            closeCursor(cursor);
            return Outcome::Cancelled;
        }
    } while (cursor != 0);
    result_.resultPacket = joinPackets(packets, rows);
    return Outcome::Finished;
}

void QueryFetch::closeCursor(std::int64_t cursor) noexcept
{
    if (cursor == 0)
        return;
    try {
        std::vector<Variant> arguments{Variant(QLatin1String(ProviderName)), Variant(cursor)};
        server_->invoke(QLatin1String(provider::CloseMethod), arguments);
    } catch (const std::exception&) {
        // The server drops the cursor with the object, or with the next query.
    }
}

// The packets' rows moved into one table, packet by packet, so the memory of a
// packet goes as soon as its rows have moved.
Variant QueryFetch::joinPackets(std::vector<Variant>& packets, std::int64_t rows)
{
    Variant& first = packets.front();
    const int base = first.lowBound();
    Variant joined = Variant::createArray(0, 3);
    joined.at(0) = std::int64_t(0);
    joined.at(1) = first.at(base + 1);
    joined.at(3) = rows;
    if (packets.size() == 1 || rows == 0) {
        joined.at(2) = first.at(base + 2);
        return joined;
    }
    const Variant& firstRows = first.at(base + 2);
    const int columns = firstRows.highBound(2) - firstRows.lowBound(2) + 1;
    Variant table = Variant::createArray2D(0, int(rows) - 1, 0, columns - 1);
    Variant* target = &table.at(0, 0);
    for (Variant& packet : packets) {
        Variant& packetRows = packet.at(packet.lowBound() + 2);
        const int count = rowCountOf(packetRows);
        if (count > 0) {
            if (packetRows.highBound(2) - packetRows.lowBound(2) + 1 != columns)
                throw AutomationError(QStringLiteral("Provider '%1' changed its columns between packets").arg(QLatin1String(ProviderName)));
            Variant* source = &packetRows.at(packetRows.lowBound(1), packetRows.lowBound(2));
            for (std::int64_t cell = 0; cell < std::int64_t(count) * columns; ++cell)
                *target++ = std::move(source[cell]);
        }
        packet = Variant();
    }
    joined.at(2) = std::move(table);
    return joined;
}

} // namespace kv
