// Name=value lists as the server settings and system parameters use them.
#include "framework/data/NameValueList.h"

#include <gtest/gtest.h>

namespace {

TEST(NameValueListTest, ReadsLinesAndComparesNamesWithoutCase)
{
    kv::NameValueList list;
    // Lines split on both "\r\n" and "\n". A value is everything after the first "=", so
    // "FORMULA=A=B" keeps "A=B". A line without "=" is a name with an empty value. The repeated
    // USER_GROUP still counts as its own line, which makes six in all.
    list.setText("USER_GROUP=G01\r\nMAX_RECORD=25\nEMPTY=\nFLAG\nUSER_GROUP=second\nFORMULA=A=B\n");
    EXPECT_EQ(list.value("user_group"), "G01");   // the first line of a name wins
    EXPECT_EQ(list.value("MAX_RECORD"), "25");
    EXPECT_EQ(list.value("FORMULA"), "A=B");
    EXPECT_EQ(list.value("EMPTY"), "");
    EXPECT_TRUE(list.contains("FLAG"));
    EXPECT_EQ(list.value("FLAG"), "");
    EXPECT_FALSE(list.contains("MISSING"));
    EXPECT_EQ(list.count(), 6);
}

TEST(NameValueListTest, SettingReplacesAddsOrRemoves)
{
    kv::NameValueList list;
    list.setValue("SYS001", "1");
    list.setValue("SYS002", "/");
    // Setting an existing name, ignoring case, replaces its line and takes the new spelling of the
    // name. An empty value removes the line, and setting a missing name to empty adds nothing.
    // text() joins lines with "\n" and adds no trailing newline.
    list.setValue("sys001", "2");
    EXPECT_EQ(list.text(), "sys001=2\nSYS002=/");
    list.setValue("SYS002", "");
    EXPECT_EQ(list.text(), "sys001=2");
    list.setValue("NEVER", "");
    EXPECT_EQ(list.count(), 1);
}

} // namespace
