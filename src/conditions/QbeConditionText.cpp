/*
 * Turns the query-by-example dialog's inputs into condition texts for the server. qbeRowText finds
 * a row's catalogue entry by label and its SQL text by caption, maps the value to a code, a stored
 * date or a normalised number, then quotes it. qbeGridCondition wraps each row's term in
 * parentheses and joins them. qbeAdvancedCondition builds one field's term for the advanced page
 * from a fixed operator order, and qbeSortText builds the order list. When an input does not fit,
 * these functions give empty text rather than a partial term.
 */
#include "conditions/QbeConditionText.h"

#include "conditions/ConditionText.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace kv {

namespace {

const QChar Tab = QLatin1Char('\t');

// Compared without regard to case, so an edited operator table with "llike" still gives a like
// term.
bool isLikeOperator(const QString& sqlText)
{
    return sqlText.compare(QStringLiteral("LLIKE"), Qt::CaseInsensitive) == 0
           || sqlText.compare(QStringLiteral("RLIKE"), Qt::CaseInsensitive) == 0
           || sqlText.compare(QStringLiteral("ILIKE"), Qt::CaseInsensitive) == 0;
}

bool isInOperator(const QString& sqlText)
{
    return sqlText.compare(QStringLiteral("IN"), Qt::CaseInsensitive) == 0;
}

// "like" with the pattern the operator asks for, quoted as text.
QString likePattern(const QString& sqlText, const QString& value)
{
    // LLIKE puts "%" after the value, RLIKE before it, and ILIKE or any other text on both sides;
    // e.g. LLIKE with "AB" gives the quoted "AB%".
    const QString upper = sqlText.toUpper();
    if (upper == QStringLiteral("LLIKE"))
        return quotedSqlText(value + u'%');
    if (upper == QStringLiteral("RLIKE"))
        return quotedSqlText(u'%' + value);
    return quotedSqlText(u'%' + value + u'%');
}

// A number read and written back ("12.50" -> "12.5"); empty when it does not read.
QString normalisedNumber(const QString& value)
{
    bool readable = false;
    // Read after trimming, with "." as the decimal point: " 12.50 " gives 12.5 and "1,5" does not
    // read; infinities and NaN give empty; 'g' with 15 digits writes 1e20 as "1e+20".
    const double number = value.trimmed().toDouble(&readable);
    if (!readable || !std::isfinite(number))
        return {};
    return QString::number(number, 'g', 15);
}

bool readsAsNumber(const QString& value)
{
    return !normalisedNumber(value).isEmpty();
}

QString sqlTextOf(const QString& caption, const QList<QbeOperator>& operators)
{
    for (const QbeOperator& op : operators)
        if (op.caption == caption)
            return op.sqlText;
    return {};
}

// "A, B ,C" -> "'A','B','C'" (text) or "1,2" (numbers); empty when a piece is
// empty or a number piece does not read.
QString inList(const QString& value, const TRecordInfo& info)
{
    // Number pieces are kept as typed after trimming, not normalised: "1, 2.50" gives "1,2.50". A
    // text piece with a pick-list code becomes that code, and any other text piece is quoted as
    // typed.
    QStringList pieces;
    for (const QString& rawPiece : value.split(QLatin1Char(','))) {
        const QString piece = rawPiece.trimmed();
        if (piece.isEmpty())
            return {};
        if (info.IsNumber()) {
            if (!readsAsNumber(piece))
                return {};
            pieces << piece;
            continue;
        }
        const std::optional<QString> code = info.CodeOf(piece);
        pieces << quotedSqlText(code ? *code : piece);
    }
    return pieces.join(QLatin1Char(','));
}

QString storedValue(const QString& value, const TRecordInfo& info, const QbeDateRules& rules)
{
    // Only an exact mask match counts, and an empty field mask never matches, even when a rule's
    // mask is empty.
    if (!info.editMask.isEmpty() && info.editMask == rules.dateMask)
        return qbeStoredDate(value, rules);
    if (!info.editMask.isEmpty() && info.editMask == rules.yearMonthMask)
        return rules.yearMonthToStored ? rules.yearMonthToStored(value) : value;
    return value;
}

QString logicWord(const QString& logic)
{
    // Any text other than "OR" after trimming, in any case, becomes "AND"; this includes empty
    // text.
    return logic.trimmed().compare(QStringLiteral("OR"), Qt::CaseInsensitive) == 0 ? QStringLiteral("OR")
                                                                                     : QStringLiteral("AND");
}

} // namespace

