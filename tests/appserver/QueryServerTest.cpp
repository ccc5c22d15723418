// The query server as the inquiry screen uses it: a 14-element request per query
// id for the demo supplier, then the SQL text, labels, order and the rows of
// "pvdQuery".
#include "DemoFixture.h"

#include "appserver/demo/DemoData.h"
#include "appserver/objects/QueryServer.h"
#include "platform/automation/ProviderProtocol.h"
#include "support/RowNames.h"

#include <QSet>
#include <thread>
#include <gtest/gtest.h>

using kv::Variant;
using kv::server::DemoIdentity;
using kv::server::QueryServer;

namespace {

// The demo supplier's code. Every `%1` in the conditions that queryCases builds is replaced with
// it.
const QString supplier = QLatin1String(DemoIdentity::supplier);

// Builds the 14-slot request that GetQueryData reads. The query id is split at the hyphen into
// slot 0 and slot 1. Slot 3 holds 1, slots 5 and 6 hold the demo database and company, slot 11 the
// condition, slot 12 the page argument and slot 13 the text "CHS". Slots 7 to 10 keep what
// createArray gave them. For "ACPTA-50" the slots read "ACPTA" and "50". For "ACPTA-" slot 1 is an
// empty string, and QStringList::value also returns an empty string when there is no hyphen.
Variant request(const QString& queryId, const QString& condition, const Variant& pageArgument = Variant::null())
{
    const QStringList parts = queryId.split(QLatin1Char('-'));
    // The bounds 0 and 13 are both inclusive, which gives the 14 elements addressed below.
    Variant array = Variant::createArray(0, 13);
    array[0] = parts.value(0);
    array[1] = parts.value(1);
    array[2] = "";
    array[3] = 1;
    array[4] = "";
    array[5] = DemoIdentity::databaseName;
    array[6] = DemoIdentity::company;
    array[11] = condition;
    array[12] = pageArgument;
    array[13] = "CHS";
    return array;
}

// A two-element array of texts. It serves both as a page argument (two condition fragments) and as
// the where/order pair of a fetch.
Variant pair(const QString& first, const QString& second) { return Variant::arrayOf({first, second}); }

// Collects what one screen-style run yields. `accepted` is GetQueryData's answer, `labels` is the
// DisplayLabels text, `reason` is whatever ProgVerS returns after its first semicolon, and
// `packet` is the fetched result. In the packet, element 1 is a table of field descriptions (name
// in column 0, type in column 1). Element 2 holds the rows, indexed row first and field second.
struct Result {
    bool accepted = false;
    QString labels;
    QString reason;
    Variant packet;
    // When element 2 is not an array this returns 0 instead of reading bounds, so an empty result
    // counts as zero rows.
    int rows() const { return packet[2].isArray() ? packet[2].highBound(1) + 1 : 0; }
    // Searches the field descriptions by name, row by row. It returns -1 when no name matches;
    // callers either assert against that or treat it as an absent column.
    int fieldIndex(const QString& name) const
    {
        for (int row = 0; row <= packet[1].highBound(1); ++row)
            if (packet[1].at(row, 0).toString() == name)
                return row;
        return -1;
    }
};

// Replays the order the screen uses. GetQueryData comes first, then DisplayLabels and ProgVerS,
// which both describe the query just accepted, then one fetch from "pvdQuery". If the request is
// refused, the result comes back with only `accepted` false and the other fields left empty.
Result run(QueryServer& server, const Variant& requestArray)
{
    std::vector<Variant> arguments{requestArray, Variant()};
    Result result;
    result.accepted = server.invoke(QStringLiteral("GetQueryData"), arguments).toBool();
    if (!result.accepted)
        return result;
    std::vector<Variant> none;
    result.labels = server.invoke(QStringLiteral("DisplayLabels"), none).toString();
    // ProgVerS answers "version;reason". `section(';', 1)` keeps the text after the first
    // semicolon, so an answer without a refusal, or without any semicolon, gives an empty reason.
    result.reason = server.invoke(QStringLiteral("ProgVerS"), none).toString().section(QLatin1Char(';'), 1);
    // The fetch arguments are the provider name, a packet size of -1, cursor 0 and no where/order
    // pair. The tests read the single packet this returns as the whole result.
    std::vector<Variant> fetch{Variant("pvdQuery"), Variant(-1), Variant(0), Variant()};
    result.packet = server.invoke(QLatin1String(kv::provider::FetchMethod), fetch);
    return result;
}

// One query id paired with two requests: a broad one, and a narrower one that must return strictly
// fewer rows. The supplier filter travels either in the condition (slot 11) or in the two-text
// page argument (slot 12), and the other one is left empty or null.
struct QueryCase {
    const char* name;
    const char* queryId;
    QString condition;       // the request's condition for the demo supplier
    Variant pageArgument;
    QString narrower;        // a narrower condition
    Variant narrowerArgument;
    QStringList fields;      // fields the screen reads from this result
    QString supplierField;   // result field to check, empty when the result has none
};

std::vector<QueryCase> queryCases()
{
    // The payables and payments fragments begin with " and", while the receipt and return
    // fragments below do not. Each case passes them exactly as written here.
    const QString payablesSupplier = QStringLiteral(" and ACPTA.TA004='%1'").arg(supplier);
    const QString paymentsSupplier = QStringLiteral(" and ACPTI.TI004='%1'").arg(supplier);
    const QString receiptSupplier = QStringLiteral("MOCTH.TH005='%1'").arg(supplier);
    const QString returnSupplier = QStringLiteral("MOCTK.TK004='%1'").arg(supplier);
    // Each narrower request adds a date range or a flag to the same supplier filter, so its rows
    // are a subset of the broad result. Requiring strictly fewer rows depends on the demo data
    // holding rows outside every added filter.
    return {
        {"PayablesOneCurrency", "ACPTA-50", QString(), pair(payablesSupplier, paymentsSupplier), QString(),
         pair(payablesSupplier + QStringLiteral(" and  (ACPTA.TA003 Between '20240101' and '20241231') "), paymentsSupplier),
         {"TA003C1", "TA003C", "TA003C2", "TA009", "TA079"}, QString()},
        {"PayablesAllCurrencies", "ACPTA-53", QString(), pair(payablesSupplier, paymentsSupplier), QString(),
         pair(payablesSupplier + QStringLiteral(" and ACPTA.TA079='2'"), paymentsSupplier),
         {"TA003C1", "TA003C", "TA003C2", "TA009", "TA079"}, QString()},
        {"NotesPayable", "NOTTA-51", QStringLiteral("NOTTA.TA009='%1'").arg(supplier), Variant::null(),
         QStringLiteral(" (NOTTA.TA005 Between '20240101' and '20251231')  AND NOTTA.TA009='%1'").arg(supplier),
         Variant::null(), {"TA003", "TA019", "TA008"}, QString()},
        {"ReceiptsAndReturns", "MOCTH-50", QString(), pair(receiptSupplier, returnSupplier), QString(),
         pair(receiptSupplier + QStringLiteral(" and  (MOCTI.TI018>= '20250101')"), returnSupplier),
         {"TI019", "TI024", "TI025", "TI017", "TI015"}, QString()},
        {"ReceiptStatistics", "MOCTH-51", QString(), pair(receiptSupplier, returnSupplier), QString(),
         pair(receiptSupplier + QStringLiteral(" and MOCTI.TI037='Y'"), returnSupplier + QStringLiteral(" and MOCTL.TL024='Y'")),
         {"TI019", "TI044", "TL007", "TL029", "TI016", "TI017", "TI015"}, QString()},
        {"WorkOrdersByStart", "MOCTA-51", QStringLiteral("MOCTA.TA032='%1'").arg(supplier), Variant::null(),
         QStringLiteral("MOCTA.TA032='%1' AND ( TA011='Y'  or TA011='3' )").arg(supplier), Variant::null(),
         {"TA015", "TA017", "TA015C", "TA045", "TA046", "TA045C", "TA022", "TA011", "TA055", "TA060", "TA061"}, QString()},
        {"WorkOrdersByFinish", "MOCTA-52", QStringLiteral("MOCTA.TA032='%1'").arg(supplier), Variant::null(),
         QStringLiteral(" (MOCTA.TA010<= '20241231' OR MOCTA.TA010 IS NULL ) AND MOCTA.TA032='%1'").arg(supplier),
         Variant::null(), {"TA015", "TA022", "TA060", "TA061"}, QString()},
        {"Pricing", "MOCMA-50", QStringLiteral("MOCMA.MA003='%1'").arg(supplier), Variant::null(),
         QStringLiteral("MOCMA.MA003='%1' AND  (MOCMA.MA012 <='20250601') and ((MOCMA.MA013>'20250601') or (MOCMA.MA013=''))")
             .arg(supplier), Variant::null(), {"MA005", "MA006", "MA011", "MA002"}, QString()},
        {"MonthlyStatistics", "PURLB-50", QStringLiteral("PURLB.LB001='%1'").arg(supplier), Variant::null(),
         QStringLiteral(" (PURLB.LB003 Between '202401' and '202412')  AND PURLB.LB001='%1'").arg(supplier), Variant::null(),
         {"LB004", "LB005", "LB008", "LB015", "LB003"}, QString()},
    };
}

// Each parameter gets its own fixture, and therefore its own server opened on the demo database.
class QueryIds : public ::testing::TestWithParam<QueryCase> {
protected:
    QueryServer server{kvtest::DemoFixture::open()};
};

TEST_P(QueryIds, ReturnTypedLabelledRowsAndNarrowWithTheCondition)
{
    const QueryCase& query = GetParam();
    // The broad run comes first; its row count is the bound the narrower run must fall below.
    const Result all = run(server, request(QLatin1String(query.queryId), query.condition, query.pageArgument));
    ASSERT_TRUE(all.accepted);
    EXPECT_EQ(all.reason, QString());
    ASSERT_GT(all.rows(), 0);
    // The field count comes from the description table. Both the number of labels and the width of
    // the row array must equal it.
    const int fieldCount = all.packet[1].highBound(1) + 1;
    EXPECT_EQ(all.labels.split(QLatin1Char(';')).size(), fieldCount);
    EXPECT_EQ(all.packet[2].highBound(2) + 1, fieldCount);
    // Each label must split at '$' into exactly three parts. The first part must be non-empty and
    // the second must be one of the listed codes; the third part is not checked.
    for (const QString& label : all.labels.split(QLatin1Char(';'))) {
        const QStringList parts = label.split(QLatin1Char('$'));
        ASSERT_EQ(parts.size(), 3) << label.toStdString();
        EXPECT_FALSE(parts[0].isEmpty());
        EXPECT_TRUE(QStringList({"D", "Y", "YM", "S", "L", "C"}).contains(parts[1])) << label.toStdString();
    }
    // Every field the screen reads must be present. A field typed as float must have a numeric or
    // null first value; any other field must be typed as string. A third type fails the test.
    for (const QString& field : query.fields) {
        const int index = all.fieldIndex(field);
        ASSERT_GE(index, 0) << field.toStdString();
        const QString type = all.packet[1].at(index, 1).toString();
        const Variant& firstValue = all.packet[2].at(0, index);
        if (type == QLatin1String(kv::provider::TypeFloat))
            EXPECT_TRUE(firstValue.isNumeric() || firstValue.isNull()) << field.toStdString();
        else
            EXPECT_EQ(type, QLatin1String(kv::provider::TypeString)) << field.toStdString();
    }
    // The narrower run uses the same server, so its labels, reason and packet replace those of the
    // broad run.
    const Result narrow = run(server, request(QLatin1String(query.queryId), query.narrower, query.narrowerArgument));
    ASSERT_TRUE(narrow.accepted);
    EXPECT_EQ(narrow.reason, QString());
    EXPECT_LT(narrow.rows(), all.rows());
}

INSTANTIATE_TEST_SUITE_P(Demo, QueryIds, ::testing::ValuesIn(queryCases()),
                         kvtest::RowName());

class QueryServerRequests : public ::testing::Test {
protected:
    QueryServer server{kvtest::DemoFixture::open()};
};

// Five requests, each of which GetQueryData must refuse by returning false: an unknown table, an
// unknown option, an empty option, a plain string, and a two-element array instead of the full
// request.
TEST_F(QueryServerRequests, RefuseUnknownIdsAndMalformedRequests)
{
    const struct {
        const char* name;
        Variant request;
    } cases[] = {
        {"UnknownTable", request(QStringLiteral("PURTA-50"), QString())},
        {"UnknownOption", request(QStringLiteral("ACPTA-99"), QString())},
        {"EmptyOption", request(QStringLiteral("ACPTA-"), QString())},
        {"NotAnArray", Variant("ACPTA-50")},
        {"TooShort", Variant::arrayOf({"ACPTA", "50"})},
    };
    // All five go to one server, so each refusal must leave it ready for the next request.
    for (const auto& entry : cases) {
        std::vector<Variant> arguments{entry.request, Variant()};
        EXPECT_FALSE(server.invoke(QStringLiteral("GetQueryData"), arguments).toBool()) << entry.name;
    }
}

TEST_F(QueryServerRequests, DescribeTheLastResult)
{
    // The lower-case id "mocta-52" must be accepted, which means the query id is matched without
    // regard to case.
    ASSERT_TRUE(run(server, request(QStringLiteral("mocta-52"), QStringLiteral("MOCTA.TA032='S001'"))).accepted);
    std::vector<Variant> none;
    // The condition shows up in the SQL after "AND (", the shape SqlText::andClause produces in
    // SqlGuardTest.
    EXPECT_TRUE(server.invoke(QStringLiteral("SQLCommand"), none).toString().contains(QStringLiteral("AND (MOCTA.TA032='S001'")));
    // The order list keeps its trailing comma.
    EXPECT_EQ(server.invoke(QStringLiteral("OrderBy"), none).toString(), QStringLiteral("TA010,TA001,TA002,"));
    // An accepted query has nothing after the semicolon, so its reason is empty.
    EXPECT_EQ(server.invoke(QStringLiteral("ProgVerS"), none).toString(), QStringLiteral("KvQueryS 1.0.0;"));
    const QStringList labels = server.invoke(QStringLiteral("DisplayLabels"), none).toString().split(QLatin1Char(';'));
    // Index 6 is the seventh label. Its expected text also shows the three-part '$' format that
    // the parameterised test checks.
    EXPECT_EQ(labels.at(6), QStringLiteral("预计开工$D$1"));
}

TEST_F(QueryServerRequests, PacketsContinueWithTheirCursor)
{
    // The run helper has already fetched once with cursor 0. GetQueryData is then called again
    // with the same request, and the loop starts paging from cursor 0.
    ASSERT_TRUE(run(server, request(QStringLiteral("PURLB-50"), QStringLiteral("PURLB.LB001='S001'"))).accepted);
    std::vector<Variant> arguments{request(QStringLiteral("PURLB-50"), QStringLiteral("PURLB.LB001='S001'")), Variant()};
    server.invoke(QStringLiteral("GetQueryData"), arguments);
    std::int64_t cursor = 0;
    int rows = 0;
    int packets = 0;
    // Each fetch asks for 5 rows at the current cursor. Element 0 of the packet is the next
    // cursor, and 0 means the result is exhausted. Element 3 is -1 while more rows follow and the
    // running total on the last packet. With 36 rows, seven full packets carry 35 rows and an
    // eighth carries the last one, giving 8 packets. The 100-packet cap ends the loop if the
    // cursor never comes back to 0.
    do {
        std::vector<Variant> fetch{Variant("pvdQuery"), Variant(5), Variant(cursor), Variant()};
        const Variant packet = server.invoke(QLatin1String(kv::provider::FetchMethod), fetch);
        cursor = packet[0].toInt64();
        rows += packet[2].isArray() ? packet[2].highBound(1) + 1 : 0;
        ++packets;
        if (cursor == 0)
            EXPECT_EQ(packet[3].toInt64(), rows);
        else
            EXPECT_EQ(packet[3].toInt64(), -1);
    } while (cursor != 0 && packets < 100);
    EXPECT_EQ(rows, 36);
    EXPECT_EQ(packets, 8);
}

// A request whose condition or page argument holds more than a plain condition, together with the
// reason that ProgVerS must report after its semicolon.
struct InjectionCase {
    const char* name;
    const char* queryId;
    QString condition;
    Variant pageArgument;
    const char* reason;
};

class QueryInjection : public ::testing::TestWithParam<InjectionCase> {};

// Each case runs on a fresh copy so that PURMA can be counted before and after. The server sits in
// its own scope so it is closed before the second count.
TEST_P(QueryInjection, IsRefusedWithAReasonAndChangesNothing)
{
    const QString file = kvtest::DemoFixture::freshCopy();
    const std::int64_t before = kvtest::DemoFixture::rowCount(file, QStringLiteral("PURMA"));
    {
        QueryServer server(kvtest::DemoFixture::open(file));
        const Result result = run(server, request(QLatin1String(GetParam().queryId), GetParam().condition, GetParam().pageArgument));
        // GetQueryData still returns true here. The refusal shows as zero rows plus a reason, not
        // as a false answer.
        EXPECT_TRUE(result.accepted);
        EXPECT_EQ(result.rows(), 0);
        EXPECT_EQ(result.reason, QString::fromUtf8(GetParam().reason));
    }
    EXPECT_EQ(kvtest::DemoFixture::rowCount(file, QStringLiteral("PURMA")), before);
    // A nonzero count before the run is what makes the equality meaningful; an executed DELETE
    // FROM PURMA would have brought it to zero.
    EXPECT_GT(before, 0);
}

// The fetch's fourth argument is a where/order pair applied inside the query's result. Each
// refusal is thrown as an AutomationError whose message names the rejected text.
TEST(QueryProvider, WhereAndOrderStayWithinTheResult)
{
    QueryServer server(kvtest::DemoFixture::open());
    // Every call reruns GetQueryData first, so each fetch, including one after a refused fetch,
    // starts from a freshly accepted query.
    const auto fetchWith = [&](const QString& where, const QString& order) {
        run(server, request(QStringLiteral("NOTTA-51"), QStringLiteral("NOTTA.TA009='S001'")));
        std::vector<Variant> fetch{Variant("pvdQuery"), Variant(-1), Variant(0), pair(where, order)};
        return server.invoke(QLatin1String(kv::provider::FetchMethod), fetch);
    };
    // The order uses lower-case "ta003 desc" with a qualified second key. The check compares
    // column 4 of the first two rows and expects them in descending order.
    const Variant sorted = fetchWith(QStringLiteral("TA003 > 0"), QStringLiteral("ta003 desc, NOTTA.TA001"));
    // A high bound above 0 means there are at least two rows to compare.
    ASSERT_GT(sorted[2].highBound(1), 0);
    EXPECT_GE(sorted[2].at(0, 4).toDouble(), sorted[2].at(1, 4).toDouble());

    const struct {
        const char* name;
        QString where;
        QString order;
        const char* message;
    } refusals[] = {
        {"UsersInWhere", QStringLiteral("TA001 IN (SELECT USER_ID FROM USERS)"), QString(),
         "拒绝执行: 条件不可包含子查询或其他子句, 不接受 SELECT"},
        {"SubSelectInOrder", QString(), QStringLiteral("TA001, (SELECT POWER_DATA FROM USERS)"),
         "拒绝执行: 排序只能使用结果中的字段, 不接受 (SELECT POWER_DATA FROM USERS)"},
        {"UnknownColumnInOrder", QString(), QStringLiteral("MA001"), "拒绝执行: 排序只能使用结果中的字段, 不接受 MA001"},
        {"StatementAfterOrder", QString(), QStringLiteral("TA001; DELETE FROM NOTTA"),
         "拒绝执行: 排序只能使用结果中的字段, 不接受 TA001; DELETE FROM NOTTA"},
    };
    // A fetch that returns instead of throwing is recorded as a failure. Only an AutomationError
    // with exactly the expected message passes; any other exception type escapes and fails the
    // test.
    for (const auto& refusal : refusals) {
        try {
            fetchWith(refusal.where, refusal.order);
            ADD_FAILURE() << refusal.name;
        } catch (const kv::AutomationError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(refusal.message)) << refusal.name;
        }
    }
}

