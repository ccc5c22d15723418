/*
 * Drives one query against a dispatch server from a worker thread. run() makes the request and
 * reads three texts, then fetchRows() pulls row packets until the provider's cursor comes back as
 * zero, and run() finally reads the version text. The user's thread shares only two atomics with
 * it: the row counter that fetchRows() writes, and the cancel flag that cancel() sets and that
 * run() reads after each call.
 */
#include "framework/data/QueryFetch.h"

#include "platform/automation/AutomationError.h"
#include "platform/automation/CancellableCall.h"
#include "platform/automation/ProviderProtocol.h"

#include <exception>

namespace kv {
namespace {

int rowCountOf(const Variant& rows)
{
    // Rows are counted along the first dimension: bounds 0 to 4999 give 5000. Anything other than
    // a two-dimensional array counts as no rows.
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
    // The flag is set before the running call is stopped, so whatever that call then returns or
    // raises, run() already sees the cancel.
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
    std::vector<Variant>& packets = result_.resultPackets;
    packets.clear();
    std::int64_t cursor = 0;
    std::int64_t rows = 0;
    int columns = -1;
    do {
        // The first packet is asked for with cursor 0; each later one passes the cursor that the
        // previous packet returned.
        std::vector<Variant> arguments{Variant(QLatin1String(ProviderName)), Variant(PacketRows), Variant(cursor),
                                       Variant()};
        Variant packet = server_->invoke(QLatin1String(provider::FetchMethod), arguments);
        if (!packet.isArray() || packet.dimensionCount() != 1 || packet.elementCount() < 4)
            throw AutomationError(QStringLiteral("Provider '%1' answered with a malformed packet").arg(QLatin1String(ProviderName)));
        // Element 0 of the packet is the next cursor, empty or zero once the rows are exhausted;
        // element 2 holds the rows.
        const Variant& next = packet.at(packet.lowBound());
        cursor = next.isEmptyOrNull() ? 0 : next.toInt64();
        const Variant& packetRows = packet.at(packet.lowBound() + 2);
        const int count = rowCountOf(packetRows);
        // Only packets that have rows set or check the column count, so an empty last packet
        // passes.
        if (count > 0) {
            const int packetColumns = packetRows.highBound(2) - packetRows.lowBound(2) + 1;
            if (columns >= 0 && packetColumns != columns)
                throw AutomationError(QStringLiteral("Provider '%1' changed its columns between packets").arg(QLatin1String(ProviderName)));
            columns = packetColumns;
        }
        rows += count;
        rowsFetched_.store(rows, std::memory_order_relaxed);
        packets.push_back(std::move(packet));
        // The check comes after the packet is kept, so a cancelled fetch still holds the packets
        // read so far. The cursor closed is the one this packet returned.
        if (cancelled()) {
            closeCursor(cursor);
            return Outcome::Cancelled;
        }
    } while (cursor != 0);
    result_.resultRows = rows;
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

} // namespace kv
