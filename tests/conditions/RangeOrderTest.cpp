// When the range panel puts a reversed range in order, and how it reads a date
// text for that test.
#include "conditions/RangeOrder.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

using kv::RangeOrderSettings;

namespace {

// Builds settings for one value type and date layout. The separator is "/", and the default layout
// dt_NoneCare reads no date text at all, as the NoneCareHasNoLayout row shows.
RangeOrderSettings settingsFor(TValueType type, int dateType = dt_NoneCare)
{
    RangeOrderSettings settings;
    settings.valueType = type;
    settings.dateType = dateType;
    settings.dateSign = QStringLiteral("/");
    return settings;
}

// One row of the date table: the layout, the text as typed, and the date it should give. A null
// QDate means the text is not read as a date.
struct DateCase {
    const char* name;
    int dateType;
    const char* text;
    QDate expected;
};

class PanelDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(PanelDate, ReadsTheDateTheTextStandsFor)
{
    RangeOrderSettings settings = settingsFor(vt_Date, GetParam().dateType);
    // The blank mask text is set so that the BlankMaskIsNoDate row, whose text equals it, reads as
    // no date.
    settings.blankMaskText = QStringLiteral("    /  /  ");
    EXPECT_EQ(kv::readPanelDate(QString::fromUtf8(GetParam().text), settings), GetParam().expected);
}

// Worked numbers: under dt_YYMMDD and dt_YYYMMDD the year part gains 1911, so 99 gives 2010 and
// 113 gives 2024. A missing day becomes 1, so 02/2024 is the first of February in every layout.
// Blanks around each part are trimmed away.
INSTANTIATE_TEST_SUITE_P(Cases, PanelDate, ::testing::Values(
    DateCase{"YearMonthDay", dt_YYYYMMDD, "2024/01/15", QDate(2024, 1, 15)},
    DateCase{"MissingDayIsFirst", dt_YYYYMMDD, "2024/02", QDate(2024, 2, 1)},
    DateCase{"MonthDayYear", dt_MMDDYYYY, "01/15/2024", QDate(2024, 1, 15)},
    DateCase{"MonthYearGetsDayAfterMonth", dt_MMDDYYYY, "02/2024", QDate(2024, 2, 1)},
    DateCase{"DayMonthYear", dt_DDMMYYYY, "15/01/2024", QDate(2024, 1, 15)},
    DateCase{"DayMissingInFront", dt_DDMMYYYY, "02/2024", QDate(2024, 2, 1)},
    DateCase{"RepublicTwoDigits", dt_YYMMDD, "99/12/31", QDate(2010, 12, 31)},
    DateCase{"RepublicThreeDigits", dt_YYYMMDD, "113/01/05", QDate(2024, 1, 5)},
    DateCase{"PartsTrimmed", dt_YYYYMMDD, " 2024/ 1/ 5 ", QDate(2024, 1, 5)},
    DateCase{"BlankMaskIsNoDate", dt_YYYYMMDD, "    /  /  ", QDate()},
    DateCase{"EmptyIsNoDate", dt_YYYYMMDD, "", QDate()},
    DateCase{"NoSeparatorIsNoDate", dt_YYYYMMDD, "20240115", QDate()},
    DateCase{"ThreeSeparatorsIsNoDate", dt_YYYYMMDD, "2024/01/15/1", QDate()},
    DateCase{"UnreadablePartIsNoDate", dt_YYYYMMDD, "2024/0x/15", QDate()},
    DateCase{"ImpossibleDateIsNoDate", dt_YYYYMMDD, "2023/02/30", QDate()},
    DateCase{"NoneCareHasNoLayout", dt_NoneCare, "2024/01/15", QDate()}),
    kvtest::RowName());

// One row of the order table; swapped is what isReversedRange should return for from and to under
// these settings.
struct OrderCase {
    const char* name;
    RangeOrderSettings settings;
    const char* from;
    const char* to;
    bool swapped;
};

class ReversedRange : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ReversedRange, SwapsOnlyWhatIsReversed)
{
    const OrderCase& row = GetParam();
    EXPECT_EQ(kv::isReversedRange(QString::fromUtf8(row.from), QString::fromUtf8(row.to), row.settings), row.swapped);
}