QList<QbeOperator> defaultQbeOperators()
{
    // The last four SQL texts are markers rather than SQL: qbeRowText turns LLIKE, RLIKE and ILIKE
    // into like patterns and IN into a list.
    return {{QStringLiteral("等于"), QStringLiteral("=")},      {QStringLiteral("大于或等于"), QStringLiteral(">=")},
            {QStringLiteral("小于或等于"), QStringLiteral("<=")}, {QStringLiteral("大于"), QStringLiteral(">")},
            {QStringLiteral("小于"), QStringLiteral("<")},       {QStringLiteral("不等于"), QStringLiteral("<>")},
            {QStringLiteral("起始于"), QStringLiteral("LLIKE")}, {QStringLiteral("终止于"), QStringLiteral("RLIKE")},
            {QStringLiteral("包含"), QStringLiteral("ILIKE")},   {QStringLiteral("存在于"), QStringLiteral("IN")}};
}

QList<QbeOperator> parseQbeOperators(const QString& lines)
{
    QList<QbeOperator> operators;
    // CRLF, LF or CR each end a line. Only the first tab splits, so the SQL part keeps any later
    // tabs, and a line starting with a tab (empty caption) is skipped like one with no tab.
    for (const QString& line : lines.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const qsizetype tab = line.indexOf(Tab);
        if (tab <= 0)
            continue;
        operators.append({line.left(tab).trimmed(), line.mid(tab + 1).trimmed()});
    }
    return operators.isEmpty() ? defaultQbeOperators() : operators;
}

QString qbeOperatorLines(const QList<QbeOperator>& operators)
{
    QStringList lines;
    for (const QbeOperator& op : operators)
        lines << op.caption + Tab + op.sqlText;
    // CRLF between lines with none after the last; parseQbeOperators reads this back to the same
    // table when both halves are already trimmed.
    return lines.join(QStringLiteral("\r\n"));
}

QString qbeStoredDate(const QString& value, const QbeDateRules& rules)
{
    // An empty separator falls back to "/"; the value must split into exactly three integer parts.
    const QStringList parts = value.trimmed().split(rules.separator.isEmpty() ? QStringLiteral("/") : rules.separator);
    if (parts.size() != 3)
        return {};
    int numbers[3] = {};
    for (int index = 0; index < 3; ++index) {
        bool readable = false;
        numbers[index] = parts.at(index).trimmed().toInt(&readable);
        if (!readable)
            return {};
    }
    int year = 0;
    int month = 0;
    int day = 0;
    switch (rules.dateKind) {
    // Kind 1 reads "2024/3/5" as 20240305, kind 2 reads month, day, year, kind 3 reads day, month,
    // year.
    case 1: year = numbers[0]; month = numbers[1]; day = numbers[2]; break;
    case 2: month = numbers[0]; day = numbers[1]; year = numbers[2]; break;
    case 3: day = numbers[0]; month = numbers[1]; year = numbers[2]; break;
    case 4:
    // Kinds 4 and 5 add 1911 to the first part: "112/3/5" gives 20230305.
    case 5: year = numbers[0] + 1911; month = numbers[1]; day = numbers[2]; break;
    default: return {};
    }
    // Month and day are padded to two digits; the year is written as computed.
    return QString::asprintf("%d%.2d%.2d", year, month, day);
}

// Steps: the operator's SQL text; a pick-list caption becomes its code (not for
// "IN"); dates to their stored form; then quoting by field class and operator.
QString qbeRowText(const QbeRow& row, const TRecordInfoList& catalogue, const QList<QbeOperator>& operators,
                   const QbeDateRules& rules)
{
    const QString field = row.field.trimmed();
    const QString caption = row.op.trimmed();
    QString value = row.value.trimmed();
    // Field, operator and value must all be non-blank; a blank logic word still yields a term,
    // joined with AND.
    if (field.isEmpty() || caption.isEmpty() || value.isEmpty())
        return {};
    const TRecordInfo* info = catalogue.FindByLabel(field);
    const QString sqlText = sqlTextOf(caption, operators);
    if (!info || sqlText.isEmpty())
        return {};
    QString term;
    // An IN list skips the code and date steps of the single-value path; inList does its own
    // per-piece mapping.
    if (isInOperator(sqlText)) {
        const QString list = inList(value, *info);
        if (list.isEmpty())
            return {};
        term = QStringLiteral("%1 %2 (%3)").arg(info->sqlName, sqlText, list);
    } else {
        // A code means the value is a pick-list caption; an empty code gives no term rather than a
        // comparison with an empty literal.
        if (const std::optional<QString> code = info->CodeOf(value)) {
            if (code->isEmpty())
                return {};
            value = *code;
        }
        value = storedValue(value, *info, rules);
        // Normalising after the date step means a number field's unreadable value becomes empty
        // and gives no term; other fields, dates included, are quoted below.
        if (info->IsNumber())
            value = normalisedNumber(value);
        if (value.isEmpty())
            return {};
        // e.g. sqlName NAME, ILIKE, value "AB", logic "or" gives "NAME like '%AB%' OR".
        if (isLikeOperator(sqlText))
            term = QStringLiteral("%1 like %2").arg(info->sqlName, likePattern(sqlText, value));
        else
            term = QStringLiteral("%1 %2 %3").arg(info->sqlName, sqlText,
                                                   info->IsNumber() ? value : quotedSqlText(value));
    }
    // The logic word is always last after one blank, which qbeGridCondition relies on when it
    // splits off three characters.
    return term.trimmed() + u' ' + logicWord(row.logic);
}

