// The demo company's system rows as the screens read them: program links of the
// inquiry's head fields, voucher formats, user-defined field labels and the
// computed-field definitions, each through the statement the screen sends.
#include "DemoFixture.h"

#include "appserver/database/Schema.h"
#include "appserver/demo/DemoData.h"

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
    EXPECT_EQ(column(labels, 2), QStringList({"初始等级", "Initial grade", "币种名称", "Currency name"}));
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
    EXPECT_EQ(definitions(" TL012 <> '' "), QStringList({"UDF02|SELECT MF002 FROM CMSMF WHERE MF001=?|MA021"}));
    EXPECT_EQ(definitions(" 1=1 ").size(), 2);
}

} // namespace

namespace {

// A demo company as an older build wrote it, or as its users have changed it
// since, brought up to date by this build.
TEST(DemoCompanyUpdate, AddsTheColourConditionsAndKeepsWhatUsersChanged)
{
    const QString olderDefinition = QStringLiteral(
        "<colormanager><head>"
        "<component name=\"gdHead\" enable=\"Y\">"
        "<condition value=\"MA031='A'\" colorx=\"32768\" bkcolor=\"15532027\" msg=\"A级供应商\"/>"
        "<condition value=\"MA045='N'\" colorx=\"255\" bkcolor=\"16777215\" msg=\"不允许分批交货\"/>"
        "</component></head></colormanager>");
    const QString switchedOff = QStringLiteral("<InputSettings003><IsColorManage>False</IsColorManage></InputSettings003>");
    const QString switchedOn = QStringLiteral("<InputSettings003><IsColorManage>True</IsColorManage></InputSettings003>");
    const struct {
        const char* name;
        QString definitionBefore;
        QString settingBefore;      // "" when the user has none
        QString definitionAfter;
        QString settingAfter;
        QString lastTradeOfS040After;
    } cases[] = {
        {"OlderBuild", olderDefinition, "", kv::server::DemoData::colourDefinition(), switchedOn, ""},
        {"ChangedByTheirUsers", "<colormanager/>", switchedOff, "<colormanager/>", switchedOff, "20251220"},
        {"OlderDefinitionUserSwitchedOff", olderDefinition, switchedOff, kv::server::DemoData::colourDefinition(),
         switchedOff, ""},
    };
    for (const auto& update : cases) {
        const auto database = kvtest::DemoFixture::open(kvtest::DemoFixture::freshCopy());
        database->execute("UPDATE ADMNH SET NH003=? WHERE NH001='VENQ31'", {update.definitionBefore});
        database->execute("UPDATE PURMA SET MA022='20230105', MA023='20251220' WHERE MA001='S040'", {});
        database->execute("DELETE FROM USERSET WHERE USER_ID='DS'", {});
        if (!update.settingBefore.isEmpty())
            database->execute("INSERT INTO USERSET (COMPANY,USER_ID,PROGRAM,SETKEY,VALUE) VALUES "
                              "('KVT01','DS','VENQ31','InputSettings003',?)",
                              {update.settingBefore});

        kv::server::DemoData::fill(*database);

        const auto text = [&](const char* statement) {
            const QueryResult result = database->query(QString::fromLatin1(statement));
            return result.rows.empty() ? QStringLiteral("<none>") : result.rows[0][0].toString();
        };
        EXPECT_EQ(text("SELECT NH003 FROM ADMNH WHERE NH001='VENQ31'"), update.definitionAfter) << update.name;
        EXPECT_EQ(text("SELECT VALUE FROM USERSET WHERE USER_ID='DS' AND PROGRAM='VENQ31' AND SETKEY='InputSettings003'"),
                  update.settingAfter)
            << update.name;
        EXPECT_EQ(text("SELECT MA023 FROM PURMA WHERE MA001='S040'"), update.lastTradeOfS040After) << update.name;
        EXPECT_EQ(text("SELECT COUNT(*) FROM PURMA"), "41") << update.name;
    }
}

} // namespace
