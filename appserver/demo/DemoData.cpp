/*
 * Seeds a database with a demo company: system and program settings, master data, and generated
 * documents for a set of subcontract suppliers. A fixed-seed Random drives every generated value,
 * so a fill with the same standard library writes the same rows each time. Each TableWriter
 * prepares one INSERT OR REPLACE into one table, and withAudit, join and audit append the same
 * trailing audit columns and values to most rows. DemoData::fill writes everything in one
 * transaction when the company is absent; otherwise it runs DemoData::update, which moves an older
 * demo company forward. The addBulk methods add many rows for the bulk supplier.
 */
#include "appserver/demo/DemoData.h"

#include "appserver/database/Database.h"

#include <QDate>
#include <QFileInfo>
#include <QStringList>
#include <memory>
#include <random>
#include <cmath>

namespace kv::server {
namespace {

// The inquiry's names in English and in traditional script (Taiwan's terms), as
// the program table gives them to English and traditional-Chinese clients.
const char* const programEnglishName = "Subcontract supplier inquiry";
const char* const programTraditionalName = "託外廠商資料查詢";

// Writes rows into one table through one prepared statement.
class TableWriter {
public:
    // Derives one placeholder per comma-separated column, so "A,B,C" prepares "INSERT OR REPLACE
    // INTO t (A,B,C) VALUES (?,?,?)". Every later add must pass exactly that many values in the
    // same order.
    TableWriter(Database& database, const char* table, const QString& columns)
    {
        // An empty column string still splits into one part, so it yields one placeholder.
        const int count = int(columns.split(QLatin1Char(',')).size());
        QStringList marks;
        for (int index = 0; index < count; ++index)
            marks << QStringLiteral("?");
        statement_ = database.prepareWrite(QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                                               .arg(QLatin1String(table), columns, marks.join(QLatin1Char(','))));
    }
    // Runs the prepared statement once per row. Because it is INSERT OR REPLACE, a row whose key
    // already exists overwrites that row instead of adding one.
    void add(const std::vector<Variant>& values) { statement_->run(values); }

private:
    std::unique_ptr<WriteStatement> statement_;
};

// Wraps one Mersenne Twister. Every value a fill writes depends on the seed and on the exact order
// of calls, so adding, removing or reordering a draw shifts all later data.
class Random {
public:
    explicit Random(unsigned seed) : engine_(seed) {}
    // Both bounds are inclusive, so between(1, 4) can return 4. Low must not exceed high.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    // Draws a uniform real in [low, high) and rounds it to the given number of decimals. For
    // example, 12.3456 with decimals 2 becomes round(1234.56) / 100 = 12.35, and with decimals 0
    // the result is a whole number.
    double amount(double low, double high, int decimals)
    {
        const double value = std::uniform_real_distribution<double>(low, high)(engine_);
        const double scale = std::pow(10.0, decimals);
        return std::round(value * scale) / scale;
    }
    // Returns a reference to a uniformly chosen element. The list must not be empty, because
    // between(0, -1) has no valid range.
    template <typename List>
    auto pick(const List& list) -> decltype(list[0]) { return list[between(0, int(std::size(list)) - 1)]; }

private:
    std::mt19937 engine_;
};

// The window for random document dates, and the base date for bulk rows and monthly statistics.
const QDate firstDay(2023, 1, 1);
const QDate lastDay(2025, 12, 31);

// Dates are stored as eight-digit text, so string comparison orders them like the dates
// themselves.
QString dateText(const QDate& date) { return date.toString(QStringLiteral("yyyyMMdd")); }
// Picks any day from firstDay to lastDay inclusive.
QString randomDate(Random& random) { return dateText(firstDay.addDays(random.between(0, int(firstDay.daysTo(lastDay))))); }
// Left-pads the number with zeros to at least width digits after the prefix. code("S", 1, 3) gives
// "S001" and code("A1-", 150, 5) gives "A1-00150". A number longer than the width is not cut.
QString code(const char* prefix, int number, int width)
{
    return QLatin1String(prefix) + QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

// Mirrors one currency master row. Price and money are the unit-price and amount decimal counts
// (the CMSMF lookup labels MF003 and MF004 so), and the generators round to them. UnitCost and
// costAmount go to MF005 and MF006, and rate goes to MF007.
struct Currency {
    const char* code;
    const char* name;
    int price, money, unitCost, costAmount;
    double rate;
};
// The order matters: tradeCurrency, the bulk methods and the second-currency list in fillDocuments
// pick entries by index.
const Currency currencies[] = {
    {"RMB", "人民币", 4, 2, 4, 2, 1.0},
    {"USD", "美元", 4, 2, 4, 2, 7.12},
    {"JPY", "日元", 2, 0, 2, 0, 0.048},
    {"EUR", "欧元", 4, 2, 4, 2, 7.78},
    {"HKD", "港币", 3, 2, 3, 2, 0.91},
    {"TWD", "新台币", 2, 0, 2, 0, 0.22},
};

const char* cities[] = {"苏州", "昆山", "宁波", "东莞", "佛山", "无锡", "常州", "嘉兴", "温州", "台州"};
const char* trades[] = {"精密五金", "电子", "塑胶", "模具", "表面处理", "机械加工", "包装材料", "线材", "铸造", "热处理"};
const char* surnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "周", "吴", "徐", "孙"};
const char* givenNames[] = {"伟", "芳", "娜", "敏", "静", "磊", "强", "军", "洋", "勇", "艳", "杰"};
const char* itemNames[] = {"轴承座", "齿轮", "连接器", "外壳", "支架", "螺丝", "弹簧", "垫片", "电路板", "线束",
                           "铝型材", "法兰", "密封圈", "马达座", "散热片"};
const char* itemSpecs[] = {"M6x20", "φ12", "A型", "B型", "标准", "加厚", "2.0mm", "黑色", "304不锈钢", "镀锌"};
const char* processes[][2] = {{"P01", "车削"}, {"P02", "铣削"}, {"P03", "电镀"}, {"P04", "喷涂"},
                              {"P05", "热处理"}, {"P06", "组装"}, {"P07", "焊接"}, {"P08", "冲压"}};
// "Y" appears three times, so a pick returns "Y" with probability 3/5.
const char* statuses[] = {"Y", "Y", "Y", "N", "V"};
const int supplierCount = 40;
const int itemCount = 150;

// Supplier indices start at 0, so index 0 is "S001" and index 39 is "S040".
QString supplierCode(int index) { return code("S", index + 1, 3); }
QString itemCode(int index) { return code("A1-", index + 1, 5); }

// The seven values match the seven names in auditColumns, position for position, with the given
// date as the creation date and an empty modifier.
std::vector<Variant> audit(const QString& date)
{
    return {Variant(DemoIdentity::company), Variant(DemoIdentity::user), Variant("G01"), Variant(date),
            Variant(""), Variant(""), Variant(1)};
}
const char* auditColumns = "COMPANY,CREATOR,USR_GROUP,CREATE_DATE,MODIFIER,MODI_DATE,FLAG";
QString withAudit(const char* columns) { return QLatin1String(columns) + QLatin1Char(',') + QLatin1String(auditColumns); }
// Takes values by copy so a braced row list can be extended and returned without touching the
// caller's data.
std::vector<Variant> join(std::vector<Variant> values, const std::vector<Variant>& more)
{
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

// The settlement note of a supplier ("UDF02"), as its computed-field definition
// gives it from the trade currency.
const char* settlementExpression = "'以' || MA021 || '结算'";
// Builds the same text that settlementExpression computes, so a freshly written supplier already
// holds what the definition would produce. For example, "USD" gives "以USD结算".
QString settlementNote(const QString& currency)
{
    return QStringLiteral("以") + currency + QStringLiteral("结算");
}

// The settlement note's definition (recomputed whenever the trade currency
// changes) and its labels.
void writeSettlementDefinition(Database& database)
{
    // INSERT OR REPLACE lets updateComputedFields call this again on an existing database without
    // duplicating the head, line or label rows.
    TableWriter computed(database, "ADMTK", QStringLiteral("TK001,TK002,TK003"));
    computed.add({"UDF-SETTLE", "结算说明", "Y"});
    TableWriter computedLines(database, "ADMTL",
        QStringLiteral("TL001,TL002,TL003,TL004,TL005,TL006,TL010,TL011,TL012,TL013"));
    // The line ties the field UDF02 to MA021 as its input and to settlementExpression as its
    // formula.
    computedLines.add({"UDF-SETTLE", "0001", DemoIdentity::program, "结算说明", "Z01", "UDF02", "Y", 2, "MA021",
                       settlementExpression});
    TableWriter labels(database, "ADMMD", QStringLiteral("MD001,MD002,MD003,MD004"));
    labels.add({"PURMA", "UDF02", "CHS", "结算说明"});
    labels.add({"PURMA", "UDF02", "ENU", "Settlement note"});
}

// The inquiry's colour conditions (the first that holds colours a row): grade C
// suppliers, suppliers without a transaction in the last half year, and those
// that refuse partial deliveries in red on red, which the client shows with the
// text in the complement so it stays readable; the grade's edit on the head page
// shows a grade C in red.
void writeColourDefinition(Database& database)
{
    TableWriter colours(database, "ADMNH", QStringLiteral("NH001,NH002,NH003"));
    // Keyed by the inquiry program, so rewriting it replaces the company's current colour
    // definition.
    colours.add({DemoIdentity::program, "委外供应商颜色", DemoData::colourDefinition()});
}

// The demo user has colour management switched on (off is every other user's default).
void writeColourSetting(Database& database)
{
    TableWriter settings(database, "USERSET", QStringLiteral("COMPANY,USER_ID,PROGRAM,SETKEY,VALUE"));
    settings.add({DemoIdentity::company, DemoIdentity::user, DemoIdentity::program, "InputSettings003",
                  "<InputSettings003><IsColorManage>True</IsColorManage></InputSettings003>"});
}

// Writes the company, users, parameters, program registry, drill-down links, report formats,
// computed-field definitions, server query settings, colours, precision entries, lookups, labels
// and the message catalogue. None of these values come from Random.
void fillSystem(Database& database)
{
    TableWriter companies(database, "COMPANIES", QStringLiteral("COMPANY,DBNAME,NAME"));
    companies.add({DemoIdentity::company, DemoIdentity::databaseName, "江南精工示范有限公司"});

    TableWriter users(database, "USERS", QStringLiteral("USER_ID,USER_NAME,USER_GROUP,EX_POWER,GROUP_LIST,POWER_DATA"));
    users.add({DemoIdentity::user, "系统管理员", "G01", "", "G01", "0,Y,N,YYYYYYYYYYYY,YYYYYYY,YYYYYYY"});
    users.add({DemoIdentity::restrictedUser, "张伟", "G02", "", "G02", "0,N,N,YYYYYYNNYYYY,YYYYYYY,NNNNNNN"});

    TableWriter parameters(database, "SYSPARAM", QStringLiteral("COMPANY,PARAM,VALUE"));
    const char* values[][2] = {{"SYS001", "1"}, {"SYS002", "/"}, {"SYS003", "RMB"}, {"SYS024", "N"},
        {"sys040", "Y"}, {"sys044", "Y"}, {"SYS053", "Y"}, {"SYS054", "Y"}, {"SYS055", "N"}, {"SYS056", "N"},
        {"SYS060", "N"}, {"sys068", "4"}, {"SYS069", "N"}, {"sys079", "Y"}, {"SYS150", "Y"}, {"SYS151", "500"},
        {"SYS174", "N"}, {"KVT002", "江南精工"}, {"MAX_RECORD", "40"}, {"BaseLimited", "N"}};
    for (const auto& value : values)
        parameters.add({DemoIdentity::company, value[0], value[1]});

    TableWriter programs(database, "ADMMB",
        QStringLiteral("MB001,MB002,MB003,MB004,MB005,MB006,MB007,MB008,MB009,MB010,MB011,MB012,MB013"));
    // MB011 and MB012 receive the English and traditional names, the same two columns
    // DemoData::update rewrites on later runs.
    programs.add({DemoIdentity::program, "委外供应商信息查询", "", "PUR", "Q", "", "", "", "N", "Q",
                  programEnglishName, programTraditionalName, ""});
    programs.add({"MOCI06", "委外进货单建立作业", "", "MOC", "I", "", "", "", "N", "W",
                  "Subcontract Receipt", "委外進貨單建立作業", ""});

    programs.add({"PURI01", "厂商信息建立作业", "", "PUR", "I", "", "", "", "N", "W",
                  "Supplier Maintenance", "廠商資訊建立作業", ""});
    programs.add({"CMSI21", "付款条件建立作业", "", "CMS", "I", "", "", "", "N", "W",
                  "Payment Terms Maintenance", "付款條件建立作業", ""});

    // The supplier code opens the supplier's master and its receipts; the
    // payment condition opens the condition's own program.
    TableWriter links(database, "ADMMR", QStringLiteral("MR001,MR002,MR003,MR004,MR005,MR006,MR007,MR008,MR009,MR010,MR011"));
    // The links are ordered by their last value, 1 to 3.
    links.add({DemoIdentity::program, "PURI01", "厂商信息", "MA001", "", "MA001", 0, 0, "", "", 1});
    links.add({DemoIdentity::program, "MOCI06", "委外进货单", "MA001", "", "TH005", 0, 0, "", "", 2});
    links.add({DemoIdentity::program, "CMSI21", "付款条件", "MA055", "", "NA001", 0, 0, "", "", 3});

    TableWriter formats(database, "WARRANT", QStringLiteral("NT001,NT002,NT003"));
    formats.add({"PURR05-标准格式", "01", ""});
    formats.add({"PURR05-含联系人", "02", ""});
    formats.add({"MOCR06-委外进货单", "01", ""});

    // The company's format document of the inquiry renames one head caption.
    TableWriter documents(database, "ADMFM", QStringLiteral("FM001,FM002,FM003,FM004"));
    documents.add({DemoIdentity::program, DemoIdentity::company, "",
        "<?xml version=\"1.0\" encoding=\"GB2312\"?>"
        "<!--画面格式-->"
        "<MT_User CompanyID=\"KVT01\" ProgID=\"VENQ31\"><Components>"
        "<Component ID=\"lblMA012\"><DisplayLabel>业务负责人</DisplayLabel></Component>"
        "</Components></MT_User>"});

    // Computed fields of the supplier head: the grade of a new supplier, and the
    // settlement note whenever the trade currency changes.
    TableWriter computed(database, "ADMTK", QStringLiteral("TK001,TK002,TK003"));
    // Every supplier row that fillMasters writes already holds "B" in UDF01, matching this field's
    // formula "'B'".
    computed.add({"UDF-GRADE", "新厂商初始等级", "Y"});
    TableWriter computedLines(database, "ADMTL",
        QStringLiteral("TL001,TL002,TL003,TL004,TL005,TL006,TL010,TL011,TL012,TL013"));
    computedLines.add({"UDF-GRADE", "0001", DemoIdentity::program, "新厂商初始等级", "Z01", "UDF01", "Y", 1, "", "'B'"});
    writeSettlementDefinition(database);

    TableWriter serverSettings(database, "PROGSVR", QStringLiteral("PROGRAM,NAME,VALUE"));
    // The M11 query lists the supplier columns that fillMasters writes and adds the payment term
    // text NA003. The LEFT JOIN keeps a supplier whose MA055 has no CMSNA row, with an empty
    // NA003.
    const char* settings[][2] = {{"M11_TABLE", "PURMA"}, {"M11_KEY", "MA001"},
        {"M11_SELECT", "SELECT MA001,MA002,MA012,MA013,MA021,MA022,MA023,MA031,MA032,MA033,MA045,MA055,"
                       "NA003,MA026,MA034,MA035 FROM PURMA LEFT JOIN CMSNA ON NA001=MA055"},
        {"D11_SELECT", ""}, {"D11_KEY", ""}, {"D11_TABLE", ""}, {"H11_KEY", ""}};
    for (const auto& setting : settings)
        serverSettings.add({DemoIdentity::program, setting[0], setting[1]});

    writeColourDefinition(database);
    writeColourSetting(database);

    TableWriter precision(database, "NUMFD", QStringLiteral("FD001,FD002,FD003,FD004"));
    precision.add({"MOCTI", "TI019", 16, 3});
    precision.add({"MOCTI", "TI024", 16, 4});
    precision.add({"ACPTA", "TA029", 16, 4});

    TableWriter lookups(database, "F2LINK", QStringLiteral("LK001,LK002,LK003,LK004,LK005"));
    lookups.add({"CMSMF", "CMSMF", "MF001,MF002,MF003,MF004", "币种,币种名称,单价小数,金额小数", ""});
    lookups.add({"INVMB", "INVMB", "MB001,MB002,MB003,MB004", "品号,品名,规格,单位", ""});
    lookups.add({"CMSMW", "CMSMW", "MW001,MW002", "工艺,工艺名称", ""});
    // The lookup lists only suppliers with MA040='Y', and fillMasters gives every supplier that
    // value.
    lookups.add({"PURMA", "PURMA", "MA001,MA002,MA003", "委外供应商,简称,全名", "MA040='Y'"});

    TableWriter labels(database, "ADMMD", QStringLiteral("MD001,MD002,MD003,MD004"));
    labels.add({"PURMA", "MA026", "CHS", "价格说明"});
    labels.add({"PURMA", "UDF01", "CHS", "初始等级"});
    labels.add({"PURMA", "UDF01", "ENU", "Initial grade"});

    TableWriter messages(database, "MESSAGES", QStringLiteral("KIND,CODE,TEXT"));
    // Each entry is a kind letter, a six-digit code and the message text with %s slots. Kind and
    // code together tell apart entries that share a code, such as "000001".
    const char* catalogue[][3] = {{"E", "000001", "%s 不存在,请重新输入!"}, {"E", "000003", "%s 不可空白!"},
        {"E", "000004", "没有设定作业权限!"}, {"E", "000005", "日期格式错误!"}, {"E", "000032", "%s"},
        {"E", "100253", "没有查看金额的权限!"}, {"E", "100280", "%s 不可大于 %s"}, {"E", "100288", "%s 不可小于 %s"},
        {"E", "200570", "没有任何基础资料权限!"}, {"E", "200571", "以下资料没有权限:%s"},
        {"I", "000001", "版本: %s  服务器: %s"}, {"W", "000001", "查询失败!"}};
    for (const auto& message : catalogue)
        messages.add({message[0], message[1], message[2]});
}

// The currency a supplier trades in.
const Currency& tradeCurrency(int supplierIndex)
{
    // Index i%5==3 trades in USD, else i%7==5 in JPY, else RMB. So index 3 is USD, 12 is JPY
    // (12%5=2, 12%7=5) and 33 is USD. The bulk supplier at index 40 falls to JPY (40%5=0, 40%7=5).
    return supplierIndex % 5 == 3 ? currencies[1] : supplierIndex % 7 == 5 ? currencies[2] : currencies[0];
}

// Writes currencies, payment terms, processes, 150 items and 41 suppliers. Item names and specs,
// and supplier contact names, draw from the shared Random, so this step must run after fillSystem
// and before fillDocuments to keep the generated data the same.
void fillMasters(Database& database, Random& random)
{
    TableWriter currencyTable(database, "CMSMF", withAudit("MF001,MF002,MF003,MF004,MF005,MF006,MF007"));
    for (const Currency& currency : currencies)
        currencyTable.add(join({currency.code, currency.name, currency.price, currency.money, currency.unitCost,
                                currency.costAmount, currency.rate}, audit("20230101")));

    TableWriter terms(database, "CMSNA", withAudit("NA001,NA003,NA004"));
    terms.add(join({"T30", "月结30天", 30}, audit("20230101")));
    terms.add(join({"T60", "月结60天", 60}, audit("20230101")));
    terms.add(join({"T00", "货到付款", 0}, audit("20230101")));

    TableWriter processTable(database, "CMSMW", withAudit("MW001,MW002"));
    for (const auto& process : processes)
        processTable.add(join({process[0], process[1]}, audit("20230101")));

    TableWriter items(database, "INVMB", withAudit("MB001,MB002,MB003,MB004"));
    for (int index = 0; index < itemCount; ++index)
        items.add(join({itemCode(index), QString::fromUtf8(random.pick(itemNames)),
                        QString::fromUtf8(random.pick(itemSpecs)), "PCS"}, audit("20230101")));

    TableWriter suppliers(database, "PURMA", withAudit(
        "MA001,MA002,MA003,MA012,MA013,MA021,MA022,MA023,MA031,MA032,MA033,MA045,MA055,MA026,MA034,MA035,MA040,UDF01,UDF02"));
    const char* grades = "ABC";
    // Runs one extra pass. The last index writes the bulk supplier under
    // DemoIdentity::bulkSupplier, with fixed names, instead of a numbered code.
    for (int index = 0; index < supplierCount + 1; ++index) {
        const bool bulk = index == supplierCount;
        const QString city = QString::fromUtf8(cities[index % std::size(cities)]);
        // Steps the trade once per three suppliers, so indices 0 to 2 share the first trade.
        const QString trade = QString::fromUtf8(trades[(index / 3) % std::size(trades)]);
        const QString shortName = bulk ? QStringLiteral("基准厂商") : city + trade.left(2);
        const QString fullName = bulk ? QStringLiteral("基准测试委外厂商") : city + QStringLiteral("市") + trade + QStringLiteral("有限公司");
        const QString currency = QString::fromLatin1(tradeCurrency(index).code);
        // The supplier without documents has never traded.
        const bool neverTraded = !bulk && supplierCode(index) == QLatin1String(DemoIdentity::emptySupplier);
        // MA031 to MA033 rotate through grades: index 2 gets C, A, B, so every index with i%3==2
        // has MA031 'C', which the colour definition marks. MA045 is "N" when i%4==1. The payment
        // term cycles T30, T60, T00 by i%3. MA035 runs from "05" to "24" via 5+i%20.
        suppliers.add(join({bulk ? QString::fromLatin1(DemoIdentity::bulkSupplier) : supplierCode(index), shortName,
            fullName, QString::fromUtf8(random.pick(surnames)) + QString::fromUtf8(random.pick(givenNames)),
            QString::fromUtf8(random.pick(surnames)) + QString::fromUtf8(random.pick(givenNames)), currency,
            neverTraded ? "" : "20230105", neverTraded ? "" : "20251220",
            QString(QLatin1Char(grades[index % 3])), QString(QLatin1Char(grades[(index + 1) % 3])),
            QString(QLatin1Char(grades[(index + 2) % 3])), index % 4 == 1 ? "N" : "Y",
            index % 3 == 0 ? "T30" : index % 3 == 1 ? "T60" : "T00", "含税含运费", "1",
            QStringLiteral("%1").arg(5 + index % 20, 2, 10, QLatin1Char('0')), "Y", "B",
            settlementNote(currency)}, audit("20230101")));
    }
}

// How many documents of each kind one supplier gets in one currency.
struct DocumentCounts {
    // Each count is a number of documents. For receipts and returns it counts document heads, not
    // lines.
    int payables, notes, receipts, returns, orders, prices;
    // When set, monthly statistics rows are written as well.
    bool monthly;
    const char* priceDate;   // effective date of the pricing rows, part of their key
};

// Writes the documents of every condition page for suppliers, one supplier and
// currency at a time; document numbers run on across calls.
class DocumentWriter {
public:
    explicit DocumentWriter(Database& database)
        : payables_(database, "ACPTA", withAudit("TA001,TA002,TA003,TA004,TA008,TA009,TA029,TA024,TA079")),
          payments_(database, "ACPTI", withAudit("TI001,TI002,TI003,TI004,TI005,TI006,TI007,TI008")),
          notes_(database, "NOTTA", withAudit("TA001,TA002,TA003,TA004,TA005,TA006,TA008,TA009,TA019")),
          receiptHeads_(database, "MOCTH", withAudit("TH001,TH002,TH003,TH005,TH007,TH008")),
          receiptLines_(database, "MOCTI", withAudit(
              "TI001,TI002,TI003,TI004,TI005,TI006,TI013,TI014,TI015,TI016,TI017,TI018,TI019,TI024,TI025,TI037")),
          returnHeads_(database, "MOCTK", withAudit("TK001,TK002,TK003,TK004,TK006,TK007")),
          returnLines_(database, "MOCTL", withAudit(
              "TL001,TL002,TL003,TL004,TL005,TL006,TL007,TL008,TL015,TL024,TL029,TL030")),
          orders_(database, "MOCTA", withAudit(
              "TA001,TA002,TA003,TA006,TA034,TA035,TA009,TA010,TA011,TA013,TA015,TA017,TA032,TA042,TA045,TA046,TA022,"
              "TA055,TA060,TA061")),
          pricing_(database, "MOCMA", withAudit("MA001,MA002,MA003,MA004,MA005,MA006,MA010,MA011,MA012,MA013")),
          monthly_(database, "PURLB", QStringLiteral(
              "LB001,LB002,LB003,LB004,LB005,LB006,LB007,LB008,LB009,LB010,LB011,LB012,LB013,LB014,LB015"))
    {
    }

    void add(Random& random, int supplierIndex, const Currency& currency, const DocumentCounts& counts);

private:
    TableWriter payables_, payments_, notes_, receiptHeads_, receiptLines_, returnHeads_, returnLines_, orders_,
        pricing_, monthly_;
    int documentNumber_ = 1;
};

// Writes, in order, payables with their payments, notes, receipt heads and lines, return heads and
// lines, orders, pricing rows and monthly statistics. Any change to this order or to the draws
// inside it changes all later random values.
void DocumentWriter::add(Random& random, int supplierIndex, const Currency& currency, const DocumentCounts& counts)
{
    const char* banks[] = {"工商银行", "建设银行", "招商银行", "中国银行"};
    const char* orderStates[] = {"1", "2", "3", "Y", "y"};
    const QString supplier = supplierCode(supplierIndex);
    for (int count = 0; count < counts.payables; ++count) {
        const QString date = randomDate(random);
        const QString number = code("", documentNumber_++, 11);
        // Payable amounts start at 800, so the partial payment range (100 up to the amount) below
        // is never empty.
        const double amount = random.amount(800, 90000, currency.money);
        // The last value is "2" for every sixth payable (count%6==5) and "1" otherwise.
        payables_.add(join({"7101", number, date, supplier, currency.code, currency.rate, amount, "Y",
                           count % 6 == 5 ? "2" : "1"}, audit(date)));
        // Two payables in three get a payment dated 30 days later. Count%3==0 pays the full
        // amount, count%3==1 pays a random part, and count%3==2 stays unpaid.
        if (count % 3 != 2) {
            const QString paid = dateText(QDate::fromString(date, QStringLiteral("yyyyMMdd")).addDays(30));
            payments_.add(join({"7301", number, paid, supplier, "7101", number, currency.code,
                               count % 3 == 0 ? amount : random.amount(100, amount, currency.money)}, audit(paid)));
        }
    }
    for (int count = 0; count < counts.notes; ++count) {
        // Each note falls due 90 days after its issue date.
        const QDate issued = QDate::fromString(randomDate(random), QStringLiteral("yyyyMMdd"));
        notes_.add(join({code("NP", documentNumber_++, 10), currency.code, random.amount(5000, 200000, currency.money),
                        dateText(issued), dateText(issued.addDays(90)), random.pick(banks),
                        random.pick(std::vector<const char*>{"1", "1", "5", "6", "7"}), supplier, currency.rate},
                       audit(dateText(issued))));
    }
    // Each receipt head gets lines numbered from "0001".
    for (int count = 0; count < counts.receipts; ++count) {
        const QString date = randomDate(random);
        const QString number = code("", documentNumber_++, 11);
        receiptHeads_.add(join({"5901", number, date, supplier, currency.code, currency.rate}, audit(date)));
        for (int line = 1; line <= random.between(1, 4); ++line) {
            const int item = random.between(0, itemCount - 1);
            const double quantity = random.between(10, 2000);
            const double price = random.amount(0.5, 80, currency.price);
            // Line amounts are rounded to two decimals whatever the currency's own decimals, and
            // the local amount is amount times rate, also rounded to two. For example, 100 × 0.5
            // in USD gives 50 and 356 at rate 7.12.
            const double amount = std::round(quantity * price * 100) / 100;
            receiptLines_.add(join({"5901", number, code("", line, 4), itemCode(item),
                QString::fromUtf8(itemNames[item % std::size(itemNames)]), QString::fromUtf8(itemSpecs[item % std::size(itemSpecs)]),
                "5101", code("", documentNumber_, 11), processes[item % std::size(processes)][0], quantity, price,
                date, quantity, amount, std::round(amount * currency.rate * 100) / 100, random.pick(statuses)},
                audit(date)));
        }
    }
    // Each return has exactly one line.
    for (int count = 0; count < counts.returns; ++count) {
        const QString date = randomDate(random);
        const QString number = code("", documentNumber_++, 11);
        returnHeads_.add(join({"5902", number, date, supplier, currency.code, currency.rate}, audit(date)));
        const int item = random.between(0, itemCount - 1);
        const double quantity = random.between(1, 100);
        const double price = random.amount(0.5, 80, currency.price);
        const double amount = std::round(quantity * price * 100) / 100;
        returnLines_.add(join({"5902", number, "0001", itemCode(item), QString::fromUtf8(itemNames[item % std::size(itemNames)]),
            QString::fromUtf8(itemSpecs[item % std::size(itemSpecs)]), quantity, price, processes[item % std::size(processes)][0],
            random.pick(statuses), amount, std::round(amount * currency.rate * 100) / 100}, audit(date)));
    }
    // An order is dated three days before its start and due 5 to 40 days after it. The two
    // completed quantities are planned times a random 0 to 100 percent, rounded down, so neither
    // exceeds planned.
    for (int count = 0; count < counts.orders; ++count) {
        const QDate start = QDate::fromString(randomDate(random), QStringLiteral("yyyyMMdd"));
        const int item = random.between(0, itemCount - 1);
        const double planned = random.between(100, 5000);
        orders_.add(join({"5101", code("", documentNumber_++, 11), dateText(start.addDays(-3)), itemCode(item),
            QString::fromUtf8(itemNames[item % std::size(itemNames)]), QString::fromUtf8(itemSpecs[item % std::size(itemSpecs)]),
            dateText(start), dateText(start.addDays(random.between(5, 40))), random.pick(orderStates),
            random.pick(statuses), planned, std::floor(planned * random.between(0, 100) / 100.0), supplier,
            currency.code, double(random.between(0, 20)), std::floor(planned * random.between(0, 100) / 100.0),
            random.amount(1000, 150000, currency.money), random.pick(std::vector<const char*>{"1", "2", "3", "4", "9"}),
            double(random.between(0, 10)), double(random.between(0, 5))}, audit(dateText(start))));
    }
    // Items follow (supplierIndex × 7 + count × 13) % 150, so supplier 2, count 3 uses index 53,
    // that is "A1-00054". Processes follow count % 8.
    for (int count = 0; count < counts.prices; ++count) {
        const int item = (supplierIndex * 7 + count * 13) % itemCount;
        pricing_.add(join({itemCode(item), processes[count % std::size(processes)][0], supplier, "PCS",
            random.amount(0.2, 40, currency.price), random.amount(0, 10, currency.price), currency.code,
            count % 2 ? "Y" : "N", counts.priceDate, count % 4 == 3 ? "20241231" : ""}, audit(counts.priceDate)));
    }
    // Steps 1 + supplierIndex % 3 months through 36 months, so supplier 0 gets 36 rows, supplier 1
    // gets 18 and supplier 2 gets 12. The loop does not run at all when counts.monthly is false.
    for (int month = 0; counts.monthly && month < 36; month += 1 + supplierIndex % 3) {
        const QDate first = firstDay.addMonths(month);
        const int item = (supplierIndex * 11 + month) % itemCount;
        const double received = random.between(100, 4000);
        const double returned = random.between(0, 50);
        // The seventh value is received minus returned. Returned stays between 0 and 50 and
        // received starts at 100, so the net is never negative.
        monthly_.add({supplier, itemCode(item), first.toString(QStringLiteral("yyyyMM")), received,
                     random.amount(1000, 90000, 2), returned, received - returned, random.amount(0, 2000, 2),
                     random.amount(90, 100, 2), double(random.between(1, 8)), double(random.between(0, 2)),
                     double(random.between(1, 10)), double(random.between(0, 2)), random.amount(0.5, 60, 4),
                     double(random.between(3, 20))});
    }
}

// Every numbered supplier except DemoIdentity::emptySupplier gets the full document set in its
// trade currency. The bulk supplier gets none here.
void fillDocuments(Database& database, Random& random)
{
    DocumentWriter writer(database);
    for (int supplierIndex = 0; supplierIndex < supplierCount; ++supplierIndex) {
        if (supplierCode(supplierIndex) == QLatin1String(DemoIdentity::emptySupplier))
            continue;
        writer.add(random, supplierIndex, tradeCurrency(supplierIndex), {12, 6, 16, 5, 10, 8, true, "20230101"});
    }
    // The first suppliers also trade in a second currency, so that the pages
    // that total by currency show more than one.
    Random second(20250202);
    // Suppliers 0 to 2 trade in RMB, so their second currency (USD, EUR, HKD) always differs from
    // the first.
    const Currency* secondCurrencies[] = {&currencies[1], &currencies[3], &currencies[4]};
    for (int supplierIndex = 0; supplierIndex < int(std::size(secondCurrencies)); ++supplierIndex)
        writer.add(second, supplierIndex, *secondCurrencies[supplierIndex], {4, 2, 4, 2, 3, 2, false, "20240101"});
}

bool hasDemoCompany(Database& database)
{
    const QueryResult result = database.query(QStringLiteral("SELECT COUNT(*) FROM COMPANIES WHERE COMPANY=?"),
                                              {Variant(DemoIdentity::company)});
    // A query with no rows counts as no company.
    return !result.rows.empty() && result.rows[0][0].toInt() > 0;
}

// The colour definition a demo company of an older build carries.
const char* const olderColourDefinition =
    "<colormanager><head>"
    "<component name=\"gdHead\" enable=\"Y\">"
    "<condition value=\"MA031='A'\" colorx=\"32768\" bkcolor=\"15532027\" msg=\"A级供应商\"/>"
    "<condition value=\"MA045='N'\" colorx=\"255\" bkcolor=\"16777215\" msg=\"不允许分批交货\"/>"
    "</component></head></colormanager>";

// An older build computed the currency's name with SQL, which the server no
// longer runs: its definition and the names it stored give way to the
// settlement note, where nobody has changed them.
const char* const olderCurrencyExpression = "SELECT MF002 FROM CMSMF WHERE MF001=?";

// Acts only when the older currency-name definition is still stored with its original expression,
// so a database already moved to the settlement note, or one whose definition was edited, is left
// alone.
void updateComputedFields(Database& database)
{
    const QueryResult older = database.query(
        QStringLiteral("SELECT COUNT(*) FROM ADMTL WHERE TL001='UDF-CURRENCY' AND TL013=?"),
        {Variant(olderCurrencyExpression)});
    if (older.rows.empty() || older.rows[0][0].toInt() == 0)
        return;
    database.execute("DELETE FROM ADMTL WHERE TL001='UDF-CURRENCY'", {});
    database.execute("DELETE FROM ADMTK WHERE TK001='UDF-CURRENCY'", {});
    writeSettlementDefinition(database);
    // Rewrites UDF02 only where it still equals the currency's stored name. A USD supplier holding
    // "美元" becomes "以USD结算", while a note someone changed by hand is kept. The formula repeats
    // settlementExpression.
    database.execute("UPDATE PURMA SET UDF02 = '以' || MA021 || '结算' "
                     "WHERE UDF02 = (SELECT MF002 FROM CMSMF WHERE MF001 = PURMA.MA021)", {});
}

} // namespace

// All checks run before the transaction, and every step is guarded or rewrites the same values, so
// a second run makes no further change.
void DemoData::update(Database& database)
{
    if (!hasDemoCompany(database))
        return;
    const QueryResult definition = database.query(QStringLiteral("SELECT NH003 FROM ADMNH WHERE NH001=?"),
                                                  {Variant(DemoIdentity::program)});
    // Only an exact match with the older text counts, so a colour definition the company has
    // edited is not overwritten.
    const bool olderDefinition = !definition.rows.empty()
        && definition.rows[0][0].toString() == QString::fromUtf8(olderColourDefinition);
    const QueryResult setting = database.query(
        QStringLiteral("SELECT COUNT(*) FROM USERSET WHERE COMPANY=? AND USER_ID=? AND PROGRAM=? AND SETKEY=?"),
        {Variant(DemoIdentity::company), Variant(DemoIdentity::user), Variant(DemoIdentity::program),
         Variant("InputSettings003")});
    // Writes the setting only when the count query returns zero. If it returns no rows, nothing is
    // written.
    const bool settingMissing = !setting.rows.empty() && setting.rows[0][0].toInt() == 0;
    database.transaction([&] {
        if (olderDefinition) {
            writeColourDefinition(database);
            // Clears the never-traded supplier's dates along with the new colour definition.
            database.execute("UPDATE PURMA SET MA022='', MA023='' WHERE MA001=?",
                             {Variant(DemoIdentity::emptySupplier)});
        }
        if (settingMissing)
            writeColourSetting(database);
        // The program's English and traditional names are rewritten on every run.
        database.execute("UPDATE ADMMB SET MB011=?, MB012=? WHERE MB001=?",
                         {Variant(QString::fromUtf8(programEnglishName)),
                          Variant(QString::fromUtf8(programTraditionalName)), Variant(DemoIdentity::program)});
        updateComputedFields(database);
    });
}

// A fresh database gets every table in one transaction with seed 20250101. An existing demo
// company is only updated, so its data is never generated twice.
void DemoData::fill(Database& database)
{
    if (hasDemoCompany(database)) {
        update(database);
        return;
    }
    Random random(20250101);
    database.transaction([&] {
        fillSystem(database);
        fillMasters(database, random);
        fillDocuments(database, random);
    });
}

// The less-than sign is written as &lt; because the condition sits inside an XML attribute.
// Conditions are listed in the order in which they are tried.
QString DemoData::colourDefinition()
{
    return QStringLiteral(
        "<colormanager><head>"
        "<component name=\"gdHead\" enable=\"Y\">"
        "<condition value=\"MA031='C'\" colorx=\"8388608\" bkcolor=\"10092543\" msg=\"C级供应商\"/>"
        "<condition value=\"MA023 &lt; '20250701'\" colorx=\"8421504\" bkcolor=\"14277081\""
        " msg=\"半年以上无交易\"/>"
        "<condition value=\"MA045='N'\" colorx=\"255\" bkcolor=\"255\" msg=\"不允许分批交货\"/>"
        "</component>"
        "<component name=\"edMA031\" enable=\"Y\">"
        "<condition value=\"MA031='C'\" colorx=\"255\" bkcolor=\"10092543\" msg=\"C级供应商\"/>"
        "</component></head></colormanager>");
}

// Opens the database at the path and fills or updates it.
void DemoData::ensure(const QString& filePath)
{
    Database database(filePath);
    fill(database);
}

// Writes rows receipt lines for the bulk supplier, 100 lines per receipt. Row 250, for example,
// falls in receipt "B0000000002" as line "0051", dated two days after firstDay. Receipt dates
// repeat every 1000 receipts.
void DemoData::addBulkReceipts(Database& database, std::int64_t rows)
{
    Random random(7);
    const Currency& currency = currencies[0];
    database.transaction([&] {
        TableWriter heads(database, "MOCTH", withAudit("TH001,TH002,TH003,TH005,TH007,TH008"));
        TableWriter lines(database, "MOCTI", withAudit(
            "TI001,TI002,TI003,TI004,TI005,TI006,TI013,TI014,TI015,TI016,TI017,TI018,TI019,TI024,TI025,TI037"));
        const int linesPerReceipt = 100;
        for (std::int64_t row = 0; row < rows; ++row) {
            // A row count that is not a multiple of 100 leaves the last receipt with fewer lines.
            // A count of zero writes nothing.
            const QString number = QStringLiteral("B%1").arg(row / linesPerReceipt, 10, 10, QLatin1Char('0'));
            const QString date = dateText(firstDay.addDays(int((row / linesPerReceipt) % 1000)));
            // The head is written only with the first line of each receipt.
            if (row % linesPerReceipt == 0)
                heads.add(join({"5909", number, date, DemoIdentity::bulkSupplier, currency.code, 1.0}, audit(date)));
            const int item = int(row % itemCount);
            // Quantities cycle from 10 to 509 and items cycle by row % 150. Both amounts are equal
            // because the rate here is 1.0.
            const double quantity = double(10 + row % 500);
            const double price = random.amount(0.5, 80, currency.price);
            lines.add(join({"5909", number, code("", int(row % linesPerReceipt) + 1, 4), itemCode(item),
                QString::fromUtf8(itemNames[item % std::size(itemNames)]), QString::fromUtf8(itemSpecs[item % std::size(itemSpecs)]),
                "5101", "", processes[item % std::size(processes)][0], quantity, price, date, quantity,
                std::round(quantity * price * 100) / 100, std::round(quantity * price * 100) / 100, "Y"}, audit(date)));
        }
    });
}

// Writes rows payables for the bulk supplier, numbered "P" plus the zero-padded row, with dates
// cycling every 1000 days from firstDay. Payments follow the same two-in-three pattern as
// DocumentWriter. The fixed seed makes a repeat call write the same numbers and amounts.
void DemoData::addBulkPayables(Database& database, std::int64_t rows)
{
    Random random(11);
    const Currency& currency = currencies[0];
    database.transaction([&] {
        TableWriter payables(database, "ACPTA", withAudit("TA001,TA002,TA003,TA004,TA008,TA009,TA029,TA024,TA079"));
        TableWriter payments(database, "ACPTI", withAudit("TI001,TI002,TI003,TI004,TI005,TI006,TI007,TI008"));
        for (std::int64_t row = 0; row < rows; ++row) {
            const QString number = QStringLiteral("P%1").arg(row, 10, 10, QLatin1Char('0'));
            const QDate day = firstDay.addDays(int(row % 1000));
            const double amount = random.amount(800, 90000, currency.money);
            payables.add(join({"7101", number, dateText(day), DemoIdentity::bulkSupplier, currency.code, currency.rate,
                               amount, "Y", row % 6 == 5 ? "2" : "1"}, audit(dateText(day))));
            if (row % 3 != 2) {
                const QString paid = dateText(day.addDays(30));
                payments.add(join({"7301", number, paid, DemoIdentity::bulkSupplier, "7101", number, currency.code,
                                   row % 3 == 0 ? amount : random.amount(100, amount, currency.money)}, audit(paid)));
            }
        }
    });
}

} // namespace kv::server
