// The validator's answers for every table/key pair a form asks, against the
// small fixture company: found and not found, record and list shapes.
#include "ServiceFixture.h"
#include "shell/services/ValidatorService.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

namespace {

// One validator call: method is the invoke name, table and key the pair asked, params the values
// packed as an array, answer the expected boolean and result the expected render of the out slot.
struct ValidatorCase {
    const char* name;
    const char* method;
    const char* table;
    const char* key;
    std::vector<kv::Variant> params;
    bool answer;
    const char* result;
};

class ValidatorServiceTest : public testing::TestWithParam<ValidatorCase> {
protected:
    // Declared before validator, so the fixture's database exists when the validator is given it.
    kvtest::ServiceFixture fixture;
    kvshell::ValidatorService validator{fixture.database()};
};

TEST_P(ValidatorServiceTest, AnswersWithTheShapeTheFormReads)
{
    const ValidatorCase& testCase = GetParam();
    // Argument layout: table, key, "KVTDEMO", params as an array, then an empty slot the validator
    // fills; the test reads arguments[4] after the call.
    std::vector<kv::Variant> arguments{testCase.table, testCase.key, "KVTDEMO", kv::Variant::arrayOf(testCase.params),
                                       kv::Variant()};
    const kv::Variant answer = validator.invoke(QString::fromLatin1(testCase.method), arguments);
    EXPECT_EQ(answer.toBool(), testCase.answer);
    EXPECT_EQ(kvtest::ServiceFixture::render(arguments[4]), QString::fromUtf8(testCase.result));
}

// Cases with quotes in a code expect not found, showing the code is matched as a value; "CMSMF-07"
// is no key, so the lookup falls back to its part before the hyphen, "CMSMF".
INSTANTIATE_TEST_SUITE_P(Pairs, ValidatorServiceTest, testing::Values(
    ValidatorCase{"ProgramInformation", "CheckValue", "ADMMB", "06", {"VENQ31", "KVTDEMO"}, true,
                  "[委外供应商信息查询,RPT1,PUR,Q,,,,Y,W,Supplier Inquiry]"},
    ValidatorCase{"ProgramUnknown", "CheckValue", "ADMMB", "06", {"NOPE", "KVTDEMO"}, false, "Empty"},
    ValidatorCase{"CurrencyDecimalsFromElementOne", "CheckValue", "CMSMF", "01", {"USD"}, true, "[USD,4,2,5,3,美元]"},
    ValidatorCase{"CurrencyWithoutCode", "CheckValue", "cmsmf", "01", {}, false, "Empty"},
    ValidatorCase{"CurrencyQuoteInCodeIsOnlyAValue", "CheckValue", "CMSMF", "01", {"RMB' OR '1'='1"}, false, "Empty"},
    ValidatorCase{"Item", "CheckValue", "INVMB", "01", {"A1-002"}, true, "[A1-002,齿轮,φ12,PCS]"},
    ValidatorCase{"ItemCodeTrimmed", "QueryData", "INVMB", "01", {"B2-001  "}, true, "[B2-001,外壳,,SET]"},
    ValidatorCase{"ItemUnknown", "QueryData", "INVMB", "01", {"Z9"}, false, "Empty"},
    ValidatorCase{"Process", "CheckValue", "CMSMW", "01", {"P02"}, true, "[P02,铣削]"},
    ValidatorCase{"SavedConditionOfTheUser", "CheckValue", "DOCUS", "01", {"本月", "DS", "VENQ31"}, true,
                  "[本月,20250102,Where TA003>='20250101',2]"},
    ValidatorCase{"SavedConditionOfAnotherUser", "CheckValue", "DOCUS", "01", {"本月", "ZHANGW", "VENQ31"}, false, "Empty"},
    ValidatorCase{"SavedConditionNameInjection", "CheckValue", "DOCUS", "01", {"x' OR '1'='1", "DS", "VENQ31"}, false,
                  "Empty"},
    ValidatorCase{"LookupLinkWholeKeyFirst", "CheckValue", "F2LINK", "01", {"CMSMF-02"}, true,
                  "[CMSMF-02,CMSMF,MF001,MF003,币种,单价小数,MF003>2]"},
    ValidatorCase{"LookupLinkByFirstPart", "CheckValue", "F2LINK", "01", {"CMSMF-07"}, true, "[CMSMF,CMSMF,MF001,MF002,币种,名称,]"},
    ValidatorCase{"LookupLinkUnknown", "CheckValue", "F2LINK", "01", {"PURMA-01"}, false, "Empty"},
    ValidatorCase{"NumberPrecisionRows", "QueryData", "NUMFD", "01", {"MOCTI"}, true, "[[TI019,16,3],[TI024,16,4]]"},
    ValidatorCase{"NumberPrecisionNoneIsAnEmptyList", "QueryData", "NUMFD", "01", {"PURMA"}, true, "[]"},
    ValidatorCase{"NumberPrecisionNoneIsNotFound", "CheckValue", "NUMFD", "01", {"PURMA"}, false, "[]"},
    ValidatorCase{"FieldLabelsChineseAndOther", "QueryData", "ADMMD", "03", {"PURMA"}, true,
                  "[[MA026,价格说明,Price note],[MA027,备注二,备注二]]"}));

// An unrecognised table/key pair throws AutomationError; reaching FAIL means invoke returned
// instead.
TEST(ValidatorServiceErrors, RefusesAPairItDoesNotKnow)
{
    kvtest::ServiceFixture fixture;
    kvshell::ValidatorService validator(fixture.database());
    std::vector<kv::Variant> arguments{"PURMA", "01", "KVTDEMO", kv::Variant::arrayOf({"S001"}), kv::Variant()};
    try {
        validator.invoke(QStringLiteral("CheckValue"), arguments);
        FAIL() << "an unknown pair was answered";
    } catch (const kv::AutomationError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("校验器不认识 PURMA/01"));
    }
}

