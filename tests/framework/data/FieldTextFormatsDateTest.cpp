// Full dates and date-times: display, entry, the date check and the masks, in
// all five date kinds and several separators.
#include "DateTextRow.h"
#include "framework/data/DateTextFormat.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

using kvtest::DateTextRow;
using kvtest::describe;
using kvtest::settingsOf;

// Checks the full-date functions: stored dates are 8-digit yyyyMMdd strings, and date-times add
// hour, minute, second and milliseconds for 17 digits. Display formats stored strings, or QDate
// and QDateTime values, in kinds 1 to 5: year first, month first, day first, and two kinds whose
// year is shifted by 1911. Entry splits typed text at the separator, or without one at the mask's
// widths. dateEntryToDate instead builds a QDate and carries day overflow into the next month.
// passesDateCheck accepts an empty value or a real 8-digit date from 1753 on.
TEST(DateTextFormat, ShowsStoredDatesInTheCompanysLayout)
{
    // Display uses only the first separator character. Kinds 0 and 6 show nothing, as does any
    // stored value that is not a real date of exactly eight digits; 20230229 fails because 2023
    // has no Feb 29. For 1920, the shifted year is 9, padded to 09 by kind 4 and to 009 by kind 5.
    const DateTextRow rows[] = {
        {1, "/", "20240105", "2024/01/05"},
        {1, "-", "20240105", "2024-01-05"},
        {1, "", "20240105", "20240105"},
        {1, "/-", "20240105", "2024/01/05"},   // a full date shows the first character only
        {2, "/", "20240105", "01/05/2024"},
        {3, ".", "20240105", "05.01.2024"},
        {3, "/", "20240105", "05/01/2024"},
        {4, "/", "20240105", "113/01/05"},
        {4, "/", "19200301", "09/03/01"},
        {5, "/", "20240105", "113/01/05"},
        {5, "/", "19200301", "009/03/01"},
        {1, "/", "00010101", "0001/01/01"},
        {0, "/", "20240105", ""},
        {6, "/", "20240105", ""},
        // what cannot be read shows as nothing
        {1, "/", "", ""},
        {1, "/", "        ", ""},
        {1, "/", "20230229", ""},
        {1, "/", "20241301", ""},
        {1, "/", "20240100", ""},
        {1, "/", "00000105", ""},
        {1, "/", "2024010", ""},
        {1, "/", "202401050", ""},
        {1, "/", "2024a105", ""},
        {1, "/", "2024 105", ""},
    };
    for (const DateTextRow& row : rows) {
        SCOPED_TRACE(describe(row));
        EXPECT_EQ(dateDisplayText(QString::fromUtf8(row.input), settingsOf(row)).toStdString(),
                  std::string(row.expected));
    }
}

TEST(DateTextFormat, ShowsDateValuesInTheCompanysLayout)
{
    // A QDate is formatted the same way, and an invalid QDate gives empty text.
    const DateTextSettings yearFirst{1, QStringLiteral("/")};
    EXPECT_EQ(dateDisplayText(QDate(2024, 1, 5), yearFirst), QStringLiteral("2024/01/05"));
    EXPECT_EQ(dateDisplayText(QDate(2024, 1, 5), DateTextSettings{3, QStringLiteral("-")}),
              QStringLiteral("05-01-2024"));
    EXPECT_EQ(dateDisplayText(QDate(), yearFirst), QString());
}

