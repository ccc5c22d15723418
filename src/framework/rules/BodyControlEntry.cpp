/*
 * Parses a body-control text into a field name, a kind and, for CustomEdit, a combo name, and
 * writes an entry back as the result data set's control-type text.
 */
#include "framework/rules/BodyControlEntry.h"

#include <QStringList>

namespace kv {

BodyControlEntry BodyControlEntry::parse(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    BodyControlEntry entry;
    // QStringList::value gives an empty string past the end, so "TA079" alone parses to field
    // TA079 with Kind::Unknown.
    entry.fieldName = parts.value(0).trimmed();
    const QString kind = parts.value(1).trimmed();
    // Without a field the kind stays Unknown even when one is given, as in ";CheckBox".
    if (entry.fieldName.isEmpty())
        return entry;
    if (kind.compare(QLatin1String("CustomEdit"), Qt::CaseInsensitive) == 0) {
        entry.kind = Kind::CustomEdit;
        entry.comboName = parts.value(2).trimmed();
    } else if (kind.compare(QLatin1String("CheckBox"), Qt::CaseInsensitive) == 0) {
        entry.kind = Kind::CheckBox;
    }
    return entry;
}

QString BodyControlEntry::controlTypeEntry() const
{
    switch (kind) {
    case Kind::CheckBox:
        return fieldName + QStringLiteral(";CheckBox;Y;N");
    case Kind::CustomEdit:
        return fieldName + QStringLiteral(";CustomEdit;") + comboName;
    case Kind::Unknown:
        break;
    }
    // An Unknown entry writes nothing, so it adds no control type.
    return {};
}

} // namespace kv
