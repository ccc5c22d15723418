/*
 * Implements the work centre's window calls. The constructor registers five methods, and each
 * builds a dialog (a LookUpWindow over a table, a DayWindow or a CalculatorWindow). Each runs that
 * dialog through run() and turns the outcome into a Variant plus one report_ line. run() either
 * shows the dialog modally or, when picks_ is scripted, takes the next pick and hands it to a
 * method-specific function that drives the window. Lookup tables come from the F2LINK row for a
 * key, else from the key's table schema; phrases come from the user's settings, with a built-in
 * list as fallback.
 */
#include "LookUpWindowService.h"

#include "CalcExpression.h"
#include "CalculatorWindow.h"
#include "DayWindow.h"
#include "LookUpWindow.h"
#include "ServiceValues.h"
#include "SettingsDocument.h"
#include "UserSettings.h"
#include "appserver/database/Schema.h"
#include "appserver/database/SqlText.h"
#include "platform/automation/AutomationError.h"

#include <QApplication>

namespace kvshell {
namespace {

// The columns a lookup shows when no F2LINK row names them; the audit columns listed below are
// skipped when choosing them.
constexpr int defaultColumnCount = 4;

const QStringList& auditColumns()
{
    static const QStringList names{QStringLiteral("COMPANY"),  QStringLiteral("CREATOR"),   QStringLiteral("USR_GROUP"),
                                   QStringLiteral("CREATE_DATE"), QStringLiteral("MODIFIER"), QStringLiteral("MODI_DATE"),
                                   QStringLiteral("FLAG")};
    return names;
}

const kv::server::TableDef& knownTable(const QString& name, const QString& key)
{
    const kv::server::TableDef* table = kv::server::Schema::table(name.trimmed());
    if (!table)
        throw kv::AutomationError(QStringLiteral("开窗代号 %1 不存在").arg(key));
    return *table;
}

QString firstColumnTexts(const LookUpTable& table, const std::vector<int>& rows)
{
    QStringList texts;
    for (const int row : rows)
        texts << table.cellText(row, 0);
    // Joined with ';' for the report line, one text per chosen row.
    return texts.join(QLatin1Char(';'));
}

const QStringList& builtInPhrases()
{
    static const QStringList phrases{QStringLiteral("已确认"), QStringLiteral("待确认"), QStringLiteral("急件"),
                                     QStringLiteral("样品"), QStringLiteral("按合同执行"), QStringLiteral("请尽快回复")};
    return phrases;
}

} // namespace

LookUpWindowService::LookUpWindowService(std::shared_ptr<ServiceDatabase> database, std::shared_ptr<WindowPicks> picks,
                                         Report report, Report reportError)
    : DispatchObject(QStringLiteral("TesselWorkCenter.F2Window"))
    , database_(std::move(database))
    , picks_(std::move(picks))
    , report_(std::move(report))
    , reportError_(std::move(reportError))
{
    addMethod(QStringLiteral("F2GetData"), [this](std::vector<kv::Variant>& arguments) { return F2GetData(arguments); });
    addMethod(QStringLiteral("ShowInputDay"), [this](std::vector<kv::Variant>& arguments) { return ShowInputDay(arguments); });
    addMethod(QStringLiteral("GetPhrase2"), [this](std::vector<kv::Variant>& arguments) { return GetPhrase2(arguments); });
    addMethod(QStringLiteral("GetCalcValue"), [this](std::vector<kv::Variant>& arguments) { return GetCalcValue(arguments); });
    addMethod(QStringLiteral("ShowCharaters"), [this](std::vector<kv::Variant>& arguments) { return ShowCharaters(arguments); });
}

LookUpTable LookUpWindowService::tableFor(const QString& key, const QString& secondKey)
{
    // Example: key "CUST" and second key "01" give "CUST-01"; ordering by key length, longest
    // first, makes a "CUST-01" link win over a plain "CUST" link.
    const QString wholeKey = secondKey.trimmed().isEmpty() ? key.trimmed() : key.trimmed() + QLatin1Char('-') + secondKey.trimmed();
    kv::server::Database& database = database_->get();
    const kv::server::QueryResult links = database.query(
        QStringLiteral("SELECT LK002,LK003,LK004,LK005 FROM F2LINK WHERE LK001=? OR LK001=? ORDER BY length(LK001) DESC"),
        {wholeKey, key.trimmed()});

    QStringList columns;
    QStringList captions;
    QString filter;
    const kv::server::TableDef* table = nullptr;
    if (!links.rows.empty()) {
        // Link columns: LK002 is the table, LK003 the column names, LK004 the comma-separated
        // captions and LK005 an extra filter.
        const auto& link = links.rows.front();
        table = &knownTable(ServiceValues::text(link[0]), key);
        captions = ServiceValues::text(link[2]).split(QLatin1Char(','));
        filter = ServiceValues::text(link[3]);
        for (const QString& name : ServiceValues::names(ServiceValues::text(link[1]))) {
            const kv::server::ColumnDef* column = table->column(name);
            if (!column)
                throw kv::AutomationError(QStringLiteral("开窗代号 %1 的字段 %2 不存在").arg(key, name));
            // The query uses the schema's spelling of the column name, not the link's.
            columns << QLatin1String(column->name);
        }
    } else {
        table = &knownTable(key, key);
        // Without a link, the first defaultColumnCount non-audit columns are taken, in schema
        // order.
        for (const kv::server::ColumnDef& column : table->columns) {
            if (columns.size() < defaultColumnCount && !auditColumns().contains(QLatin1String(column.name)))
                columns << QLatin1String(column.name);
        }
    }
    // Where a caption is missing or blank, the column's schema label is inserted at its place;
    // captions beyond the column count are then cut off.
    for (qsizetype index = 0; index < columns.size(); ++index) {
        if (index >= captions.size() || captions[index].trimmed().isEmpty())
            captions.insert(index, QString::fromUtf8(table->column(columns[index])->label));
    }
    captions = captions.mid(0, columns.size());

    kv::server::QueryLimits limits;
    limits.rowCap = lookUpRowCap;
    // Rows are capped at lookUpRowCap and sorted by the first shown column; the link's filter is
    // added through SqlText::andClause after WHERE 1=1.
    const kv::server::QueryResult rows = database.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE 1=1%3 ORDER BY %4")
            .arg(columns.join(QLatin1Char(',')), QLatin1String(table->name), kv::server::SqlText::andClause(filter),
                 columns.front()),
        {}, limits);
    return LookUpTable{QString::fromUtf8(table->caption), captions, rows.rows};
}

