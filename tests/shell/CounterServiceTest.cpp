// The counter's named calls against the fixture company: company parameters,
// read-only statements with their guards, the one accepted write shape, user
// settings and computed fields. Every refused text leaves the database as it was.
#include "shell/services/CounterService.h"
#include "ServiceFixture.h"
#include "support/ErrorOf.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

namespace {

using kvtest::errorOf;

// Every counter request goes through GETCOUNTER with three arguments: the counter name, its
// parameters, and an array of the company and KVTDEMO. The company defaults to C01.
kv::Variant counterCall(kvshell::CounterService& counter, const char* name, const kv::Variant& params,
                        const char* company = "C01")
{
    std::vector<kv::Variant> arguments{name, params, kv::Variant::arrayOf({company, "KVTDEMO"})};
    return counter.invoke(QStringLiteral("GETCOUNTER"), arguments);
}

// Members are initialised in declaration order, so the fixture's database exists before the
// counter is built over it; each test gets its own database.
class CounterServiceTest : public testing::Test {
protected:
    kvtest::ServiceFixture fixture;
    kvshell::CounterService counter{fixture.database()};
};

// GetSysInfo answers two rows, the parameter names and then their values in the same order; an
// unknown company gives an empty answer rather than an error.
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

// The same fixture in parameterised form, so that every statement runs against a fresh database.
class SimpleSqlTest : public testing::TestWithParam<SimpleSqlCase> {
protected:
    kvtest::ServiceFixture fixture;
    kvshell::CounterService counter{fixture.database()};
};

TEST_P(SimpleSqlTest, ReadsOnlyAndAnswersTheListedColumns)
{
    const SimpleSqlCase& testCase = GetParam();
    // Comparing the digest taken before with the one taken after shows that a statement, accepted
    // or refused, changed nothing. Errors are caught so their message is compared like an answer.
    const QString before = fixture.contentDigest();
    QString answer;
    try {
        // The parameter array holds the statement, the comma-separated result columns to return in
        // that order, then KVTDEMO and N.
        answer = kvtest::ServiceFixture::render(counterCall(
            counter, "SimpleSql", kv::Variant::arrayOf({testCase.statement, testCase.fields, "KVTDEMO", "N"})));
    } catch (const kv::AutomationError& error) {
        answer = error.message();
    }
    EXPECT_EQ(answer, QString::fromUtf8(testCase.expected));
    EXPECT_EQ(fixture.contentDigest(), before);
}

// MW002,MW001 returns the columns in the listed order, not the SELECT order. No rows render as
// Empty. A listed column missing from the result is named in the error. The $$ table prefix with
// select top 1 still answers, so it is translated before running. A semicolon followed by a second
// statement is refused even after a quoted value.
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
    // The recursive query never ends by itself, so it finishes only because the service stops at
    // simpleSqlRowCap; SimpleSQL here and SimpleSql above both reach the same counter.
    const kv::Variant rows = counterCall(counter, "SimpleSQL", kv::Variant::arrayOf({
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n) SELECT x FROM n", "x", "KVTDEMO", "N"}));
    // highBound(1) is the last row index, so adding one gives the number of rows.
    EXPECT_EQ(rows.highBound(1) + 1, int(kvshell::CounterService::simpleSqlRowCap));
}

// attachmentsLeft is the ATTACH row count after the call; the refused rows show that the fixture
// starts with three.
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
    // CMSMF keeps its three rows in every case, so no statement reached that table.
    EXPECT_EQ(fixture.rowCount("CMSMF"), 3);
}

// Only this DELETE FROM ATTACH shape with Parent, CompanyID and KeyValues is accepted, extra
// spaces allowed, and its quoted values are bound. 'x'' OR ''1''=''1' is one value with doubled
// quotes; it matches no key and deletes 0. 'x' OR '1'='1' leaves text after the value, so the
// shape is refused. S001 deletes 2 rows and leaves 1. A CompanyID other than the caller's C01 is
// refused.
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
    // SetUserDefine takes the company C01, DS, a program, a section/key path and the value;
    // GetUserDefine takes a section in place of the path and value.
    const auto set = [this](const char* program, const char* keyPath, const char* value) {
        return counterCall(counter, "SetUserDefine", kv::Variant::arrayOf({"C01", "DS", program, keyPath, value}));
    };
    const auto get = [this](const char* program, const char* section) {
        return kvtest::ServiceFixture::render(
            counterCall(counter, "GetUserDefine", kv::Variant::arrayOf({"C01", "DS", program, section})));
    };
    // A section with nothing stored reads Empty; a successful set answers an empty string.
    EXPECT_EQ(get("VENQ31", "InputSettings001"), QStringLiteral("Empty"));
    EXPECT_EQ(set("********************", "InputSettings001/IsFocusPageOne", "False").toString(), QString());
    set("VENQ31", "InputSettings003/IsColorManage", "True");
    set("********************", "InputSettings003/IsColorManage", "False");
    // Settings stored under the asterisk program name apply to every program, but a program's own
    // value wins. VENQ31 keeps True for IsColorManage, while MOCI06, which has none of its own,
    // gets False.
    EXPECT_EQ(get("VENQ31", "InputSettings001"),
              QStringLiteral("<InputSettings001><IsFocusPageOne>False</IsFocusPageOne></InputSettings001>"));
    EXPECT_EQ(get("VENQ31", "InputSettings003"),
              QStringLiteral("<InputSettings003><IsColorManage>True</IsColorManage></InputSettings003>"));
    EXPECT_EQ(get("MOCI06", "InputSettings003"),
              QStringLiteral("<InputSettings003><IsColorManage>False</IsColorManage></InputSettings003>"));

