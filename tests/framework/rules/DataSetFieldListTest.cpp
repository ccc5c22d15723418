// Field lists "dataSet:field,field;...": parsing and merging without duplicates.
#include "framework/rules/DataSetFieldList.h"

#include <gtest/gtest.h>

namespace {

// Each row parses present, merges added into it and compares Text(). Data set names match ignoring
// case, and the first spelling is kept ("cdsMain" over "CDSMAIN"). Fields keep the order first
// seen, and a repeat in another case is dropped. Blanks, empty fields, parts with no colon or no
// data set name, and data sets left with no fields do not appear in the text.
TEST(DataSetFieldListTest, ParseAndMerge)
{
    const struct {
        const char* name;
        const char* present;
        const char* added;
        const char* merged;
    } rows[] = {
        {"empty lists", "", "", ""},
        {"one entry kept", "cdsMain:MA001,MA002", "", "cdsMain:MA001,MA002"},
        {"fields joined per data set", "cdsMain:MA001", "cdsMain:MA002;cdsBody:TD003", "cdsMain:MA001,MA002;cdsBody:TD003"},
        {"duplicates dropped, case ignored", "cdsMain:MA001", "CDSMAIN:ma001,MA012", "cdsMain:MA001,MA012"},
        {"one list repeating a data set", "cdsMain:MA001;cdsMain:MA002", "", "cdsMain:MA001,MA002"},
        {"blanks and empty parts left out", " cdsMain : MA001 , ,MA002;;noColon;:MA009", "", "cdsMain:MA001,MA002"},
        {"a data set with no fields yet", ";cdsMain:", "cdsMain:MA001", "cdsMain:MA001"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        kv::DataSetFieldList list = kv::DataSetFieldList::Parse(QString::fromUtf8(row.present));
        list.Merge(kv::DataSetFieldList::Parse(QString::fromUtf8(row.added)));
        EXPECT_EQ(list.Text(), QString::fromUtf8(row.merged));
    }
}

TEST(DataSetFieldListTest, FieldsOfADataSet)
{
    const auto list = kv::DataSetFieldList::Parse(QStringLiteral("cdsMain:MA001,MA002;cdsBody:TD003"));
    // FieldsOf finds the data set ignoring case and gives its fields in order.
    EXPECT_EQ(list.FieldsOf(QStringLiteral("CDSMAIN")), (QStringList{"MA001", "MA002"}));
    // An unknown data set gives an empty list.
    EXPECT_TRUE(list.FieldsOf(QStringLiteral("cdsOther")).isEmpty());
}

} // namespace