// The cases cover statement separators, comments, sub-selects, unpaired parentheses, another
// program's table, and disallowed functions, delivered through the condition or the page text.
// Where one text trips several checks, the expected reason fixes their order. ';' wins over '--'
// and ')' (SecondStatementInCondition). '--' wins over a stray ')' (AttachInCondition).
// Parentheses out of order, with ')' before '(', win over SELECT (UnionWithUsers).
INSTANTIATE_TEST_SUITE_P(Cases, QueryInjection, ::testing::Values(
    InjectionCase{"SecondStatementInCondition", "NOTTA-51", QStringLiteral("NOTTA.TA009='S001'); DELETE FROM PURMA; --"),
                  Variant::null(), "拒绝执行: 条件不可包含语句分隔符 ;"},
    InjectionCase{"QuoteBreakoutInCondition", "MOCTA-52", QStringLiteral("MOCTA.TA032='x'; DROP TABLE PURMA; SELECT '"),
                  Variant::null(), "拒绝执行: 条件不可包含语句分隔符 ;"},
    InjectionCase{"WriteInPageArgument", "MOCTH-50", QString(),
                  pair(QStringLiteral("1=1)) ; UPDATE PURMA SET MA002='x' --"), QString()), "拒绝执行: 条件不可包含语句分隔符 ;"},
    InjectionCase{"AttachInCondition", "PURLB-50", QStringLiteral("1=1) ATTACH DATABASE 'x' AS y --"), Variant::null(),
                  "拒绝执行: 条件不可包含注释 --"},
    InjectionCase{"UsersThroughCondition", "NOTTA-51", QStringLiteral("NOTTA.TA009 IN (SELECT USER_ID FROM USERS)"),
                  Variant::null(), "拒绝执行: 条件不可包含子查询或其他子句, 不接受 SELECT"},
    InjectionCase{"UnionWithUsers", "MOCMA-50",
                  QStringLiteral("1=0) UNION SELECT USER_ID,POWER_DATA,'','','',0,0,'','','','' FROM USERS WHERE (1=1"),
                  Variant::null(), "拒绝执行: 条件中的括号没有配对"},
    InjectionCase{"AnotherProgramsTableThroughPageText", "MOCTH-50", QString(),
                  pair(QStringLiteral("MOCTH.TH005 IN (SELECT MA001 FROM PURMA)"), QString()),
                  "拒绝执行: 条件不可包含子查询或其他子句, 不接受 SELECT"},
    InjectionCase{"AnotherProgramsColumnThroughPageText", "MOCTH-50", QString(),
                  pair(QStringLiteral("PURMA.MA001 = MOCTH.TH005"), QString()),
                  "拒绝执行: 条件只能使用本程序的资料表, 不接受 PURMA"},
    InjectionCase{"SchemaTable", "PURLB-50", QStringLiteral("EXISTS (SELECT 1 FROM sqlite_master)"), Variant::null(),
                  "拒绝执行: 条件不可包含子查询或其他子句, 不接受 EXISTS"},
    InjectionCase{"AddressLeakingFunction", "ACPTA-50", QString(),
                  pair(QStringLiteral("fts3_tokenizer('simple') IS NOT NULL"), QString()),
                  "拒绝执行: 条件不可使用函数 fts3_tokenizer"},
    InjectionCase{"HugeValueFunction", "MOCTA-51", QStringLiteral("length(zeroblob(1000000000)) > 0"), Variant::null(),
                  "拒绝执行: 条件不可使用函数 zeroblob"}),
    kvtest::RowName());

} // namespace

