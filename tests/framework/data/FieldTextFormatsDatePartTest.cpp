// Year-months, years, month-days, months and days: display, entry, checks with
// their message codes, and masks.
#include "DateTextRow.h"
#include "framework/data/DatePartTextFormat.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using kvtest::DateTextRow;
using kvtest::describe;
using kvtest::settingsOf;

// Checks the functions for partial dates, each stored as digits with no separator: year-months as
// yyyyMM, years as four digits, month-days as MMdd, and months and days as two digits. expectRows
// applies a display, entry or mask function to each row's input, with settings built from the
// row's kind and separator. expectRefusals compares a check's optional message code, with "" for a
// pass. Display turns unreadable stored values into empty text, and entry returns empty for blank
// or incomplete input. Values that entry lets through, such as a two-digit year, are left for the
// checks to refuse.
template <typename Function>
void expectRows(std::initializer_list<DateTextRow> rows, Function function)
{
    for (const DateTextRow& row : rows) {
        SCOPED_TRACE(describe(row));
        EXPECT_EQ(function(QString::fromUtf8(row.input), settingsOf(row)).toStdString(), std::string(row.expected));
    }
}

struct RefusalRow {
    const char* stored;
    const char* code;   // "" when the value passes
};

void expectRefusals(std::initializer_list<RefusalRow> rows, const std::function<FieldRefusal(const QString&)>& check)
{
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(std::string("stored '") + row.stored + "'");
        // A passing check returns nullopt, which becomes "" to match the row.
        EXPECT_EQ(check(QString::fromUtf8(row.stored)).value_or(QString()).toStdString(), std::string(row.code));
    }
}

TEST(YearMonthTextFormat, ShowsStoredYearMonths)
{
    // Kinds 4 and 5 show the year minus 1911, so 2024 shows as 113. Kind 4 does not pad, so 1920
    // shows as 9 where kind 5 shows 009. Kind 0 shows nothing.
    expectRows(
        {
            {1, "/", "202401", "2024/01"},
            {1, "/-", "202401", "2024/-01"},   // the whole separator
            {2, "/", "202401", "01/2024"},
            {3, "-", "202401", "01-2024"},
            {4, "/", "202401", "113/01"},
            {4, "/", "192001", "9/01"},          // no padding for kind 4
            {5, "/", "192001", "009/01"},
            {0, "/", "202401", ""},
            {1, "/", "", ""},
            {1, "/", "      ", ""},
            {1, "/", "2024", ""},
            {1, "/", "abcd01", ""},
        },
        yearMonthDisplayText);
}

TEST(YearMonthTextFormat, TurnsTypedYearMonthsIntoTheStoredForm)
{
    // Kinds 2 and 3 read the month first, and kinds 4 and 5 add 1911 back (113 gives 2024, 9 gives
    // 1920). With no separator the text is read at fixed widths, so "012024" in kind 2 is 01 and
    // then 2024.
    expectRows(
        {
            {1, "/", "2024/1", "202401"},
            {1, "/", "2024/01", "202401"},
            {1, "/", " 2024/ 1", "202401"},
            {2, "/", "01/2024", "202401"},
            {3, "/", "1/2024", "202401"},
            {4, "/", "113/01", "202401"},
            {5, "/", "9/03", "192003"},
            {1, "", "202401", "202401"},
            {2, "", "012024", "202401"},
            {1, "/", "24/1", "002401"},          // the check refuses it later
            {1, "/", "2024/13", "202413"},
            {1, "/", "    /  ", ""},
            {1, "/", "2024/", ""},
            {1, "/", "2024/0", ""},
            {1, "/", "", ""},
        },
        yearMonthEntryToStored);
}

TEST(YearMonthTextFormat, CheckRefusesYearsThenMonths)
{
    // A wrong length, a year that is not digits, or a year before 1753 gives 200820. A month
    // outside 1..12 or not digits gives 100002. An empty value passes.
    expectRefusals(
        {
            {"202401", ""},
            {"175301", ""},
            {"999912", ""},
            {"", ""},
            {"202413", "100002"},
            {"202400", "100002"},
            {"2024ab", "100002"},
            {"175212", "200820"},
            {"000001", "200820"},
            {"abcd01", "200820"},
            {"20241", "200820"},
            {"2024011", "200820"},   // 7 characters would be cut to another month
        },
        yearMonthRefusal);
}

TEST(YearMonthTextFormat, EditMaskFollowsKind)
{
    // The year digits follow the kind, the whole separator goes into the mask, and kind 0 has no
    // year digits.
    expectRows(
        {
            {1, "/", "", "9999/99;1; "},
            {2, "/", "", "99/9999;1; "},
            {3, "-", "", "99-9999;1; "},
            {4, "/", "", "99/99;1; "},
            {5, "/", "", "999/99;1; "},
            {0, "/", "", "/99;1; "},
        },
        [](const QString&, const DateTextSettings& settings) { return yearMonthEditMask(settings); });
}

