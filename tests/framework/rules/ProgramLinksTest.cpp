/*
 * Tests how BuildProgramLink turns link rows and a field lookup into a program to open and a
 * condition for it, and how LinkFieldNames gathers the field names the rows use. Field values come
 * from one fixed record through valueOf.
 */
#include "framework/rules/ProgramLinks.h"
#include "support/RowNames.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// TA002 holds a single quote so that the quote doubling in the condition can be seen. Through
// QMap::value, a name missing from the map reads as an empty string.
const QMap<QString, QString> record{{"MA001", "S002"}, {"MA055", "T60"}, {"TA001", "5101"}, {"TA002", "O'Neil"}};

QString valueOf(const QString& name)
{
    return record.value(name);
}

// rows holds the link rows to build from; program and condition are the expected results.
struct LinkCase {
    const char* name;
    QList<kv::ProgramLinkRow> rows;
    QString program;
    QString condition;
};

class ProgramLinkTest : public testing::TestWithParam<LinkCase> {};

TEST_P(ProgramLinkTest, BuildsTheCondition)
{
    const kv::ProgramLink link = kv::BuildProgramLink(GetParam().rows, valueOf);
    EXPECT_EQ(link.program, GetParam().program);
    EXPECT_EQ(link.condition, GetParam().condition);
}

// Positions in a row are program, field, second field, condition key, start, length and joined
// field. The second field is used when the first one is empty. Start 2 with length 2 takes "10"
// from "5101", so counting starts at 1; 0 and 0 take the whole value. A joined field appends its
// value, giving "5101S002". Rows of later programs are skipped, and the conditions of the first
// program's rows are joined with " and ".
INSTANTIATE_TEST_SUITE_P(
    Links, ProgramLinkTest,
    testing::Values(
        LinkCase{"WholeField", {{"PURI01", "MA001", "", "MA001", 0, 0, ""}}, "PURI01", "MA001='S002'"},
        LinkCase{"SecondFieldWhenFirstEmpty", {{"CMSI21", "", "MA055", "NA001", 0, 0, ""}}, "CMSI21", "NA001='T60'"},
        LinkCase{"PartOfValue", {{"X", "TA001", "", "K1", 2, 2, ""}}, "X", "K1='10'"},
        LinkCase{"JoinedField", {{"X", "TA001", "", "K1", 0, 0, "MA001"}}, "X", "K1='5101S002'"},
        LinkCase{"QuoteDoubled", {{"X", "TA002", "", "K1", 0, 0, ""}}, "X", "K1='O''Neil'"},
        LinkCase{"RowsOfTheFirstProgramOnly",
                 {{"X", "MA001", "", "K1", 0, 0, ""}, {"Y", "MA055", "", "K9", 0, 0, ""},
                  {"X", "MA055", "", "K2", 0, 0, ""}},
                 "X", "K1='S002' and K2='T60'"},
        LinkCase{"NoRows", {}, "", ""}),
    kvtest::RowName());

TEST(LinkFieldNamesTest, DistinctNonEmptyNames)
{
    // Both names of each pair are read. "ma001" matches "MA001" ignoring case and the first
    // spelling is kept; a name of blanks is dropped.
    EXPECT_EQ(kv::LinkFieldNames({{"MA001", ""}, {"ma001", "MA055"}, {" ", "MA055"}}),
              (QStringList{"MA001", "MA055"}));
}

} // namespace
