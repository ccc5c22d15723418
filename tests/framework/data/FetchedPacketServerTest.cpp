// A result data set opened from the packets a query fetched: every row, in the
// order the server sent them, whether the packets go out one by one or joined.
#include "framework/data/FetchedPacketServer.h"

#include "platform/automation/ProviderProtocol.h"
#include "platform/dataset/TClientDataSet.h"

#include <gtest/gtest.h>

namespace {

using kv::Variant;

// A provider packet of two columns, CODE (string) and AMOUNT (float), whose
// rows are the given codes with amounts 1, 2, 3... from `firstAmount`.
Variant packet(const QStringList& codes, int firstAmount)
{
    // The column definitions are two rows of four cells each: name, type, size and label. CODE is
    // a string of size 10, AMOUNT a float with size 0.
    Variant definitions = Variant::createArray2D(0, 1, 0, 3);
    definitions.at(0, 0) = QStringLiteral("CODE");
    definitions.at(0, 1) = QString::fromLatin1(kv::provider::TypeString);
    definitions.at(0, 2) = 10;
    definitions.at(0, 3) = QStringLiteral("代号");
    definitions.at(1, 0) = QStringLiteral("AMOUNT");
    definitions.at(1, 1) = QString::fromLatin1(kv::provider::TypeFloat);
    definitions.at(1, 2) = 0;
    definitions.at(1, 3) = QStringLiteral("金额");
    // One row per code, with two columns; codes {"B","A"} with firstAmount 1 give (B,1) and (A,2).
    Variant rows = Variant::createArray2D(0, int(codes.size()) - 1, 0, 1);
    for (int row = 0; row < codes.size(); ++row) {
        rows.at(row, 0) = codes[row];
        rows.at(row, 1) = double(firstAmount + row);
    }
    // The packet is three elements: the cursor, the definitions and the rows.
    Variant result = Variant::createArray(0, 3);
    result.at(0) = std::int64_t(77);   // the server's cursor: the stand-in renumbers it
    result.at(1) = definitions;
    result.at(2) = rows;
    return result;
}

// Everything the data set held once every packet was fetched, read from first to last.
struct Opened {
    QStringList codes;
    QList<double> amounts;
    bool allFetched = false;
};

Opened openFrom(FetchedPacketServer::HandOut handOut, const QString& sortedBy)
{
    // Five rows in all, matching the count passed to the server: B1, A2, D3, C4, E5.
    const std::vector<Variant> packets{packet({"B", "A"}, 1), packet({"D"}, 3), packet({"C", "E"}, 4)};
    FetchedPacketServer server(packets, 5, handOut);
    TClientDataSet dataSet;
    dataSet.SetProviderName(QStringLiteral("pvdQuery"));
    // -1 asks for all records, and the loop below keeps fetching until everything is in, so a
    // server handing packets out one by one still ends with every row.
    dataSet.SetPacketRecords(-1);
    dataSet.SetIndexFieldNames(sortedBy);
    dataSet.SetRemoteServer(&server);
    dataSet.Open();
    while (!dataSet.AllRecordsFetched())
        dataSet.GetNextPacket();
    Opened opened;
    opened.allFetched = dataSet.AllRecordsFetched();
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        opened.codes << dataSet.FieldByName(QStringLiteral("CODE"))->AsString();
        opened.amounts << dataSet.FieldByName(QStringLiteral("AMOUNT"))->AsFloat();
    }
    return opened;
}

TEST(FetchedPacketServer, HandsEveryRowOverInTheServersOrderOrSorted)
{
    struct Row {
        const char* name;
        FetchedPacketServer::HandOut handOut;
        QString sortedBy;
        QStringList codes;
        QList<double> amounts;
    };
    const QStringList sent{"B", "A", "D", "C", "E"};
    // With CODE as the index the rows come out A to E and each amount stays with its code: A2, B1,
    // C4, D3, E5.
    const Row rows[] = {
        {"packet by packet", FetchedPacketServer::HandOut::PacketByPacket, {}, sent, {1, 2, 3, 4, 5}},
        {"joined", FetchedPacketServer::HandOut::Joined, {}, sent, {1, 2, 3, 4, 5}},
        {"joined and sorted", FetchedPacketServer::HandOut::Joined, QStringLiteral("CODE"),
         {"A", "B", "C", "D", "E"}, {2, 1, 4, 3, 5}},
        {"packet by packet and sorted", FetchedPacketServer::HandOut::PacketByPacket, QStringLiteral("CODE"),
         {"A", "B", "C", "D", "E"}, {2, 1, 4, 3, 5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Opened opened = openFrom(row.handOut, row.sortedBy);
        EXPECT_EQ(opened.codes, row.codes);
        EXPECT_EQ(opened.amounts, row.amounts);
        EXPECT_TRUE(opened.allFetched);
    }
}

TEST(FetchedPacketServer, HandsEachPacketOutOnce)
{
    // Two one-row packets, so the row count given is 2.
    FetchedPacketServer server({packet({"A"}, 1), packet({"B"}, 2)}, 2, FetchedPacketServer::HandOut::PacketByPacket);
    const auto fetch = [&server](std::int64_t cursor) {
        // The fetch call takes the provider name, -1, the cursor and an empty value.
        std::vector<Variant> arguments{Variant(QStringLiteral("pvdQuery")), Variant(-1), Variant(cursor), Variant()};
        return server.appServer()->invoke(QString::fromLatin1(kv::provider::FetchMethod), arguments);
    };
    const Variant first = fetch(0);
    EXPECT_EQ(first.at(0).toInt64(), 1);   // the next packet
    EXPECT_EQ(first.at(3).toInt64(), 2);   // every row, so the data set sizes its columns once
    // Once the last packet has been handed out, the next-packet slot reads 0.
    EXPECT_EQ(fetch(1).at(0).toInt64(), 0);
    // With both packets handed out, every further fetch throws, whatever the cursor, including 0
    // and -1.
    for (std::int64_t cursor : {0, 1, 2, -1}) {
        SCOPED_TRACE(cursor);
        try {
            fetch(cursor);
            ADD_FAILURE() << "a second hand-out";
        } catch (const kv::AutomationError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("The fetched result was already handed out"));
        }
    }
}

} // namespace
