// Percents, number formats and the small text and number helpers.
#include "framework/data/NumberTextFormat.h"
#include "framework/data/TextHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <vector>

namespace kv {
namespace {

// Checks number text. Percents are stored as fractions and shown as hundredths with two decimals,
// and display formats are chosen by a count of decimals. Helpers pad, split, replace, round,
// compare and convert values. Rounding is checked twice: against fixed cases, and against
// printedAndReadBack, which prints a value with std::to_chars at the same decimals and parses it
// back. So roundTo must match the correctly rounded printed digits, bit for bit, over thousands of
// generated values.
TEST(PercentTextFormat, ShowsFractionsAsHundredths)
{
    // Up to three integer and two decimal digits, then a literal %.
    EXPECT_EQ(percentEditMask(), QStringLiteral("###.##%;1; "));
    // 0.00005 is 0.005 hundredths, which rounds up to 0.01%.
    const std::pair<double, const char*> rows[] = {
        {0.125, "12.50%"}, {0.0, "0.00%"}, {-0.05, "-5.00%"}, {1.5, "150.00%"}, {0.00005, "0.01%"},
    };
    for (const auto& [fraction, text] : rows) {
        SCOPED_TRACE(fraction);
        EXPECT_EQ(percentDisplayText(fraction).toStdString(), std::string(text));
    }
}

TEST(PercentTextFormat, ReadsTypedHundredths)
{
    // The % sign and blanks are optional, and the number is divided by 100. Text that does not
    // parse, including the blank mask text and "1.2.3", gives 0.
    const std::pair<const char*, double> rows[] = {
        {"12.50%", 0.125}, {" 12.5 %", 0.125}, {"12%", 0.12}, {"12", 0.12}, {".5", 0.005},
        {"-5.00%", -0.05}, {"100.00%", 1.0}, {"abc", 0.0}, {"", 0.0}, {"   .  %", 0.0}, {"1.2.3", 0.0},
    };
    for (const auto& [typed, fraction] : rows) {
        SCOPED_TRACE(typed);
        EXPECT_DOUBLE_EQ(percentEntryToFraction(QString::fromUtf8(typed)), fraction);
    }
}

TEST(NumberTextFormat, DisplayFormatByDecimals)
{
    // 0 decimals gives seven optional digits. A positive count gives that many fixed zeros, capped
    // at 11, so 15 still gives 11. A negative count returns the current format passed in.
    const std::pair<int, QString> rows[] = {
        {0, QStringLiteral("#,##0.#######")},
        {1, QStringLiteral("#,##0.0")},
        {2, QStringLiteral("#,##0.00")},
        {11, QStringLiteral("#,##0.") + QString(11, QLatin1Char('0'))},
        {15, QStringLiteral("#,##0.") + QString(11, QLatin1Char('0'))},
        {-1, QStringLiteral("0.000")},   // keeps the field's current format
    };
    for (const auto& [decimals, format] : rows) {
        SCOPED_TRACE(decimals);
        EXPECT_EQ(numberFieldDisplayFormat(decimals, QStringLiteral("0.000")), format);
    }
    EXPECT_EQ(numberFieldEditFormat(), QStringLiteral("##0.#######"));
}

TEST(TextHelpers, PadAndZeroPad)
{
    // padLeft never cuts a longer text. zeroPadded pads the digits and puts the sign before them,
    // so -5 at width 3 gives -005.
    EXPECT_EQ(padLeft(QStringLiteral("7"), 3, QLatin1Char('0')), QStringLiteral("007"));
    EXPECT_EQ(padLeft(QStringLiteral("7"), 3), QStringLiteral("  7"));
    EXPECT_EQ(padLeft(QStringLiteral("1234"), 3), QStringLiteral("1234"));
    EXPECT_EQ(padRight(QStringLiteral("ab"), 4), QStringLiteral("ab  "));
    EXPECT_EQ(padRight(QStringLiteral("abcde"), 4, QLatin1Char('*')), QStringLiteral("abcde"));
    const std::tuple<qint64, int, const char*> rows[] = {
        {5, 4, "0005"}, {-5, 3, "-005"}, {12345, 2, "12345"}, {0, 2, "00"}, {7, 0, "7"},
    };
    for (const auto& [value, width, text] : rows) {
        SCOPED_TRACE(value);
        EXPECT_EQ(zeroPadded(value, width).toStdString(), std::string(text));
    }
}

TEST(TextHelpers, PiecesOfSeparatedTexts)
{
    // Parts count from 1, and index 0 or past the end gives "". An empty part stays empty, and an
    // empty separator makes the whole text part 1.
    const std::tuple<const char*, const char*, int, const char*> rows[] = {
        {"a;b;c", ";", 1, "a"}, {"a;b;c", ";", 3, "c"}, {"a;b;c", ";", 4, ""}, {"a;b;c", ";", 0, ""},
        {"a<>b", "<>", 2, "b"}, {"a;;c", ";", 2, ""},   {"abc", "", 1, "abc"},  {"abc", "", 2, ""},
    };
    for (const auto& [text, separator, index, piece] : rows) {
        SCOPED_TRACE(std::string(text) + " #" + std::to_string(index));
        EXPECT_EQ(nthPart(QString::fromUtf8(text), QString::fromUtf8(separator), index).toStdString(),
                  std::string(piece));
    }
    EXPECT_EQ(countParts(QString(), QStringLiteral(";")), 0);
    EXPECT_EQ(countParts(QStringLiteral("a"), QStringLiteral(";")), 1);
    EXPECT_EQ(countParts(QStringLiteral("a;b;c"), QStringLiteral(";")), 3);
    // A trailing separator adds an empty last part, so "a;b;" has 3.
    EXPECT_EQ(countParts(QStringLiteral("a;b;"), QStringLiteral(";")), 3);

    QString source = QStringLiteral("MA001,MA002,");
    // splitHead returns the text before the first separator and removes both from source; without
    // a separator it returns everything and leaves source empty.
    EXPECT_EQ(splitHead(source, QStringLiteral(",")), QStringLiteral("MA001"));
    EXPECT_EQ(source, QStringLiteral("MA002,"));
    EXPECT_EQ(splitHead(source, QStringLiteral(",")), QStringLiteral("MA002"));
    EXPECT_EQ(source, QString());
    source = QStringLiteral("last");
    EXPECT_EQ(splitHead(source, QStringLiteral(",")), QStringLiteral("last"));
    EXPECT_EQ(source, QString());
}

TEST(TextHelpers, ReplaceAll)
{
    EXPECT_EQ(replaceAll(QStringLiteral("aXbX"), QStringLiteral("X"), QStringLiteral("Y")), QStringLiteral("aYbY"));
    EXPECT_EQ(replaceAll(QStringLiteral("aXbX"), QStringLiteral("X"), QStringLiteral("XX")),
              QStringLiteral("aXXbXX"));
    // same text apart from case, or nothing to look for: nothing replaced
    EXPECT_EQ(replaceAll(QStringLiteral("aXb"), QStringLiteral("X"), QStringLiteral("x")), QStringLiteral("aXb"));
    EXPECT_EQ(replaceAll(QStringLiteral("ab"), QString(), QStringLiteral("z")), QStringLiteral("ab"));
    // The fourth argument trims the result, even when nothing was replaced.
    EXPECT_EQ(replaceAll(QStringLiteral(" a b "), QStringLiteral("b"), QStringLiteral(""), true), QStringLiteral("a"));
    EXPECT_EQ(replaceAll(QStringLiteral(" a "), QStringLiteral("z"), QStringLiteral("y"), true), QStringLiteral("a"));
}

TEST(TextHelpers, RoundsAwayFromBinaryNoise)
{
    // Halves round away from zero even where the binary value lies just below the half, as with
    // 2.675. A negative count, 80 decimals, values far beyond the decimals kept, NaN and -infinity
    // come back unchanged.
    const std::tuple<double, int, double> rows[] = {
        {2.675, 2, 2.68},  {-2.675, 2, -2.68}, {1.005, 2, 1.01}, {0.125, 2, 0.13},  {1234.5, 0, 1235.0},
        {-0.5, 0, -1.0},   {1.23456, 3, 1.235}, {2.5, -1, 2.5},  {0.1 + 0.2, 1, 0.3}, {99.994, 2, 99.99},
        {1e300, 2, 1e300}, {-1.7e308, 4, -1.7e308}, {0.000049, 4, 0.0}, {5.5, 80, 5.5},
    };
    for (const auto& [value, decimals, rounded] : rows) {
        SCOPED_TRACE(std::to_string(value) + " to " + std::to_string(decimals));
        EXPECT_DOUBLE_EQ(roundTo(value, decimals), rounded);
    }
    EXPECT_TRUE(std::isnan(roundTo(std::nan(""), 2)));
    EXPECT_EQ(roundTo(-HUGE_VAL, 2), -HUGE_VAL);
}

// The value printed with the decimals (after the same nudge) and read back: what
// the rounding must give, bit for bit, whichever way it gets there.
double printedAndReadBack(double value, int decimals)
{
    // A nudge of 1e-12 away from zero is added below 12 decimals, so a value a few ulps under a
    // half, such as 2.675, prints rounded up. At 12 or more decimals the nudge would itself reach
    // a kept digit, so none is added.
    const double nudge = decimals < 12 ? 1e-12 : 0.0;
    const double nudged = value + (value < 0 ? -nudge : nudge);
    // 400 characters hold the widest case: the 309 integer digits of 1.7e308, the sign, the point
    // and 16 decimals.
    std::array<char, 400> text{};
    const auto printed = std::to_chars(text.data(), text.data() + text.size(), nudged, std::chars_format::fixed,
                                       decimals);
    double read = 0.0;
    // Reading the printed digits back gives the double nearest to that decimal text.
    std::from_chars(text.data(), printed.ptr, read);
    return read;
}

TEST(TextHelpers, RoundsExactlyAsThePrintedDigits)
{
    struct Row {
        const char* name;
        std::vector<double> values;
    };
    std::vector<double> products;   // amounts times exchange rates, as the footers add them
    // Steps of 7 cents from -200.00 to 200.00, each multiplied by every rate.
    for (int cents = -20000; cents <= 20000; cents += 7)
        for (double rate : {1.0, 0.1534, 6.8973, 7.125, 153.4})
            products.push_back(cents / 100.0 * rate);
    std::vector<double> halves;     // on and beside a half of the last place kept
    // (step + 0.5) / 1000 falls on a half of the third decimal, from -2.9995 to 3.0005, and each
    // offset moves it onto, just beside or well beside that half.
    for (int step = -3000; step <= 3000; ++step)
        for (double beside : {0.0, 1e-13, -1e-13, 1e-9, -1e-9, 4e-4, -4e-4})
            halves.push_back((step + 0.5) / 1000.0 + beside);
    std::vector<double> large;      // where one multiplication loses the fraction's digits
    for (double value : {1099511627775.5, 109951162777.55, 4503599627370495.5, 123456789012.345, 9.87654321e14})
        for (double sign : {1.0, -1.0})
            large.push_back(sign * value);
    const std::vector<double> nearZero{-0.0, 0.0, -0.001, 0.001, -0.0049, 0.0049, -0.005, 0.005, -1e-13, 1e-13};
    const Row rows[] = {
        {"products", products}, {"halves", halves}, {"large", large}, {"near zero", nearZero},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int mismatches = 0;
        for (double value : row.values) {
            // Every value is checked at 0 through 16 decimals.
            for (int decimals = 0; decimals <= 16; ++decimals) {
                const double expected = printedAndReadBack(value, decimals);
                const double rounded = roundTo(value, decimals);
                // Comparing bits also tells -0.0 from 0.0. Only the first five mismatches in a
                // group are printed, but all of them are counted.
                if (std::bit_cast<std::uint64_t>(rounded) != std::bit_cast<std::uint64_t>(expected) && ++mismatches <= 5)
                    ADD_FAILURE() << std::setprecision(17) << value << " to " << decimals << " places: " << rounded
                                  << ", printed " << expected;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(TextHelpers, ComparesWithinTolerance)
{
    // Differences of 1e-11 compare equal but 1e-9 does not; otherwise the result is -1 or 1 by
    // order.
    EXPECT_EQ(compareValues(0.1 + 0.2, 0.3), 0);
    EXPECT_EQ(compareValues(1.0, 1.0 + 1e-11), 0);
    EXPECT_EQ(compareValues(1.0, 1.0 + 1e-9), -1);
    EXPECT_EQ(compareValues(2.0, 1.0), 1);
    EXPECT_EQ(compareValues(-2.0, -1.0), -1);
}

TEST(TextHelpers, ChooseAndEmptyValues)
{
    EXPECT_EQ(choose(true, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a"));
    EXPECT_EQ(choose(false, 1, 2), 2);
    // An unassigned or null Variant is empty, while an empty string and 0 count as values.
    EXPECT_TRUE(isEmptyValue(Variant()));
    EXPECT_TRUE(isEmptyValue(Variant::null()));
    EXPECT_FALSE(isEmptyValue(Variant(QString())));
    EXPECT_FALSE(isEmptyValue(Variant(0)));
    // toIntOr trims blanks, and gives the default for trailing text or a number beyond the int
    // range.
    EXPECT_EQ(toIntOr(QStringLiteral(" 12 "), -1), 12);
    EXPECT_EQ(toIntOr(QStringLiteral("1x"), -1), -1);
    EXPECT_EQ(toIntOr(QStringLiteral("99999999999"), -1), -1);
}

} // namespace
} // namespace kv