TEST(YearTextFormat, ShowsAndStoresYears)
{
    // Kind 2 keeps a zero-padded four-digit year, and unreadable stored years show nothing.
    expectRows(
        {
            {1, "", "2024", "2024"},
            {2, "", "0024", "0024"},
            {4, "", "2024", "113"},
            {4, "", "1920", "9"},
            {5, "", "1920", "009"},
            {0, "", "2024", ""},
            {1, "", "", ""},
            {1, "", "    ", ""},
            {1, "", "abcd", ""},
        },
        yearDisplayText);
    // Entry zero-pads to four digits and reads unreadable text as 0, so "" gives 0000, and kind 5
    // adds 1911 to that 0.
    expectRows(
        {
            {1, "", "2024", "2024"},
            {3, "", "24", "0024"},
            {1, "", "", "0000"},
            {1, "", "abc", "0000"},
            {4, "", "113", "2024"},
            {5, "", "", "1911"},
            {0, "", "2024", ""},
        },
        yearEntryToStored);
    EXPECT_EQ(yearEditMask(DateTextSettings{1, "/"}), QStringLiteral("9999;1; "));
    EXPECT_EQ(yearEditMask(DateTextSettings{4, "/"}), QStringLiteral("99;1; "));
    EXPECT_EQ(yearEditMask(DateTextSettings{5, "/"}), QStringLiteral("999;1; "));
}

TEST(MonthDayTextFormat, ShowsAndStoresMonthDaysInDisplayOrder)
{
    // Kind 3 shows the day before the month, kind 5 uses the whole "/-" separator, and a stored
    // value that is not 4 characters shows nothing.
    expectRows(
        {
            {1, "/", "0105", "01/05"},
            {2, "-", "0105", "01-05"},
            {3, "/", "0105", "05/01"},
            {5, "/-", "0105", "01/-05"},
            {1, "/", "", ""},
            {1, "/", "105", ""},
        },
        monthDayDisplayText);
    // Entry reads in display order, so kind 3's "5/1" is month 01, day 05; the blank mask text
    // clears.
    expectRows(
        {
            {1, "/", "1/5", "0105"},
            {1, "/", "01/05", "0105"},
            {3, "/", "5/1", "0105"},
            {1, "", "0105", "0105"},
            {1, "/", "  /  ", ""},
            {1, "/", "", ""},
            {1, "/", "/5", "0005"},   // the check refuses it later
        },
        monthDayEntryToStored);
    EXPECT_EQ(monthDayEditMask(DateTextSettings{1, "/"}), QStringLiteral("99/99;1; "));
}

TEST(MonthDayTextFormat, CheckUsesTheGivenYear)
{
    struct Row {
        const char* stored;
        int year;
        const char* code;
    };
    // Feb 29 passes only in a leap year. Month 13, day 00 and month 00 all give 000005, and an
    // empty value passes.
    const Row rows[] = {
        {"0229", 2024, ""},      {"0229", 2023, "000005"}, {"1231", 2023, ""}, {"1301", 2023, "000005"},
        {"0100", 2023, "000005"}, {"0005", 2023, "000005"}, {"", 2023, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.stored) + " in " + std::to_string(row.year));
        EXPECT_EQ(monthDayRefusal(QString::fromUtf8(row.stored), row.year).value_or(QString()).toStdString(),
                  std::string(row.code));
    }
}

TEST(MonthAndDayTextFormat, StoresTwoDigitsAndChecksTheirRange)
{
    EXPECT_EQ(twoDigitEditMask(), QStringLiteral("99;1; "));
    // Pads a single digit to two, trims blanks, clears input that is all blank, and reads
    // unreadable text as 00, which the range checks then refuse.
    EXPECT_EQ(twoDigitEntryToStored(QStringLiteral("5")), QStringLiteral("05"));
    EXPECT_EQ(twoDigitEntryToStored(QStringLiteral(" 12 ")), QStringLiteral("12"));
    EXPECT_EQ(twoDigitEntryToStored(QStringLiteral("  ")), QString());
    EXPECT_EQ(twoDigitEntryToStored(QStringLiteral("x")), QStringLiteral("00"));
    // Days must be 01..31 (otherwise 000005) and months 01..12 (otherwise 100002), and "-1" is
    // refused as well.
    expectRefusals({{"01", ""}, {"31", ""}, {"", ""}, {"32", "000005"}, {"00", "000005"}, {"ab", "000005"}},
                   dayRefusal);
    expectRefusals({{"01", ""}, {"12", ""}, {"", ""}, {"13", "100002"}, {"00", "100002"}, {"-1", "100002"}},
                   monthRefusal);
}

} // namespace
} // namespace kv
