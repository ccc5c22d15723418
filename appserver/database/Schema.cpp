#include "appserver/database/Schema.h"

#include "platform/automation/ProviderProtocol.h"

namespace kv::server {
namespace {

using K = ColumnKind;

ColumnDef text(const char* name, int size, const char* label) { return {name, K::Text, size, 0, label}; }
ColumnDef date(const char* name, const char* label) { return {name, K::Date, 8, 0, label}; }
ColumnDef number(const char* name, int digits, int decimals, const char* label)
{
    return {name, K::Number, digits, decimals, label};
}
ColumnDef integer(const char* name, const char* label) { return {name, K::Integer, 10, 0, label}; }
ColumnDef memo(const char* name, const char* label) { return {name, K::Memo, 0, 0, label}; }

// Audit columns that every maintained master and document record carries.
std::vector<ColumnDef> withAudit(std::vector<ColumnDef> columns)
{
    columns.push_back(text("COMPANY", 10, "公司编号"));
    columns.push_back(text("CREATOR", 10, "录入者"));
    columns.push_back(text("USR_GROUP", 10, "组编号"));
    columns.push_back(text("CREATE_DATE", 8, "录入日期"));
    columns.push_back(text("MODIFIER", 10, "更改者"));
    columns.push_back(text("MODI_DATE", 8, "更改日期"));
    columns.push_back(number("FLAG", 3, 0, "标识"));
    return columns;
}

std::vector<TableDef> declareTables()
{
    std::vector<TableDef> tables;
    // Business tables.
    tables.push_back({"PURMA", "委外供应商", withAudit({
        text("MA001", 10, "委外供应商"), text("MA002", 10, "简称"), text("MA003", 72, "全名"),
        text("MA012", 30, "负责人"), text("MA013", 30, "联系人"), text("MA021", 4, "交易币种"),
        date("MA022", "初次交易"), date("MA023", "最近交易"), text("MA031", 1, "ABC等级"),
        text("MA032", 1, "交货评级"), text("MA033", 1, "质量评级"), text("MA045", 1, "允许分批交货"),
        text("MA055", 6, "付款条件"), text("MA026", 16, "价格说明"), text("MA034", 1, "结账日期:验收后"),
        text("MA035", 2, "个月逢"), text("MA040", 1, "委外厂商"), text("UDF01", 20, "自定义项1"),
        text("UDF02", 20, "自定义项2")}), {"MA001"}});
    tables.push_back({"CMSNA", "付款条件", withAudit({
        text("NA001", 6, "条件代号"), text("NA003", 30, "条件名称"), integer("NA004", "天数")}), {"NA001"}});
    tables.push_back({"CMSMF", "币种", withAudit({
        text("MF001", 4, "币种"), text("MF002", 20, "币种名称"), integer("MF003", "单价小数"),
        integer("MF004", "金额小数"), integer("MF005", "单位成本小数"), integer("MF006", "成本金额小数"),
        number("MF007", 12, 6, "汇率")}), {"MF001"}});
    tables.push_back({"INVMB", "品号", withAudit({
        text("MB001", 20, "品号"), text("MB002", 60, "品名"), text("MB003", 60, "规格"),
        text("MB004", 4, "单位")}), {"MB001"}});
    tables.push_back({"CMSMW", "工艺", withAudit({
        text("MW001", 4, "工艺"), text("MW002", 20, "工艺名称")}), {"MW001"}});
    tables.push_back({"ACPTA", "应付账款", withAudit({
        text("TA001", 4, "单别"), text("TA002", 11, "单号"), date("TA003", "账款日期"),
        text("TA004", 10, "供应商"), text("TA008", 4, "币种"), number("TA009", 12, 6, "汇率"),
        number("TA029", 16, 4, "应付金额"), text("TA024", 1, "审核码"), text("TA079", 1, "蓝红字")}),
        {"TA001", "TA002"}});
    tables.push_back({"ACPTI", "付款明细", withAudit({
        text("TI001", 4, "单别"), text("TI002", 11, "单号"), date("TI003", "付款日期"),
        text("TI004", 10, "供应商"), text("TI005", 4, "账款单别"), text("TI006", 11, "账款单号"),
        text("TI007", 4, "币种"), number("TI008", 16, 4, "付款金额")}), {"TI001", "TI002"}});
    tables.push_back({"NOTTA", "应付票据", withAudit({
        text("TA001", 20, "票据号码"), text("TA002", 4, "币种"), number("TA003", 16, 4, "票面金额"),
        date("TA004", "开票日期"), date("TA005", "到期日期"), text("TA006", 20, "付款银行"),
        text("TA008", 1, "票据状态"), text("TA009", 10, "供应商"), number("TA019", 12, 6, "汇率")}),
        {"TA001"}});
    tables.push_back({"MOCTH", "委外进货单头", withAudit({
        text("TH001", 4, "单别"), text("TH002", 11, "单号"), date("TH003", "进货日期"),
        text("TH005", 10, "供应商"), text("TH007", 4, "币种"), number("TH008", 12, 6, "汇率")}),
        {"TH001", "TH002"}});
    tables.push_back({"MOCTI", "委外进货单身", withAudit({
        text("TI001", 4, "单别"), text("TI002", 11, "单号"), text("TI003", 4, "序号"),
        text("TI004", 20, "品号"), text("TI005", 60, "品名"), text("TI006", 60, "规格"),
        text("TI013", 4, "工单单别"), text("TI014", 11, "工单单号"), text("TI015", 4, "工艺"),
        number("TI016", 16, 3, "验收数量"), number("TI017", 16, 4, "单价"), date("TI018", "验收日期"),
        number("TI019", 16, 3, "进货数量"), number("TI024", 16, 4, "原币金额"),
        number("TI025", 16, 4, "本币金额"), text("TI037", 1, "审核码")}), {"TI001", "TI002", "TI003"}});
    tables.push_back({"MOCTK", "委外退货单头", withAudit({
        text("TK001", 4, "单别"), text("TK002", 11, "单号"), date("TK003", "退货日期"),
        text("TK004", 10, "供应商"), text("TK006", 4, "币种"), number("TK007", 12, 6, "汇率")}),
        {"TK001", "TK002"}});
    tables.push_back({"MOCTL", "委外退货单身", withAudit({
        text("TL001", 4, "单别"), text("TL002", 11, "单号"), text("TL003", 4, "序号"),
        text("TL004", 20, "品号"), text("TL005", 60, "品名"), text("TL006", 60, "规格"),
        number("TL007", 16, 3, "退货数量"), number("TL008", 16, 4, "单价"), text("TL015", 4, "工艺"),
        text("TL024", 1, "审核码"), number("TL029", 16, 4, "原币金额"), number("TL030", 16, 4, "本币金额")}),
        {"TL001", "TL002", "TL003"}});
    tables.push_back({"MOCTA", "委外工单", withAudit({
        text("TA001", 4, "单别"), text("TA002", 11, "单号"), date("TA003", "开单日期"),
        text("TA006", 20, "产品品号"), text("TA034", 60, "品名"), text("TA035", 60, "规格"),
        date("TA009", "预计开工"), date("TA010", "预计完工"), text("TA011", 1, "状态码"),
        text("TA013", 1, "审核码"), number("TA015", 16, 3, "预计产量"), number("TA017", 16, 3, "已生产量"),
        text("TA032", 10, "加工厂商"), text("TA042", 4, "币种"), number("TA045", 16, 3, "报废数量"),
        number("TA046", 16, 3, "已验收量"), number("TA022", 16, 4, "加工金额"), text("TA055", 1, "课税别"),
        number("TA060", 16, 3, "破坏数量"), number("TA061", 16, 3, "破坏包装数量")}), {"TA001", "TA002"}});
    tables.push_back({"MOCMA", "委外计价", withAudit({
        text("MA001", 20, "产品品号"), text("MA002", 4, "工艺"), text("MA003", 10, "加工厂商"),
        text("MA004", 4, "计价单位"), number("MA005", 16, 4, "加工单价"), number("MA006", 16, 4, "材料单价"),
        text("MA010", 4, "币种"), text("MA011", 1, "单价含税"), date("MA012", "生效日"),
        date("MA013", "失效日")}), {"MA001", "MA002", "MA003", "MA012"}});
    std::vector<ColumnDef> monthly = {text("LB001", 10, "供应商"), text("LB002", 20, "品号"),
        text("LB003", 6, "年月")};
    const char* monthlyLabels[] = {"进货数量", "进货金额", "验退数量", "验收数量", "退货金额", "合格率",
                                   "准时交货次数", "逾期交货次数", "进货次数", "退货次数", "平均单价", "平均交期天数"};
    static const char* monthlyNames[] = {"LB004", "LB005", "LB006", "LB007", "LB008", "LB009",
                                         "LB010", "LB011", "LB012", "LB013", "LB014", "LB015"};
    for (int index = 0; index < 12; ++index)
        monthly.push_back(number(monthlyNames[index], 16, 3, monthlyLabels[index]));
    tables.push_back({"PURLB", "供应商每月统计", monthly, {"LB001", "LB002", "LB003"}});

    // System tables.
    tables.push_back({"ADMMB", "程序", {
        text("MB001", 20, "程序代号"), text("MB002", 60, "程序名称"), text("MB003", 60, "报表设定"),
        text("MB004", 10, "属性一"), text("MB005", 10, "属性二"), text("MB006", 10, "属性三"),
        text("MB007", 10, "属性四"), text("MB008", 10, "属性五"), text("MB009", 1, "旗标"),
        text("MB010", 1, "程序种类"), text("MB011", 60, "英文名称"), text("MB012", 60, "繁体名称"),
        text("MB013", 60, "备注"), text("MB020", 20, "主表"), text("MB021", 60, "主键"),
        memo("MB022", "主表选取"), memo("MB023", "单身选取"), text("MB024", 60, "单身主键"),
        text("MB025", 20, "单身表"), text("MB026", 60, "子单身主键")}, {"MB001"}});
    // A link row joins a field of a program's head (MR004, or MR005 for a second
    // field naming the same link) to a key field of another program (MR006); the
    // value passed is the whole field, or the part from MR007 of MR008 characters,
    // followed by the field MR010 when a key is joined from two fields.
    tables.push_back({"ADMMR", "程序链接", {
        text("MR001", 20, "程序代号"), text("MR002", 20, "链接程序"), text("MR003", 60, "说明"),
        text("MR004", 20, "链接字段"), text("MR005", 20, "链接字段二"), text("MR006", 20, "目标字段"),
        integer("MR007", "取值起始"), integer("MR008", "取值长度"), text("MR009", 20, "目标字段二"),
        text("MR010", 20, "串接字段"), integer("MR011", "顺序")},
        {"MR001", "MR002", "MR004"}});
    tables.push_back({"ADMMD", "自定义字段标签", {
        text("MD001", 20, "表"), text("MD002", 20, "字段"), text("MD003", 3, "语言"),
        text("MD004", 60, "标签")}, {"MD001", "MD002", "MD003"}});
    // A computed-field definition: its head (ADMTK, TK003 'Y' when in use) and one
    // line per program and category (ADMTL): the target field TL006, the fields it
    // depends on TL012 (separated by ";"), the expression TL013, the order TL011.
    tables.push_back({"ADMTK", "自定义栏位", {
        text("TK001", 20, "定义代号"), text("TK002", 60, "说明"), text("TK003", 1, "启用")},
        {"TK001"}});
    tables.push_back({"ADMTL", "自定义栏位明细", {
        text("TL001", 20, "定义代号"), text("TL002", 4, "序号"), text("TL003", 20, "程序代号"),
        text("TL004", 60, "说明"), text("TL005", 10, "种类"), text("TL006", 20, "目标字段"),
        text("TL010", 1, "有效"), integer("TL011", "顺序"), text("TL012", 200, "相关字段"),
        memo("TL013", "运算式")},
        {"TL001", "TL002"}});
    tables.push_back({"ADMNH", "颜色定义", {
        text("NH001", 20, "程序代号"), text("NH002", 60, "说明"), memo("NH003", "定义")}, {"NH001"}});
    // Voucher print formats: NT001 names the format and contains the report setting
    // it prints for; NT002 orders the formats in the menu.
    tables.push_back({"WARRANT", "单据格式", {
        text("NT001", 60, "格式名称"), text("NT002", 10, "格式编号"), memo("NT003", "格式内容")},
        {"NT001"}});
    // Form-format documents (XML) per program: for the whole company (user '') or
    // for one user, whose document wins.
    tables.push_back({"ADMFM", "画面格式", {
        text("FM001", 20, "程序代号"), text("FM002", 10, "公司编号"), text("FM003", 10, "使用者"),
        memo("FM004", "格式文件")},
        {"FM001", "FM002", "FM003"}});
    tables.push_back({"NUMFD", "数字精度", {
        text("FD001", 20, "表"), text("FD002", 20, "字段"), integer("FD003", "位数"),
        integer("FD004", "小数")}, {"FD001", "FD002"}});
    tables.push_back({"F2LINK", "开窗链接", {
        text("LK001", 20, "开窗代号"), text("LK002", 20, "表"), text("LK003", 200, "字段"),
        text("LK004", 200, "标题"), text("LK005", 200, "条件")}, {"LK001"}});
    tables.push_back({"ATTACH", "附件", {
        text("AT001", 20, "表"), text("AT002", 60, "键值"), text("AT003", 200, "文件名"),
        memo("AT004", "内容")}, {"AT001", "AT002", "AT003"}});
    tables.push_back({"DOCUS", "查询方案", {
        text("NCONDITION", 40, "方案名称"), text("CREATOR", 10, "录入者"), text("PROGRAMME", 20, "程序代号"),
        text("CREATE_DATE", 8, "录入日期"), memo("VCONDITION", "条件"), integer("ActivePage", "页次")},
        {"NCONDITION", "CREATOR", "PROGRAMME"}});
    tables.push_back({"COMPANIES", "公司", {
        text("COMPANY", 10, "公司编号"), text("DBNAME", 20, "数据库"), text("NAME", 60, "公司名称")},
        {"COMPANY"}});
    tables.push_back({"USERS", "用户", {
        text("USER_ID", 10, "用户"), text("USER_NAME", 30, "姓名"), text("USER_GROUP", 10, "组编号"),
        text("EX_POWER", 60, "额外权限"), text("GROUP_LIST", 200, "所属组"), text("POWER_DATA", 200, "权限")},
        {"USER_ID"}});
    tables.push_back({"SYSPARAM", "公司参数", {
        text("COMPANY", 10, "公司编号"), text("PARAM", 20, "参数"), text("VALUE", 200, "值")},
        {"COMPANY", "PARAM"}});
    tables.push_back({"PROGSVR", "程序服务器设定", {
        text("PROGRAM", 20, "程序代号"), text("NAME", 20, "名称"), memo("VALUE", "值")},
        {"PROGRAM", "NAME"}});
    tables.push_back({"USERSET", "用户设定", {
        text("COMPANY", 10, "公司编号"), text("USER_ID", 10, "用户"), text("PROGRAM", 20, "程序代号"),
        text("SETKEY", 60, "键"), memo("VALUE", "值")}, {"COMPANY", "USER_ID", "PROGRAM", "SETKEY"}});
    tables.push_back({"MESSAGES", "讯息", {
        text("KIND", 1, "种类"), text("CODE", 6, "代号"), memo("TEXT", "讯息")}, {"KIND", "CODE"}});
    return tables;
}

const char* sqliteType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer: return "INTEGER";
    case ColumnKind::Number: return "NUMERIC";
    default: return "TEXT";
    }
}

} // namespace

