// Opening, packets, fields made from the packet, and moving the cursor.
#include "DataSetFixture.h"

#include "platform/dataset/DataSetError.h"
#include "support/RowNames.h"

#include <QDate>

namespace kv::test {
namespace {

// A row fixes how many records each packet asks for (-1 fetches everything), whether moving past
// the loaded records fetches more, a string of moves, and the expected cursor and record count.
struct NavigationCase {
    const char* name;
    int packetRecords;
    bool fetchOnDemand;
    const char* moves;   // F first, L last, N next, P prior, G next packet
    int recNo;
    bool bof;
    bool eof;
    int recordCount;
};

class NavigationTest : public DataSetFixture, public ::testing::WithParamInterface<NavigationCase> {};

// Packet size and fetch mode are set before Open, which performs the first fetch. Records keep
// fetched order, so position n holds S0n.
TEST_P(NavigationTest, MovesLikeTheCursorOfTheGrid)
{
    const NavigationCase& row = GetParam();
    dataSet.SetPacketRecords(row.packetRecords);
    dataSet.SetFetchOnDemand(row.fetchOnDemand);
    dataSet.Open();
    // Unknown letters in the move string are ignored.
    for (const char* move = row.moves; *move; ++move) {
        switch (*move) {
        case 'F': dataSet.First(); break;
        case 'L': dataSet.Last(); break;
        case 'N': dataSet.Next(); break;
        case 'P': dataSet.Prior(); break;
        case 'G': dataSet.GetNextPacket(); break;
        }
    }
    EXPECT_EQ(dataSet.RecNo(), row.recNo);
    EXPECT_EQ(dataSet.Bof(), row.bof);
    EXPECT_EQ(dataSet.Eof(), row.eof);
    EXPECT_EQ(dataSet.RecordCount(), row.recordCount);
    EXPECT_EQ(code(), QStringLiteral("S0%1").arg(row.recNo));
}

// With packets of 2 and on-demand fetching, Next past record 2 loads the next packet (4 records)
// and Last loads all. Without on-demand, the cursor stops at the last loaded record with Eof set.
// GetNextPacket then loads more, and Next clears Eof. When everything is already fetched,
// GetNextPacket brings nothing and the cursor stays put.
const NavigationCase navigationCases[] = {
    {"OpenStandsOnTheFirstRecord", -1, true, "", 1, true, false, 5},
    {"NextLeavesTheBeginning", -1, true, "N", 2, false, false, 5},
    {"NextOnTheLastRecordSetsEof", -1, true, "LN", 5, false, true, 5},
    {"PriorOnTheFirstRecordSetsBof", -1, true, "NPP", 1, true, false, 5},
    {"FirstAfterLast", -1, true, "LF", 1, true, false, 5},
    {"LastFetchesEverythingOnDemand", 2, true, "L", 5, false, true, 5},
    {"LastStaysInTheLoadedRecordsWithoutOnDemand", 2, false, "L", 2, false, true, 2},
    {"NextFetchesTheNextPacketOnDemand", 2, true, "NN", 3, false, false, 4},
    {"NextStopsAtTheLoadedEndWithoutOnDemand", 2, false, "NN", 2, false, true, 2},
    {"NextPacketAtTheEndLetsTheCursorGoOn", 2, false, "LGN", 3, false, false, 4},
    {"NextPacketWhenAllIsFetchedBringsNothing", -1, false, "G", 1, true, false, 5},
};

INSTANTIATE_TEST_SUITE_P(Packets, NavigationTest, ::testing::ValuesIn(navigationCases),
                         kvtest::RowName());

// The DataRequest value goes only with the first fetch. Four fetches are tried (Open plus three
// calls), but only three packet sizes are recorded, so the call after the short packet of 1 does
// not reach the provider and returns 0.
TEST_F(DataSetFixture, PacketsAreAskedWithTheirSizeAndTheRequestGoesWithTheFirstOnly)
{
    dataSet.SetPacketRecords(2);
    dataSet.SetFetchOnDemand(false);
    const Variant request = Variant::arrayOf({"Where CODE>'S01'", "CODE"});
    dataSet.DataRequest(request);
    dataSet.Open();
    EXPECT_EQ(dataSet.GetNextPacket(), 2);
    EXPECT_EQ(dataSet.GetNextPacket(), 1);
    EXPECT_EQ(dataSet.GetNextPacket(), 0);
    EXPECT_TRUE(dataSet.AllRecordsFetched());
    EXPECT_EQ(server->packetSizes, (std::vector<int>{2, 2, 2}));
    ASSERT_EQ(server->firstFetchParams.size(), 1u);
    EXPECT_EQ(server->firstFetchParams[0], request);
    EXPECT_EQ(dataSet.ProviderRecordCount(), 5);
}

// A packet size of 0 brings the field layout with no records and leaves the fetch unfinished. A
// later packet fills records and puts the cursor on the first.
TEST_F(DataSetFixture, PacketOfNoRecordsGivesTheFieldsAndLaterPacketsTheRecords)
{
    dataSet.SetPacketRecords(0);
    dataSet.Open();
    EXPECT_EQ(dataSet.FieldCount(), 6);
    EXPECT_TRUE(dataSet.IsEmpty());
    EXPECT_FALSE(dataSet.AllRecordsFetched());
    dataSet.SetPacketRecords(2);
    EXPECT_EQ(dataSet.GetNextPacket(), 2);
    EXPECT_EQ(code(), QStringLiteral("S01"));
    EXPECT_EQ(dataSet.RecordCount(), 2);
}

// Close tells the provider to close its cursor only while unfetched records remain. With -1
// everything is fetched at open, so the count stays 1.
TEST_F(DataSetFixture, ClosingDropsTheProvidersCursorOnlyWhileRecordsRemain)
{
    dataSet.SetPacketRecords(2);
    dataSet.Open();
    dataSet.Close();
    EXPECT_EQ(server->closeCalls, 1);
    dataSet.SetPacketRecords(-1);
    dataSet.Open();
    dataSet.Close();
    EXPECT_EQ(server->closeCalls, 1);
}

// An empty result has Bof and Eof both set and RecNo 0, fields read as null, and Next has nowhere
// to go.
TEST_F(DataSetFixture, EmptyResultIsAtBothEnds)
{
    server->table(QStringLiteral("pvdMain")).rows.clear();
    dataSet.Open();
    EXPECT_TRUE(dataSet.IsEmpty());
    EXPECT_TRUE(dataSet.Bof());
    EXPECT_TRUE(dataSet.Eof());
    EXPECT_EQ(dataSet.RecNo(), 0);
    EXPECT_TRUE(dataSet.FieldByName(QStringLiteral("CODE"))->IsNull());
    dataSet.Next();
    EXPECT_TRUE(dataSet.Eof());
}

// FieldByName ignores case. The display label comes from the packet when it has one and otherwise
// falls back to the field name, as QTY shows. A null PRICE reads as 0.0 and as an empty string.
// Closing removes the fields made from the packet.
TEST_F(DataSetFixture, FieldsComeFromThePacketWithTypesSizesLabelsAndValues)
{
    dataSet.Open();
    ASSERT_EQ(dataSet.FieldCount(), 6);
    TField* codeField = dataSet.FieldByName(QStringLiteral("code"));
    EXPECT_EQ(codeField->FieldName(), QStringLiteral("CODE"));
    EXPECT_EQ(codeField->DisplayLabel(), QStringLiteral("代码"));
    EXPECT_EQ(codeField->Size(), 10);
    EXPECT_EQ(dataSet.FieldByName(QStringLiteral("QTY"))->DisplayLabel(), QStringLiteral("QTY"));
    EXPECT_EQ(dataSet.FieldByName(QStringLiteral("QTY"))->DataType(), FieldType::Integer);
    EXPECT_EQ(dataSet.FieldByName(QStringLiteral("DAY"))->AsDateTime().date(), QDate(2024, 1, 3));
    EXPECT_EQ(dataSet.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("北方"));
    EXPECT_TRUE(dataSet.FieldByName(QStringLiteral("OK"))->AsBoolean());
    dataSet.SetRecNo(3);
    EXPECT_TRUE(dataSet.FieldByName(QStringLiteral("PRICE"))->IsNull());
    EXPECT_EQ(dataSet.FieldByName(QStringLiteral("PRICE"))->AsFloat(), 0.0);
    EXPECT_EQ(dataSet.FieldByName(QStringLiteral("PRICE"))->AsString(), QString());
    dataSet.Close();
    EXPECT_EQ(dataSet.FindField(QStringLiteral("CODE")), nullptr);
}

// Declared persistent fields fix the column set and order, so the calculated field comes first and
// QTY is not created. A label set on the field is kept, an unset one is taken from the packet, and
// the field objects outlive Close.
TEST_F(DataSetFixture, PersistentFieldsFixTheColumnsAndKeepTheirSettings)
{
    TField* selected = dataSet.AddField(QStringLiteral("MultiSelected"), FieldType::String, 1, FieldKind::Calculated);
    TField* name = dataSet.AddField(QStringLiteral("NAME"), FieldType::String, 20);
    name->SetDisplayLabel(QStringLiteral("简称"));
    dataSet.AddField(QStringLiteral("CODE"), FieldType::String, 10);
    dataSet.Open();
    ASSERT_EQ(dataSet.FieldCount(), 3);
    EXPECT_EQ(dataSet.Fields().first(), selected);
    EXPECT_EQ(name->DisplayLabel(), QStringLiteral("简称"));
    EXPECT_EQ(dataSet.FieldByName(QStringLiteral("CODE"))->DisplayLabel(), QStringLiteral("代码"));
    EXPECT_EQ(dataSet.FindField(QStringLiteral("QTY")), nullptr);
    EXPECT_EQ(code(), QStringLiteral("S01"));
    dataSet.Close();
    EXPECT_EQ(dataSet.FieldByName(QStringLiteral("NAME")), name);
}

// arrange receives the fixture, its dataset and the provider double, to break one part before
// Open.
struct OpenFailureCase {
    const char* name;
    std::function<void(DataSetFixture*, TClientDataSet&, ProviderDouble&)> arrange;
    const char* message;
};

class OpenFailureTest : public DataSetFixture, public ::testing::WithParamInterface<OpenFailureCase> {};

// A failing Open raises the given message and leaves the dataset inactive.
TEST_P(OpenFailureTest, LeavesTheDataSetClosedWithAClearMessage)
{
    GetParam().arrange(this, dataSet, *server);
    EXPECT_EQ(errorOf([this] { dataSet.Open(); }), QString::fromUtf8(GetParam().message));
    EXPECT_FALSE(dataSet.Active());
}

// Answers ProviderFetch with a plain string instead of a data packet.
class MalformedServer : public DispatchObject {
public:
    MalformedServer() : DispatchObject(QStringLiteral("Malformed"))
    {
        addMethod(QStringLiteral("ProviderFetch"), [](std::vector<Variant>&) { return Variant("no packet"); });
    }
};

// Each row removes or breaks one thing Open needs: the provider name, a column named by a
// persistent field, a known provider, or the remote server link.
const OpenFailureCase openFailureCases[] = {
    {"NoProvider", [](DataSetFixture*, TClientDataSet& set, ProviderDouble&) { set.SetProviderName(QString()); },
     "cdsMain: Missing data provider or data packet"},
    {"MissingPersistentField",
     [](DataSetFixture*, TClientDataSet& set, ProviderDouble&) {
         set.AddField(QStringLiteral("MISSING"), FieldType::String, 5);
     },
     "cdsMain: Field 'MISSING' not found"},
    {"UnknownProvider", [](DataSetFixture*, TClientDataSet& set, ProviderDouble&) { set.SetProviderName("pvdNone"); },
     "Unknown provider pvdNone"},
    {"NoRemoteServer", [](DataSetFixture*, TClientDataSet& set, ProviderDouble&) { set.SetRemoteServer(nullptr); },
     "cdsMain: No remote server for provider 'pvdMain'"},
};

INSTANTIATE_TEST_SUITE_P(Failures, OpenFailureTest, ::testing::ValuesIn(openFailureCases),
                         kvtest::RowName());

// This test runs without the fixture. The link wraps the malformed server, so the first fetch gets
// the string answer and Open raises DataSetError.
TEST(ClientDataSetPacket, MalformedAnswerIsRefused)
{
    ServerLink link(std::make_shared<MalformedServer>());
    TClientDataSet dataSet;
    dataSet.SetRemoteServer(&link);
    dataSet.SetProviderName(QStringLiteral("pvdMain"));
    try {
        dataSet.Open();
        FAIL() << "no error";
    } catch (const DataSetError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Provider 'pvdMain' answered with a malformed packet"));
    }
    EXPECT_FALSE(dataSet.Active());
}

// Open fires AfterScroll for the first record without a BeforeScroll. Next fires both, and Close
// fires no scroll events.
TEST_F(DataSetFixture, ScrollEventsSurroundEveryMove)
{
    QStringList events;
    dataSet.BeforeOpen = [&](TClientDataSet&) { events << "BeforeOpen"; };
    dataSet.AfterOpen = [&](TClientDataSet&) { events << "AfterOpen"; };
    dataSet.BeforeScroll = [&](TClientDataSet&) { events << "BeforeScroll"; };
    dataSet.AfterScroll = [&](TClientDataSet& set) { events << "AfterScroll " + set.FieldByName("CODE")->AsString(); };
    dataSet.BeforeClose = [&](TClientDataSet&) { events << "BeforeClose"; };
    dataSet.AfterClose = [&](TClientDataSet&) { events << "AfterClose"; };
    dataSet.Open();
    dataSet.Next();
    dataSet.Close();
    EXPECT_EQ(events, QStringList({"BeforeOpen", "AfterOpen", "AfterScroll S01", "BeforeScroll", "AfterScroll S02",
                                   "BeforeClose", "AfterClose"}));
}

} // namespace
} // namespace kv::test
