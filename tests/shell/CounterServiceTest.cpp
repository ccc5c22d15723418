// The counter's named calls against the fixture company: company parameters,
// read-only statements with their guards, the one accepted write shape, user
// settings and computed fields. Every refused text leaves the database as it was.
#include "CounterService.h"
#include "ServiceFixture.h"
#include "support/ErrorOf.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

namespace {

using kvtest::errorOf;

kv::Variant counterCall(kvshell::CounterService& counter, const char* name, const kv::Variant& params,
                        const char* company = "C01")
{
    std::vector<kv::Variant> arguments{name, params, kv::Variant::arrayOf({company, "KVTDEMO"})};
    return counter.invoke(QStringLiteral("GETCOUNTER"), arguments);
}

class CounterServiceTest : public testing::Test {
protected:
    kvtest::ServiceFixture fixture;
    kvshell::CounterService counter{fixture.database()};
};

TEST_F(CounterServiceTest, SystemInformationIsNamesOverValues)
{
    std::vector<kv::Variant> arguments{"C01"};
    EXPECT_EQ(kvtest::ServiceFixture::render(counter.invoke(QStringLiteral("GetSysInfo"), arguments)),
              QStringLiteral("[[SYS001,SYS003],[1,RMB]]"));
    std::vector<kv::Variant> unknown{"C99"};
    EXPECT_TRUE(counter.invoke(QStringLiteral("GetSysInfo"), unknown).isEmpty());
}

struct SimpleSqlCase {
    const char* name;
    const char* statement;
    const char* fields;
    const char* expected;   // rendered answer, or the error text
};

class SimpleSqlTest : public testing::TestWithParam<SimpleSqlCase> {
protected:
    kvtest::ServiceFixture fixture;
    kvshell::CounterService counter{fixture.database()};
};

TEST_P(SimpleSqlTest, ReadsOnlyAndAnswersTheListedColumns)
{
    const SimpleSqlCase& testCase = GetParam();
    const QString before = fixture.contentDigest();
    QString answer;
    try {
        answer = kvtest::ServiceFixture::render(counterCall(
            counter, "SimpleSql", kv::Variant::arrayOf({testCase.statement, testCase.fields, "KVTDEMO", "N"})));
    } catch (const kv::AutomationError& error) {
        answer = error.message();
    }
    EXPECT_EQ(answer, QString::fromUtf8(testCase.expected));
    EXPECT_EQ(fixture.contentDigest(), before);
}

INSTANTIATE_TEST_SUITE_P(Statements, SimpleSqlTest, testing::Values(
    SimpleSqlCase{"ProgramName", "SELECT MB002,MB011,MB012,MB013 FROM ADMMB WHERE MB001='VENQ31'",
                  "MB002,MB011,MB012,MB013", "[[委外供应商信息查询,Supplier Inquiry,,]]"},
    SimpleSqlCase{"SystemDialectTranslated", "select top 1 MF001,MF003,MF004,MF005,MF006 from $$CMSMF CMSMF where MF001='USD'",
                  "MF001,MF003,MF004,MF005,MF006", "[[USD,4,2,5,3]]"},
    SimpleSqlCase{"ColumnsInListedOrder", "SELECT MW001,MW002 FROM CMSMW ORDER BY MW001", "MW002,MW001",
                  "[[车削,P01],[铣削,P02]]"},
    SimpleSqlCase{"NoRowsIsEmpty", "SELECT MW001 FROM CMSMW WHERE MW001='P99'", "MW001", "Empty"},
    SimpleSqlCase{"UnknownListedColumn", "SELECT MW001 FROM CMSMW", "MW001,MW777", "查询结果没有字段 MW777"},
    SimpleSqlCase{"WriteRefused", "DELETE FROM CMSMF", "", "拒绝执行: 客户端语句只能读取资料"},
    SimpleSqlCase{"SecondStatementRefused", "SELECT MF001 FROM CMSMF; DELETE FROM CMSMF", "", "拒绝执行: 只能执行一条语句"},
    SimpleSqlCase{"InjectionThroughACondition",
                  "SELECT MF001 FROM CMSMF WHERE MF001='x'; DROP TABLE CMSMF; --'", "", "拒绝执行: 只能执行一条语句"},
    SimpleSqlCase{"AttachRefused", "ATTACH DATABASE '/tmp/other.db' AS other", "", "拒绝执行: 客户端语句只能读取资料"},
    SimpleSqlCase{"PragmaRefused", "PRAGMA writable_schema=1", "", "拒绝执行: 客户端语句只能读取资料"}));

TEST_F(CounterServiceTest, SimpleSqlStopsAtTheRowCap)
{
    const kv::Variant rows = counterCall(counter, "SimpleSQL", kv::Variant::arrayOf({
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n) SELECT x FROM n", "x", "KVTDEMO", "N"}));
    EXPECT_EQ(rows.highBound(1) + 1, int(kvshell::CounterService::simpleSqlRowCap));
}

struct TransactionCase {
    const char* name;
    const char* statement;
    const char* company;
    const char* expected;   // rows changed, or the error text
    int attachmentsLeft;
};

class TransactionSqlTest : public testing::TestWithParam<TransactionCase> {
protected:
    kvtest::ServiceFixture fixture;
    kvshell::CounterService counter{fixture.database()};
};

TEST_P(TransactionSqlTest, AcceptsOnlyTheAttachmentDeleteWithBoundValues)
{
    const TransactionCase& testCase = GetParam();
    QString answer;
    try {
        answer = counterCall(counter, "TransactionSQL", testCase.statement, testCase.company).toString();
    } catch (const kv::AutomationError& error) {
        answer = error.message();
    }
    EXPECT_EQ(answer, QString::fromUtf8(testCase.expected));
    EXPECT_EQ(fixture.rowCount("ATTACH"), testCase.attachmentsLeft);
    EXPECT_EQ(fixture.rowCount("CMSMF"), 3);
}

INSTANTIATE_TEST_SUITE_P(Statements, TransactionSqlTest, testing::Values(
    TransactionCase{"AttachmentsOfOneRecord",
                    " DELETE FROM ATTACH  WHERE Parent = 'VENQ31'       AND CompanyID = 'C01'       AND KeyValues = 'S001' ",
                    "C01", "2", 1},
    TransactionCase{"QuoteInsideAValueIsBound",
                    " DELETE FROM ATTACH  WHERE Parent = 'VENQ31' AND CompanyID = 'C01' AND KeyValues = 'x'' OR ''1''=''1' ",
                    "C01", "0", 3},
    TransactionCase{"InjectionAfterAValue",
                    " DELETE FROM ATTACH  WHERE Parent = 'VENQ31' AND CompanyID = 'C01' AND KeyValues = 'x' OR '1'='1' ",
                    "C01", "拒绝执行: 不接受的交易语句", 3},
    TransactionCase{"SecondStatement",
                    " DELETE FROM ATTACH  WHERE Parent = 'VENQ31' AND CompanyID = 'C01' AND KeyValues = 'S001'; DELETE FROM CMSMF",
                    "C01", "拒绝执行: 不接受的交易语句", 3},
    TransactionCase{"AnyOtherWrite", "DELETE FROM CMSMF", "C01", "拒绝执行: 不接受的交易语句", 3},
    TransactionCase{"AnotherCompanysRecords",
                    " DELETE FROM ATTACH  WHERE Parent = 'VENQ31' AND CompanyID = 'C02' AND KeyValues = 'S001' ",
                    "C01", "拒绝执行: 只能更改本公司的资料", 3}));

TEST_F(CounterServiceTest, UserSettingsOfAllProgramsAndOfOneProgram)
{
    const auto set = [this](const char* program, const char* keyPath, const char* value) {
        return counterCall(counter, "SetUserDefine", kv::Variant::arrayOf({"C01", "DS", program, keyPath, value}));
    };
    const auto get = [this](const char* program, const char* section) {
        return kvtest::ServiceFixture::render(
            counterCall(counter, "GetUserDefine", kv::Variant::arrayOf({"C01", "DS", program, section})));
    };
    EXPECT_EQ(get("VENQ31", "InputSettings001"), QStringLiteral("Empty"));
    EXPECT_EQ(set("********************", "InputSettings001/IsFocusPageOne", "False").toString(), QString());
    set("VENQ31", "InputSettings003/IsColorManage", "True");
    set("********************", "InputSettings003/IsColorManage", "False");
    EXPECT_EQ(get("VENQ31", "InputSettings001"),
              QStringLiteral("<InputSettings001><IsFocusPageOne>False</IsFocusPageOne></InputSettings001>"));
    EXPECT_EQ(get("VENQ31", "InputSettings003"),
              QStringLiteral("<InputSettings003><IsColorManage>True</IsColorManage></InputSettings003>"));
    EXPECT_EQ(get("MOCI06", "InputSettings003"),
              QStringLiteral("<InputSettings003><IsColorManage>False</IsColorManage></InputSettings003>"));

    const char* numberDocument = "<NumberFieldsSetting Enabled=\"True\">  <QuantityFieldAutoZero>False</QuantityFieldAutoZero>"
                                 "  <QuantityFieldThousand>True</QuantityFieldThousand>  <MoneyFieldAutoZero>True</MoneyFieldAutoZero>"
                                 "  <MoneyFieldThousand>False</MoneyFieldThousand></NumberFieldsSetting>";
    set("********************", ".", numberDocument);
    EXPECT_EQ(get("VENQ31", "NumberFieldsSetting"),
              QStringLiteral("<NumberFieldsSetting Enabled=\"True\"><QuantityFieldAutoZero>False</QuantityFieldAutoZero>"
                             "<QuantityFieldThousand>True</QuantityFieldThousand><MoneyFieldAutoZero>True</MoneyFieldAutoZero>"
                             "<MoneyFieldThousand>False</MoneyFieldThousand></NumberFieldsSetting>"));
    EXPECT_EQ(get("VENQ31", "InputSettings001'--"), QStringLiteral("Empty"));
}

TEST_F(CounterServiceTest, UserSettingsRefuseMalformedKeysAndDocuments)
{
    const QString before = fixture.contentDigest();
    struct Refusal {
        const char* keyPath;
        const char* value;
        const char* message;
    };
    const Refusal refusals[] = {
        {"InputSettings001/IsFocusPageOne/More", "True", "设定键 InputSettings001/IsFocusPageOne/More 应为 区段/键"},
        {"Input'); DROP TABLE USERSET;--/Key", "True", "设定键 Input'); DROP TABLE USERSET;--/Key 应为 区段/键"},
        {"Section/<b>", "True", "设定键 Section/<b> 应为 区段/键"},
        {".", "<NumberFieldsSetting>", "设定文档格式错误"},
    };
    for (const Refusal& refusal : refusals) {
        EXPECT_EQ(errorOf([&] {
                      counterCall(counter, "SetUserDefine",
                                  kv::Variant::arrayOf({"C01", "DS", "VENQ31", refusal.keyPath, refusal.value}));
                  }),
                  QString::fromUtf8(refusal.message))
            << refusal.keyPath;
    }
    EXPECT_EQ(fixture.contentDigest(), before);
}

TEST_F(CounterServiceTest, ComputedFieldValueFromBoundValues)
{
    const kv::Variant answer = counterCall(counter, "QueryUDFData", kv::Variant::arrayOf({
        "? || '-' || ?", "", "KVTDEMO", "N", kv::Variant::arrayOf({"A1", "x' OR 1=1 --"})}));
    EXPECT_EQ(kvtest::ServiceFixture::render(answer), QStringLiteral("[[A1-x' OR 1=1 --]]"));
    const kv::Variant lookedUp = counterCall(counter, "QueryUDFData", kv::Variant::arrayOf({
        "SELECT MF002 FROM CMSMF WHERE MF001=?", "", "KVTDEMO", "N", kv::Variant::arrayOf({"JPY"})}));
    EXPECT_EQ(kvtest::ServiceFixture::render(lookedUp), QStringLiteral("[[日元]]"));

    const QString before = fixture.contentDigest();
    EXPECT_EQ(errorOf([&] {
                  counterCall(counter, "QueryUDFData",
                              kv::Variant::arrayOf({"1; DELETE FROM CMSMF", "", "KVTDEMO", "N", kv::Variant()}));
              }),
              QStringLiteral("拒绝执行: 只能执行一条语句"));
    EXPECT_EQ(fixture.contentDigest(), before);
}

TEST_F(CounterServiceTest, UnknownCounterNameIsAnError)
{
    EXPECT_EQ(errorOf([&] { counterCall(counter, "DropEverything", kv::Variant()); }),
              QStringLiteral("计数器不认识 DropEverything"));
}

} // namespace
