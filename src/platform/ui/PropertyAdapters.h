// PropertyAdapters: the adapter table behind PropertyAccess. Each row maps one
// framework property pattern onto the Qt widget kinds that have it; a pattern is
// the property path with every index written as "#" ("Caption", "Items_#",
// "Columns_#.Caption", "Font.Name"). Several rows may share a pattern, one per
// widget kind; the first row that binds to the component wins.
//
// Binding yields a PropertyAccessor: a reader and a writer for that one property of
// that one component. Binding fails (std::nullopt) when the component is not of a
// kind the row knows or an index names no element; a string list (Items, Lines)
// binds at any index, because writing past its end extends it with empty lines.
// Reading past the end of a string list yields an invalid QVariant.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace kv {

struct PropertyAccessor {
    std::function<QVariant()> read;
    std::function<bool(const QVariant&)> write;
};

template <typename Read, typename Write>
PropertyAccessor makeAccessor(Read read, Write write)
{
    return PropertyAccessor{std::function<QVariant()>(read), std::function<bool(const QVariant&)>(write)};
}

struct PropertyAdapter {
    QString pattern;   // lower case
    std::function<std::optional<PropertyAccessor>(QObject* component, const QList<int>& indexes)> bind;
};

const QList<PropertyAdapter>& propertyAdapters();

// Font and colour members (FontColorAdapters.cpp):
// "Name", "Size", "Height", "Charset", "Color" of the QFont-valued Qt property
// `fontProperty` of the component; nullopt for another member.
std::optional<PropertyAccessor> bindFontMember(QObject* component, const QByteArray& fontProperty,
                                               const QString& member);

// Line `line` of a string-list Qt property that the component declares, by the
// name "ChildHints_1" (a range panel's part hints) or "BeginWords_0"; nullopt
// when the component declares no string list of that name.
std::optional<PropertyAccessor> bindDeclaredListLine(QObject* component, const QByteArray& listProperty, int line);

// A colour written as a QColor, a colour number with blue in the high byte, a
// hexadecimal number written "$00BBGGRR", a colour name ("clRed") or a Qt colour name
// ("#ff0000", "red"); an invalid QColor when it is none of those.
QColor colorFromValue(const QVariant& value);

} // namespace kv
