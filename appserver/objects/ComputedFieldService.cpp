/*
 * Answers a computed-field request by evaluating the expression text in the request's first
 * element against the value texts in its fifth element. When the expression names fields,
 * relatedFields reads the related-field lists of the enabled definitions that carry the expression
 * and checks that they all agree. Each name is then bound to the value in the same position before
 * evaluation. The result is wrapped as a one-element array inside a one-element array.
 */
#include "appserver/objects/ComputedFieldService.h"

#include "appserver/database/Database.h"
#include "appserver/objects/ComputedFieldExpression.h"
#include "platform/automation/AutomationError.h"

namespace kv::server {
namespace {

QString elementText(const Variant& params, int index)
{
    // Returns empty text for a non-array, an array with more than one dimension, or an index past
    // the end. The index counts from lowBound, so index 0 is the first element whatever the
    // array's base.
    if (!params.isArray() || params.dimensionCount() != 1 || index > params.highBound() - params.lowBound())
        return {};
    const Variant& element = params.at(params.lowBound() + index);
    // Null, empty and nested-array elements all read as empty text.
    return element.isEmptyOrNull() || element.isArray() ? QString() : element.toString();
}

std::vector<QString> valueTexts(const Variant& params)
{
    std::vector<QString> texts;
    // The values sit at offset 4, so at least five elements (highBound - lowBound >= 4) are
    // needed.
    if (!params.isArray() || params.dimensionCount() != 1 || params.highBound() - params.lowBound() < 4)
        return texts;
    const Variant& values = params.at(params.lowBound() + 4);
    if (!values.isArray())
        return texts;
    // Empty or nested entries still push an empty text, so the i-th text stays lined up with the
    // i-th related field.
    for (const Variant& value : values.arrayElements())
        texts.push_back(value.isEmptyOrNull() || value.isArray() ? QString() : value.toString());
    return texts;
}

QStringList splitNames(const QString& list)
{
    QStringList names;
    // Blank entries are dropped and names are trimmed and upper-cased, so "a; ;B " gives
    // ["A","B"].
    for (const QString& name : list.split(QLatin1Char(';')))
        if (!name.trimmed().isEmpty())
            names << name.trimmed().toUpper();
    return names;
}

} // namespace

QStringList ComputedFieldService::relatedFields(Database& database, const QString& expression)
{
    const QueryResult rows = database.query(
        QStringLiteral("SELECT DISTINCT TL012 FROM ADMTL INNER JOIN ADMTK ON TK001 = TL001 "
                       "WHERE TL013 = ? AND TL010 = 'Y' AND TK003 = 'Y' ORDER BY TL012"),
        {Variant(expression)});
    QStringList found;
    bool first = true;
    for (const auto& row : rows.rows) {
        const QStringList names = splitNames(row.empty() || row[0].isEmptyOrNull() ? QString() : row[0].toString());
        // Each row is compared with the previous one, so all rows must agree. Because names are
        // normalised first, "A;B" and "a; b" count as equal.
        if (!first && names != found)
            throw AutomationError(QStringLiteral("自定义栏位公式 %1 在多个定义中的关联栏位不同: %2 与 %3")
                                      .arg(expression, found.join(QLatin1Char(';')), names.join(QLatin1Char(';'))));
        found = names;
        first = false;
    }
    return found;
}

Variant ComputedFieldService::answer(Database& database, const Variant& params)
{
    const QString text = elementText(params, 0);
    const ComputedFieldExpression expression(text);
    const std::vector<QString> values = valueTexts(params);
    QHash<QString, QString> fields;
    // An expression that names no fields needs no database read and gets no bound fields.
    if (!expression.fieldNames().isEmpty()) {
        const QStringList names = relatedFields(database, text);
        // When no definition carries the expression, names is empty: the count is not checked and
        // nothing is bound.
        if (!names.isEmpty() && qsizetype(values.size()) != names.size())
            throw AutomationError(QStringLiteral("自定义栏位公式 %1 有%2个关联栏位，收到%3个值")
                                      .arg(text).arg(names.size()).arg(values.size()));
        // The count check above guarantees that values has an entry for every index.
        for (qsizetype index = 0; index < names.size(); ++index)
            fields.insert(names[index], values[std::size_t(index)]);
    }
    return Variant::arrayOf({Variant::arrayOf({expression.evaluate(fields)})});
}

} // namespace kv::server
