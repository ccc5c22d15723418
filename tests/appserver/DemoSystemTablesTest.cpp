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

// Returns one column's values as strings, in row order.
QStringList column(const QueryResult& result, int index)
{
    QStringList values;
    for (const auto& row : result.rows)
        values << row.at(std::size_t(index)).toString();
    return values;
}

// Each test opens its own connection to the shared demo file. open() defaults to path(), which
// also generates the file on first use.
class DemoSystemTables : public ::testing::Test {
protected:
    QueryResult query(const QString& statement) { return database->query(statement); }

    std::shared_ptr<kv::server::Database> database = kvtest::DemoFixture::open();
};

TEST_F(DemoSystemTables, HeadFieldsLinkToProgramsThatExist)
{
    // The head fields of VENQ31 that carry links must include MA001 and MA055.
    const QueryResult linkFields = query(QStringLiteral("SELECT MR004,MR005 FROM ADMMR WHERE MR001= 'VENQ31'"));
    EXPECT_TRUE(column(linkFields, 0).contains(QStringLiteral("MA001")));
    EXPECT_TRUE(column(linkFields, 0).contains(QStringLiteral("MA055")));

    // For each head field, lists the linked programs (MR002) and target fields (MR006) in MR011
    // order. MA012 has no links, so both lists are empty. Each listed program must also have a row
    // in ADMMB.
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
        // The statement keeps the screen's spacing and table alias, and matches the field in
        // either MR004 or MR005.
        const QueryResult rows = query(QStringLiteral("SELECT * FROM ADMMR AS ADMMR  WHERE MR001='VENQ31' and (MR004='%1' or "
                                                      "MR005='%1')  order by MR011").arg(QLatin1String(entry.field)));
        // Columns are found by name, because SELECT * returns them in table order.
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
    // UPPER(NT001) LIKE '%PURR05%' must find both PURR05 formats in NT002 order. A report with no
    // formats gives an empty result, not an error.
    EXPECT_EQ(column(formats, 0), QStringList({"PURR05-标准格式", "PURR05-含联系人"}));
    EXPECT_TRUE(query(QStringLiteral("select NT001,NT002 from WARRANT where UPPER(NT001) like '%INVR99%'")).rows.empty());
}

TEST_F(DemoSystemTables, UserDefinedFieldsHaveLabelsAndColumns)
{
    const QueryResult labels = query(QStringLiteral("SELECT MD002, MD003, MD004 FROM ADMMD WHERE MD001='PURMA' AND MD002 LIKE "
                                                    "'UDF%' ORDER BY MD002, MD003"));
    // Two labels per user-defined field of PURMA, one for each MD003 value, in MD002 then MD003
    // order. Every MD002 must also name a PURMA column in the Schema.
    EXPECT_EQ(column(labels, 2), QStringList({"初始等级", "Initial grade", "结算说明", "Settlement note"}));
    for (const QString& field : column(labels, 0))
        EXPECT_NE(Schema::table(QStringLiteral("PURMA"))->column(field), nullptr) << field.toStdString();
}

TEST_F(DemoSystemTables, ComputedFieldsAreReadWithAndWithoutRelatedFields)
{
    const auto definitions = [&](const char* filter) {
        // The statement keeps the $$ table names the screen sends, and Database::query must still
        // answer it.
        const QueryResult rows = query(QStringLiteral(
            " SELECT TL006,TL013,TL012 FROM $$ADMTK ADMTK  LEFT JOIN $$ADMTL ADMTL ON TK001 = TL001 AND TL010 = 'Y'  WHERE "
            "%1 AND TK003 = 'Y' AND TL005 = 'Z01' AND TL003 = 'VENQ31' ORDER BY TL011 ").arg(QLatin1String(filter)));
        QStringList lines;
        for (const auto& row : rows.rows)
            lines << row[0].toString() + QLatin1Char('|') + row[1].toString() + QLatin1Char('|') + row[2].toString();
        return lines;
    };
    // An empty TL012 selects the definition with no related field, whose expression is the
    // constant 'B'. A non-empty TL012 selects the expression over MA021, with MA021 as its related
    // field. The filter 1=1 returns both.
    EXPECT_EQ(definitions(" TL012 = '' "), QStringList({"UDF01|'B'|"}));
    EXPECT_EQ(definitions(" TL012 <> '' "), QStringList({"UDF02|'以' || MA021 || '结算'|MA021"}));
    EXPECT_EQ(definitions(" 1=1 ").size(), 2);
}

