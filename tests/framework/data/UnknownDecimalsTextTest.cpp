// A number whose decimals are unknown (a footer total in a currency the
// company does not list, say): the places it has, but never the noise a sum of
// many amounts carries past a double's fifteen significant digits.
#include "framework/data/ResultNumberFormats.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

namespace {

struct UnknownDecimalsRow {
    const char* name;
    double value;
    bool thousands;
    const char* shown;
};

class UnknownDecimals : public ::testing::TestWithParam<UnknownDecimalsRow> {};

TEST_P(UnknownDecimals, ShowThePlacesTheValueHasWithinItsPrecision)
{
    const UnknownDecimalsRow& row = GetParam();
    EXPECT_EQ(kv::unknownDecimalsText(row.value, row.thousands), QString::fromUtf8(row.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnknownDecimals,
    ::testing::Values(UnknownDecimalsRow{"SumOneStepOffWhole", 763296880.0000001, true, "763,296,880"},
                      UnknownDecimalsRow{"NegativeSum", -763296880.0000001, true, "-763,296,880"},
                      UnknownDecimalsRow{"SumWithCents", 1234567.8900000006, true, "1,234,567.89"},
                      UnknownDecimalsRow{"SevenPlacesKept", 1.2345678, false, "1.2345678"},
                      UnknownDecimalsRow{"EighthPlaceRounded", 0.123456789, false, "0.1234568"},
                      UnknownDecimalsRow{"TenthsOfASmallSum", 0.1 + 0.2, false, "0.3"},
                      UnknownDecimalsRow{"WholeNumber", 42, true, "42"},
                      UnknownDecimalsRow{"FifteenIntegerDigits", 123456789012345.0, true, "123,456,789,012,345"},
                      UnknownDecimalsRow{"Zero", 0, true, "0"}),
    kvtest::RowName());

} // namespace