// Each term t becomes " (" + t without its last three characters + ") " + those
// three: "X = 'A' AND" gives " (X = 'A' ) AND", "Y > 5 OR" gives " (Y > 5)  OR".
// The last term's three characters go: the text ends in ") ".
QString qbeGridCondition(const QList<QbeRow>& rows, const TRecordInfoList& catalogue,
                         const QList<QbeOperator>& operators, const QbeDateRules& rules)
{
    QString condition;
    for (const QbeRow& row : rows) {
        // A row that yields nothing is skipped along with its logic word, so the previous term's
        // word joins the next term.
        const QString term = qbeRowText(row, catalogue, operators, rules);
        if (term.isEmpty())
            continue;
        condition += QStringLiteral(" (") + term.left(term.size() - 3) + QStringLiteral(") ") + term.right(3);
    }
    condition.chop(3);
    return condition;
}

QStringList qbeAdvancedOperatorCaptions()
{
    return {QStringLiteral("等于"), QStringLiteral("大于或等于"), QStringLiteral("小于或等于"),
            QStringLiteral("大于"), QStringLiteral("小于"),       QStringLiteral("不等于"),
            QStringLiteral("起始于"), QStringLiteral("终止于"), QStringLiteral("包含")};
}

QString qbeAdvancedCondition(const QbeAdvancedTerm& term)
{
    // Indices 0 to 5 select from this table and 6 to 8 are the like forms, in the order of
    // qbeAdvancedOperatorCaptions.
    static const char* const comparisons[] = {"=", ">=", "<=", ">", "<", "<>"};
    if (term.operatorIndex < 0 || term.operatorIndex > 8 || term.value.isEmpty())
        return {};
    const bool like = term.operatorIndex >= 6;
    const QString op = like ? QStringLiteral("like") : QLatin1String(comparisons[term.operatorIndex]);
    QString value = term.value;
    if (term.operatorIndex == 6)
        value = value + u'%';
    else if (term.operatorIndex == 7)
        value = u'%' + value;
    else if (term.operatorIndex == 8)
        value = u'%' + value + u'%';
    // These five field types compare unquoted; every other type is quoted.
    const bool number = term.fieldType == FieldType::SmallInt || term.fieldType == FieldType::Integer
                        || term.fieldType == FieldType::LargeInt || term.fieldType == FieldType::Float
                        || term.fieldType == FieldType::Bytes;
    // A number compares unquoted and must read as one; a like pattern is text whatever the field.
    if (number && !like && !readsAsNumber(value))
        return {};
    // A number is only trimmed here, not normalised as on the grid path.
    const QString shown = number && !like ? value.trimmed() : quotedSqlText(value);
    const QString table = term.tableName.trimmed();
    const QString dot = table.isEmpty() ? QString() : QStringLiteral(".");
    const QString upperName = term.fieldName.toUpper();
    // Upper-casing the name lets "create_date" match too.
    if (!number && (upperName == QStringLiteral("CREATE_DATE") || upperName == QStringLiteral("MODI_DATE"))) {
        // The date part of the stored time stamp; only the first SQL dialect has SUBSTRING so.
        if (term.sqlType != 0)
            return {};
        // e.g. table T, field CREATE_DATE, "=", value 20240101 gives "(SUBSTRING(T.CREATE_DATE
        // ,1,8 ) = '20240101')".
        return QStringLiteral("(SUBSTRING(%1%2%3 ,1,8 ) %4 %5)").arg(table, dot, term.fieldName, op, shown);
    }
    if (term.inSelectList)
        return QStringLiteral("(%1 %2 %3)").arg(term.fieldName, op, shown);
    return QStringLiteral("(%1%2%3 %4 %5)").arg(table, dot, term.fieldName, op, shown);
}

QString qbeSortText(const QList<QbeSortEntry>& entries, const QString& tableName)
{
    const QString table = tableName.trimmed();
    QString text;
    for (const QbeSortEntry& entry : entries) {
        // The whole "inSelectList || table empty" test picks the bare name; e.g. table "T", A
        // ascending not in the list, B descending in it gives "T.A asc,B desc".
        const QString name = entry.inSelectList || table.isEmpty() ? entry.fieldName
                                                                   : table + u'.' + entry.fieldName;
        text += name + (entry.descending ? QStringLiteral(" desc,") : QStringLiteral(" asc,"));
    }
    // Removes the last comma; an empty list gives empty text.
    text.chop(1);
    return text;
}

} // namespace kv