TEST(DateTextFormat, TurnsTypedDatesIntoTheStoredForm)
{
    // Parts are trimmed, those after the third are ignored, and each is zero-padded into the
    // 8-digit form. Without a separator, kind 5 reads "1130105" at widths 3, 2 and 2, so 113 plus
    // 1911 gives 2024. Kind 4 reads "090301" at 2, 2 and 2, so 09 gives 1920.
    const DateTextRow rows[] = {
        {1, "/", "2024/1/5", "20240105"},
        {1, "/", " 2024/ 1/ 5 ", "20240105"},
        {1, "-", "2024-01-05", "20240105"},
        {1, "/-", "2024/-01/-05", "20240105"},   // entry splits at the whole separator
        {1, "", "20240105", "20240105"},
        {2, "", "01052024", "20240105"},        // without separator: the widths of the mask
        {3, "", "05012024", "20240105"},
        {5, "", "1130105", "20240105"},
        {4, "", "090301", "19200301"},
        {2, "/", "01/05/2024", "20240105"},
        {3, "/", "05/01/2024", "20240105"},
        {3, ".", "5.1.2024", "20240105"},
        {4, "/", "113/01/05", "20240105"},
        {4, "/", "9/3/1", "19200301"},
        {5, "/", "113/01/05", "20240105"},
        {0, "/", "2024/1/5", "20240105"},        // unknown kinds read year first
        {1, "/", "2023/02/30", "20230230"},      // no calendar check on entry
        {1, "/", "2024/1/5/9", "20240105"},
        // cleared: blank, missing, zero, negative or unreadable parts
        {1, "/", "", ""},
        {1, "/", "    /  /  ", ""},
        {1, "/", "2024/1", ""},
        {1, "/", "2024/0/5", ""},
        {1, "/", "2024/x/5", ""},
        {1, "/", "-2024/1/5", ""},
        {1, "", "2024", ""},
        {5, "/", "0/1/5", ""},
    };
    for (const DateTextRow& row : rows) {
        SCOPED_TRACE(describe(row));
        EXPECT_EQ(dateEntryToStored(QString::fromUtf8(row.input), settingsOf(row)).toStdString(),
                  std::string(row.expected));
    }
}

TEST(DateTextFormat, TurnsTypedDatesIntoDateValuesRollingOverTheMonthsEnd)
{
    struct Row {
        int kind;
        const char* typed;
        QDate expected;
    };
    // February 2023 has 28 days, so day 30 carries to March 2, and December 32 becomes January 1
    // of 2025. Month 13 and day 0 give an invalid QDate instead of carrying.
    const Row rows[] = {
        {1, "2024/1/5", QDate(2024, 1, 5)},
        {1, "2023/02/30", QDate(2023, 3, 2)},
        {1, "2024/12/32", QDate(2025, 1, 1)},
        {2, "01/05/2024", QDate(2024, 1, 5)},
        {2, "02/30/2023", QDate(2023, 3, 2)},
        {3, "30/02/2023", QDate(2023, 3, 2)},
        {4, "113/1/5", QDate(2024, 1, 5)},
        {5, "113/1/5", QDate(2024, 1, 5)},
        {1, "1850/1/1", QDate(1850, 1, 1)},   // a real date before 1900 is kept
        {1, "2024/13/1", QDate()},
        {1, "2024/x/1", QDate()},
        {1, "2024/1/0", QDate()},
        {1, "2024/1", QDate()},
        {1, "20240105", QDate()},   // with a separator set, it must be typed
        {1, "", QDate()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("kind ") + std::to_string(row.kind) + " typed " + row.typed);
        EXPECT_EQ(dateEntryToDate(QString::fromUtf8(row.typed), DateTextSettings{row.kind, QStringLiteral("/")}),
                  row.expected);
    }
    // With no separator the digits are read at the kind's widths: yyyyMMdd for kind 1 and MMddyyyy
    // for kind 2.
    EXPECT_EQ(dateEntryToDate(QStringLiteral("20230230"), DateTextSettings{1, QString()}), QDate(2023, 3, 2));
    EXPECT_EQ(dateEntryToDate(QStringLiteral("02302023"), DateTextSettings{2, QString()}), QDate(2023, 3, 2));
}

