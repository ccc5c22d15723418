// The expression language of computed fields: what it computes, and every text
// it refuses with the message the user reads. Field values arrive as texts.
#include "appserver/objects/ComputedFieldExpression.h"
#include "platform/automation/AutomationError.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

using kv::server::ComputedFieldExpression;

namespace {

// The record's fields every row sees.
const QHash<QString, QString> record{{"MA021", "USD"},  {"MA035", "05"}, {"QTY", "12.5"},
                                     {"EMPTY", ""},     {"NAME", "O'Neil"}, {"ZERO", "0"},
                                     {"WORD", "abc"},     {"BIG", "1e300"}};

// One row of the value table. The name becomes the test's suffix through RowName. The expression
// is parsed and evaluated against `record`. The expected value is the exact text the evaluation
// must return, including its number formatting.
struct ValueCase {
    const char* name;
    const char* expression;
    const char* expected;
};

class ComputedValue : public ::testing::TestWithParam<ValueCase> {};

// A fresh expression is parsed for each case. Comparing texts checks the value and its formatting
// together: a numeric result must come back as the same digits the case lists, with no trailing
// zeros.
TEST_P(ComputedValue, IsComputedFromTheRecordsFields)
{
    EXPECT_EQ(ComputedFieldExpression(QString::fromUtf8(GetParam().expression)).evaluate(record),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, ComputedValue, ::testing::Values(
    ValueCase{"TextLiteral", "'B'", "B"},
    ValueCase{"QuoteInsideText", "'it''s'", "it's"},
    ValueCase{"FieldAnyCase", "ma021", "USD"},
    ValueCase{"JoinFieldsAndTexts", "MA021 || '结算，逢' || MA035 || '日'", "USD结算，逢05日"},
    ValueCase{"FieldTextWithQuoteStaysText", "NAME || '-'", "O'Neil-"},
    ValueCase{"Precedence", "1 + 2 * 3 - 4 / 8", "6.5"},
    ValueCase{"Parentheses", "(1 + 2) * 3", "9"},
    ValueCase{"UnarySigns", "-(2 - 5) + -1 * +2", "1"},
    ValueCase{"FieldTextAsNumber", "QTY * 2", "25"},
    ValueCase{"LeadingZerosAreANumber", "MA035 + 1", "6"},
    ValueCase{"EmptyFieldCountsAsZero", "EMPTY + 3", "3"},
    ValueCase{"JoinBindsLoosest", "1 + 2 || 'x'", "3x"},
    ValueCase{"NumberTextHasNoTrailingZeros", "0.1 + 0.2", "0.3"},
    ValueCase{"TenDecimalsAtMost", "1 / 3", "0.3333333333"},
    ValueCase{"NegativeZeroIsZero", "-0 * 1", "0"},
    ValueCase{"BlanksAroundEverything", "  ( MA035 )  ", "05"}),
    kvtest::RowName());

// One row of the refusal table: the exact AutomationError message the user would read for the
// expression.
struct RefusalCase {
    const char* name;
    const char* expression;
    const char* message;
};

class RefusedExpression : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedExpression, IsRefusedWithItsReason)
{
    // Stays empty unless an AutomationError is thrown. An expression that evaluates fine therefore
    // fails against the non-empty expected message.
    QString message;
    // Both the constructor and evaluate run inside the try. This covers texts refused while
    // parsing and texts refused only when the record's values are applied.
    try {
        ComputedFieldExpression(QString::fromUtf8(GetParam().expression)).evaluate(record);
    } catch (const kv::AutomationError& error) {
        message = error.message();
    }
    EXPECT_EQ(message, QString::fromUtf8(GetParam().message));
}

// Character positions count from 1: in "1 + #" the '#' is the fifth character. The last five cases
// pass parsing and fail on the values: an unknown field, text in arithmetic, a zero or empty
// divisor, and overflow.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedExpression, ::testing::Values(
    RefusalCase{"Empty", "   ", "自定义栏位公式是空的"},
    RefusalCase{"SqlIsNotTheLanguage", "SELECT MF002 FROM CMSMF WHERE MF001=?",
                "自定义栏位公式第8个字符起多出: MF002 FROM CMSMF WHERE MF001=?"},
    RefusalCase{"StatementSeparator", "1; DELETE FROM CMSMF", "自定义栏位公式第2个字符起多出: ; DELETE FROM CMSMF"},
    RefusalCase{"UnknownCharacter", "1 + #", "自定义栏位公式第5个字符不认识: #"},
    RefusalCase{"TrailingText", "MA021 # 1", "自定义栏位公式第7个字符起多出: # 1"},
    RefusalCase{"FunctionCallIsNotOffered", "UPPER(MA021)", "自定义栏位公式第6个字符起多出: (MA021)"},
    RefusalCase{"UnclosedText", "'abc || MA021", "自定义栏位公式第1个字符起的文字缺少结尾的单引号"},
    RefusalCase{"MissingOperand", "MA021 ||", "自定义栏位公式在第9个字符处缺少数值、文字或栏位"},
    RefusalCase{"OperatorWithoutLeft", "* 2", "自定义栏位公式在第1个字符处缺少数值、文字或栏位"},
    RefusalCase{"UnclosedParenthesis", "(1 + 2", "自定义栏位公式第1个字符的左括号缺少对应的右括号"},
    RefusalCase{"StrayClosingParenthesis", "1 + 2)", "自定义栏位公式第6个字符起多出: )"},
    RefusalCase{"SingleBar", "MA021 | 'x'", "自定义栏位公式第7个字符起多出: | 'x'"},
    RefusalCase{"MalformedNumber", "1.2.3 + 1", "自定义栏位公式第1个字符起不是数字: 1.2.3"},
    RefusalCase{"NumberRunningIntoName", "12AB", "自定义栏位公式第1个字符起不是数字: 12AB"},
    RefusalCase{"FieldOfAnotherTable", "CMSMF.MF002", "自定义栏位公式第6个字符起多出: .MF002"},
    RefusalCase{"FieldNotOfTheRecord", "MA099 || 'x'", "自定义栏位公式引用的栏位 MA099 不是本笔资料的关联栏位"},
    RefusalCase{"FieldTextInArithmetic", "WORD * 2", "自定义栏位公式中栏位 WORD 的值 'abc' 不是数字，不能计算"},
    RefusalCase{"LiteralTextInArithmetic", "'A级' + 1", "自定义栏位公式中文字的值 'A级' 不是数字，不能计算"},
    RefusalCase{"DivisionByZeroField", "QTY / ZERO", "自定义栏位公式除数为零"},
    RefusalCase{"DivisionByEmptyField", "QTY / EMPTY", "自定义栏位公式除数为零"},
    RefusalCase{"ResultOutOfRange", "BIG * BIG",
                "自定义栏位公式的结果超出数值范围"}),
    kvtest::RowName());

