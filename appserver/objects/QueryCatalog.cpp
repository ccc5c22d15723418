/*
 * Declares, once per process, the fixed list of nine read-only queries the query server answers.
 * Each holds an id of table and option, a statement template, its order fields and typed, labelled
 * result fields. `find` matches an id built from table and option, `build` fills the template's
 * three places with client conditions in one scan, and `fieldDefs` and `displayLabels` give the
 * typed and labelled views of the fields. The field list of every entry has to follow its
 * statement's select list in count and order, because packets place cells by position and a column
 * count mismatch is refused when rows are read.
 */
#include "appserver/objects/QueryCatalog.h"

#include "appserver/database/SqlText.h"

namespace kv::server {
namespace {

// Text fields shown with display type "C" unless another is given.
QueryField text(const char* name, int size, const char* label, const char* type = "C")
{
    return {{QLatin1String(name), QString::fromUtf8(label), ColumnKind::Text, size}, QLatin1String(type)};
}
// Dates are stored as 8-character text and shown with type "D".
QueryField date(const char* name, const char* label) { return text(name, 8, label, "D"); }
// Numbers have size 16 and display type "C".
QueryField number(const char* name, const char* label)
{
    return {{QLatin1String(name), QString::fromUtf8(label), ColumnKind::Number, 16}, QStringLiteral("C")};
}

// The amount is negated when TA079 is '2'. Paid totals come from ACPTI grouped by TI005 and TI006
// and matched to TA001 and TA002. The left join and COALESCE give 0 when nothing is paid. With
// TA079 '2', TA029 100 and 30 paid: TA003C1 is -100, TA003C is 30 and TA003C2 is -130. {A1}
// filters inside the paid subquery; {A0} and {C} filter the outer rows.
const char* payablesStatement =
    "SELECT ACPTA.TA001 AS TA001, ACPTA.TA002 AS TA002, ACPTA.TA003 AS TA003, ACPTA.TA008 AS TA008,"
    " ACPTA.TA009 AS TA009, ACPTA.TA079 AS TA079,"
    " CASE WHEN ACPTA.TA079='2' THEN -ACPTA.TA029 ELSE ACPTA.TA029 END AS TA003C1,"
    " COALESCE(PAID.TOTAL, 0) AS TA003C,"
    " CASE WHEN ACPTA.TA079='2' THEN -ACPTA.TA029 ELSE ACPTA.TA029 END - COALESCE(PAID.TOTAL, 0) AS TA003C2"
    " FROM ACPTA LEFT JOIN (SELECT ACPTI.TI005 AS TI005, ACPTI.TI006 AS TI006, SUM(ACPTI.TI008) AS TOTAL"
    " FROM ACPTI WHERE 1=1 {A1} GROUP BY ACPTI.TI005, ACPTI.TI006) PAID"
    " ON PAID.TI005=ACPTA.TA001 AND PAID.TI006=ACPTA.TA002"
    " WHERE ACPTA.TA024='Y' {A0} {C}";

// Nine fields, in the order of the statement's nine columns.
std::vector<QueryField> payablesFields()
{
    return {text("TA001", 4, "单别"), text("TA002", 11, "单号"), date("TA003", "账款日期"),
            text("TA008", 4, "币种"), number("TA009", "汇率"), text("TA079", 1, "蓝红字"),
            number("TA003C1", "应付金额"), number("TA003C", "已付金额"), number("TA003C2", "未付余额")};
}

// Rows of MOCTI with MOCTH are tagged '1' and rows of MOCTL with MOCTK are tagged '2'. The second
// branch negates TL007, TL029 and TL030, so sums net the '2' rows against the '1' rows. Column
// names come from the first branch; {A0} filters the first branch and {A1} the second.
const char* receiptUnion =
    "SELECT '1' AS KIND, MOCTI.TI001 AS TI001, MOCTI.TI002 AS TI002, MOCTI.TI003 AS TI003, MOCTI.TI018 AS TI018,"
    " MOCTI.TI004 AS TI004, MOCTI.TI005 AS TI005, MOCTI.TI006 AS TI006, MOCTI.TI015 AS TI015, MOCTH.TH007 AS TH007,"
    " MOCTI.TI019 AS TI019, MOCTI.TI017 AS TI017, MOCTI.TI024 AS TI024, MOCTI.TI025 AS TI025, MOCTI.TI037 AS TI037"
    " FROM MOCTI JOIN MOCTH ON MOCTH.TH001=MOCTI.TI001 AND MOCTH.TH002=MOCTI.TI002 WHERE 1=1 {A0}"
    " UNION ALL"
    " SELECT '2', MOCTL.TL001, MOCTL.TL002, MOCTL.TL003, MOCTK.TK003, MOCTL.TL004, MOCTL.TL005, MOCTL.TL006,"
    " MOCTL.TL015, MOCTK.TK006, -MOCTL.TL007, MOCTL.TL008, -MOCTL.TL029, -MOCTL.TL030, MOCTL.TL024"
    " FROM MOCTL JOIN MOCTK ON MOCTK.TK001=MOCTL.TL001 AND MOCTK.TK002=MOCTL.TL002 WHERE 1=1 {A1}";

// Two columns are derived: TA015C is TA015 minus TA017 (500 and 320 give 180), and TA045C is TA015
// minus TA046.
const char* workOrderStatement =
    "SELECT MOCTA.TA001 AS TA001, MOCTA.TA002 AS TA002, MOCTA.TA003 AS TA003, MOCTA.TA006 AS TA006,"
    " MOCTA.TA034 AS TA034, MOCTA.TA035 AS TA035, MOCTA.TA009 AS TA009, MOCTA.TA010 AS TA010,"
    " MOCTA.TA011 AS TA011, MOCTA.TA013 AS TA013, MOCTA.TA015 AS TA015, MOCTA.TA017 AS TA017,"
    " MOCTA.TA015 - MOCTA.TA017 AS TA015C, MOCTA.TA045 AS TA045, MOCTA.TA046 AS TA046,"
    " MOCTA.TA015 - MOCTA.TA046 AS TA045C, MOCTA.TA042 AS TA042, MOCTA.TA022 AS TA022, MOCTA.TA055 AS TA055,"
    " MOCTA.TA060 AS TA060, MOCTA.TA061 AS TA061 FROM MOCTA WHERE 1=1 {C}";

std::vector<QueryField> workOrderFields()
{
    return {text("TA001", 4, "单别"), text("TA002", 11, "单号"), date("TA003", "开单日期"),
            text("TA006", 20, "产品品号"), text("TA034", 60, "品名"), text("TA035", 60, "规格"),
            date("TA009", "预计开工"), date("TA010", "预计完工"), text("TA011", 1, "状态码"),
            text("TA013", 1, "审核码"), number("TA015", "预计产量"), number("TA017", "已生产量"),
            number("TA015C", "未生产量"), number("TA045", "报废数量"), number("TA046", "已验收量"),
            number("TA045C", "未验收量"), text("TA042", 4, "币种"), number("TA022", "加工金额"),
            text("TA055", 1, "课税别"), number("TA060", "破坏数量"), number("TA061", "破坏包装数量")};
}

// Pairs such as ACPTA-50 and ACPTA-53 share one template and differ only in the ORDER BY. The
// order text stored beside each must name the same fields as that clause.
std::vector<QueryDefinition> declareQueries()
{
    std::vector<QueryDefinition> queries;
    queries.push_back({QStringLiteral("ACPTA-50"), QLatin1String(payablesStatement) + QStringLiteral(" ORDER BY TA003, TA001, TA002"),
                       QStringLiteral("TA003,TA001,TA002"), payablesFields()});
    queries.push_back({QStringLiteral("ACPTA-53"), QLatin1String(payablesStatement) + QStringLiteral(" ORDER BY TA008, TA003, TA001, TA002"),
                       QStringLiteral("TA008,TA003,TA001,TA002"), payablesFields()});
    queries.push_back({QStringLiteral("NOTTA-51"),
        QStringLiteral("SELECT NOTTA.TA001 AS TA001, NOTTA.TA004 AS TA004, NOTTA.TA005 AS TA005, NOTTA.TA002 AS TA002,"
                       " NOTTA.TA003 AS TA003, NOTTA.TA019 AS TA019, NOTTA.TA008 AS TA008, NOTTA.TA006 AS TA006"
                       " FROM NOTTA WHERE 1=1 {C} ORDER BY TA005, TA001"),
        QStringLiteral("TA005,TA001"),
        {text("TA001", 20, "票据号码"), date("TA004", "开票日期"), date("TA005", "到期日期"), text("TA002", 4, "币种"),
         number("TA003", "票面金额"), number("TA019", "汇率"), text("TA008", 1, "票据状态"), text("TA006", 20, "付款银行")}});
    // The union is wrapped as RESULT so that {C} and ORDER BY can name its output columns, KIND
    // included.
    queries.push_back({QStringLiteral("MOCTH-50"),
        QStringLiteral("SELECT * FROM (") + QLatin1String(receiptUnion)
            + QStringLiteral(") RESULT WHERE 1=1 {C} ORDER BY TI018, TI001, TI002, TI003"),
        QStringLiteral("TI018,TI001,TI002,TI003"),
        {text("KIND", 1, "进/退"), text("TI001", 4, "单别"), text("TI002", 11, "单号"), text("TI003", 4, "序号"),
         date("TI018", "进/退货日期"), text("TI004", 20, "品号"), text("TI005", 60, "品名"), text("TI006", 60, "规格"),
         text("TI015", 4, "工艺"), text("TH007", 4, "币种"), number("TI019", "数量"), number("TI017", "单价"),
         number("TI024", "原币金额"), number("TI025", "本币金额"), text("TI037", 1, "审核码")}});
    // Rows are summed per item and process. TI017 is SUM(TI044)/SUM(TI019) rounded to 4 places, so
    // 1000 over 300 gives 3.3333, and it is 0 when the quantity sum is 0. Here the MOCTL values
    // fill their own columns unnegated, with zeros in the receipt columns.
    queries.push_back({QStringLiteral("MOCTH-51"),
        QStringLiteral("SELECT TI004, TI005, TI006, TI015, SUM(TI019) AS TI019, SUM(TI016) AS TI016,"
                       " CASE WHEN SUM(TI019)<>0 THEN ROUND(SUM(TI044)/SUM(TI019), 4) ELSE 0 END AS TI017,"
                       " SUM(TI044) AS TI044, SUM(TL007) AS TL007, SUM(TL029) AS TL029 FROM ("
                       "SELECT MOCTI.TI004 AS TI004, MOCTI.TI005 AS TI005, MOCTI.TI006 AS TI006, MOCTI.TI015 AS TI015,"
                       " MOCTI.TI019 AS TI019, MOCTI.TI016 AS TI016, MOCTI.TI024 AS TI044, 0 AS TL007, 0 AS TL029"
                       " FROM MOCTI JOIN MOCTH ON MOCTH.TH001=MOCTI.TI001 AND MOCTH.TH002=MOCTI.TI002 WHERE 1=1 {A0}"
                       " UNION ALL SELECT MOCTL.TL004, MOCTL.TL005, MOCTL.TL006, MOCTL.TL015, 0, 0, 0,"
                       " MOCTL.TL007, MOCTL.TL029"
                       " FROM MOCTL JOIN MOCTK ON MOCTK.TK001=MOCTL.TL001 AND MOCTK.TK002=MOCTL.TL002 WHERE 1=1 {A1}"
                       ") RESULT WHERE 1=1 {C} GROUP BY TI004, TI005, TI006, TI015 ORDER BY TI004, TI015"),
        QStringLiteral("TI004,TI015"),
        {text("TI004", 20, "品号"), text("TI005", 60, "品名"), text("TI006", 60, "规格"), text("TI015", 4, "工艺"),
         number("TI019", "进货数量"), number("TI016", "验收数量"), number("TI017", "平均单价"),
         number("TI044", "进货金额"), number("TL007", "退货数量"), number("TL029", "退货金额")}});
    queries.push_back({QStringLiteral("MOCTA-51"), QLatin1String(workOrderStatement) + QStringLiteral(" ORDER BY TA009, TA001, TA002"),
                       QStringLiteral("TA009,TA001,TA002"), workOrderFields()});
    queries.push_back({QStringLiteral("MOCTA-52"), QLatin1String(workOrderStatement) + QStringLiteral(" ORDER BY TA010, TA001, TA002"),
                       QStringLiteral("TA010,TA001,TA002"), workOrderFields()});
    // The left joins keep MOCMA rows that lack an INVMB or CMSMW match, with null names. MA011 is
    // shown as a check box.
    queries.push_back({QStringLiteral("MOCMA-50"),
        QStringLiteral("SELECT MOCMA.MA001 AS MA001, INVMB.MB002 AS MB002, MOCMA.MA002 AS MA002, CMSMW.MW002 AS MW002,"
                       " MOCMA.MA004 AS MA004, MOCMA.MA005 AS MA005, MOCMA.MA006 AS MA006, MOCMA.MA010 AS MA010,"
                       " MOCMA.MA011 AS MA011, MOCMA.MA012 AS MA012, MOCMA.MA013 AS MA013"
                       " FROM MOCMA LEFT JOIN INVMB ON INVMB.MB001=MOCMA.MA001 LEFT JOIN CMSMW ON CMSMW.MW001=MOCMA.MA002"
                       " WHERE 1=1 {C} ORDER BY MA001, MA002, MA012"),
        QStringLiteral("MA001,MA002,MA012"),
        {text("MA001", 20, "产品品号"), text("MB002", 60, "品名"), text("MA002", 4, "工艺"), text("MW002", 20, "工艺名称"),
         text("MA004", 4, "计价单位"), number("MA005", "加工单价"), number("MA006", "材料单价"), text("MA010", 4, "币种"),
         text("MA011", 1, "单价含税", "L"), date("MA012", "生效日"), date("MA013", "失效日")}});
    // After the fixed columns, every number column of the schema's PURLB is appended, in schema
    // order, to the fields and the select list together. The two therefore stay in step when the
    // table definition changes.
    std::vector<QueryField> monthly = {text("LB002", 20, "品号"), text("MB002", 60, "品名"), text("MB003", 60, "规格"),
                                       text("LB003", 6, "年月", "YM")};
    const TableDef* statistics = Schema::table(QStringLiteral("PURLB"));
    QString monthlyColumns;
    for (const ColumnDef& column : statistics->columns) {
        if (column.kind != ColumnKind::Number)
            continue;
        monthly.push_back(number(column.name, column.label));
        monthlyColumns += QStringLiteral(", PURLB.%1 AS %1").arg(QLatin1String(column.name));
    }
    queries.push_back({QStringLiteral("PURLB-50"),
        QStringLiteral("SELECT PURLB.LB002 AS LB002, INVMB.MB002 AS MB002, INVMB.MB003 AS MB003, PURLB.LB003 AS LB003")
            + monthlyColumns
            + QStringLiteral(" FROM PURLB LEFT JOIN INVMB ON INVMB.MB001=PURLB.LB002 WHERE 1=1 {C} ORDER BY LB003, LB002"),
        QStringLiteral("LB003,LB002"), monthly});
    return queries;
}

} // namespace

// Drops the display type, leaving only what packets need.
std::vector<FieldDef> QueryDefinition::fieldDefs() const
{
    std::vector<FieldDef> definitions;
    for (const QueryField& field : fields)
        definitions.push_back(field.field);
    return definitions;
}

// Every item has level 1, for example "label$D$1" for a date field.
QString QueryDefinition::displayLabels() const
{
    QStringList items;
    for (const QueryField& field : fields)
        items << QStringLiteral("%1$%2$1").arg(field.field.label, field.labelType);
    return items.join(QLatin1Char(';'));
}

QString QueryDefinition::build(const QString& condition, const QString& firstArgument, const QString& secondArgument) const
{
    // One pass, so a client text that happens to contain "{C}" is never expanded.
    const QString clauses[] = {SqlText::andClause(condition), SqlText::andClause(firstArgument),
                               SqlText::andClause(secondArgument)};
    const QString places[] = {QStringLiteral("{C}"), QStringLiteral("{A0}"), QStringLiteral("{A1}")};
    QString sql;
    qsizetype position = 0;
    while (position < statement.size()) {
        bool replaced = false;
        for (int place = 0; place < 3 && !replaced; ++place) {
            if (QStringView(statement).mid(position).startsWith(places[place])) {
                sql += clauses[place];
                position += places[place].size();
                replaced = true;
            }
        }
        if (!replaced)
            sql += statement.at(position++);
    }
    return sql;
}

const std::vector<QueryDefinition>& QueryCatalog::all()
{
    // A function-local static, built on first use; C++ makes that initialisation happen once even
    // with concurrent callers.
    static const std::vector<QueryDefinition> queries = declareQueries();
    return queries;
}

const QueryDefinition* QueryCatalog::find(const QString& table, const QString& option)
{
    // (" acpta ", "50") becomes "ACPTA-50". The comparison below also ignores case, and null is
    // returned for an unknown id.
    const QString id = table.trimmed().toUpper() + QLatin1Char('-') + option.trimmed();
    for (const QueryDefinition& query : all()) {
        if (query.id.compare(id, Qt::CaseInsensitive) == 0)
            return &query;
    }
    return nullptr;
}

} // namespace kv::server
