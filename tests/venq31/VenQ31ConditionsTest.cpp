// The inquiry's own condition pieces and footer totals: the work-order status
// group, the pricing validity term, the two-part page arguments, rounding by
// currency and the sums over a result.
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TField.h"
#include "venq31/VenQ31Conditions.h"
#include "venq31/VenQ31Totals.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kv;
using namespace kv::venq31;

namespace {

// ticked holds one flag per status box, in box order. expected is the whole condition group.
struct StatusCase {
    const char* name;
    QList<bool> ticked;
    const char* expected;
};

class WorkOrderStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(WorkOrderStatus, GroupsTheTickedBoxes)
{
    EXPECT_EQ(workOrderStatusGroup(GetParam().ticked), QString::fromUtf8(GetParam().expected));
}

// The four flags map in order to TA011 values '1', '2', '3' and 'Y'. Each ticked flag gives one
// term; the terms are joined by " or " with the double spaces kept, and the group is wrapped in
// parentheses. With nothing ticked the result is empty, not "()".
INSTANTIATE_TEST_SUITE_P(Cases, WorkOrderStatus, ::testing::Values(
    StatusCase{"All", {true, true, true, true},
               "( TA011='1'  or TA011='2'  or TA011='3'  or TA011='Y' )"},
    StatusCase{"IssuedAndFinished", {false, true, false, true}, "( TA011='2'  or TA011='Y' )"},
    StatusCase{"One", {false, false, true, false}, "( TA011='3' )"},
    StatusCase{"None", {false, false, false, false}, ""}),
    kvtest::RowName());

// A price counts when it started on or before the date and either ends after it or has no end
// date.
TEST(PricingValidity, RestrictsToPricesValidOnTheDate)
{
    EXPECT_EQ(validityTerm("20240315"),
              " (MOCMA.MA012 <='20240315') and ((MOCMA.MA013>'20240315') or (MOCMA.MA013=''))");
}

struct JoinCase {
    const char* name;
    const char* first;
    const char* second;
    const char* appended;
    const char* leadingAnd;
    const char* joined;
};

class ConditionJoin : public ::testing::TestWithParam<JoinCase> {};

TEST_P(ConditionJoin, JoinsOnlyWhatIsThere)
{
    const JoinCase& row = GetParam();
    const QString first = QString::fromUtf8(row.first);
    const QString second = QString::fromUtf8(row.second);
    EXPECT_EQ(appendTerm(first, second), QString::fromUtf8(row.appended));
    EXPECT_EQ(leadingAndArgument(first, second), QString::fromUtf8(row.leadingAnd));
    EXPECT_EQ(joinedArgument(first, second), QString::fromUtf8(row.joined));
}

// Empty parts are dropped, so no dangling "and" is left behind. appendTerm joins with upper-case
// AND. leadingAndArgument puts " and " in front of the lower-case join. The result is empty when
// both parts are.
INSTANTIATE_TEST_SUITE_P(Cases, ConditionJoin, ::testing::Values(
    JoinCase{"Both", "L='1'", "C='2'", "L='1' AND C='2'", " and L='1' and C='2'", "L='1' and C='2'"},
    JoinCase{"FirstOnly", "L='1'", "", "L='1'", " and L='1'", "L='1'"},
    JoinCase{"SecondOnly", "", "C='2'", "C='2'", " and C='2'", "C='2'"},
    JoinCase{"Neither", "", "", "", "", ""}),
    kvtest::RowName());

struct RoundCase {
    const char* name;
    int kind;
    double value;
    double expected;
};

class CurrencyRounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(CurrencyRounding, RoundsTheFractionByTheKindsDecimals)
{
    // The four decimals belong to kinds 3 to 6 in order. Kind 3 keeps 4 places, so 1.234567 gives
    // 1.2346. Kind 4 keeps 2, and -2.675 gives -2.68, so halves round away from zero. Kind 5 keeps
    // 3, and kind 6 keeps 0, so 99.5 gives 100. Any other kind is returned unchanged.
    const CurrencyDecimals decimals{4, 2, 3, 0};
    EXPECT_DOUBLE_EQ(roundByCurrency(GetParam().kind, decimals, GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CurrencyRounding, ::testing::Values(
    RoundCase{"UnitPrice", 3, 1.234567, 1.2346},
    RoundCase{"Amount", 4, 2.675, 2.68},
    RoundCase{"AmountNegative", 4, -2.675, -2.68},
    RoundCase{"UnitCost", 5, 10.0005, 10.001},
    RoundCase{"TotalCostWhole", 6, 99.5, 100.0},
    RoundCase{"LargeWholePartKept", 4, 123456789012.345, 123456789012.35},
    RoundCase{"OtherKindUnchanged", 7, 1.23456, 1.23456}),
    kvtest::RowName());

class ResultTotals : public ::testing::Test {
protected:
    // Three rows, with the cursor left on record 2 so that the sums can be shown not to move it.
    void SetUp() override
    {
        result.AddField("TA003C2", FieldType::Float);
        result.AddField("TA009", FieldType::Float);
        result.AddField("TL029", FieldType::Float);
        result.CreateDataSet();
        addRow(100.005, 1.0, 1.0);
        addRow(10.0, 0.3333, 2.5);
        addRow(1.0, 7.1, 0.0);
        result.SetRecNo(2);
    }
    void addRow(double amount, double rate, double returned)
    {
        result.Append();
        result.FieldByName("TA003C2")->SetAsFloat(amount);
        result.FieldByName("TA009")->SetAsFloat(rate);
        result.FieldByName("TL029")->SetAsFloat(returned);
        result.Post();
    }
    TClientDataSet result;
};

TEST_F(ResultTotals, SumOverEveryRowAndKeepTheCursor)
{
    // 100.005 + 10 + 1 = 111.005, with no rounding in a plain sum.
    EXPECT_DOUBLE_EQ(sumOfField(result, "TA003C2"), 111.005);
    // 100.005 -> 100.01, 3.333 -> 3.33, 7.1 -> 7.1
    EXPECT_DOUBLE_EQ(sumOfRoundedProducts(result, "TA003C2", "TA009", 2), 110.44);
    // (100.005 - 1) + (10 - 2.5) + (1 - 0) = 107.505.
    EXPECT_DOUBLE_EQ(sumOfDifferences(result, "TA003C2", "TL029"), 107.505);
    // An unknown field name gives 0 rather than a failure.
    EXPECT_EQ(sumOfField(result, "NOSUCH"), 0.0);
    EXPECT_EQ(result.RecNo(), 2);
}

// The row values cycle through 13 amounts, each already rounded to cents. 100000 rows cover 7692
// full cycles plus k = 0 to 3, so the k values add up to 599982. That gives 763297000 + 0.37 ×
// 599982 = 763518993.34.
TEST(ResultTotalsOfManyRows, AddUpToWholeCents)
{
    TClientDataSet result;
    result.AddField("TA003C2", FieldType::Float);
    result.CreateDataSet();
    for (int row = 0; row < 100'000; ++row) {
        result.Append();
        result.FieldByName("TA003C2")->SetAsFloat(std::round((7632.97 + 0.37 * (row % 13)) * 100) / 100);
        result.Post();
    }
    // Added one by one, the doubles drift to 763518993.3401399.
    const double total = sumOfField(result, "TA003C2");
    // A tolerance of 1e-6 rejects the drifted sum, which is about 1.4e-4 off.
    EXPECT_NEAR(total, 763518993.34, 1e-6);
    EXPECT_EQ(totalText(total), "763518993.34");
}

// totalText gives the shortest plain text: no trailing zeros, no decimal point for whole numbers,
// "0" for negative zero, and 0.1 + 0.2 shown as "0.3".
TEST(TotalText, IsAPlainFloatingPointText)
{
    EXPECT_EQ(totalText(110.44), "110.44");
    EXPECT_EQ(totalText(0.1 + 0.2), "0.3");
    EXPECT_EQ(totalText(-0.0), "0");
    EXPECT_EQ(totalText(1234567.0), "1234567");
}

} // namespace