    // With the key path ".", a whole document is stored and its top element names the section. The
    // whitespace between elements is gone when the section is read back.
    const char* numberDocument = "<NumberFieldsSetting Enabled=\"True\">  <QuantityFieldAutoZero>False</QuantityFieldAutoZero>"
                                 "  <QuantityFieldThousand>True</QuantityFieldThousand>  <MoneyFieldAutoZero>True</MoneyFieldAutoZero>"
                                 "  <MoneyFieldThousand>False</MoneyFieldThousand></NumberFieldsSetting>";
    set("********************", ".", numberDocument);
    EXPECT_EQ(get("VENQ31", "NumberFieldsSetting"),
              QStringLiteral("<NumberFieldsSetting Enabled=\"True\"><QuantityFieldAutoZero>False</QuantityFieldAutoZero>"
                             "<QuantityFieldThousand>True</QuantityFieldThousand><MoneyFieldAutoZero>True</MoneyFieldAutoZero>"
                             "<MoneyFieldThousand>False</MoneyFieldThousand></NumberFieldsSetting>"));
    // A section name carrying a quote and a comment marker matches nothing and reads Empty.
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
    // A key path must be exactly a section and a key: three parts are refused, and so are a quote,
    // parenthesis or semicolon in the section, or angle brackets in the key. A document that does
    // not parse is refused with its own message.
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
    // The digest shows that none of the refusals wrote anything.
    EXPECT_EQ(fixture.contentDigest(), before);
}

// A computed field's value: the server's own expression over the values of the
// definition's related fields, bound by name; a value is data, never SQL.
class ComputedFieldTest : public CounterServiceTest {
protected:
    // Adds UDF-NOTE with TK003 Y and UDF-OFF with N, each with one line. A line's
    // semicolon-separated related fields decide which value binds to which name: for UDF-NOTE the
    // first value goes to MA021 and the second to MA002.
    void SetUp() override
    {
        kv::server::Database& database = fixture.database()->get();
        database.execute("INSERT INTO ADMTK (TK001,TK002,TK003) VALUES (?,?,?)",
                         {"UDF-NOTE", "结算说明", "Y"});
        database.execute("INSERT INTO ADMTK (TK001,TK002,TK003) VALUES (?,?,?)", {"UDF-OFF", "停用", "N"});
        addLine("UDF-NOTE", "0001", "MA021;MA002", "MA002 || '-' || MA021");
        addLine("UDF-OFF", "0001", "MA002", "MA002 || '*'");
    }
    // Every line uses program VENQ31 and the same fixed columns; only the definition, line number,
    // related fields and expression vary.
    void addLine(const char* definition, const char* line, const char* related, const char* expression)
    {
        fixture.database()->get().execute(
            "INSERT INTO ADMTL (TL001,TL002,TL003,TL005,TL006,TL010,TL011,TL012,TL013) VALUES (?,?,?,?,?,?,?,?,?)",
            {definition, line, "VENQ31", "Z01", "UDF02", "Y", 1, related, expression});
    }
    // The related values go fifth in the parameter array. Errors come back as their message, so a
    // row can expect either an answer or an error.
    QString answerOf(const char* expression, const kv::Variant& values)
    {
        try {
            return kvtest::ServiceFixture::render(counterCall(
                counter, "QueryUDFData", kv::Variant::arrayOf({expression, "", "KVTDEMO", "N", values})));
        } catch (const kv::AutomationError& error) {
            return error.message();
        }
    }
};

