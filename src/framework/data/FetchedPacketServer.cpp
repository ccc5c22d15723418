/*
 * Gives a client data set rows that were already fetched, by serving them through a connection
 * object instead of asking the server again. The constructor optionally joins all packets into
 * one, writes each packet's next-cursor link (and the row count into the first), and hands the
 * list to a FetchedPacketObject. That object answers the provider's fetch call by cursor and gives
 * each packet out only once. It moves the packet out, so its memory goes with it. packets() reads
 * the list back through the same object.
 */
#include "framework/data/FetchedPacketServer.h"

#include "platform/automation/AutomationError.h"
#include "platform/automation/ProviderProtocol.h"

#include <utility>

using kv::Variant;

namespace {

// Rows run along dimension 1 of the 2-D rows array, so bounds 1..50 give 50 rows; anything that is
// not a 2-D array counts as no rows.
int rowCountOf(const Variant& rows)
{
    return rows.isArray() && rows.dimensionCount() == 2 ? rows.highBound(1) - rows.lowBound(1) + 1 : 0;
}

class FetchedPacketObject : public kv::DispatchObject {
public:
    explicit FetchedPacketObject(std::vector<Variant> packets)
        : DispatchObject(QStringLiteral("FetchedPacket")), packets_(std::move(packets))
    {
        // Arguments: provider, packet size, cursor; cursor 0 asks for the first.
        addMethod(QLatin1String(kv::provider::FetchMethod), [this](std::vector<Variant>& arguments) {
            // A missing, empty or null third argument counts as cursor 0, the first packet.
            const std::int64_t cursor = arguments.size() > 2 && !arguments[2].isEmptyOrNull() ? arguments[2].toInt64() : 0;
            // A negative cursor, one past the last packet, or one already served all raise instead
            // of handing out an empty Variant as data.
            if (cursor < 0 || cursor >= std::int64_t(packets_.size()) || handedOut_[std::size_t(cursor)])
                throw kv::AutomationError(QStringLiteral("The fetched result was already handed out"));
            handedOut_[std::size_t(cursor)] = true;
            // Moves the packet out and leaves an empty Variant in its place, so its rows are freed
            // once the caller drops them.
            return std::exchange(packets_[std::size_t(cursor)], Variant());
        });
        addMethod(QLatin1String(kv::provider::CloseMethod), [](std::vector<Variant>&) { return Variant(); });
        // The fetch lambda reads handedOut_ only when it is called, so filling it after
        // registering the methods is enough; it has one flag per packet.
        handedOut_.assign(packets_.size(), false);
    }

    const std::vector<Variant>& packets() const { return packets_; }

private:
    std::vector<Variant> packets_;
    std::vector<bool> handedOut_;
};

// Each packet names the next by its place in the list; the last names none.
void numberPackets(std::vector<Variant>& packets, std::int64_t rows)
{
    // With three packets the first slots become 1, 2 and 0, and the packet at cursor 0 also gets
    // the total row count in its fourth slot.
    for (std::size_t index = 0; index < packets.size(); ++index) {
        Variant& packet = packets[index];
        const int base = packet.lowBound();
        packet.at(base) = index + 1 < packets.size() ? std::int64_t(index + 1) : std::int64_t(0);
        if (index == 0)
            packet.at(base + 3) = rows;
    }
}

} // namespace

FetchedPacketServer::FetchedPacketServer(std::vector<Variant> packets, std::int64_t rows, HandOut handOut,
                                         QObject* parent)
    : TCustomRemoteServer(parent)
{
    // Joining happens before numbering, so the single joined packet gets link 0 and the row count
    // from numberPackets.
    if (handOut == HandOut::Joined && !packets.empty()) {
        Variant joined = joinPackets(packets, rows);
        packets.assign(1, std::move(joined));
    }
    numberPackets(packets, rows);
    object_ = std::make_shared<FetchedPacketObject>(std::move(packets));
}

const std::vector<Variant>& FetchedPacketServer::packets() const
{
    return static_cast<const FetchedPacketObject&>(*object_).packets();
}

Variant FetchedPacketServer::joinPackets(std::vector<Variant>& packets, std::int64_t rows)
{
    Variant& first = packets.front();
    const int base = first.lowBound();
    Variant joined = Variant::createArray(0, 3);
    joined.at(0) = std::int64_t(0);
    joined.at(1) = first.at(base + 1);
    joined.at(3) = rows;
    // With one packet, or no rows, the first packet's rows are reused as they are instead of being
    // copied into a new table.
    if (packets.size() == 1 || rows == 0) {
        joined.at(2) = first.at(base + 2);
        return joined;
    }
    const Variant& firstRows = first.at(base + 2);
    // The column count comes from the first packet alone, and the table is sized from `rows`, not
    // from the packets' own counts.
    const int columns = firstRows.highBound(2) - firstRows.lowBound(2) + 1;
    Variant table = Variant::createArray2D(0, int(rows) - 1, 0, columns - 1);
    Variant* target = &table.at(0, 0);
    // With packets of 3 and 2 rows, 4 columns and rows 5, the table is 5 by 4; the first packet
    // fills cells 0 to 11 and the second cells 12 to 19.
    for (Variant& packet : packets) {
        Variant& packetRows = packet.at(packet.lowBound() + 2);
        const int count = rowCountOf(packetRows);
        if (count > 0) {
            // The packet's cells are read as one run from its first cell, count times columns of
            // them, and target keeps moving on across the table from packet to packet.
            Variant* source = &packetRows.at(packetRows.lowBound(1), packetRows.lowBound(2));
            for (std::int64_t cell = 0; cell < std::int64_t(count) * columns; ++cell)
                *target++ = std::move(source[cell]);
        }
        // Each packet is emptied as soon as its rows have moved, so at most one packet's rows and
        // the new table are held at once.
        packet = Variant();
    }
    joined.at(2) = std::move(table);
    return joined;
}