LookUpTable LookUpWindowService::specialCharacters()
{
    const char* characters[][2] = {{"℃", "摄氏度"}, {"±", "正负"}, {"×", "乘"}, {"÷", "除"}, {"Φ", "直径"},
                                   {"≤", "小于等于"}, {"≥", "大于等于"}, {"‰", "千分号"}, {"㎡", "平方米"},
                                   {"㎜", "毫米"}, {"※", "注"}, {"№", "编号"}};
    LookUpTable table{QStringLiteral("特殊字符"), {QStringLiteral("字符"), QStringLiteral("说明")}, {}};
    for (const auto& character : characters)
        table.rows.push_back({kv::Variant(character[0]), kv::Variant(character[1])});
    return table;
}

QStringList LookUpWindowService::phrasesOf(const QString& company, const QString& user)
{
    UserSettings settings(database_);
    const std::optional<SettingsDocument> document = SettingsDocument::parse(
        settings.read(company, user, QLatin1String(UserSettings::allPrograms), QStringLiteral("Phrases")));
    // A settings text that does not parse, or a section with no child texts, falls back to the
    // built-in phrases.
    const QStringList stored = document ? document->childTexts() : QStringList();
    return stored.isEmpty() ? builtInPhrases() : stored;
}

bool LookUpWindowService::run(QDialog& window, const std::function<bool(const QString& pick)>& applyPick)
{
    // Interactive: the dialog runs modally and only acceptance counts.
    if (!picks_->scripted())
        return window.exec() == QDialog::Accepted;
    const std::optional<QString> pick = picks_->take();
    // Scripted: when no pick is left, or the pick is a cancel, the call answers as a cancel
    // without showing the window.
    if (!pick || WindowPicks::isCancel(*pick))
        return false;
    if (applyPick(*pick))
        return true;
    // A pick the window refuses is reported as an error and counts as a cancel. The report goes
    // through reportError_ when it is set, else as a report_ line prefixed "error ".
    const QString error = QStringLiteral("pick %1 does not fit the window").arg(*pick);
    if (reportError_)
        reportError_(error);
    else
        report_(QStringLiteral("error ") + error);
    return false;
}

