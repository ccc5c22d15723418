// Times of day and durations: display, entry, refusals and the duration sum.
#include "framework/data/TimeTextFormat.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(TimeTextFormat, ShowsStoresAndChecksTimesOfDay)
{
    // The time mask has two digit pairs around a colon; the part after the first semicolon is
    // compared as given, not read here.
    EXPECT_EQ(timeEditMask(), QStringLiteral("99:99;1; "));
    // Display inserts a colon after the first two stored digits, so "1230" shows as "12:30"; an
    // empty stored time shows as empty.
    EXPECT_EQ(timeDisplayText(QStringLiteral("1230")), QStringLiteral("12:30"));
    EXPECT_EQ(timeDisplayText(QString()), QString());

    struct EntryRow {
        const char* typed;
        const char* stored;
    };
    // Each typed part is trimmed and left-padded with zeros to two digits, so "9:5" and " 9: 5"
    // both store "0905"; a blank mask and an empty entry both store nothing.
    for (const EntryRow& row : {EntryRow{"12:30", "1230"}, EntryRow{"9:5", "0905"}, EntryRow{" 9: 5", "0905"},
                                EntryRow{"  :  ", ""}, EntryRow{"", ""}}) {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(timeEntryToStored(QString::fromUtf8(row.typed)).toStdString(), std::string(row.stored));
    }

    struct CheckRow {
        const char* stored;
        const char* code;
    };
    // An empty code means accepted. Hours over 23 ("2400"), minutes over 59 ("1260"), any length
    // other than four ("123", "12300") and non-digits ("ab30") all give "100187"; an empty stored
    // time is accepted.
    for (const CheckRow& row : {CheckRow{"0000", ""}, CheckRow{"2359", ""}, CheckRow{"", ""},
                                CheckRow{"2400", "100187"}, CheckRow{"1260", "100187"}, CheckRow{"123", "100187"},
                                CheckRow{"12300", "100187"}, CheckRow{"ab30", "100187"}}) {
        SCOPED_TRACE(row.stored);
        // value_or turns "no refusal" into an empty string, so the table can write "" for an
        // accepted time.
        EXPECT_EQ(timeRefusal(QString::fromUtf8(row.stored)).value_or(QString()).toStdString(), std::string(row.code));
    }
}

TEST(DurationTextFormat, ShowsSecondsAsHoursMinutesSeconds)
{
    EXPECT_EQ(durationEditMask(), QStringLiteral("9999:99:99;1; "));
    // Seconds split into hours, minutes and seconds: 5415 is 1*3600 + 30*60 + 15, giving
    // "0001:30:15". Hours pad to at least four digits and grow past them (36000000 / 3600 =
    // 10000). A negative value puts the minus sign before the padded magnitude.
    const std::pair<qint64, const char*> rows[] = {
        {0, "0000:00:00"},       {5415, "0001:30:15"},      {-60, "-0000:01:00"},
        {59, "0000:00:59"},      {36000000, "10000:00:00"}, {-5415, "-0001:30:15"},
    };
    for (const auto& [seconds, text] : rows) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(durationDisplayText(seconds).toStdString(), std::string(text));
    }
}

TEST(DurationTextFormat, ReadsTypedDurationsOrRefusesThem)
{
    struct Row {
        const char* typed;
        std::optional<qint64> seconds;   // nothing: refused with "100187"
    };
    // Missing parts count as zero: "2" is 2 hours (7200) and "::30" is 30 seconds. The largest
    // accepted value is 9999*3600 + 59*60 + 59 = 35999999. Minutes or seconds over 59, five-digit
    // hours, a minus sign, a fourth part and letters are all refused.
    const Row rows[] = {
        {"1:30:15", 5415},
        {"0001:30:15", 5415},
        {"0", 0},
        {"    :  :  ", 0},
        {"::30", 30},
        {"2", 7200},
        {"9999:59:59", 35999999},
        {"1:75:00", std::nullopt},
        {"1:00:60", std::nullopt},
        {"10000:00:00", std::nullopt},
        {"-1:00:00", std::nullopt},
        {"1:2:3:4", std::nullopt},
        {"a:00:00", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(durationEntryToSeconds(QString::fromUtf8(row.typed)), row.seconds);
    }
}

TEST(DurationTextFormat, AddsAndSubtractsDurationTexts)
{
    struct Row {
        const char* left;
        const char* right;
        int sign;
        qint64 seconds;
        const char* text;
    };
    // The result is left + sign*right. For example, 5415 + 45 = 5460 shows as "0001:31:00", and 0
    // - 3600 = -3600 shows as "-0001:00:00". Two-digit hours ("01:30:15") are read, but a
    // one-digit hour is refused. Every refused sum returns 0 seconds with the text "000:00:00".
    const Row rows[] = {
        {"0001:30:15", "0000:00:45", 1, 5460, "0001:31:00"},
        {"0001:30:15", "0000:00:45", -1, 5370, "0001:29:30"},
        {"0000:00:00", "0001:00:00", -1, -3600, "-0001:00:00"},
        {"01:30:15", "00:00:45", 1, 5460, "0001:31:00"},
        // refused: too short, wrong number of parts, other characters
        {"1:30:15", "0000:00:45", 1, 0, "000:00:00"},
        {"0001:30:15", "0000:0045", 1, 0, "000:00:00"},
        {"0001:30:15:00", "0000:00:45", 1, 0, "000:00:00"},
        {"0001:3a:15", "0000:00:45", 1, 0, "000:00:00"},
        {"-001:30:15", "0000:00:45", 1, 0, "000:00:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.left) + (row.sign < 0 ? " - " : " + ") + row.right);
        const DurationSum sum = addDurations(QString::fromUtf8(row.left), QString::fromUtf8(row.right), row.sign);
        EXPECT_EQ(sum.seconds, row.seconds);
        EXPECT_EQ(sum.text.toStdString(), std::string(row.text));
    }
}

} // namespace
} // namespace kv
