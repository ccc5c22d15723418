// FetchedPacketServer: a stand-in connection that hands a client data set the
// packets a query already fetched, so the data set opens from rows that are
// here instead of asking the server again.
//
// The form fetches a query's rows away from the user's thread (QueryFetch) and
// opens the result data set from them only once they are all here; the data
// set keeps its own connection and borrows this one for that one opening
// (TdmKvQuery::OpenBodyFrom). Packet by packet, the packets go out in the order
// they came, each once, under cursors of this stand-in (the first carries the
// number of rows, so the data set sizes its columns once); Joined, their rows
// go out as one packet (for a data set that re-sorts after every packet). A
// packet asked for twice, or past the last, raises. Used on the user's thread
// only.
#pragma once

#include "platform/automation/Variant.h"
#include "platform/dataset/TCustomRemoteServer.h"

#include <cstdint>
#include <vector>

class FetchedPacketServer : public TCustomRemoteServer {
    Q_OBJECT

public:
    enum class HandOut { PacketByPacket, Joined };

    FetchedPacketServer(std::vector<kv::Variant> packets, std::int64_t rows, HandOut handOut,
                        QObject* parent = nullptr);
    kv::DispatchPtr appServer() override { return object_; }

    // The packets as they will be handed out (sharing their rows).
    const std::vector<kv::Variant>& packets() const;

    // The rows of provider packets moved into one packet of `rows` rows, packet by
    // packet, so the memory of a packet goes as soon as its rows have moved.
    static kv::Variant joinPackets(std::vector<kv::Variant>& packets, std::int64_t rows);

private:
    kv::DispatchPtr object_;
};