// Turns on the discard text ZZZ. A side equal to it, even with blanks around it, exempts the range
// from swapping.
RangeOrderSettings withDiscard(TValueType type)
{
    RangeOrderSettings settings = settingsFor(type);
    settings.useDiscard = true;
    settings.discard = QStringLiteral("ZZZ");
    return settings;
}

// Uses the empty date mask as the blank mask text, so a side holding only that text counts as
// unfilled and blocks the swap.
RangeOrderSettings withBlankMask(TValueType type, int dateType)
{
    RangeOrderSettings settings = settingsFor(type, dateType);
    settings.blankMaskText = QStringLiteral("    /  /  ");
    return settings;
}

// Date settings with autoChangeDateSite off; under them even the reversed pair 20240131 to
// 20240101 is not swapped.
RangeOrderSettings withoutAutoChange()
{
    RangeOrderSettings settings = settingsFor(vt_Date);
    settings.autoChangeDateSite = false;
    return settings;
}

// Traced cases: with dt_DDMMYYYY, 02/01/2024 is 2 January 2024 and 10/12/2023 is 10 December 2023,
// so the range is reversed although 02 sorts before 10 as text. With dt_MMDDYYYY, 12/31/2023 comes
// before 01/01/2024 by value although its text is larger. The unreadable x counts as 0, so x to -1
// is reversed. Strings compare by character code, so a after B is reversed. 1e1 reads as 10, which
// is below 11.
INSTANTIATE_TEST_SUITE_P(Cases, ReversedRange, ::testing::Values(
    OrderCase{"DateNoneCareAsText", settingsFor(vt_Date), "20240131", "20240101", true},
    OrderCase{"DateInOrder", settingsFor(vt_Date), "20240101", "20240131", false},
    OrderCase{"DateMissingDayCompleted", settingsFor(vt_Date, dt_YYYYMMDD), "2024/02", "2024/01/15", true},
    OrderCase{"DateReadNotCompared", settingsFor(vt_Date, dt_DDMMYYYY), "02/01/2024", "10/12/2023", true},
    OrderCase{"DateByValueNotText", settingsFor(vt_Date, dt_MMDDYYYY), "12/31/2023", "01/01/2024", false},
    OrderCase{"DateBlankMaskNoSwap", withBlankMask(vt_Date, dt_NoneCare), "2024/01/31", "    /  /  ", false},
    OrderCase{"DateAutoChangeOff", withoutAutoChange(), "20240131", "20240101", false},
    OrderCase{"DateDiscardExempt", withDiscard(vt_Date), "ZZZ", "20240101", false},
    OrderCase{"NumberNumeric", settingsFor(vt_Number), "10", "9", true},
    OrderCase{"NumberUnreadableIsZero", settingsFor(vt_Number), "x", "-1", true},
    OrderCase{"NumberInOrder", settingsFor(vt_Number), "9", "10", false},
    OrderCase{"StringByText", settingsFor(vt_String), "10", "9", false},
    OrderCase{"StringReversed", settingsFor(vt_String), "B", "A", true},
    OrderCase{"StringCaseSensitive", settingsFor(vt_String), "a", "B", true},
    OrderCase{"StringDiscardExempt", withDiscard(vt_String), "ZZZ", "A", false},
    OrderCase{"StringDiscardTrimmed", withDiscard(vt_String), "B", " ZZZ ", false},
    OrderCase{"StringBlankMaskNoSwap", withBlankMask(vt_String, dt_NoneCare), "    /  /  ", " ", false},
    OrderCase{"FloatNumeric", settingsFor(vt_Float), "10.5", "9.75", true},
    OrderCase{"FloatInOrder", settingsFor(vt_Float), "1e1", "11", false},
    OrderCase{"TimeNeverSwaps", settingsFor(vt_Time), "23:00", "01:00", false},
    OrderCase{"YearMonthNeverSwaps", settingsFor(vt_OtherMask), "2024/02", "2024/01", false},
    OrderCase{"EmptyFromNeverSwaps", settingsFor(vt_String), "", "A", false},
    OrderCase{"EmptyToNeverSwaps", settingsFor(vt_Number), "5", "", false}),
    kvtest::RowName());

} // namespace