// What a supplier holds in a recomputed field is what the server computes from
// the supplier's own related field, so editing and storing agree.
TEST_F(DemoSystemTables, StoredComputedValuesAreWhatTheirDefinitionsGive)
{
    // Only definitions that name a related field. Each supplier's stored target value must equal
    // what ComputedFieldService::answer gives for the expression and that supplier's related
    // value.
    const QueryResult definitions = query(QStringLiteral("SELECT TL006, TL013, TL012 FROM ADMTL WHERE TL003='VENQ31' "
                                                         "AND TL012 <> '' ORDER BY TL011"));
    ASSERT_FALSE(definitions.rows.empty());
    for (const auto& definition : definitions.rows) {
        const QString target = definition[0].toString();
        const QString related = definition[2].toString();
        // Only one related value is passed to answer, so a definition listing several fields would
        // not fit this check.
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

// A demo company of an older build computed the currency's name with SQL: the
// update gives it the settlement note, and leaves a note a user wrote alone.
TEST(DemoUpdate, OlderComputedCurrencyNameBecomesTheSettlementNote)
{
    // Rebuilds an older company on a copy. It swaps the UDF-SETTLE definition for UDF-CURRENCY,
    // which reads CMSMF through SQL, fills UDF02 from it, then writes S002's value by hand.
    // update() must restore the expression, remove UDF-CURRENCY, recompute S001 and keep S002.
    const QString file = kvtest::DemoFixture::freshCopy();
    const auto database = kvtest::DemoFixture::open(file);
    database->execute("DELETE FROM ADMTL WHERE TL001='UDF-SETTLE'", {});
    database->execute("DELETE FROM ADMTK WHERE TK001='UDF-SETTLE'", {});
    database->execute("INSERT INTO ADMTK (TK001,TK002,TK003) VALUES ('UDF-CURRENCY','交易币种名称','Y')", {});
    database->execute("INSERT INTO ADMTL (TL001,TL002,TL003,TL005,TL006,TL010,TL011,TL012,TL013) VALUES "
                      "('UDF-CURRENCY','0001','VENQ31','Z01','UDF02','Y',2,'MA021',"
                      "'SELECT MF002 FROM CMSMF WHERE MF001=?')", {});
    database->execute("UPDATE PURMA SET UDF02 = (SELECT MF002 FROM CMSMF WHERE MF001 = PURMA.MA021)", {});
    database->execute("UPDATE PURMA SET UDF02 = '手写' WHERE MA001 = 'S002'", {});

    kv::server::DemoData::update(*database);
    const auto cell = [&](const char* statement) {
        const QueryResult rows = database->query(QString::fromUtf8(statement));
        // A missing row gives an empty string, so the comparison fails instead of throwing.
        return rows.rows.empty() ? QString() : rows.rows[0][0].toString();
    };
    EXPECT_EQ(cell("SELECT TL013 FROM ADMTL WHERE TL006='UDF02'"), "'以' || MA021 || '结算'");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM ADMTK WHERE TK001='UDF-CURRENCY'"), "0");
    EXPECT_EQ(cell("SELECT UDF02 FROM PURMA WHERE MA001='S001'"), "以" + cell("SELECT MA021 FROM PURMA WHERE MA001='S001'") + "结算");
    EXPECT_EQ(cell("SELECT UDF02 FROM PURMA WHERE MA001='S002'"), "手写");
    // The CHS label of UDF02 must also be the settlement note's.
    EXPECT_EQ(cell("SELECT MD004 FROM ADMMD WHERE MD002='UDF02' AND MD003='CHS'"), "结算说明");
}

} // namespace

namespace {

// A demo company as an older build wrote it, or as its users have changed it
// since, brought up to date by this build.
TEST(DemoCompanyUpdate, AddsTheColourConditionsAndKeepsWhatUsersChanged)
{
    // The colour definition as an older build wrote it, with two conditions.
    const QString olderDefinition = QStringLiteral(
        "<colormanager><head>"
        "<component name=\"gdHead\" enable=\"Y\">"
        "<condition value=\"MA031='A'\" colorx=\"32768\" bkcolor=\"15532027\" msg=\"A级供应商\"/>"
        "<condition value=\"MA045='N'\" colorx=\"255\" bkcolor=\"16777215\" msg=\"不允许分批交货\"/>"
        "</component></head></colormanager>");
    const QString switchedOff = QStringLiteral("<InputSettings003><IsColorManage>False</IsColorManage></InputSettings003>");
    const QString switchedOn = QStringLiteral("<InputSettings003><IsColorManage>True</IsColorManage></InputSettings003>");
    // Each case gives the state before and after fill() for three values: VENQ31's colour
    // definition, user DS's InputSettings003 setting and MA023 of S040. An older definition is
    // replaced, while one users changed is kept. Where DS has no setting, a switched-on one is
    // added; a switched-off one is kept. MA023, set to 20251220 beforehand, is cleared in both
    // older-definition cases and kept where users changed the definition.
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
        // Each case works on its own fresh copy, so one case's fill() cannot affect the next.
        const auto database = kvtest::DemoFixture::open(kvtest::DemoFixture::freshCopy());
        database->execute("UPDATE ADMNH SET NH003=? WHERE NH001='VENQ31'", {update.definitionBefore});
        database->execute("UPDATE PURMA SET MA022='20230105', MA023='20251220' WHERE MA001='S040'", {});
        database->execute("DELETE FROM USERSET WHERE USER_ID='DS'", {});
        if (!update.settingBefore.isEmpty())
            database->execute("INSERT INTO USERSET (COMPANY,USER_ID,PROGRAM,SETKEY,VALUE) VALUES "
                              "('KVT01','DS','VENQ31','InputSettings003',?)",
                              {update.settingBefore});

        // fill() runs on a company that is already filled. PURMA must still hold 41 rows
        // afterwards, so fill adds no duplicate suppliers.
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
