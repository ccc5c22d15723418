// Display and edit texts of fields: number patterns, defaults by type, formats.
#include "DataSetFixture.h"

#include "platform/dataset/NumberFormat.h"

namespace kv::test {
namespace {

struct NumberCase {
    double value;
    const char* pattern;
    const char* text;
};

class NumberFormatTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormatTest, FormatsByPattern)
{
    EXPECT_EQ(formatNumber(GetParam().value, QString::fromLatin1(GetParam().pattern)),
              QString::fromLatin1(GetParam().text));
}

// Some cases traced: 2.675 gives 2.68 even though its binary value lies just below. -0.001 rounds
// to 0.00 without a minus sign. 999999.995 carries into a new thousands group. "#,##0." rounds to
// a whole number. "%" appends the sign without multiplying by 100. "#.##" drops the leading zero.
// An empty pattern gives the shortest form.
INSTANTIATE_TEST_SUITE_P(Patterns, NumberFormatTest,
                         ::testing::Values(NumberCase{1234.5, "#,##0.00", "1,234.50"},
                                           NumberCase{1234.5, "#,##0.##", "1,234.5"},
                                           NumberCase{1234.5, "###0.00", "1234.50"},
                                           NumberCase{0, "#,##0.#######", "0"},
                                           NumberCase{0.125, "#,##0.#######", "0.125"},
                                           NumberCase{1234567.891, "#,##0.", "1,234,568"},
                                           NumberCase{-1234.567, "#,##0.00", "-1,234.57"},
                                           NumberCase{-0.001, "#,##0.00", "0.00"},
                                           NumberCase{2.675, "0.00", "2.68"},
                                           NumberCase{0.5, "#.##", ".5"},
                                           NumberCase{42, "", "42"},
                                           NumberCase{0.1, "", "0.1"},
                                           NumberCase{999999.995, "#,##0.00", "1,000,000.00"},
                                           NumberCase{12, "##0.###%", "12%"},
                                           NumberCase{7, "000", "007"}));

struct DefaultTextCase {
    const char* field;
    int recNo;
    const char* displayFormat;
    const char* editFormat;
    const char* displayText;
    const char* editText;
};

class DefaultTextTest : public DataSetFixture, public ::testing::WithParamInterface<DefaultTextCase> {};

// Text() uses the edit format when one is set, and otherwise the display format, so "#,##0.0" with
// "0.000" gives 7.3 and 7.250.
TEST_P(DefaultTextTest, ShowsTheValueByTypeAndFormat)
{
    const DefaultTextCase& row = GetParam();
    dataSet.Open();
    dataSet.SetRecNo(row.recNo);
    TField* field = dataSet.FieldByName(QString::fromLatin1(row.field));
    field->SetDisplayFormat(QString::fromLatin1(row.displayFormat));
    field->SetEditFormat(QString::fromLatin1(row.editFormat));
    EXPECT_EQ(field->DisplayText(), QString::fromUtf8(row.displayText));
    EXPECT_EQ(field->Text(), QString::fromUtf8(row.editText));
}

// A number pattern on the string field NAME is ignored. A date with no format shows as yyyy/mm/dd,
// and a boolean shows as True or False.
INSTANTIATE_TEST_SUITE_P(
    Types, DefaultTextTest,
    ::testing::Values(DefaultTextCase{"PRICE", 2, "", "", "10", "10"},
                      DefaultTextCase{"PRICE", 4, "#,##0.00", "", "7.25", "7.25"},
                      DefaultTextCase{"PRICE", 4, "#,##0.0", "0.000", "7.3", "7.250"},
                      DefaultTextCase{"PRICE", 3, "#,##0.00", "", "", ""},
                      DefaultTextCase{"QTY", 1, "000", "", "005", "005"},
                      DefaultTextCase{"DAY", 1, "", "", "2024/01/03", "2024/01/03"},
                      DefaultTextCase{"DAY", 1, "dd-mm-yyyy", "", "03-01-2024", "03-01-2024"},
                      DefaultTextCase{"OK", 2, "", "", "False", "False"},
                      DefaultTextCase{"NAME", 1, "#,##0", "", "北方", "北方"}));

struct EntryCase {
    const char* field;
    const char* typed;
    const char* stored;
};

class EntryTest : public DataSetFixture, public ::testing::WithParamInterface<EntryCase> {};

// SetText parses by the field's type. Integers lose their spaces and grouping commas, and an empty
// text stores null. N and true become booleans. Dates accept dashed or compact forms. Strings keep
// their spaces.
TEST_P(EntryTest, TypedTextIsReadByTheFieldsType)
{
    dataSet.Open();
    dataSet.Edit();
    TField* field = dataSet.FieldByName(QString::fromLatin1(GetParam().field));
    field->SetText(QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(field->AsString(), QString::fromUtf8(GetParam().stored));
}

INSTANTIATE_TEST_SUITE_P(Types, EntryTest,
                         ::testing::Values(EntryCase{"QTY", " 42 ", "42"}, EntryCase{"QTY", "1,234", "1234"},
                                           EntryCase{"QTY", "", ""}, EntryCase{"PRICE", "1,234.5", "1234.5"},
                                           EntryCase{"OK", "N", "False"}, EntryCase{"OK", "true", "True"},
                                           EntryCase{"DAY", "2024-02-29", "2024/02/29"},
                                           EntryCase{"DAY", "20240105", "2024/01/05"},
                                           EntryCase{"NAME", " 东方 ", " 东方 "}));

// Both values are refused with an error naming the field. 3000000000 is beyond the 32-bit integer
// range, and QTY keeps its old value 5.
TEST_F(DataSetFixture, ImpossibleDateAndOutOfRangeIntegerAreRefused)
{
    dataSet.Open();
    dataSet.Edit();
    EXPECT_EQ(errorOf([this] { dataSet.FieldByName("DAY")->SetAsString("2023-02-30"); }),
              QStringLiteral("'2023-02-30' is not a valid date value for field 'DAY'"));
    EXPECT_EQ(errorOf([this] { dataSet.FieldByName("QTY")->SetAsString("3000000000"); }),
              QStringLiteral("'3000000000' is not a valid integer value for field 'QTY'"));
    EXPECT_EQ(dataSet.FieldByName("QTY")->AsInteger(), 5);
}

} // namespace
} // namespace kv::test