bool LookUpWindowService::runLookUp(LookUpWindow& window)
{
    return run(window, [&window](const QString& pick) {
        // "ok" takes the window as it opened: its first row, or the typed text.
        const std::optional<std::vector<int>> rows = WindowPicks::isOk(pick)
            ? std::optional<std::vector<int>>(window.visibleRowCount() > 0 ? std::vector<int>{1} : std::vector<int>{})
            : WindowPicks::rowNumbers(pick);
        // An ok pick on a window with no rows passes an empty list, which accepts only typed text.
        // result() is checked because pickVisibleRows returns true even when tryAccept refused.
        return rows && window.pickVisibleRows(*rows) && window.result() == QDialog::Accepted;
    });
}

// F2GetData([key, second key, extra, typed-code option, text option, company,
//            database, window, 1, list option, product, texts x3, base rights,
//            rights x2, manager, user])
kv::Variant LookUpWindowService::F2GetData(const std::vector<kv::Variant>& arguments)
{
    const kv::Variant& request = argument(arguments, 0);
    const std::vector<kv::Variant> elements = ServiceValues::elements(request);
    const auto element = [&elements](std::size_t index) { return index < elements.size() ? elements[index] : kv::Variant(); };
    const QString key = ServiceValues::text(element(0)).trimmed();
    const QString secondKey = ServiceValues::text(element(1)).trimmed();
    // An option counts only when present and true; an Empty or Null element is false.
    const bool typedCode = !element(3).isEmptyOrNull() && element(3).toBool();
    const bool list = !element(9).isEmptyOrNull() && element(9).toBool();
    const QString head = QStringLiteral("lookup %1 %2 -> ").arg(key, secondKey);

    LookUpTable table = tableFor(key, secondKey);
    const QString typed = typedCode ? ServiceValues::elementText(element(2), 0).trimmed() : QString();
    // With the typed-code option, a code that matches a first-column cell exactly, letter case
    // ignored, answers at once without opening the window; otherwise the code becomes the initial
    // filter.
    if (!typed.isEmpty()) {
        for (int row = 0; row < int(table.rows.size()); ++row) {
            if (table.cellText(row, 0).trimmed().compare(typed, Qt::CaseInsensitive) == 0) {
                report_(head + table.cellText(row, 0));
                return table.answerFor({row});
            }
        }
    }
    // The table moves into the window here, so every later read goes through window.table().
    LookUpWindow window(std::move(table), list ? LookUpWindow::Choice::List : LookUpWindow::Choice::One,
                        QApplication::activeWindow());
    window.setFilterText(typed);
    if (!runLookUp(window)) {
        report_(head + QStringLiteral("cancel"));
        return {};
    }
    report_(head + firstColumnTexts(window.table(), window.chosenRows()));
    return window.table().answerFor(window.chosenRows());
}