TEST(ValidatorServiceProperties, ProductAndBaseRightsAreWritable)
{
    kvtest::ServiceFixture fixture;
    kvshell::ValidatorService validator(fixture.database());
    // ProductID starts at 3 on a fresh validator; the sets below show both properties are
    // writable.
    EXPECT_EQ(validator.getProperty(QStringLiteral("ProductID")).toInt(), 3);
    validator.setProperty(QStringLiteral("ProductID"), 5);
    validator.setProperty(QStringLiteral("BaseLimited"), "Y");
    EXPECT_EQ(validator.getProperty(QStringLiteral("ProductID")).toInt(), 5);
    EXPECT_EQ(validator.getProperty(QStringLiteral("BaseLimited")).toString(), QStringLiteral("Y"));
}

// expected holds either the sequence written to the out slot or the exact error text, depending on
// whether invoke throws.
struct MaxSeqCase {
    const char* name;
    const char* fieldList;
    std::vector<kv::Variant> values;
    const char* sequenceColumn;
    const char* expected;   // the sequence, or the error text
};

class QueryMaxSeqTest : public testing::TestWithParam<MaxSeqCase> {};

TEST_P(QueryMaxSeqTest, NextNumberWithinTheKey)
{
    const MaxSeqCase& testCase = GetParam();
    kvtest::ServiceFixture fixture;
    // Key (A51,0001) holds 0002 and 0007, key (A51,0002) holds 0009; the cases expect the next
    // number after the highest within the key, kept at four digits: 0008, 0010, or 0001 for an
    // unused key.
    fixture.database()->get().execute("INSERT INTO MOCTI (TI001,TI002,TI003) VALUES (?,?,?)", {"A51", "0001", "0002"});
    fixture.database()->get().execute("INSERT INTO MOCTI (TI001,TI002,TI003) VALUES (?,?,?)", {"A51", "0001", "0007"});
    fixture.database()->get().execute("INSERT INTO MOCTI (TI001,TI002,TI003) VALUES (?,?,?)", {"A51", "0002", "0009"});
    kvshell::ValidatorService validator(fixture.database());
    // The field list ends with a comma; only names before the last comma pair with values, so
    // "TI001,TI002,TI099" uses two fields.
    std::vector<kv::Variant> arguments{"MOCTI", testCase.fieldList, kv::Variant::arrayOf(testCase.values),
                                       testCase.sequenceColumn, "VENQ31", "KVTDEMO", kv::Variant()};
    try {
        // A case that expects an error but gets no throw compares the rendered out slot against
        // the error text and fails.
        EXPECT_TRUE(validator.invoke(QStringLiteral("QueryMaxSeq"), arguments).toBool());
        EXPECT_EQ(kvtest::ServiceFixture::render(arguments[6]), QString::fromUtf8(testCase.expected));
    } catch (const kv::AutomationError& error) {
        EXPECT_EQ(error.message(), QString::fromUtf8(testCase.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, QueryMaxSeqTest, testing::Values(
    MaxSeqCase{"AfterTheHighestOfTheKey", "TI001,TI002,", {"A51", "0001"}, "TI003", "0008"},
    MaxSeqCase{"TextAfterLastCommaIgnored", "TI001,TI002,TI099", {"A51", "0002"}, "TI003", "0010"},
    MaxSeqCase{"FirstOfANewKey", "TI001,TI002,", {"A51", "0003"}, "TI003", "0001"},
    MaxSeqCase{"ColumnNameIsChecked", "TI001,TI002 OR 1=1,", {"A51", "0001"}, "TI003",
               "资料表 MOCTI 没有字段 TI002 OR 1=1"},
    MaxSeqCase{"TooFewValues", "TI001,TI002,", {"A51"}, "TI003", "字段 2 个, 值只有 1 个"}));

} // namespace
