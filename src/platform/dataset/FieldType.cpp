/*
 * Maps FieldType values to and from the provider protocol's type names through a single table, and
 * groups the kinds into integer, numeric, text, binary and date families. Name lookups ignore
 * case, and both directions fall back to String, so an unknown name still yields text and an
 * unlisted type still gets a name.
 */
#include "platform/dataset/FieldType.h"

#include "platform/automation/ProviderProtocol.h"

#include <array>
#include <utility>

namespace kv {

namespace {

// Built once on first use and shared by both lookups; each is a linear scan over the thirteen
// entries.
const std::array<std::pair<FieldType, const char*>, 13>& typeNames()
{
    static const std::array<std::pair<FieldType, const char*>, 13> names = {{
        {FieldType::String, provider::TypeString},
        {FieldType::SmallInt, "SmallInt"},
        {FieldType::Integer, provider::TypeInteger},
        {FieldType::LargeInt, provider::TypeLargeInt},
        {FieldType::Float, provider::TypeFloat},
        {FieldType::Currency, provider::TypeCurrency},
        {FieldType::BCD, provider::TypeBCD},
        {FieldType::Bytes, provider::TypeBytes},
        {FieldType::Boolean, provider::TypeBoolean},
        {FieldType::Date, provider::TypeDate},
        {FieldType::DateTime, provider::TypeDateTime},
        {FieldType::Memo, provider::TypeMemo},
        {FieldType::Blob, provider::TypeBlob},
    }};
    return names;
}

} // namespace

FieldType fieldTypeFromName(const QString& providerTypeName)
{
    // The first entry whose name matches ignoring case wins; an empty or unknown name gives
    // String.
    for (const auto& [type, name] : typeNames()) {
        if (providerTypeName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return type;
    }
    return FieldType::String;
}

QString fieldTypeName(FieldType type)
{
    for (const auto& [candidate, name] : typeNames()) {
        if (candidate == type)
            return QString::fromLatin1(name);
    }
    // A type missing from the table is named as String, matching fieldTypeFromName's fallback.
    return QString::fromLatin1(provider::TypeString);
}

bool isIntegerType(FieldType type)
{
    return type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::LargeInt;
}

bool isNumericType(FieldType type)
{
    // Boolean, date and binary kinds are not numeric, so the table model aligns them left.
    return isIntegerType(type) || type == FieldType::Float || type == FieldType::Currency
        || type == FieldType::BCD;
}

bool isTextType(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo;
}

bool isBinaryType(FieldType type)
{
    return type == FieldType::Bytes || type == FieldType::Blob;
}

bool isDateType(FieldType type)
{
    return type == FieldType::Date || type == FieldType::DateTime;
}

} // namespace kv
