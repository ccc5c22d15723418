/*
 * Reads a program's computed-field definitions and asks the server to evaluate one of them, both
 * through the broker's counter. Read builds its query with Statement and sends it as "SimpleSql".
 * It then turns each row of the two-dimensional answer into a TUDFField, splitting the third
 * column at ";" into related-field names. Evaluate sends the field's expression with one text per
 * related field as "QueryUDFData" and takes the first element of the answer's first row.
 * FindByField and Names compare and list names only.
 */
#include "framework/data/TUDFFields.h"

#include "framework/data/TBrokers.h"
#include "framework/data/TextHelpers.h"
#include "platform/dataset/TField.h"

namespace {

QString cellText(const kv::Variant& rows, int row, int column)
{
    // A null or empty cell reads as empty text, not as the variant's own text form.
    const kv::Variant& cell = rows.at(row, column);
    return cell.isEmptyOrNull() ? QString() : cell.toString();
}

// The first element of an array (any lower bound), or nothing.
const kv::Variant* firstElement(const kv::Variant& value)
{
    // Only a non-empty one-dimensional array qualifies; with bounds 1..3 it answers element 1, so
    // the lower bound need not be 0.
    if (!value.isArray() || value.dimensionCount() != 1 || value.elementCount() == 0)
        return nullptr;
    return &value.at(value.lowBound());
}

} // namespace

const TUDFRelatedField* TUDFRelatedFields::FindByField(const TField& field) const
{
    // A linear search, so with duplicate names the earliest item is returned.
    for (const TUDFRelatedField& item : Items)
        if (item.FieldName.compare(field.FieldName(), Qt::CaseInsensitive) == 0)
            return &item;
    return nullptr;
}

QStringList TUDFRelatedFields::Names() const
{
    QStringList names;
    for (const TUDFRelatedField& item : Items)
        names << item.FieldName;
    return names;
}

TUDFFields::Filter TUDFFields::FilterOf(const QString& choice)
{
    if (choice == QLatin1String("Y"))
        return Filter::WithRelatedFields;
    if (choice == QLatin1String("N"))
        return Filter::WithoutRelatedFields;
    return Filter::All;
}

QString TUDFFields::Statement(const QString& program, const QString& category, Filter filter)
{
    // TL012 holds the related-field names, so "with related fields" means a non-empty TL012; All
    // uses an always-true condition so that the following AND still parses.
    const QString condition = filter == Filter::WithRelatedFields      ? QStringLiteral(" TL012 <> '' ")
                              : filter == Filter::WithoutRelatedFields ? QStringLiteral(" TL012 = '' ")
                                                                       : QStringLiteral(" 1=1 ");
    // Program and category go in through sqlQuoted; only rows with TK003 and TL010 set to 'Y' are
    // kept, ordered by TL011.
    return QStringLiteral(" SELECT TL006,TL013,TL012 FROM $$ADMTK ADMTK  LEFT JOIN $$ADMTL ADMTL ON TK001 = TL001 AND "
                          "TL010 = 'Y'  WHERE ")
           + condition + QStringLiteral(" AND TK003 = 'Y' AND TL005 = ") + kv::sqlQuoted(category)
           + QStringLiteral(" AND TL003 = ") + kv::sqlQuoted(program) + QStringLiteral(" ORDER BY TL011 ");
}

std::unique_ptr<TUDFFields> TUDFFields::Read(TBrokers& brokers, const QString& program, const QString& category,
                                              Filter filter)
{
    auto fields = std::make_unique<TUDFFields>();
    const kv::Variant rows = brokers.CallCounter(
        QStringLiteral("SimpleSql"), kv::Variant::arrayOf({Statement(program, category, filter),
                                                           QStringLiteral("TL006,TL013,TL012"), brokers.DBName,
                                                           QStringLiteral("N")}));
    // At least three columns are required (bounds 0..2 give 2); a shorter or non-array answer
    // yields an empty collection, never null.
    if (!rows.isArray() || rows.dimensionCount() != 2 || rows.highBound(2) - rows.lowBound(2) < 2)
        return fields;
    const int column = rows.lowBound(2);
    for (int row = rows.lowBound(1); row <= rows.highBound(1); ++row) {
        // The target field name is trimmed; the expression is kept exactly as stored.
        TUDFField field{cellText(rows, row, column).trimmed(), cellText(rows, row, column + 1), {}};
        // "MA001; ;MA002" gives MA001 and MA002: SkipEmptyParts drops only truly empty parts, and
        // the trim check drops the blank one.
        for (const QString& name : cellText(rows, row, column + 2).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!name.trimmed().isEmpty())
                field.RelatedFields.Items.push_back({name.trimmed()});
        fields->Items.push_back(std::move(field));
    }
    return fields;
}

std::optional<QString> TUDFFields::Evaluate(TBrokers& brokers, const TUDFField& field, const QStringList& values)
{
    // The related texts travel as a nested array, the fifth element of the call's arguments.
    std::vector<kv::Variant> array;
    for (const QString& value : values)
        array.emplace_back(value);
    const kv::Variant answer = brokers.CallCounter(
        QStringLiteral("QueryUDFData"),
        kv::Variant::arrayOf({field.Expression, QString(), brokers.DBName, QStringLiteral("N"),
                              kv::Variant::arrayOf(array)}));
    // The answer must be an array whose first element is itself an array; a null or empty value
    // there gives an empty string, which differs from nullopt (no usable answer).
    const kv::Variant* row = firstElement(answer);
    const kv::Variant* value = row ? firstElement(*row) : nullptr;
    if (!value)
        return std::nullopt;
    return value->isEmptyOrNull() ? QString() : value->toString();
}