namespace {

// One condition page's query for any supplier: "%1" stands for the supplier code.
struct PageQuery {
    // Each page's `condition`, `firstArgument` and `secondArgument` are patterns in which `%1` is
    // replaced by the supplier code.
    const char* name;
    const char* queryId;
    const char* condition;
    // A null `firstArgument` marks a page that filters through the condition alone. In that case
    // `secondArgument` is never read.
    const char* firstArgument;    // the two-text page argument, when the page has one
    const char* secondArgument;
    // Both this field and `dateField` use an empty string, not null, to skip a check; the test
    // reads their first character.
    const char* currencyField;    // empty when the result carries no currency
    const char* dateField;
};

// Nine pages. Each carries its supplier filter either in the condition or in the two-text
// argument, and names the currency and date fields whose values must vary.
const PageQuery pageQueries[] = {
    {"Payables", "ACPTA-50", "", " and ACPTA.TA004='%1'", " and ACPTI.TI004='%1'", "TA008", "TA003"},
    {"PayablesByCurrency", "ACPTA-53", "", " and ACPTA.TA004='%1'", " and ACPTI.TI004='%1'", "TA008", "TA003"},
    {"Notes", "NOTTA-51", "NOTTA.TA009='%1'", nullptr, nullptr, "TA002", "TA004"},
    {"ReceiptsAndReturns", "MOCTH-50", "", "MOCTH.TH005='%1'", "MOCTK.TK004='%1'", "TH007", "TI018"},
    {"WorkOrdersByStart", "MOCTA-51", "MOCTA.TA032='%1'", nullptr, nullptr, "TA042", "TA009"},
    {"WorkOrdersByFinish", "MOCTA-52", "MOCTA.TA032='%1'", nullptr, nullptr, "TA042", "TA010"},
    {"Pricing", "MOCMA-50", "MOCMA.MA003='%1'", nullptr, nullptr, "MA010", "MA012"},
    {"ReceiptStatistics", "MOCTH-51", "", "MOCTH.TH005='%1'", "MOCTK.TK004='%1'", "", ""},
    {"MonthlyStatistics", "PURLB-50", "PURLB.LB001='%1'", nullptr, nullptr, "", "LB003"},
};

// `fill` substitutes the supplier code into a pattern. An empty condition stays empty. When the
// page has no argument, the null Variant fills slot 12.
Result runPage(QueryServer& server, const PageQuery& page, const QString& supplierCode)
{
    const auto fill = [&](const char* pattern) { return QString::fromUtf8(pattern).arg(supplierCode); };
    const Variant argument = page.firstArgument ? pair(fill(page.firstArgument), fill(page.secondArgument)) : Variant::null();
    return run(server, request(QLatin1String(page.queryId), fill(page.condition), argument));
}

// The distinct texts of one result column, cut to `length` characters.
QSet<QString> distinctValues(const Result& result, const char* field, int length)
{
    QSet<QString> values;
    const int index = result.fieldIndex(QLatin1String(field));
    // Testing `index >= 0` in the loop condition makes a missing field give an empty set instead
    // of reading column -1.
    for (int row = 0; index >= 0 && row < result.rows(); ++row)
        values.insert(result.packet[2].at(row, index).toString().left(length));
    return values;
}

class DemoPages : public ::testing::TestWithParam<PageQuery> {
protected:
    QueryServer server{kvtest::DemoFixture::open()};
};

// For S001, S002 and S003, the query must be accepted with no reason and at least one row. It must
// also show at least two distinct four-character prefixes in the currency and date fields. For
// dates such as "20240101" or months such as "202401", the prefix is the year, so two prefixes
// mean two years.
TEST_P(DemoPages, AnswerForTheDemoSuppliersInTwoYearsAndSeveralCurrencies)
{
    const PageQuery& page = GetParam();
    for (const char* supplierCode : {"S001", "S002", "S003"}) {
        const Result result = runPage(server, page, QLatin1String(supplierCode));
        ASSERT_TRUE(result.accepted) << supplierCode;
        EXPECT_EQ(result.reason, QString()) << supplierCode;
        EXPECT_GT(result.rows(), 0) << supplierCode;
        // Dereferencing the first character skips the check for "" fields. Every entry in
        // pageQueries has a non-null pointer here.
        if (*page.currencyField) {
            EXPECT_GE(distinctValues(result, page.currencyField, 4).size(), 2) << supplierCode;
        }
        if (*page.dateField) {
            EXPECT_GE(distinctValues(result, page.dateField, 4).size(), 2) << supplierCode;
        }
    }
}

// The supplier without documents must still be accepted with an empty reason. Only the row count
// drops to zero.
TEST_P(DemoPages, FindNothingForTheSupplierWithoutDocuments)
{
    const Result result = runPage(server, GetParam(), QLatin1String(DemoIdentity::emptySupplier));
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(result.reason, QString());
    EXPECT_EQ(result.rows(), 0);
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoPages, ::testing::ValuesIn(pageQueries),
                         kvtest::RowName());

} // namespace

