// The lines of the request command: one per element, each kind of value written
// so that a session can compare it exactly.
#include "shell/commands/RequestLines.h"

#include <gtest/gtest.h>

using kv::Variant;
using kvshell::RequestLines;

// Strings come back as they are, and Empty and Null are written as markers, so the string
// "<empty>" reads like Empty. 9007199254740993 is 2^53+1 and is printed exactly, a whole double
// drops its fraction, and array strings are quoted with their quotes, backslashes and newlines
// escaped.
TEST(RequestLines, WriteEachKindOfValue)
{
    const struct {
        const char* name;
        Variant value;
        QString text;
    } cases[] = {
        {"string", Variant(QStringLiteral("MOCTA")), QStringLiteral("MOCTA")},
        {"string with quotes and blanks", Variant(QStringLiteral(" a.TA='O''Brien' ")), QStringLiteral(" a.TA='O''Brien' ")},
        {"non-ASCII", Variant(QStringLiteral("委外 😀")), QStringLiteral("委外 😀")},
        {"empty string", Variant(QString()), QString()},
        {"marker-like string", Variant(QStringLiteral("<empty>")), QStringLiteral("<empty>")},
        {"Empty", Variant(), QStringLiteral("<empty>")},
        {"Null", Variant::null(), QStringLiteral("<null>")},
        {"integer", Variant(-52), QStringLiteral("-52")},
        {"large integer", Variant(std::int64_t(9007199254740993)), QStringLiteral("9007199254740993")},
        {"double", Variant(0.1), QStringLiteral("0.1")},
        {"whole double", Variant(3.0), QStringLiteral("3")},
        {"boolean", Variant(true), QStringLiteral("true")},
        {"date", Variant(QDateTime(QDate(2026, 1, 31), QTime(8, 5, 0))), QStringLiteral("2026-01-31 08:05:00")},
        {"array", Variant::arrayOf({Variant("A"), Variant(1), Variant(2.5), Variant(), Variant::null(), Variant(false)}),
         QStringLiteral("[\"A\",1,2.5,\"<empty>\",\"<null>\",false]")},
        {"array of awkward strings", Variant::arrayOf({Variant(QStringLiteral("say \"hi\"\\")), Variant(QStringLiteral("委\n外"))}),
         QStringLiteral("[\"say \\\"hi\\\"\\\\\",\"委\\n外\"]")},
        {"empty array", Variant::arrayOf(std::vector<Variant>{}), QStringLiteral("[]")},
        {"nested array", Variant::arrayOf({Variant::arrayOf({Variant("x"), Variant("y")})}), QStringLiteral("[[\"x\",\"y\"]]")},
        {"two-dimensional array", [] {
             // Bounds 0..1 in each dimension make a 2×2 grid; cell (1,1) is left Empty and prints
             // as "<empty>".
             Variant grid = Variant::createArray2D(0, 1, 0, 1);
             grid.at(0, 0) = 1;
             grid.at(0, 1) = "a";
             grid.at(1, 0) = 2;
             return grid;
         }(), QStringLiteral("[[1,\"a\"],[2,\"<empty>\"]]")},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(RequestLines::valueText(entry.value), entry.text) << entry.name;
}

TEST(RequestLines, OneLinePerElementCountedFromZero)
{
    // Bounds run 1..3, yet lines count from 0, so the element at bound 1 prints as "request 0".
    // Line breaks inside a value are escaped so each element stays on one line.
    Variant request = Variant::createArray(1, 3);
    request[1] = "PURLB";
    request[2] = QStringLiteral("a\nb\rc");
    request[3] = Variant::arrayOf({Variant("S001"), Variant("S003")});
    EXPECT_EQ(RequestLines::of(request),
              (QStringList{"request 0 PURLB", "request 1 a\\nb\\rc", "request 2 [\"S001\",\"S003\"]"}));
}

TEST(RequestLines, NoneOrNoListOfElements)
{
    // No request prints "none"; a single value and even a two-dimensional array each print as one
    // "request value" line rather than one line per element.
    EXPECT_EQ(RequestLines::of(std::nullopt), QStringList("request none"));
    EXPECT_EQ(RequestLines::of(Variant("MOCTA")), QStringList("request value MOCTA"));
    EXPECT_EQ(RequestLines::of(Variant()), QStringList("request value <empty>"));
    EXPECT_EQ(RequestLines::of(Variant::createArray2D(0, 0, 0, 0)), QStringList("request value [[\"<empty>\"]]"));
}
