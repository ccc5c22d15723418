// A data set that takes a whole result (PacketRecords -1) asks for it in parts
// and loads each part while the next is asked for: every record arrives with its
// values, a failed or malformed part leaves the data set closed and empty, and a
// provider that keeps its cursor open without sending more ends the load.
#include "ProviderDouble.h"
#include "platform/automation/ProviderProtocol.h"
#include "platform/dataset/TClientDataSet.h"
#include "support/ErrorOf.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

constexpr int fieldCount = 4;

// The cells of record `record`: a code, a repeated name (null every eleventh),
// a quantity (null every seventh) and a price.
Variant cellOf(int record, int column)
{
    switch (column) {
    case 0: return QStringLiteral("R%1").arg(record, 6, 10, QLatin1Char('0'));
    case 1: return record % 11 == 0 ? Variant::null() : Variant(QStringLiteral("供应商%1").arg(record % 5));
    case 2: return record % 7 == 0 ? Variant::null() : Variant(record % 1000);
    default: return Variant(record / 4.0);
    }
}

// Serves `records` generated records in packets of the asked size. Part
// `failingPart` (counted from 1) fails, is malformed, or comes without records
// while the cursor stays open, as `fault` says.
class PartServer : public DispatchObject {
public:
    enum class Fault { None, Refused, Malformed, Stalled };

    PartServer(int records, int failingPart, Fault fault)
        : DispatchObject(QStringLiteral("Test.Parts")), records_(records), failingPart_(failingPart), fault_(fault)
    {
        addMethod(QLatin1String(provider::FetchMethod), [this](std::vector<Variant>& arguments) {
            return fetch(argument(arguments, 1).toInt());
        });
        addMethod(QLatin1String(provider::CloseMethod), [](std::vector<Variant>&) { return Variant(); });
    }

    std::vector<int> packetSizes;

private:
    Variant fetch(int packetSize)
    {
        packetSizes.push_back(packetSize);
        const bool faulty = int(packetSizes.size()) == failingPart_;
        if (faulty && fault_ == Fault::Refused)
            throw AutomationError(QStringLiteral("Provider down"));
        const int first = position_;
        const int count = faulty && fault_ == Fault::Stalled
            ? 0
            : std::min(packetSize < 0 ? records_ : packetSize, records_ - first);
        const int width = faulty && fault_ == Fault::Malformed ? fieldCount - 1 : fieldCount;
        Variant rows;
        if (count > 0) {
            rows = Variant::createArray2D(0, count - 1, 0, width - 1);
            for (int record = 0; record < count; ++record) {
                for (int column = 0; column < width; ++column)
                    rows.at(record, column) = cellOf(first + record, column);
            }
        }
        position_ += count;
        const bool finished = position_ >= records_;
        return Variant::arrayOf({Variant(std::int64_t(finished ? 0 : 1)), definitions(), rows,
                                 Variant(finished ? std::int64_t(records_) : std::int64_t(-1))});
    }

    static Variant definitions()
    {
        const char* const names[fieldCount] = {"CODE", "NAME", "QTY", "PRICE"};
        const char* const types[fieldCount] = {"String", "String", "Integer", "Float"};
        Variant result = Variant::createArray2D(0, fieldCount - 1, 0, 3);
        for (int index = 0; index < fieldCount; ++index) {
            result.at(index, 0) = names[index];
            result.at(index, 1) = types[index];
            result.at(index, 2) = 0;
            result.at(index, 3) = QString();
        }
        return result;
    }

    int records_;
    int failingPart_;
    Fault fault_;
    int position_ = 0;
};

struct WholeResultCase {
    const char* name;
    int records;
    int failingPart;
    PartServer::Fault fault;
    const char* error;            // what Open raises; empty when it opens
    int loaded;                   // records the open data set holds
    bool allFetched;
    std::vector<int> packetSizes;
};

class WholeResultTest : public ::testing::TestWithParam<WholeResultCase> {};

TEST_P(WholeResultTest, LoadsEveryPartOrNothing)
{
    const WholeResultCase& row = GetParam();
    auto server = std::make_shared<PartServer>(row.records, row.failingPart, row.fault);
    ServerLink link{server};
    TClientDataSet dataSet;
    dataSet.setObjectName(QStringLiteral("cdsBig"));
    dataSet.SetRemoteServer(&link);
    dataSet.SetProviderName(QStringLiteral("pvdBig"));
    dataSet.SetFetchOnDemand(false);

    const QString error = kvtest::errorOf([&] { dataSet.Open(); });
    EXPECT_EQ(server->packetSizes, row.packetSizes);
    if (*row.error) {
        EXPECT_EQ(error, QString::fromUtf8(row.error));
        EXPECT_FALSE(dataSet.Active());
        EXPECT_EQ(dataSet.RecordCount(), 0);
        return;
    }
    ASSERT_EQ(error, QStringLiteral("<no error>"));
    ASSERT_EQ(dataSet.RecordCount(), row.loaded);
    EXPECT_EQ(dataSet.AllRecordsFetched(), row.allFetched);
    if (row.allFetched) {
        EXPECT_EQ(dataSet.ProviderRecordCount(), row.records);
    }
    int record = 0;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next(), ++record) {
        for (int column = 0; column < fieldCount; ++column) {
            const Variant expected = cellOf(record, column);
            const Variant actual = dataSet.Fields()[column]->Value();
            ASSERT_EQ(actual, expected) << "record " << record << " field " << column;
        }
    }
    EXPECT_EQ(record, row.loaded);
}

using Fault = PartServer::Fault;

const WholeResultCase wholeResultCases[] = {
    {"OnePartHoldsASmallResult", 5, 0, Fault::None, "", 5, true, {32768}},
    {"EveryPartArrivesInOrder", 70001, 0, Fault::None, "", 70001, true, {32768, 32768, 32768}},
    {"AFailedPartLeavesTheDataSetClosed", 70001, 2, Fault::Refused, "Provider down", 0, false, {32768, 32768}},
    {"AMalformedPartLeavesTheDataSetClosed", 70001, 2, Fault::Malformed,
     "cdsBig: Provider 'pvdBig' sent 3 values per record for 4 fields", 0, false, {32768, 32768, 32768}},
    {"AnOpenCursorWithoutRecordsEndsTheLoad", 70001, 2, Fault::Stalled, "", 32768, false, {32768, 32768}},
};

INSTANTIATE_TEST_SUITE_P(Parts, WholeResultTest, ::testing::ValuesIn(wholeResultCases), kvtest::RowName());

} // namespace
} // namespace kv::test
