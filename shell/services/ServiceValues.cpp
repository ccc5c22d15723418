/*
 * Turns loosely shaped automation arguments into texts and element lists, and database rows into
 * the zero-based 2-D arrays clients read, with Null cells replaced by empty text.
 */
#include "ServiceValues.h"

namespace kvshell {

QString ServiceValues::text(const kv::Variant& value)
{
    return value.isEmptyOrNull() ? QString() : value.toString();
}

std::vector<kv::Variant> ServiceValues::elements(const kv::Variant& value)
{
    if (value.isEmpty())
        return {};
    // A scalar counts as a one-element list, so a client may pass one value where an array is
    // expected.
    if (!value.isArray())
        return {value};
    std::vector<kv::Variant> result;
    // Arrays of two or more dimensions yield no elements rather than a flattened list.
    if (value.dimensionCount() != 1)
        return result;
    for (int index = value.lowBound(); index <= value.highBound(); ++index)
        result.push_back(value.at(index));
    return result;
}

QString ServiceValues::elementText(const kv::Variant& value, std::size_t index)
{
    const std::vector<kv::Variant> values = elements(value);
    return index < values.size() ? text(values[index]) : QString();
}

kv::Variant ServiceValues::cell(const kv::Variant& value)
{
    return value.isEmptyOrNull() ? kv::Variant(QString()) : value;
}

kv::Variant ServiceValues::table(const std::vector<std::vector<kv::Variant>>& rows, int columnCount)
{
    // With no rows the upper row bound is -1, giving an empty array; columns past columnCount are
    // dropped and cells a short row lacks are not written.
    kv::Variant result = kv::Variant::createArray2D(0, int(rows.size()) - 1, 0, columnCount - 1);
    for (int row = 0; row < int(rows.size()); ++row)
        for (int column = 0; column < columnCount && column < int(rows[row].size()); ++column)
            result.at(row, column) = cell(rows[row][column]);
    return result;
}

QStringList ServiceValues::names(const QString& list)
{
    QStringList result;
    // " A, ,B " gives A and B: blank names vanish after trimming.
    for (const QString& name : list.split(QLatin1Char(',')))
        if (!name.trimmed().isEmpty())
            result << name.trimmed();
    return result;
}

} // namespace kvshell