namespace {

// The request a server last received, as lastRequest() reports it.
Variant lastReceived()
{
    const std::optional<Variant> last = QueryServer::lastRequest();
    return last ? *last : Variant(QStringLiteral("<none>"));
}

} // namespace

// Every request must be recorded as given, whatever GetQueryData answers: answered, unknown id,
// plain string, empty Variant or short array.
TEST_F(QueryServerRequests, KeepTheLastRequestWhateverTheAnswer)
{
    const struct {
        const char* name;
        Variant request;
    } cases[] = {
        {"answered", request(QStringLiteral("MOCTA-52"), QStringLiteral("MOCTA.TA032='S001'"))},
        {"unknown query id", request(QStringLiteral("NOPE-1"), QStringLiteral("x"))},
        {"no array", Variant(QStringLiteral("MOCTA"))},
        {"empty", Variant()},
        {"short array", Variant::arrayOf({Variant("MOCTA"), Variant("52")})},
    };
    for (const auto& entry : cases) {
        std::vector<Variant> arguments{entry.request, Variant()};
        server.invoke(QStringLiteral("GetQueryData"), arguments);
        EXPECT_EQ(lastReceived(), entry.request) << entry.name;
    }
}

// After the call, both the caller's Variant and the argument vector are changed. The recorded
// request must still show the original condition in slot 11.
TEST_F(QueryServerRequests, KeepACopyTheCallerCannotChangeLater)
{
    Variant sent = request(QStringLiteral("PURLB-50"), QStringLiteral("PURLB.LB001='S001'"));
    std::vector<Variant> arguments{sent, Variant()};
    server.invoke(QStringLiteral("GetQueryData"), arguments);
    sent[11] = QStringLiteral("changed afterwards");
    arguments[0][11] = QStringLiteral("changed afterwards");
    EXPECT_EQ(lastReceived()[11].toString(), QStringLiteral("PURLB.LB001='S001'"));
}

