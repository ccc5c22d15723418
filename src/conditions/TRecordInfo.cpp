/*
 * Implements the lookups of the query-by-example field catalogue and the kv helpers that decide
 * which fields are offered and how each one is named in SQL. TRecordInfo turns pick-list captions
 * into codes, and TRecordInfoList searches its fields by name or by trimmed label; in both
 * searches the first case-insensitive match wins. qbeSqlName combines isNumberedColumn with a
 * whole-word search of the select list (wholeWordAt over isBoundary) to choose between
 * "TABLE.FIELD" and the expression written in front of the name.
 */
#include "conditions/TRecordInfo.h"

namespace {

// Splits a pick-list item into its caption (before the tab) and its code (after the tab).
const QChar Tab = QLatin1Char('\t');

// An index outside the text also counts as a boundary, so a word at the very start or end of the
// text qualifies.
bool isBoundary(const QString& text, qsizetype index)
{
    if (index < 0 || index >= text.size())
        return true;
    const QChar character = text.at(index);
    return character == u'\r' || character == u'\n' || character == u' ' || character == u',';
}

// Where `word` first stands as a whole word of `text` (see kv::isWholeWord); -1 when never.
qsizetype wholeWordAt(const QString& text, const QString& word)
{
    if (word.isEmpty())
        return -1;
    // Each search restarts one past the last hit, so a rejected hit does not hide a later one:
    // "Name" in "FirstName, Name" is rejected at 5 (after 't') and accepted at 11 (after a space).
    for (qsizetype found = text.indexOf(word); found >= 0; found = text.indexOf(word, found + 1))
        if (isBoundary(text, found - 1) && isBoundary(text, found + word.size()))
            return found;
    return -1;
}

} // namespace

bool TRecordInfo::IsNumber() const
{
    // Number types are exactly those that kv::isQbeNumberType accepts.
    return kv::isQbeNumberType(fieldType);
}

std::optional<QString> TRecordInfo::CodeOf(const QString& value) const
{
    // Items are scanned in list order, so with duplicate captions the first item's code is
    // returned. For example, "Yes\tY" gives "Y" for "Yes", and a bare "Yes" gives an empty code.
    for (const QString& item : pickList) {
        const qsizetype tab = item.indexOf(Tab);
        const QString caption = tab < 0 ? item : item.left(tab);
        if (caption == value)
            return tab < 0 ? QString() : item.mid(tab + 1);
    }
    return std::nullopt;
}

const TRecordInfo* TRecordInfoList::FindByName(const QString& fieldName) const
{
    for (const TRecordInfo& info : infos_)
        if (info.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

const TRecordInfo* TRecordInfoList::FindByLabel(const QString& displayLabel) const
{
    // Only the wanted label is trimmed; the stored labels are compared as they are.
    const QString wanted = displayLabel.trimmed();
    for (const TRecordInfo& info : infos_)
        if (info.displayLabel.compare(wanted, Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

QStringList TRecordInfoList::Lines() const
{
    QStringList lines;
    for (const TRecordInfo& info : infos_)
        lines << info.fieldName + QLatin1Char('=') + info.displayLabel;
    return lines;
}

namespace kv {

QString attachSelectList()
{
    return QStringLiteral("KVTMA.MA002 UserName, ADM.MB002 ProgName, KVT.MB002 CompanyName, DMS.Status, DMS.DocName, "
                          "DMS.DocType, DMS.Description");
}

bool isQbeNumberType(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::Bytes:
        return true;
    default:
        return false;
    }
}

bool isQbeOfferedType(FieldType type)
{
    return type == FieldType::String || isQbeNumberType(type);
}

bool isNumberedColumn(const QString& fieldName)
{
    // "MA002" ends in "02", which is 2, so it counts; "MA000" gives 0 and fails; "A1" fails the
    // digit test.
    if (fieldName.size() < 2)
        return false;
    const QString digits = fieldName.right(2);
    if (!digits.at(0).isDigit() || !digits.at(1).isDigit())
        return false;
    return digits.toInt() >= 1;
}

std::optional<QString> qbeSqlName(const QString& fieldName, const QString& tableName, const QString& selectList)
{
    const QString qualified = tableName + QLatin1Char('.') + fieldName;
    // These two cases never consult the select list, so they are named even when that list is
    // empty.
    if (isNumberedColumn(fieldName) || tableName.compare(QStringLiteral("ATTACH"), Qt::CaseInsensitive) == 0)
        return qualified;
    if (selectList.isEmpty())
        return std::nullopt;
    // Dotted occurrences such as "DMS.Status" are not whole words because '.' is no boundary, so
    // "Status" falls back to "TABLE.Status".
    const qsizetype at = wholeWordAt(selectList, fieldName);
    if (at < 0)
        return qualified;
    // The expression in front of the name: "KVTMA.MA002 UserName" gives "KVTMA.MA002".
    const QString before = selectList.left(at);
    const QString expression = before.mid(before.lastIndexOf(QLatin1Char(',')) + 1).trimmed();
    // A bare name in the list has no expression of its own.
    return expression.isEmpty() ? qualified : expression;
}

} // namespace kv