const ColumnDef* TableDef::column(const QString& columnName) const
{
    for (const ColumnDef& definition : columns) {
        if (columnName.compare(QLatin1String(definition.name), Qt::CaseInsensitive) == 0)
            return &definition;
    }
    return nullptr;
}

QStringList TableDef::columnNames() const
{
    QStringList names;
    for (const ColumnDef& definition : columns)
        names << QLatin1String(definition.name);
    return names;
}

QString TableDef::createStatement() const
{
    return createStatement(&sqliteType);
}

QString TableDef::createStatement(const char* (*typeName)(ColumnKind)) const
{
    QStringList parts;
    for (const ColumnDef& definition : columns) {
        QString part = QStringLiteral("%1 %2").arg(QLatin1String(definition.name), QLatin1String(typeName(definition.kind)));
        // Texts default to '' because the client compares with '' rather than IS NULL.
        if (definition.kind == ColumnKind::Text || definition.kind == ColumnKind::Date)
            part += QStringLiteral(" NOT NULL DEFAULT ''");
        parts << part;
    }
    QStringList keyColumns;
    for (const char* keyColumn : key)
        keyColumns << QLatin1String(keyColumn);
    parts << QStringLiteral("PRIMARY KEY (%1)").arg(keyColumns.join(QLatin1Char(',')));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(QLatin1String(name), parts.join(QStringLiteral(", ")));
}

const std::vector<TableDef>& Schema::tables()
{
    static const std::vector<TableDef> declared = declareTables();
    return declared;
}

const TableDef* Schema::table(const QString& tableName)
{
    for (const TableDef& definition : tables()) {
        if (tableName.compare(QLatin1String(definition.name), Qt::CaseInsensitive) == 0)
            return &definition;
    }
    return nullptr;
}

const char* Schema::providerType(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Integer: return provider::TypeInteger;
    case ColumnKind::Number: return provider::TypeFloat;
    case ColumnKind::Memo: return provider::TypeMemo;
    default: return provider::TypeString;
    }
}

} // namespace kv::server
