/*
 * Decides what a typed code becomes before it is stored. resolveCodeEntry converts the text to the
 * database script and either keeps it or asks the lookup service, falling back to the converted
 * text when no answer comes. resolveBarCodeEntry tries the bar-code table first for code kind "2",
 * then hands over to resolveCodeEntry. CodeEntryServices is the only link to conversion and
 * lookup, and either service may be unset.
 */
#include "framework/data/CodeFieldEntry.h"

#include "framework/data/TextHelpers.h"

namespace kv {

namespace {

QString toDatabaseScript(const QString& text, const CodeEntryServices& services)
{
    return services.toDatabaseScript ? services.toDatabaseScript(text) : text;
}

Variant convertedParameterList(const QString& typed, const Variant& parameterList,
                               const CodeEntryServices& services)
{
    // An empty list becomes a one-element array holding the converted typed text.
    if (parameterList.isEmptyOrNull())
        return Variant::arrayOf({toDatabaseScript(typed, services)});
    // A single value is wrapped in an array; only a text value is converted, and a number goes in
    // as it is.
    if (!parameterList.isArray())
        return parameterList.isString() ? Variant::arrayOf({toDatabaseScript(parameterList.toString(), services)})
                                        : Variant::arrayOf({parameterList});
    // The loop works on a copy, so the caller's list keeps its script; only text elements change.
    Variant converted = parameterList;
    for (int index = converted.lowBound(); index <= converted.highBound(); ++index) {
        Variant& element = converted.at(index);
        if (element.isString())
            element = toDatabaseScript(element.toString(), services);
    }
    return converted;
}

std::optional<QString> askLookUp(const QString& table, const QString& key, const Variant& parameters,
                                 const CodeEntryServices& services)
{
    if (!services.lookUp)
        return std::nullopt;
    LookUpRequest request;
    request.key = table;
    request.secondKey = key;
    request.extraParameter = parameters;
    request.option = true;
    // No lookup service, or no usable first cell, means no answer, so the caller's fallback
    // applies.
    const std::optional<Variant> cell = firstAnswerCell(services.lookUp(request));
    if (!cell)
        return std::nullopt;
    // An empty or null answer cell gives an empty code. That code is stored and clears the field
    // rather than falling back.
    return cell->isEmptyOrNull() ? QString() : cell->toString();
}

} // namespace

CodeLookup costCodeLookup()
{
    return {QStringLiteral("SYS056"), QStringLiteral("ACTMA"), QStringLiteral("66")};
}

CodeLookup customerCodeLookup()
{
    return {QStringLiteral("SYS054"), QStringLiteral("COPMA"), QStringLiteral("61")};
}

CodeLookup providerCodeLookup()
{
    return {QStringLiteral("SYS055"), QStringLiteral("PURMA"), QString()};
}

CodeLookup barCodeLookup()
{
    return {QStringLiteral("SYS053"), QStringLiteral("INVMB"), QStringLiteral("63")};
}

QString lookupKeyFor(const QString& parameterValue, const QString& key)
{
    if (parameterValue != QStringLiteral("2"))
        return key;
    bool ok = false;
    const int number = key.toInt(&ok);
    // Only a numeric key is advanced, and it keeps its width: "66" gives "67", "09" gives "10". A
    // non-numeric or empty key, as with the supplier lookup, stays as it is.
    return ok ? zeroPadded(number + 1, int(key.size())) : key;
}

std::optional<Variant> firstAnswerCell(const Variant& answer)
{
    if (!answer.isArray() || answer.elementCount() == 0)
        return std::nullopt;
    // For a two-dimensional answer, this is the cell at the lowest bound of both dimensions.
    if (answer.dimensionCount() == 2)
        return answer.at(answer.lowBound(1), answer.lowBound(2));
    const Variant& first = answer.at(answer.lowBound());
    // A flat array's first element is the answer; only an array inside it is looked into one level
    // deeper.
    if (!first.isArray())
        return first;
    if (first.elementCount() == 0)
        return std::nullopt;
    return first.dimensionCount() == 2 ? first.at(first.lowBound(1), first.lowBound(2))
                                       : first.at(first.lowBound());
}

QString resolveCodeEntry(const QString& typed, const QString& parameterValue, const CodeLookup& lookup,
                         const Variant& parameterList, const CodeEntryServices& services)
{
    // Empty typed text stores empty, without asking the lookup.
    if (typed.isEmpty())
        return {};
    const QString converted = toDatabaseScript(typed, services);
    if (parameterValue == QStringLiteral("1"))
        return converted;
    const Variant parameters = convertedParameterList(typed, parameterList, services);
    // Example: parameter "2" with the cost lookup asks "ACTMA" with key "67". If no answer comes,
    // the converted typed text is kept.
    return askLookUp(lookup.table, lookupKeyFor(parameterValue, lookup.key), parameters, services).value_or(converted);
}

std::optional<QString> resolveBarCodeEntry(const QString& typed, const QString& parameterValue,
                                           const QString& codeKind, const CodeLookup& lookup,
                                           const Variant& parameterList, const CodeEntryServices& services)
{
    // Empty typed text clears the field, unlike the empty optional further down, which leaves the
    // field as it is.
    if (typed.isEmpty())
        return QString();
    if (codeKind == QStringLiteral("2")) {
        const Variant parameters = convertedParameterList(typed, parameterList, services);
        const std::optional<QString> code =
            askLookUp(QStringLiteral("INVMH"), QStringLiteral("01"), parameters, services);
        // A bar-code answer, even an empty one, wins over the item table.
        if (code)
            return code;
    }
    // Other parameter values leave the field unchanged, although resolveCodeEntry itself would
    // accept them.
    if (parameterValue != QStringLiteral("1") && parameterValue != QStringLiteral("2")
        && parameterValue != QStringLiteral("3"))
        return std::nullopt;
    return resolveCodeEntry(typed, parameterValue, lookup, parameterList, services);
}

} // namespace kv