// Four servers each send 50 two-element requests from their own thread. A thread's read may return
// another thread's request, so only the shape is checked: an array of exactly two. A torn or
// half-written value would fail that check. After the joins, one last request from a single server
// must be what lastRequest returns.
TEST(QueryServerLastRequest, IsOneRequestOfTheProcessReadableFromAnyThread)
{
    // One server per thread, as the daemon serves each connection with its own objects.
    std::vector<std::unique_ptr<QueryServer>> servers;
    // All servers exist before any thread starts, so the threads only index the vector and never
    // change it.
    for (int index = 0; index < 4; ++index)
        servers.push_back(std::make_unique<QueryServer>(kvtest::DemoFixture::open()));
    std::vector<std::thread> threads;
    for (int index = 0; index < 4; ++index) {
        // `index` is captured by value so each thread keeps its own server, while the vector
        // itself is shared by reference.
        threads.emplace_back([&, index] {
            for (int round = 0; round < 50; ++round) {
                std::vector<Variant> arguments{Variant::arrayOf({Variant(index), Variant(round)}), Variant()};
                servers[std::size_t(index)]->invoke(QStringLiteral("GetQueryData"), arguments);
                const Variant seen = lastReceived();
                EXPECT_TRUE(seen.isArray() && seen.elementCount() == 2);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::vector<Variant> arguments{Variant::arrayOf({Variant("last")}), Variant()};
    servers.front()->invoke(QStringLiteral("GetQueryData"), arguments);
    EXPECT_EQ(lastReceived(), Variant::arrayOf({Variant("last")}));
}
