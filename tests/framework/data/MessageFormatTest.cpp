// Filling catalogue texts with arguments.
#include "framework/data/MessageFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageFormatTest, FillsPlaceholdersAndLeavesUnfillableOnesAsWritten)
{
    // Placeholders take printf-style flags. "%%" is a literal percent, "%1:s" picks an argument by
    // index, width and "-" pad and align, "%.3d" zero-pads, "%x" gives upper-case hex, and "%n"
    // adds thousands separators with two decimals. A placeholder with no argument, a wrong-typed
    // argument, an unknown letter or a trailing "%" stays as written.
    const struct {
        const char* pattern;
        QVariantList arguments;
        const char* expected;
    } rows[] = {
        {"[%s]作业程序文档不存在!", {"采购单"}, "[采购单]作业程序文档不存在!"},
        {"%s 共 %d 笔", {"甲", 12}, "甲 共 12 笔"},
        {"100%% %s", {"done"}, "100% done"},
        {"%1:s-%0:s", {"a", "b"}, "b-a"},
        {"[%5s][%-5s]", {"ab", "cd"}, "[   ab][cd   ]"},
        {"%.3d|%x|%u", {7, 255, 3}, "007|FF|3"},
        {"%d", {-42}, "-42"},
        {"%.2f|%n|%.0f", {3.14159, 1234567.5, 2.6}, "3.14|1,234,567.50|3"},
        {"%.3s", {"abcdef"}, "abc"},
        {"no arguments: %s and %d", {}, "no arguments: %s and %d"},
        {"wrong type: %d", {"text"}, "wrong type: %d"},
        {"not a placeholder: %q %", {"x"}, "not a placeholder: %q %"},
        {"%s %s", {"only one"}, "only one %s"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(kv::formatMessage(QString::fromUtf8(row.pattern), row.arguments), QString::fromUtf8(row.expected));
    }
}

} // namespace