TEST(DateTextFormat, DateCheckKeepsRealDatesWithinTheServersRange)
{
    struct Row {
        const char* stored;
        bool passes;
    };
    // Blank values pass. The accepted range runs from 17530101 to 99991231, and the value must be
    // exactly eight digits.
    const Row rows[] = {
        {"", true},
        {"        ", true},
        {"17530101", true},
        {"99991231", true},
        {"20240229", true},
        {"17521231", false},
        {"20230229", false},
        {"20241301", false},
        {"20240132", false},
        {"00000000", false},
        {"2024010", false},
        {"202401050", false},   // 9 characters would not fit the stored form
        {"2024a105", false},
        {"2024-1-5", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        EXPECT_EQ(passesDateCheck(QString::fromUtf8(row.stored)), row.passes);
    }
    // An invalid QDate passes like an empty string, and the 1753 bound applies to QDate values
    // too.
    EXPECT_TRUE(passesDateCheck(QDate()));
    EXPECT_TRUE(passesDateCheck(QDate(1753, 1, 1)));
    EXPECT_FALSE(passesDateCheck(QDate(1752, 12, 31)));
}

TEST(DateTextFormat, EditMaskFollowsKindAndWholeSeparator)
{
    // Unlike display, the mask repeats the whole separator. With no separator it is eight 9s, and
    // kind 0 has no year digits.
    const DateTextRow rows[] = {
        {1, "/", "", "9999/99/99;1; "},
        {2, "/", "", "99/99/9999;1; "},
        {3, "-", "", "99-99-9999;1; "},
        {4, "/", "", "99/99/99;1; "},
        {5, "/", "", "999/99/99;1; "},
        {1, "/-", "", "9999/-99/-99;1; "},
        {1, "", "", "99999999;1; "},
        {0, "/", "", "/99/99;1; "},
    };
    for (const DateTextRow& row : rows) {
        SCOPED_TRACE(describe(row));
        EXPECT_EQ(dateEditMask(settingsOf(row)).toStdString(), std::string(row.expected));
    }
}

TEST(DateTextFormat, BlankMaskTextKeepsLiteralsOnly)
{
    // Each mask digit becomes the blank character after the second ';', and literals stay, so
    // "9999/99/99;1; " gives four spaces, "/", two spaces, "/" and two spaces.
    EXPECT_EQ(blankMaskText(QStringLiteral("9999/99/99;1; ")), QStringLiteral("    /  /  "));
    EXPECT_EQ(blankMaskText(QStringLiteral("99:99;1;_")), QStringLiteral("__:__"));
    EXPECT_EQ(blankMaskText(QStringLiteral("###.##%;1; ")), QStringLiteral("   .  %"));
    EXPECT_EQ(blankMaskText(QString()), QString());
}

TEST(DateTextFormat, ShowsStoredDateTimes)
{
    // A date of all zeros shows the time alone, and all zeros shows nothing. An impossible month,
    // hour 25, a non-digit or kind 0 also shows nothing.
    const DateTextRow rows[] = {
        {1, "/", "20240105133005123", "2024/01/05 13:30:05:123"},
        {1, "/", "20240105", "2024/01/05 00:00:00:000"},      // a date alone is midnight
        {1, "/", "2024010513", "2024/01/05 13:00:00:000"},    // missing parts count as 0
        {2, "-", "20240105133005123", "01-05-2024 13:30:05:123"},
        {3, "-", "20240105133005123", "05-01-2024 13:30:05:123"},
        {4, "/", "20240105133005123", "113/01/05 13:30:05:123"},
        {5, "/", "19200301000000001", "009/03/01 00:00:00:001"},
        {1, "/", "00000000133005123", "13:30:05:123"},        // no date: the time alone
        {1, "/", "00000000000000000", ""},
        {1, "/", "", ""},
        {1, "/", "20241301000000000", ""},
        {1, "/", "20240105250000000", ""},
        {1, "/", "2024010513x005123", ""},
        {0, "/", "20240105133005123", ""},
    };
    for (const DateTextRow& row : rows) {
        SCOPED_TRACE(describe(row));
        EXPECT_EQ(dateTimeDisplayText(QString::fromUtf8(row.input), settingsOf(row)).toStdString(),
                  std::string(row.expected));
    }
    // Each time part of a QDateTime is zero-padded, and milliseconds take three digits.
    EXPECT_EQ(dateTimeDisplayText(QDateTime(QDate(2024, 1, 5), QTime(8, 5, 9, 7)), DateTextSettings{1, "/"}),
              QStringLiteral("2024/01/05 08:05:09:007"));
    EXPECT_EQ(dateTimeDisplayText(QDateTime(), DateTextSettings{1, "/"}), QString());
}

} // namespace
} // namespace kv