// ShowInputDay([flag, text, database])
kv::Variant LookUpWindowService::ShowInputDay(const std::vector<kv::Variant>& arguments)
{
    // The day text is element 1 of the first argument.
    const QString text = ServiceValues::elementText(argument(arguments, 0), 1).trimmed();
    DayWindow window(text, QApplication::activeWindow());
    const bool accepted = run(window, [&window](const QString& pick) {
        // A scripted pick is either "ok", for the opened day, or a "YYYYMMDD" day that is set
        // before accepting; anything else fails the pick.
        if (WindowPicks::isOk(pick))
            return true;
        const QDate day = QDate::fromString(pick, QStringLiteral("yyyyMMdd"));
        if (day.isValid())
            window.setDay(day);
        return day.isValid();
    });
    const QString answer = window.dayText();
    report_(QStringLiteral("day %1 -> %2").arg(text, accepted ? answer : QStringLiteral("cancel")));
    return accepted ? kv::Variant(answer) : kv::Variant();
}

// GetPhrase2(user, company, window, var text)
kv::Variant LookUpWindowService::GetPhrase2(std::vector<kv::Variant>& arguments)
{
    // Padded to four arguments so the text argument exists to be read and written back.
    arguments.resize(std::max<std::size_t>(arguments.size(), 4));
    const QString user = ServiceValues::text(arguments[0]).trimmed();
    const QString company = ServiceValues::text(arguments[1]).trimmed();
    LookUpTable table{QStringLiteral("常用语"), {QStringLiteral("常用语")}, {}};
    for (const QString& phrase : phrasesOf(company, user))
        table.rows.push_back({kv::Variant(phrase)});
    LookUpWindow window(std::move(table), LookUpWindow::Choice::One, QApplication::activeWindow());
    window.setAcceptsTypedText(true);
    window.setFilterText(ServiceValues::text(arguments[3]));
    if (!runLookUp(window)) {
        report_(QStringLiteral("phrase -> cancel"));
        // Answers -1 on cancel and 0 on success, with the chosen text in the fourth argument.
        return -1;
    }
    // No chosen row means typed text was accepted.
    const QString chosen = window.chosenRows().empty() ? window.typedText()
                                                       : window.table().cellText(window.chosenRows().front(), 0);
    arguments[3] = chosen;
    report_(QStringLiteral("phrase -> ") + chosen);
    return 0;
}

// GetCalcValue(var expression, window)
kv::Variant LookUpWindowService::GetCalcValue(std::vector<kv::Variant>& arguments)
{
    arguments.resize(std::max<std::size_t>(arguments.size(), 1));
    const QString expression = ServiceValues::text(arguments[0]);
    CalculatorWindow window(expression, QApplication::activeWindow());
    const bool accepted = run(window, [&window](const QString& pick) {
        // A scripted calculator accepts only "ok", and only while the expression evaluates.
        return WindowPicks::isOk(pick) && window.value().has_value();
    });
    if (!accepted) {
        report_(QStringLiteral("calc %1 -> cancel").arg(expression));
        return QString();
    }
    const QString result = CalcExpression::format(*window.value());
    // The edited expression goes back into the first argument; the call answers the formatted
    // value, or an empty string on cancel.
    arguments[0] = window.expression();
    report_(QStringLiteral("calc %1 -> %2").arg(window.expression(), result));
    return result;
}

// ShowCharaters(user, company, window, _, _)
kv::Variant LookUpWindowService::ShowCharaters(const std::vector<kv::Variant>&)
{
    LookUpWindow window(specialCharacters(), LookUpWindow::Choice::List, QApplication::activeWindow());
    if (!runLookUp(window)) {
        report_(QStringLiteral("characters -> cancel"));
        return {};
    }
    QString chosen;
    // The chosen characters are joined with no separator, in table order.
    for (const int row : window.chosenRows())
        chosen += window.table().cellText(row, 0);
    report_(QStringLiteral("characters -> ") + chosen);
    return chosen;
}

} // namespace kvshell
