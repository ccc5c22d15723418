/*
 * Backs the head screen. Connect records the user, company and program, and the pvdMain, pvdColor
 * and pvdConSave providers build their statements from that session state. The saved-condition
 * methods read and write DOCUS only for the logged-in user. mainSelect wraps the head query under
 * the name PURMA and checks the client's where and order text against the head columns. It is
 * reused by planColor and to find the tables the head reads. planMain stores the request texts in
 * a process-wide slot, keeps its parameter for planColor and counts rows for GetRecCount. Several
 * methods and all three providers call requireLogin, so Connect must succeed first.
 */
#include "appserver/objects/MainServer.h"

#include "appserver/database/ConditionGuard.h"
#include "appserver/database/SqlText.h"
#include "appserver/objects/ColorRules.h"
#include "appserver/objects/ColorSwitches.h"

#include <QDate>
#include <QRegularExpression>
#include <mutex>

namespace kv::server {
namespace {

const QStringList& mainColumns()
{
    // The order here is the head's field order. NA003 is not taken from PURMA: mainSelect and
    // planMain map it to CMSNA.
    static const QStringList columns = QStringLiteral(
        "MA001,MA002,MA012,MA013,MA021,MA022,MA023,MA031,MA032,MA033,MA045,MA055,NA003,MA026,MA034,MA035,UDF01,UDF02,"
        "COMPANY,CREATOR,USR_GROUP,CREATE_DATE,MODIFIER,MODI_DATE,FLAG").split(QLatin1Char(','));
    return columns;
}

// The head's statement is wrapped under the name PURMA: a client condition names
// the head's columns, bare or qualified with that name.
const QString& headName()
{
    static const QString name = QStringLiteral("PURMA");
    return name;
}

const ConditionGuard& headGuard()
{
    // Built once on first use. Conditions may name only the head columns, either bare or qualified
    // as PURMA.
    static const ConditionGuard guard(ConditionScope(mainColumns(), {headName()}));
    return guard;
}

const QStringList& savedConditionColumns()
{
    // This one order serves both the DOCUS select list and its field definitions.
    static const QStringList columns =
        QStringLiteral("NCONDITION,CREATOR,PROGRAMME,CREATE_DATE,VCONDITION,ActivePage").split(QLatin1Char(','));
    return columns;
}

// Order matters. serverData reads the first four keys from USERS columns by position, MAX_RECORD
// and BaseLimited from SYSPARAM, and the rest from PROGSVR.
const char* serverDataKeys[] = {"USER_GROUP", "EX_POWER", "GROUP_LIST", "POWER_DATA", "MAX_RECORD", "BaseLimited",
                                "M11_TABLE", "M11_KEY", "M11_SELECT", "D11_SELECT", "D11_KEY", "D11_TABLE", "H11_KEY"};

QString firstText(const QueryResult& result)
{
    // Gives empty text for no rows, no columns or a null first value, so a caller cannot tell a
    // missing row from a null one.
    if (result.rows.empty() || result.rows[0].empty() || result.rows[0][0].isEmptyOrNull())
        return {};
    return result.rows[0][0].toString();
}

// A saved-condition name is user text; characters that only serve to break out
// of a statement are refused outright.
QString checkConditionName(const QString& name)
{
    // Checks run in order: blank, then longer than 40 characters, then forbidden characters. The
    // first failure's message is returned, and empty text means the name is accepted.
    static const QRegularExpression forbidden(QStringLiteral("['\";\\\\\\x00-\\x1f]|--|/\\*"));
    if (name.trimmed().isEmpty())
        return QStringLiteral("方案名不可空白!");
    if (name.size() > 40)
        return QStringLiteral("方案名过长: 最多 40 个字");
    if (forbidden.match(name).hasMatch())
        return QStringLiteral("方案名不可包含引号、分号、反斜线或注释符号");
    return {};
}

std::pair<QString, QString> whereAndOrder(const Variant& param)
{
    // A non-array or empty param gives two empty texts: no filter and the default order.
    if (!param.isArray() || param.elementCount() == 0)
        return {};
    const int low = param.lowBound();
    const auto textAt = [&](int index) {
        // Missing or null elements read as empty text.
        return index <= param.highBound() && !param.at(index).isEmptyOrNull() ? param.at(index).toString() : QString();
    };
    QString where = textAt(low);
    // "All", in any case and with surrounding spaces, means no filter.
    if (where.trimmed().compare(QStringLiteral("All"), Qt::CaseInsensitive) == 0)
        where.clear();
    return {where, textAt(low + 1)};
}

struct ReceivedTexts {
    // The mutex guards texts.
    std::mutex mutex;
    std::optional<MainServer::ClientTexts> texts;
};

ReceivedTexts& receivedTexts()
{
    // A function-local static, so there is one slot per process. The last planMain on any
    // MainServer overwrites it.
    static ReceivedTexts received;
    return received;
}

} // namespace

std::optional<MainServer::ClientTexts> MainServer::lastClientTexts()
{
    ReceivedTexts& received = receivedTexts();
    const std::lock_guard lock(received.mutex);
    // The copy is taken under the lock. The optional stays empty until the first planMain.
    return received.texts;
}

MainServer::MainServer(std::shared_ptr<Database> database) : ServerObject(QLatin1String(progId), std::move(database))
{
    addMethod(QStringLiteral("Connect"), [this](std::vector<Variant>& arguments) {
        return Variant(connect(spread(arguments)));
    });
    addMethod(QStringLiteral("SvrData"), [this](std::vector<Variant>&) { return Variant(serverData()); });
    addMethod(QStringLiteral("Whatis"), [this](std::vector<Variant>& arguments) {
        return Variant(whatIs(text(spread(arguments), 0)));
    });
    addMethod(QStringLiteral("GetRecCount"), [this](std::vector<Variant>&) {
        requireLogin();
        // Answers the count computed by the most recent planMain on this object.
        return Variant(recordCount_);
    });
    addMethod(QStringLiteral("SetTopRow"), [this](std::vector<Variant>& arguments) {
        const Variant& rows = argument(arguments, 0);
        // Null or negative values give 0, which mainSelect treats as no LIMIT.
        topRows_ = rows.isEmptyOrNull() ? 0 : std::max(0, rows.toInt());
        return Variant();
    });
    addMethod(QStringLiteral("LoadTable"), [this](std::vector<Variant>& arguments) {
        requireLogin();
        const std::vector<Variant> values = spread(arguments);
        // Loading another user's schemes is refused. The stored user is the session's, not the
        // client's text.
        if (const QString refusal = refusedOwner(text(values, 0)); !refusal.isEmpty())
            throw AutomationError(refusal);
        // These two values are the bound parameters of pvdConSave, so LoadTable must run before
        // that provider is opened.
        savedUser_ = user_;
        savedProgram_ = text(values, 1);
        return Variant();
    });
    addMethod(QStringLiteral("InsertConTable"), [this](std::vector<Variant>& arguments) {
        requireLogin();
        return Variant(insertCondition(spread(arguments)));
    });
    addMethod(QStringLiteral("DeleteConTable"), [this](std::vector<Variant>& arguments) {
        requireLogin();
        return Variant(deleteCondition(spread(arguments)));
    });
    addMethod(QStringLiteral("ChangeConName"), [this](std::vector<Variant>& arguments) {
        requireLogin();
        return Variant(changeConditionName(argument(arguments, 0), argument(arguments, 1)));
    });
    addMethod(QStringLiteral("GetBaseLimitedRecs"), [this](std::vector<Variant>& arguments) {
        requireLogin();
        // This reference installation keeps no base-data limits: every record is allowed.
        const Variant& count = argument(arguments, 2);
        // Answers [requested count, empty text], taking the count from the third argument; null
        // gives 0.
        return Variant::arrayOf({Variant(count.isEmptyOrNull() ? 0 : count.toInt()), Variant(QString())});
    });
    addMethod(QStringLiteral("GetFormat"), [this](std::vector<Variant>& arguments) {
        const std::vector<Variant> values = spread(arguments);
        return Variant(formatDocument(text(values, 0), text(values, 1)));
    });
    // Only pvdMain takes client changes back, through applyMain. The other two providers are
    // read-only.
    providers().addProvider(QStringLiteral("pvdMain"), [this](const Variant& param) { return planMain(param); },
                            [this](const ProviderChange& change) { applyMain(change); });
    providers().addProvider(QStringLiteral("pvdColor"), [this](const Variant& param) { return planColor(param); });
    providers().addProvider(QStringLiteral("pvdConSave"),
                            [this](const Variant& param) { return planSavedConditions(param); });
}

void MainServer::requireLogin() const
{
    // user_ is non-empty only after a successful Connect.
    if (user_.isEmpty())
        throw AutomationError(QStringLiteral("拒绝执行: 尚未登录, 请先连接 (Connect)"));
}

QStringList MainServer::mainTables()
{
    // Static inside a member function: computed on the first call using that object's database,
    // then reused by every MainServer. The select carries no client condition and no LIMIT.
    static const QStringList tables = database().tablesReadBy(mainSelect(Variant(), false, QStringLiteral("pvdMain")));
    return tables;
}

int MainServer::connect(const std::vector<Variant>& login)
{
    // A refused login ends an earlier one on this object.
    user_.clear();
    company_.clear();
    const QString program = text(login, 0).trimmed().toUpper();
    const QString user = text(login, 1).trimmed();
    const QString company = text(login, 2).trimmed();
    const QString databaseName = text(login, 3).trimmed();
    // Return codes: 1 means an unknown user; 2 means an unknown company or a database name that
    // differs from the company's, ignoring case; 0 means success. An empty database name skips
    // that check.
    if (firstText(database().query(QStringLiteral("SELECT USER_ID FROM USERS WHERE USER_ID=?"), {user})).isEmpty())
        return 1;
    const QueryResult companies = database().query(QStringLiteral("SELECT DBNAME FROM COMPANIES WHERE COMPANY=?"), {company});
    if (companies.rows.empty())
        return 2;
    if (!databaseName.isEmpty() && companies.rows[0][0].toString().compare(databaseName, Qt::CaseInsensitive) != 0)
        return 2;
    // Session fields are set only after every check passes, so a failed Connect leaves user_ and
    // company_ empty.
    program_ = program;
    user_ = user;
    company_ = company;
    databaseName_ = databaseName;
    return 0;
}

QString MainServer::formatDocument(const QString& program, const QString& user)
{
    // Only the logged-in company's documents; a user's own document wins over the company's.
    if (company_.isEmpty())
        return {};
    // FM003 DESC puts a matching user before the company-wide '' row. For example, rows 'JOE' and
    // '' yield JOE's document.
    return firstText(database().query(
        QStringLiteral("SELECT FM004 FROM ADMFM WHERE FM001=? AND FM002=? AND FM003 IN (?, '') ORDER BY FM003 DESC LIMIT 1"),
        {program.trimmed().toUpper(), company_, user.trimmed()}));
}

QString MainServer::parameter(const QString& name) const
{
    auto& self = const_cast<MainServer&>(*this);
    // Keyed by the logged-in company.
    return firstText(self.database().query(QStringLiteral("SELECT VALUE FROM SYSPARAM WHERE COMPANY=? AND PARAM=?"),
                                           {company_, name}));
}

QString MainServer::programSetting(const QString& name) const
{
    auto& self = const_cast<MainServer&>(*this);
    // Keyed by the program given at Connect, upper-cased.
    return firstText(self.database().query(QStringLiteral("SELECT VALUE FROM PROGSVR WHERE PROGRAM=? AND NAME=?"),
                                           {program_, name}));
}

QString MainServer::serverData()
{
    if (user_.isEmpty())
        return {};
    const QueryResult user = database().query(
        QStringLiteral("SELECT USER_GROUP, EX_POWER, GROUP_LIST, POWER_DATA FROM USERS WHERE USER_ID=?"), {user_});
    QStringList lines;
    // Builds lines such as "USER_GROUP=value", joined with CRLF, one per key in serverDataKeys
    // order.
    for (int keyIndex = 0; keyIndex < int(std::size(serverDataKeys)); ++keyIndex) {
        const QString name = QLatin1String(serverDataKeys[keyIndex]);
        QString value;
        // Keys 0 to 3 line up with the USERS select list USER_GROUP, EX_POWER, GROUP_LIST and
        // POWER_DATA.
        const int userColumn = keyIndex;   // the first four keys are columns of USERS
        if (userColumn < 4)
            value = user.rows.empty() ? QString() : user.rows[0][userColumn].toString();
        else if (name == QStringLiteral("MAX_RECORD") || name == QStringLiteral("BaseLimited"))
            value = parameter(name);
        else
            value = programSetting(name);
        // One setting per line: a line break inside a value would start a new setting.
        value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines << name + QLatin1Char('=') + value;
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString MainServer::whatIs(const QString& name)
{
    const QString key = name.trimmed().toUpper();
    if (key == QStringLiteral("TODAY"))
        return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    if (key == QStringLiteral("SQLTYPE"))
        return QStringLiteral("0");
    return {};
}

QString MainServer::mainSelect(const Variant& param, bool limited, const QString& provider) const
{
    const auto [clientWhere, order] = whereAndOrder(param);
    // The client's where text is checked against the head columns before it is spliced into the
    // statement.
    const QString where = headGuard().condition(clientWhere, provider + QStringLiteral(" where"));
    // Only PURMA rows with MA040='Y' are read. The LEFT JOIN keeps suppliers that have no CMSNA
    // row, and their NA003 is then null.
    QStringList columns;
    // Each column is aliased to its bare name, so the PURMA wrapper exposes plain names. NA003
    // comes from the joined CMSNA.
    for (const QString& column : mainColumns())
        columns << (column == QStringLiteral("NA003") ? QStringLiteral("CMSNA.NA003 AS NA003")
                                                      : QStringLiteral("PURMA.%1 AS %1").arg(column));
    // The inner select is named PURMA, so a client condition may qualify its
    // columns with the table name or not.
    QString sql = QStringLiteral("SELECT * FROM (SELECT %1 FROM PURMA LEFT JOIN CMSNA ON CMSNA.NA001=PURMA.MA055"
                                 " WHERE PURMA.MA040='Y') %2 WHERE 1=1%3")
                      .arg(columns.join(QLatin1Char(',')), headName(), SqlText::andClause(where));
    // The default order is MA001. A client order is checked against the head columns.
    sql += QStringLiteral(" ORDER BY ")
        + (order.trimmed().isEmpty() ? QStringLiteral("MA001")
                                     : ConditionGuard::order(order, mainColumns(), provider + QStringLiteral(" order")))
        + QLatin1Char('\n');
    // LIMIT applies only to limited calls after a positive SetTopRow. mainTables asks for the
    // unlimited form.
    if (limited && topRows_ > 0)
        sql += QStringLiteral(" LIMIT %1").arg(topRows_);
    return sql;
}

ProviderPlan MainServer::planMain(const Variant& param)
{
    requireLogin();
    {
        // The texts are stored before the statement is built, so lastClientTexts also shows a
        // request that is refused later.
        const auto [where, order] = whereAndOrder(param);
        const std::lock_guard lock(receivedTexts().mutex);
        receivedTexts().texts = ClientTexts{where, order};
    }
    ProviderPlan plan;
    plan.sql = mainSelect(param, true, QStringLiteral("pvdMain"));
    plan.readableTables = mainTables();
    // Field definitions come from PURMA for the head columns. CMSNA's NA003 definition, with its
    // label, kind and size, is inserted at NA003's index in mainColumns.
    std::vector<FieldDef> fields = ProviderHost::fieldsOf(*Schema::table(QStringLiteral("PURMA")), mainColumns());
    const ColumnDef* termName = Schema::table(QStringLiteral("CMSNA"))->column(QStringLiteral("NA003"));
    fields.insert(fields.begin() + mainColumns().indexOf(QStringLiteral("NA003")),
                  FieldDef{QStringLiteral("NA003"), QString::fromUtf8(termName->label), termName->kind, termName->size});
    plan.fields = fields;
    // Opened before counting, so a refused filter is reported for what it is.
    plan.preparedCursor = database().openCursor(plan.sql, {}, providers().limitsFor(plan.readableTables));
    // Kept only once the cursor has opened, so planColor reuses the last parameter that got this
    // far.
    lastMainParam_ = param;
    // The count wraps the same statement, LIMIT included, so after SetTopRow(50) the count is at
    // most 50.
    const QueryResult count = database().query(QStringLiteral("SELECT COUNT(*) FROM (%1\n) COUNTED").arg(plan.sql), {},
                                               providers().limitsFor(plan.readableTables));
    recordCount_ = count.rows.empty() ? 0 : count.rows[0][0].toInt64();
    plan.knownCount = recordCount_;
    return plan;
}

ProviderPlan MainServer::planColor(const Variant& param)
{
    requireLogin();
    // Colour rules are read for the logged-in program. No row gives an empty definition.
    const QString definition = firstText(database().query(QStringLiteral("SELECT NH003 FROM ADMNH WHERE NH001=?"),
                                                          {program_}));
    std::vector<ColorComponent> components = ColorRules::parse(definition, QStringLiteral("head"));
    ColorSwitches::apply(components, ColorSwitches::fromRequest(param));
    // The statement wraps mainSelect of this request, or of the last pvdMain request when param is
    // empty, so the colours follow the rows on screen.
    ProviderPlan plan;
    QStringList columns{QStringLiteral("MA001")};
    plan.fields.push_back({QStringLiteral("MA001"), QStringLiteral("委外供应商"), ColumnKind::Text, 10});
    for (const ColorComponent& component : components) {
        // Each rule becomes a CASE expression checked by the head guard and aliased with the
        // rule's name, exposed as a 255-character text field.
        columns << ColorRules::caseExpression(component, headGuard()) + QStringLiteral(" AS ") + component.name;
        plan.fields.push_back({component.name, component.name, ColumnKind::Text, 255});
    }
    // Named like the head, so the conditions read the head's columns as a client condition does.
    plan.sql = QStringLiteral("SELECT %1 FROM (%2) %3")
                   .arg(columns.join(QLatin1Char(',')),
                        mainSelect(param.isEmpty() ? lastMainParam_ : param, true, QStringLiteral("pvdColor")), headName());
    plan.readableTables = mainTables();
    return plan;
}

ProviderPlan MainServer::planSavedConditions(const Variant&)
{
    requireLogin();
    ProviderPlan plan;
    plan.sql = QStringLiteral("SELECT %1 FROM DOCUS WHERE CREATOR=? AND PROGRAMME=? ORDER BY NCONDITION")
                   .arg(savedConditionColumns().join(QLatin1Char(',')));
    // Bound from the values LoadTable stored.
    plan.parameters = {savedUser_, savedProgram_};
    plan.fields = ProviderHost::fieldsOf(*Schema::table(QStringLiteral("DOCUS")), savedConditionColumns());
    return plan;
}

QString MainServer::refusedOwner(const QString& user) const
{
    // The request's user is trimmed before comparison; user_ was trimmed at Connect.
    if (user.trimmed() == user_)
        return {};
    return QStringLiteral("拒绝执行: 查询方案只属于登录的用户 %1, 不可使用用户 %2 的方案").arg(user_, user.trimmed());
}

QString MainServer::insertCondition(const std::vector<Variant>& values)
{
    const QString name = text(values, 0);
    if (const QString refusal = checkConditionName(name); !refusal.isEmpty())
        return refusal;
    if (const QString refusal = refusedOwner(text(values, 1)); !refusal.isEmpty())
        return refusal;
    // The stored creator is always the session user, never the request's text.
    const QString user = user_;
    const QString program = text(values, 3);
    // The page defaults to 0. The seventh element decides whether an existing scheme may be
    // replaced.
    const int page = values.size() > 5 && !values[5].isEmptyOrNull() ? values[5].toInt() : 0;
    const bool replace = values.size() > 6 && !values[6].isEmptyOrNull() && values[6].toBool();
    try {
        const bool exists = !database().query(QStringLiteral("SELECT 1 FROM DOCUS WHERE NCONDITION=? AND CREATOR=? AND PROGRAMME=?"),
                                              {name, user, program}).rows.empty();
        // An existing name is refused unless the replace flag is set; with the flag, INSERT OR
        // REPLACE writes over it.
        if (exists && !replace)
            return QStringLiteral("此方案名已存在!");
        database().execute("INSERT OR REPLACE INTO DOCUS (NCONDITION, CREATOR, PROGRAMME, CREATE_DATE, VCONDITION, ActivePage)"
                           " VALUES (?, ?, ?, ?, ?, ?)",
                           {name, user, program, text(values, 2), text(values, 4), page});
    } catch (const AutomationError& error) {
        // Database errors come back as message text, like the refusals, instead of raising. Empty
        // text means success.
        return error.message();
    }
    return {};
}

QString MainServer::deleteCondition(const std::vector<Variant>& values)
{
    if (const QString refusal = refusedOwner(text(values, 1)); !refusal.isEmpty())
        return refusal;
    try {
        // Deletes only the session user's scheme for that name and program.
        const int deleted = database().execute("DELETE FROM DOCUS WHERE NCONDITION=? AND CREATOR=? AND PROGRAMME=?",
                                               {text(values, 0), user_, text(values, 2)});
        if (deleted == 0)
            return QStringLiteral("方案 %1 不存在").arg(text(values, 0));
    } catch (const AutomationError& error) {
        return error.message();
    }
    return {};
}

QString MainServer::changeConditionName(const Variant& oldKey, const Variant& newKey)
{
    // Each key is read as [name, user, program].
    const std::vector<Variant> oldValues = spread({oldKey});
    const std::vector<Variant> newValues = spread({newKey});
    const QString newName = text(newValues, 0);
    if (const QString refusal = checkConditionName(newName); !refusal.isEmpty())
        return refusal;
    // Both the old and the new owner must be the session user.
    for (const QString& user : {text(oldValues, 1), text(newValues, 1)}) {
        if (const QString refusal = refusedOwner(user); !refusal.isEmpty())
            return refusal;
    }
    // A rename keeps the scheme with its user and program.
    const QString program = text(oldValues, 2);
    if (text(newValues, 2) != program)
        return QStringLiteral("拒绝执行: 查询方案改名时不可换到其他程序");
    try {
        // Checks that the new name is free before updating, so a rename cannot collide with
        // another scheme.
        const bool taken = !database().query(QStringLiteral("SELECT 1 FROM DOCUS WHERE NCONDITION=? AND CREATOR=? AND PROGRAMME=?"),
                                             {newName, user_, program}).rows.empty();
        if (taken)
            return QStringLiteral("此方案名已存在!");
        const int changed = database().execute(
            "UPDATE DOCUS SET NCONDITION=? WHERE NCONDITION=? AND CREATOR=? AND PROGRAMME=?",
            {newName, text(oldValues, 0), user_, program});
        if (changed == 0)
            return QStringLiteral("方案 %1 不存在").arg(text(oldValues, 0));
    } catch (const AutomationError& error) {
        return error.message();
    }
    return {};
}

void MainServer::applyMain(const ProviderChange& change)
{
    requireLogin();
    const TableDef& suppliers = *Schema::table(QStringLiteral("PURMA"));
    // Column names come from the schema, never from the client's text.
    QStringList columns;
    std::vector<Variant> values;
    // Fields unknown to the PURMA schema, or without a matching new value, are skipped.
    for (int index = 0; index < change.fields.size(); ++index) {
        const ColumnDef* column = suppliers.column(change.fields[index]);
        if (!column || std::size_t(index) >= change.newValues.size())
            continue;
        columns << QLatin1String(column->name);
        values.push_back(change.newValues[index]);
    }
    // U and D need the old MA001. FLAG is optional.
    const Variant* oldKey = change.oldValue(QStringLiteral("MA001"));
    const Variant* oldFlag = change.oldValue(QStringLiteral("FLAG"));
    QByteArray statement;
    if (change.kind == QStringLiteral("I")) {
        if (columns.isEmpty())
            throw AutomationError(QStringLiteral("新增的记录没有字段"));
        // For example, fields MA001 and MA002 give INSERT INTO PURMA (MA001,MA002,MA040) VALUES
        // (?,?,?) with 'Y' bound last.
        if (!columns.contains(QStringLiteral("MA040"))) {
            // Records added through this screen are subcontract suppliers.
            columns << QStringLiteral("MA040");
            values.emplace_back("Y");
        }
        statement = QStringLiteral("INSERT INTO PURMA (%1) VALUES (%2)")
                        .arg(columns.join(QLatin1Char(',')), QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')))
                        .toUtf8();
    } else if (change.kind == QStringLiteral("U") || change.kind == QStringLiteral("D")) {
        if (!oldKey || oldKey->isEmptyOrNull())
            throw AutomationError(QStringLiteral("修改的记录没有主键 MA001"));
        QString where = QStringLiteral(" WHERE MA001=?");
        if (change.kind == QStringLiteral("U")) {
            // An update with no known columns does nothing and reports success.
            if (columns.isEmpty())
                return;
            // For example, columns MA002 and MA003 give "UPDATE PURMA SET MA002=?,MA003=?".
            statement = QStringLiteral("UPDATE PURMA SET %1").arg(columns.join(QStringLiteral("=?,")) + QStringLiteral("=?")).toUtf8();
        } else {
            statement = "DELETE FROM PURMA";
            // A delete binds only the key and the flag.
            values.clear();
        }
        // The key is appended after the SET values, matching the placeholder order.
        values.push_back(*oldKey);
        // ABS on both sides lets a flag stored with either sign match.
        if (oldFlag && !oldFlag->isEmptyOrNull()) {
            // The change counter guards against overwriting someone else's change.
            where += QStringLiteral(" AND ABS(FLAG)=ABS(?)");
            values.push_back(*oldFlag);
        }
        statement += where.toUtf8();
    } else {
        throw AutomationError(QStringLiteral("未知的修改种类: %1").arg(change.kind));
    }
    // Zero affected rows means the key or flag no longer matches, and the change is reported as
    // made or deleted by someone else.
    if (database().execute(statement.constData(), values) == 0)
        throw AutomationError(QStringLiteral("记录 %1 已被他人修改或删除").arg(oldKey ? oldKey->toString() : QString()));
}

} // namespace kv::server
