// The demo company's system rows as the screens read them: program links of the
// inquiry's head fields, voucher formats, user-defined field labels and the
// computed-field definitions, each through the statement the screen sends.
#include "DemoFixture.h"

#include "appserver/database/Schema.h"
#include "appserver/demo/DemoData.h"
#include "appserver/objects/ComputedFieldService.h"

#include <QStringList>
#include <gtest/gtest.h>

using kv::server::QueryResult;
using kv::server::Schema;

namespace {

QStringList column(const QueryResult& result, int index)
{
    QStringList values;
    for (const auto& row : result.rows)
        values << row.at(std::size_t(index)).toString();
    return values;
}

class DemoSystemTables : public ::testing::Test {
protected:
    QueryResult query(const QString& statement) { return database->query(statement); }

    std::shared_ptr<kv::server::Database> database = kvtest::DemoFixture::open();
};

TEST_F(DemoSystemTables, HeadFieldsLinkToProgramsThatExist)
{
    const QueryResult linkFields = query(QStringLiteral("SELECT MR004,MR005 FROM ADMMR WHERE MR001= 'VENQ31'"));
    EXPECT_TRUE(column(linkFields, 0).contains(QStringLiteral("MA001")));
    EXPECT_TRUE(column(linkFields, 0).contains(QStringLiteral("MA055")));

    const struct {
        const char* field;
        QStringList programs;
        QStringList targetFields;
    } cases[] = {
        {"MA001", {"PURI01", "MOCI06"}, {"MA001", "TH005"}},
        {"MA055", {"CMSI21"}, {"NA001"}},
        {"MA012", {}, {}},
    };
    for (const auto& entry : cases) {
        const QueryResult rows = query(QStringLiteral("SELECT * FROM ADMMR AS ADMMR  WHERE MR001='VENQ31' and (MR004='%1' or "
                                                      "MR005='%1')  order by MR011").arg(QLatin1String(entry.field)));
        const int program = rows.columns.indexOf(QStringLiteral("MR002"));
        const int target = rows.columns.indexOf(QStringLiteral("MR006"));
        EXPECT_EQ(column(rows, program), entry.programs) << entry.field;
        EXPECT_EQ(column(rows, target), entry.targetFields) << entry.field;
        for (const QString& linked : entry.programs)
            EXPECT_EQ(query(QStringLiteral("SELECT MB001 FROM ADMMB WHERE MB001='%1'").arg(linked)).rows.size(), 1u)
                << linked.toStdString();
    }
}

TEST_F(DemoSystemTables, VoucherFormatsAreFoundByReportSetting)
{
    const QueryResult formats = query(QStringLiteral("select NT001,NT002 from WARRANT where UPPER(NT001) like '%PURR05%' "
                                                     "order by NT002"));
    EXPECT_EQ(column(formats, 0), QStringList({"PURR05-标准格式", "PURR05-含联系人"}));
    EXPECT_TRUE(query(QStringLiteral("select NT001,NT002 from WARRANT where UPPER(NT001) like '%INVR99%'")).rows.empty());
}

TEST_F(DemoSystemTables, UserDefinedFieldsHaveLabelsAndColumns)
{
    const QueryResult labels = query(QStringLiteral("SELECT MD002, MD003, MD004 FROM ADMMD WHERE MD001='PURMA' AND MD002 LIKE "
                                                    "'UDF%' ORDER BY MD002, MD003"));
    EXPECT_EQ(column(labels, 2), QStringList({"初始等级", "Initial grade", "结算说明", "Settlement note"}));
    for (const QString& field : column(labels, 0))
        EXPECT_NE(Schema::table(QStringLiteral("PURMA"))->column(field), nullptr) << field.toStdString();
}

TEST_F(DemoSystemTables, ComputedFieldsAreReadWithAndWithoutRelatedFields)
{
    const auto definitions = [&](const char* filter) {
        const QueryResult rows = query(QStringLiteral(
            " SELECT TL006,TL013,TL012 FROM $$ADMTK ADMTK  LEFT JOIN $$ADMTL ADMTL ON TK001 = TL001 AND TL010 = 'Y'  WHERE "
            "%1 AND TK003 = 'Y' AND TL005 = 'Z01' AND TL003 = 'VENQ31' ORDER BY TL011 ").arg(QLatin1String(filter)));
        QStringList lines;
        for (const auto& row : rows.rows)
            lines << row[0].toString() + QLatin1Char('|') + row[1].toString() + QLatin1Char('|') + row[2].toString();
        return lines;
    };
    EXPECT_EQ(definitions(" TL012 = '' "), QStringList({"UDF01|'B'|"}));
    EXPECT_EQ(definitions(" TL012 <> '' "), QStringList({"UDF02|'以' || MA021 || '结算'|MA021"}));
    EXPECT_EQ(definitions(" 1=1 ").size(), 2);
}

// What a supplier holds in a recomputed field is what the server computes from
// the supplier's own related field, so editing and storing agree.
TEST_F(DemoSystemTables, StoredComputedValuesAreWhatTheirDefinitionsGive)
{
    const QueryResult definitions = query(QStringLiteral("SELECT TL006, TL013, TL012 FROM ADMTL WHERE TL003='VENQ31' "
                                                         "AND TL012 <> '' ORDER BY TL011"));
    ASSERT_FALSE(definitions.rows.empty());
    for (const auto& definition : definitions.rows) {
        const QString target = definition[0].toString();
        const QString related = definition[2].toString();
        ASSERT_FALSE(related.contains(QLatin1Char(';'))) << "one related field per demo definition";
        const QueryResult suppliers = query(QStringLiteral("SELECT MA001, %1, %2 FROM PURMA").arg(related, target));
        ASSERT_FALSE(suppliers.rows.empty());
        for (const auto& supplier : suppliers.rows) {
            const kv::Variant answer = kv::server::ComputedFieldService::answer(
                *database, kv::Variant::arrayOf({definition[1], "", "KVTDEMO", "N", kv::Variant::arrayOf({supplier[1]})}));
            EXPECT_EQ(answer.at(0).at(0).toString(), supplier[2].toString()) << supplier[0].toString().toStdString();
        }
    }
}

} // namespace