// Limits that keep a hostile text from exhausting the server's stack or time,
// each just inside and just beyond.
TEST(ComputedFieldExpressionLimits, NestingOperatorsAndLengthAreBounded)
{
    // Returns either the computed text or the refusal message, so a single EXPECT_EQ covers both
    // outcomes. An empty record is enough because none of these texts names a field.
    const auto messageOf = [](const QString& text) {
        try {
            ComputedFieldExpression expression(text);
            return expression.evaluate({});
        } catch (const kv::AutomationError& error) {
            return error.message();
        }
    };
    // depth - 1 levels still evaluate to "1". depth levels are refused with the same message
    // whether they are parentheses or unary minus signs, so signs count toward nesting like
    // parentheses do.
    const int depth = ComputedFieldExpression::maxDepth;
    EXPECT_EQ(messageOf(QString(depth - 1, u'(') + "1" + QString(depth - 1, u')')), "1");
    EXPECT_EQ(messageOf(QString(depth, u'(') + "1" + QString(depth, u')')), "自定义栏位公式括号或正负号嵌套超过32层");
    EXPECT_EQ(messageOf(QString(depth, u'-') + "1"), "自定义栏位公式括号或正负号嵌套超过32层");

    // "1" followed by n copies of "+1" has exactly n operators and sums to n + 1. One more copy is
    // refused.
    const int operators = ComputedFieldExpression::maxOperators;
    EXPECT_EQ(messageOf("1" + QString("+1").repeated(operators)), QString::number(operators + 1));
    EXPECT_EQ(messageOf("1" + QString("+1").repeated(operators + 1)), "自定义栏位公式的运算符超过200个");

    // Two quotes plus maxLength - 2 x's make a text of exactly maxLength characters, and its value
    // is the x's alone. One trailing blank pushes the text over the limit, even though blanks are
    // otherwise ignored.
    const QString longest = "'" + QString(ComputedFieldExpression::maxLength - 2, u'x') + "'";
    EXPECT_EQ(messageOf(longest).size(), ComputedFieldExpression::maxLength - 2);
    EXPECT_EQ(messageOf(longest + " "), "自定义栏位公式超过4000个字符");
}

TEST(ComputedFieldExpressionFields, AreListedOnceInOrderUpperCase)
{
    // Names are upper-cased and listed once in first-seen order. 'MA099' in quotes is text, not a
    // field, and a pure literal lists no fields.
    EXPECT_EQ(ComputedFieldExpression("ma021 || MA035 || MA021 || 'MA099'").fieldNames(),
              QStringList({"MA021", "MA035"}));
    EXPECT_TRUE(ComputedFieldExpression("'B'").fieldNames().isEmpty());
}

} // namespace
