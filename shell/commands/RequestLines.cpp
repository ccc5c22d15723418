/*
 * Turns automation variants into the text of "request" lines. valueText formats a scalar directly
 * and hands an array to jsonOf, which recurses through jsonArrayOf, so arrays nested in arrays
 * become nested JSON arrays. of() splits a one-dimensional request into one line per element.
 */
#include "RequestLines.h"

#include "ShellOutput.h"

#include <nlohmann/json.hpp>

namespace kvshell {

namespace {

using kv::Variant;
using kv::VarType;

QString dateText(const Variant& value)
{
    return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString doubleText(double value)
{
    // Shortest text that reads back as the same double, e.g. 0.1 prints "0.1", not
    // "0.10000000000000001".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

nlohmann::json jsonOf(const Variant& value);

nlohmann::json jsonArrayOf(const Variant& array)
{
    nlohmann::json elements = nlohmann::json::array();
    // Rows follow the first dimension's bounds and cells the second's, e.g. bounds 1..2 by 1..3
    // give [[a,b,c],[d,e,f]]; any other dimension count is written flat, in the order
    // arrayElements() gives.
    if (array.dimensionCount() == 2) {
        for (int row = array.lowBound(1); row <= array.highBound(1); ++row) {
            nlohmann::json cells = nlohmann::json::array();
            for (int column = array.lowBound(2); column <= array.highBound(2); ++column)
                cells.push_back(jsonOf(array.at(row, column)));
            elements.push_back(std::move(cells));
        }
        return elements;
    }
    for (const Variant& element : array.arrayElements())
        elements.push_back(jsonOf(element));
    return elements;
}

nlohmann::json jsonOf(const Variant& value)
{
    if (value.isArray())
        return jsonArrayOf(value);
    // Only integers, doubles and booleans become JSON numbers and booleans; both integer widths go
    // through toInt64.
    switch (value.type()) {
    case VarType::Int32:
    case VarType::Int64:
        return value.toInt64();
    case VarType::Double:
        return value.toDouble();
    case VarType::Bool:
        return value.toBool();
    default:
        // Empty, Null, dates, strings and objects become JSON strings of their valueText, e.g.
        // Null becomes "<null>"; arrays never reach this call, so the two functions cannot loop.
        return RequestLines::valueText(value).toStdString();
    }
}

} // namespace

QString RequestLines::valueText(const Variant& value)
{
    if (value.isArray()) {
        // A lone surrogate in a string is written as U+FFFD rather than failing the line.
        const std::string json = jsonOf(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return QString::fromStdString(json);
    }
    switch (value.type()) {
    case VarType::Empty: return QStringLiteral("<empty>");
    case VarType::Null: return QStringLiteral("<null>");
    case VarType::Int32:
    case VarType::Int64: return QString::number(value.toInt64());
    case VarType::Double: return doubleText(value.toDouble());
    case VarType::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case VarType::Date: return dateText(value);
    case VarType::Dispatch: return QStringLiteral("<object>");
    // Strings and every type not listed above print through toString().
    default: return value.toString();
    }
}

QStringList RequestLines::of(const std::optional<Variant>& request)
{
    // A missing request differs from an Empty one: no value gives "request none", and an Empty
    // variant gives "request value <empty>".
    if (!request)
        return {QStringLiteral("request none")};
    const auto line = [](const QString& label, const Variant& value) {
        return ShellOutput::escapeLineBreaks(QStringLiteral("request %1 %2").arg(label, valueText(value)));
    };
    // Two-dimensional arrays also take this path and print as one JSON line.
    if (request->dimensionCount() != 1)
        return {line(QStringLiteral("value"), *request)};
    QStringList lines;
    // Indices are relative to the lower bound, e.g. bounds 1..3 print as indices 0, 1 and 2.
    const int low = request->lowBound();
    for (int index = low; index <= request->highBound(); ++index)
        lines.append(line(QString::number(index - low), request->at(index)));
    return lines;
}

} // namespace kvshell
