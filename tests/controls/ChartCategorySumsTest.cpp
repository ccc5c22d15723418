// The points of a bar-and-line chart: one category per month text, in the
// order the data set shows its rows, with the sums of the month's rows.
#include "controls/ChartCategorySums.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TField.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Each entry is one appended row; an empty optional leaves that field null.
struct MonthRow {
    const char* month;
    std::optional<double> quantity;
    std::optional<double> amount;
};

// Each case holds the rows, the field summed for the bars, and the categories expected, in order.
struct SumsCase {
    const char* name;
    std::vector<MonthRow> rows;
    const char* barField;   // a field the data set lacks gives no categories
    std::vector<kv::ChartCategory> expected;
};

class ChartSums : public ::testing::TestWithParam<SumsCase> {
protected:
    // Defines the month text LB003 and the Float fields LB004 and LB005, creates the set, and
    // posts each row in the order given.
    void fill(const std::vector<MonthRow>& rows)
    {
        dataSet.FieldDefs().Add(QStringLiteral("LB003"), kv::FieldType::String, 6);
        dataSet.FieldDefs().Add(QStringLiteral("LB004"), kv::FieldType::Float);
        dataSet.FieldDefs().Add(QStringLiteral("LB005"), kv::FieldType::Float);
        dataSet.CreateDataSet();
        for (const MonthRow& row : rows) {
            dataSet.Append();
            dataSet.FieldByName(QStringLiteral("LB003"))->SetAsString(QString::fromLatin1(row.month));
            if (row.quantity)
                dataSet.FieldByName(QStringLiteral("LB004"))->SetAsFloat(*row.quantity);
            if (row.amount)
                dataSet.FieldByName(QStringLiteral("LB005"))->SetAsFloat(*row.amount);
            dataSet.Post();
        }
    }

    TClientDataSet dataSet;
};

TEST_P(ChartSums, SumsTheRowsOfEachMonthInTheOrderShown)
{
    const SumsCase& row = GetParam();
    fill(row.rows);
    // Recorded so the test can show that summing neither adds nor drops records and leaves the
    // current record where it was.
    const int recordsBefore = dataSet.RecordCount();
    const int currentBefore = dataSet.RecNo();

    // LB003 gives the category labels, the case's bar field gives the bar sums, and LB005 gives
    // the line sums.
    const QList<kv::ChartCategory> categories = kv::chartCategorySums(
        dataSet, QStringLiteral("LB003"), QString::fromLatin1(row.barField), QStringLiteral("LB005"));

    ASSERT_EQ(categories.size(), qsizetype(row.expected.size()));
    for (qsizetype index = 0; index < categories.size(); ++index) {
        const kv::ChartCategory& expected = row.expected[std::size_t(index)];
        EXPECT_EQ(categories[index].label, expected.label) << index;
        EXPECT_DOUBLE_EQ(categories[index].barSum, expected.barSum) << index;
        EXPECT_DOUBLE_EQ(categories[index].lineSum, expected.lineSum) << index;
    }
    EXPECT_EQ(dataSet.RecordCount(), recordsBefore);
    EXPECT_EQ(dataSet.RecNo(), currentBefore);
}

// In ItemsOfAMonthAreSummed, 202301 gets 10+5=15 and 100+50.5=150.5. In FirstRowPlacesItsMonth,
// 202303 comes first because its first row does, and it gets 1+3=4. In NullAddsNothing, each null
// adds nothing, giving 4 and 7.
const SumsCase sumsCases[] = {
    {"OneRowAMonth", {{"202301", 10, 100}, {"202302", 20, 200}}, "LB004",
     {{"202301", 10, 100}, {"202302", 20, 200}}},
    {"ItemsOfAMonthAreSummed", {{"202301", 10, 100}, {"202301", 5, 50.5}, {"202302", 1, 2}}, "LB004",
     {{"202301", 15, 150.5}, {"202302", 1, 2}}},
    {"FirstRowPlacesItsMonth", {{"202303", 1, 1}, {"202301", 2, 2}, {"202303", 3, 3}}, "LB004",
     {{"202303", 4, 4}, {"202301", 2, 2}}},
    {"NullAddsNothing", {{"202301", std::nullopt, 7}, {"202301", 4, std::nullopt}}, "LB004", {{"202301", 4, 7}}},
    {"NoRows", {}, "LB004", {}},
    {"FieldMissing", {{"202301", 10, 100}}, "LB099", {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChartSums, ::testing::ValuesIn(sumsCases), kvtest::RowName());

// A data set that was never created, and so is not open, gives no categories.
TEST(ChartSumsOfAClosedDataSet, AreNone)
{
    TClientDataSet closed;
    EXPECT_TRUE(kv::chartCategorySums(closed, QStringLiteral("LB003"), QStringLiteral("LB004"), QStringLiteral("LB005"))
                    .isEmpty());
}

} // namespace
