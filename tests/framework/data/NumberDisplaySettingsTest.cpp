// The user's number switches: the formats they give, shown on the example the
// options dialog uses, and the settings document they are kept in.
#include "framework/data/NumberDisplaySettings.h"
#include "platform/dataset/NumberFormat.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

namespace {

using kv::NumberDisplaySettings;

// The fields are, in order, quantity auto-zero, quantity thousands, money auto-zero and money
// thousands, as the document cases confirm; this helper gives quantity and money the same two
// switches.
NumberDisplaySettings switches(bool thousand, bool autoZero)
{
    return {autoZero, thousand, autoZero, thousand};
}

struct FormatCase {
    const char* name;
    NumberDisplaySettings settings;
    int moneyDecimals;
    const char* quantityFormat;
    const char* quantityExample;   // 9999999.9
    const char* moneyFormat;
    const char* moneyExample;
};

// The thousands switch picks "#,##0" over "###0". The auto-zero switch picks fixed "0" decimals
// over "#" decimals, which drop trailing zeros. Quantities always get three decimals. Money gets
// the given count, and with 0 there is no decimal point, so 9999999.9 rounds to "10,000,000".
const FormatCase formatCases[] = {
    {"EverySwitchOn", switches(true, true), 2, "#,##0.000", "9,999,999.900", "#,##0.00", "9,999,999.90"},
    {"ThousandsWithoutZeros", switches(true, false), 2, "#,##0.###", "9,999,999.9", "#,##0.##", "9,999,999.9"},
    {"ZerosWithoutThousands", switches(false, true), 2, "###0.000", "9999999.900", "###0.00", "9999999.90"},
    {"EverySwitchOff", switches(false, false), 2, "###0.###", "9999999.9", "###0.##", "9999999.9"},
    {"CurrencyWithoutDecimals", switches(true, true), 0, "#,##0.000", "9,999,999.900", "#,##0", "10,000,000"},
    {"CurrencyOfFourDecimals", switches(true, true), 4, "#,##0.000", "9,999,999.900", "#,##0.0000", "9,999,999.9000"},
};

class NumberFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormats, FormatAndExample)
{
    const FormatCase& row = GetParam();
    EXPECT_EQ(row.settings.QuantityFormat(), row.quantityFormat);
    EXPECT_EQ(kv::formatNumber(9999999.9, row.settings.QuantityFormat()), row.quantityExample);
    EXPECT_EQ(row.settings.MoneyFormat(row.moneyDecimals), row.moneyFormat);
    EXPECT_EQ(kv::formatNumber(9999999.9, row.settings.MoneyFormat(row.moneyDecimals)), row.moneyExample);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberFormats, testing::ValuesIn(formatCases), kvtest::RowName());

TEST(NumberDisplaySettings, UnknownCurrencyDecimalsGiveNoFormat)
{
    // A negative currency decimal count gives an empty format rather than a pattern.
    EXPECT_EQ(NumberDisplaySettings{}.MoneyFormat(-1), QString());
}

struct DocumentCase {
    const char* name;
    const char* xml;
    bool read;
    NumberDisplaySettings expected;   // starting from every switch on
};

// Element text is read without regard to case ("true", "FALSE"), and any other text such as "1"
// turns the switch off. A missing element leaves its switch as it was, and attributes are not
// read. An unreadable or empty document returns false and changes nothing.
const DocumentCase documentCases[] = {
    {"EveryElement",
     "<NumberFieldsSetting Enabled=\"True\">  <QuantityFieldAutoZero>False</QuantityFieldAutoZero>  <QuantityFieldThousand>True"
     "</QuantityFieldThousand>  <MoneyFieldAutoZero>true</MoneyFieldAutoZero>  <MoneyFieldThousand>FALSE</MoneyFieldThousand>"
     "</NumberFieldsSetting>",
     true, {false, true, true, false}},
    {"MissingMoneyThousandsStaysOn",
     "<NumberFieldsSetting><QuantityFieldAutoZero>False</QuantityFieldAutoZero><QuantityFieldThousand>False"
     "</QuantityFieldThousand><MoneyFieldAutoZero>False</MoneyFieldAutoZero></NumberFieldsSetting>",
     true, {false, false, false, true}},
    {"AttributeIsNoElement", "<NumberFieldsSetting MoneyFieldThousand=\"False\"/>", true, {}},
    {"AnyOtherTextIsOff", "<NumberFieldsSetting><MoneyFieldAutoZero>1</MoneyFieldAutoZero></NumberFieldsSetting>", true,
     {true, true, false, true}},
    {"BrokenDocumentChangesNothing", "<NumberFieldsSetting><MoneyFieldThousand>False", false, {}},
    {"EmptyTextChangesNothing", "", false, {}},
};

class NumberDocuments : public testing::TestWithParam<DocumentCase> {};

TEST_P(NumberDocuments, ReadsThePresentElements)
{
    const DocumentCase& row = GetParam();
    NumberDisplaySettings settings;
    // ReadDocument reports whether the text parsed, not whether any element matched: the
    // attribute-only row returns true and changes nothing.
    EXPECT_EQ(settings.ReadDocument(QString::fromUtf8(row.xml)), row.read);
    EXPECT_EQ(settings, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberDocuments, testing::ValuesIn(documentCases), kvtest::RowName());

TEST(NumberDisplaySettings, DocumentIsTheStoredTextAndReadsBack)
{
    const NumberDisplaySettings settings{false, true, true, false};
    EXPECT_EQ(settings.ToDocument(),
              "<NumberFieldsSetting Enabled=\"True\">  <QuantityFieldAutoZero>False</QuantityFieldAutoZero>"
              "  <QuantityFieldThousand>True</QuantityFieldThousand>  <MoneyFieldAutoZero>True</MoneyFieldAutoZero>"
              "  <MoneyFieldThousand>False</MoneyFieldThousand></NumberFieldsSetting>");
    NumberDisplaySettings read;
    ASSERT_TRUE(read.ReadDocument(settings.ToDocument()));
    EXPECT_EQ(read, settings);
}

} // namespace