// USD binds to MA021 and the second value to MA002, so the result is x' OR 1=1 ---USD, which shows
// the value is data. Text beyond one expression is refused, with the position counted from 1:
// SELECT plus a space is seven characters, so MF002 starts at 8, and in 1; the semicolon is at 2.
// Names outside an enabled definition's related fields, and too few values, are refused.
TEST_F(ComputedFieldTest, RelatedValuesAreBoundByNameAndRefusalsChangeNothing)
{
    const QString before = fixture.contentDigest();
    const struct {
        const char* name;
        const char* expression;
        kv::Variant values;
        const char* expected;   // rendered answer, or the error text
    } rows[] = {
        {"BoundByNameInTheDefinitionsOrder", "MA002 || '-' || MA021", kv::Variant::arrayOf({"USD", "x' OR 1=1 --"}),
         "[[x' OR 1=1 ---USD]]"},
        {"ConstantNeedsNoDefinition", "'B'", kv::Variant(), "[[B]]"},
        {"SqlIsRefused", "SELECT MF002 FROM CMSMF WHERE MF001=?", kv::Variant::arrayOf({"JPY"}),
         "自定义栏位公式第8个字符起多出: MF002 FROM CMSMF WHERE MF001=?"},
        {"SecondStatementIsRefused", "1; DELETE FROM CMSMF", kv::Variant(),
         "自定义栏位公式第2个字符起多出: ; DELETE FROM CMSMF"},
        {"ColumnOfAnotherTable", "MF002", kv::Variant::arrayOf({"JPY"}),
         "自定义栏位公式引用的栏位 MF002 不是本笔资料的关联栏位"},
        {"DisabledDefinitionBindsNothing", "MA002 || '*'", kv::Variant::arrayOf({"A"}),
         "自定义栏位公式引用的栏位 MA002 不是本笔资料的关联栏位"},
        {"TooFewValues", "MA002 || '-' || MA021", kv::Variant::arrayOf({"USD"}),
         "自定义栏位公式 MA002 || '-' || MA021 有2个关联栏位，收到1个值"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(answerOf(row.expression, row.values), QString::fromUtf8(row.expected)) << row.name;
    // No row, refused or answered, may change the database.
    EXPECT_EQ(fixture.contentDigest(), before);
}

TEST_F(ComputedFieldTest, DefinitionsThatBindTheSameExpressionDifferentlyAreRefused)
{
    // A second enabled line gives the same expression with its related fields in the other order,
    // so which value binds to which name is ambiguous; the call is refused and both orders are
    // named.
    addLine("UDF-NOTE", "0002", "MA002;MA021", "MA002 || '-' || MA021");
    EXPECT_EQ(answerOf("MA002 || '-' || MA021", kv::Variant::arrayOf({"USD", "S001"})),
              "自定义栏位公式 MA002 || '-' || MA021 在多个定义中的关联栏位不同: MA002;MA021 与 MA021;MA002");
}

TEST_F(CounterServiceTest, UnknownCounterNameIsAnError)
{
    // An unknown counter name raises an error that names it rather than answering empty.
    EXPECT_EQ(errorOf([&] { counterCall(counter, "DropEverything", kv::Variant()); }),
              QStringLiteral("计数器不认识 DropEverything"));
}

} // namespace
