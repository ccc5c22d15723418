// The stored form of a condition scheme: written and read back whole, and a body
// that has lost its shape refused with the reason instead of half applied.
#include "conditions/QbeSchemeBody.h"
#include "conditions/TRecordInfo.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

namespace {

// The third row is all empty and the fourth holds only blanks, so they show which rows are written
// and how their values read back.
TEST(QbeSchemeBody, GridPageWrittenWithItsControlCharactersAndReadBack)
{
    kv::QbeScheme scheme;
    scheme.rowLimit = QStringLiteral("200");
    scheme.rows = {{"简称", "起始于", "温州", "AND"}, {"", "", "", ""}, {"代号", "等于", "  ", "OR"}};
    const QString body = kv::writeQbeScheme(scheme);
    // The row limit ends at \a, and each row is its four items joined by CR/LF and ended by \b.
    // The all-empty row is not written, so two rows remain. The blanks-only value is written as is
    // and read back empty.
    EXPECT_EQ(body, QStringLiteral("200\a简称\r\n起始于\r\n温州\r\nAND\b代号\r\n等于\r\n  \r\nOR\b"));
    QString reason;
    // Page 0 selects the grid form. The reason is printed only when reading fails.
    const std::optional<kv::QbeScheme> read = kv::readQbeScheme(0, body, reason);
    ASSERT_TRUE(read) << reason.toStdString();
    EXPECT_EQ(read->rowLimit, "200");
    ASSERT_EQ(read->rows.size(), 2);
    EXPECT_EQ(read->rows.at(0).value, "温州");
    EXPECT_EQ(read->rows.at(1).value, "");   // blanks only are no value
}

TEST(QbeSchemeBody, AdvancedPageKeepsMemoSortOrderAndFilter)
{
    kv::QbeScheme scheme;
    scheme.page = 1;
    scheme.rowLimit = QStringLiteral("500");
    scheme.memo = QStringLiteral("(PURMA.MA002 like '%精%')\r\n  OR (PURMA.MA031 = 'A')");
    scheme.sortItems = {{QStringLiteral("简称\tMA002"), true}, {QStringLiteral("委外供应商\tMA001"), false}};
    const QString body = kv::writeQbeScheme(scheme);
    // The advanced body is the row limit and \a, then the memo and \x03. Then come the sort items,
    // each as its text, \b, a 1 for descending or 0 for ascending, and a tab. After the items come
    // \x03, the filter flag and a final \x03. The literal is split after each \x03 so the
    // following 0 is not read as more hex digits.
    EXPECT_EQ(body, QStringLiteral("500\a") + scheme.memo
                        + QStringLiteral("\x03简称\tMA002\b1\t委外供应商\tMA001\b0\t\x03" "0\x03"));
    QString reason;
    const std::optional<kv::QbeScheme> read = kv::readQbeScheme(1, body, reason);
    ASSERT_TRUE(read) << reason.toStdString();
    EXPECT_EQ(read->memo, scheme.memo);
    ASSERT_EQ(read->sortItems.size(), 2);
    EXPECT_EQ(read->sortItems.at(0).text, "简称\tMA002");
    EXPECT_TRUE(read->sortItems.at(0).descending);
    EXPECT_FALSE(read->sortItems.at(1).descending);
    EXPECT_FALSE(read->bodyFilter);
}

// Each row gives the page, a malformed body and the exact reason text it must produce.
struct UnreadableCase {
    const char* name;
    int page;
    const char* body;
    const char* reason;
};

class UnreadableScheme : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableScheme, IsRefusedWithTheReason)
{
    QString reason;
    // An empty optional means nothing was applied. The reason must match word for word.
    EXPECT_FALSE(kv::readQbeScheme(GetParam().page, QString::fromUtf8(GetParam().body), reason));
    EXPECT_EQ(reason, QString::fromUtf8(GetParam().reason));
}

// The rows cover these failures: no \a before the rows, a row with only two items, a page number
// that does not exist, an advanced body without its \x03 parts, a sort flag other than 0 or 1, and
// a sort item with no \b flag at all.
INSTANTIATE_TEST_SUITE_P(Cases, UnreadableScheme, ::testing::Values(
    UnreadableCase{"NoRowLimit", 0, "简称\r\n等于\r\nA\r\nAND\b", "缺少笔数限制"},
    UnreadableCase{"RowWithoutItsFourLines", 0, "500\a简称\r\n等于\b", "第 1 行不是 字段/操作符/条件/逻辑 四项"},
    UnreadableCase{"UnknownPage", 2, "500\a", "页签 2 不存在"},
    UnreadableCase{"AdvancedWithoutItsParts", 1, "500\aMA001 = 'A'", "高级设置的内容不完整"},
    UnreadableCase{"SortFlagUnreadable", 1, "500\a\x03简称\tMA002\bX\t\x03" "0\x03", "排序项 简称\tMA002 的升降标记无法识别"},
    UnreadableCase{"SortItemWithoutFlag", 1, "500\a\x03简称\tMA002\x03" "0\x03", "排序项 简称\tMA002 没有升降标记"}),
    kvtest::RowName());

struct SqlNameCase {
    const char* name;
    const char* field;
    const char* table;
    const char* selectList;
    const char* expected;   // "-" when the field is not offered
};

class QbeSqlName : public ::testing::TestWithParam<SqlNameCase> {};

TEST_P(QbeSqlName, AddressesTheFieldAsTheSelectListDoes)
{
    // An empty optional means the field is not offered, and the test shows it as "-".
    const std::optional<QString> name = kv::qbeSqlName(QString::fromLatin1(GetParam().field),
                                                       QString::fromLatin1(GetParam().table),
                                                       QString::fromLatin1(GetParam().selectList));
    EXPECT_EQ(name.value_or(QStringLiteral("-")), QString::fromLatin1(GetParam().expected));
}

// Per these rows, an expression written before an alias in the select list is returned in place of
// the name. The alias must match as a whole word, so "Name" skips "UserName". A name absent from a
// non-empty list is qualified with the table, and an empty list offers neither CREATOR nor MA00.
// Under the table ATTACH, UserName is qualified as ATTACH.UserName rather than taken from the
// list.
INSTANTIATE_TEST_SUITE_P(Cases, QbeSqlName, ::testing::Values(
    SqlNameCase{"NumberedColumnQualified", "MA002", "PURMA", "MA001,MA002", "PURMA.MA002"},
    SqlNameCase{"ColumnZeroZeroIsNoNumberedColumn", "MA00", "PURMA", "", "-"},
    SqlNameCase{"ExpressionInFrontOfTheName", "UserName", "DOCS", "KVTMA.MA002 UserName, ADM.MB002 ProgName",
                "KVTMA.MA002"},
    SqlNameCase{"OnlyAWholeWordCounts", "Name", "DOCS", "KVTMA.MA002 UserName, X.Y Name", "X.Y"},
    SqlNameCase{"NotInTheListQualified", "CREATOR", "PURMA", "MA001,MA002", "PURMA.CREATOR"},
    SqlNameCase{"BareNameInTheListQualified", "STATUS", "PURMA", "MA001,STATUS", "PURMA.STATUS"},
    SqlNameCase{"NoSelectListNotOffered", "CREATOR", "PURMA", "", "-"},
    SqlNameCase{"AttachTableQualified", "UserName", "ATTACH", "KVTMA.MA002 UserName", "ATTACH.UserName"}),
    kvtest::RowName());

} // namespace
