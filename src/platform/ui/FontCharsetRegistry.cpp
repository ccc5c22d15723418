/*
 * Keeps font character sets in one of two places. For a "font" property it uses the component's
 * own int property "fontCharset" when the component declares one; otherwise it uses a process-wide
 * side table keyed by component pointer and font property name. Reads and writes take the same
 * route, so a value kept in the declared property never appears in the table. A component's first
 * table entry connects its destroyed signal, which removes all of that component's entries.
 */
#include "platform/ui/FontCharsetRegistry.h"

#include <QHash>
#include <QMetaProperty>

namespace kv {

namespace {

constexpr const char* declaredCharsetProperty = "fontCharset";

using CharsetTable = QHash<const QObject*, QHash<QByteArray, int>>;

CharsetTable& table()
{
    static CharsetTable charsets;
    return charsets;
}

QMetaProperty declaredCharset(const QObject* component, const QByteArray& fontProperty)
{
    // Only the main "font" can be backed by the declared property; "titleFont" and other font
    // properties always use the table.
    if (fontProperty != "font")
        return {};
    const QMetaObject* meta = component->metaObject();
    const int index = meta->indexOfProperty(declaredCharsetProperty);
    return index >= 0 ? meta->property(index) : QMetaProperty();
}

} // namespace

int FontCharsetRegistry::charset(const QObject* component, const QByteArray& fontProperty)
{
    const QMetaProperty declared = declaredCharset(component, fontProperty);
    if (declared.isValid())
        return declared.read(component).toInt();
    return table().value(component).value(fontProperty, DefaultCharset);
}

void FontCharsetRegistry::setCharset(QObject* component, const QByteArray& fontProperty, int charset)
{
    const QMetaProperty declared = declaredCharset(component, fontProperty);
    if (declared.isValid()) {
        declared.write(component, charset);
        return;
    }
    CharsetTable& charsets = table();
    // The cleanup is connected only on the first entry, so a component gets one connection however
    // many font properties it has.
    if (!charsets.contains(component)) {
        QObject::connect(component, &QObject::destroyed,
                         [component] { table().remove(component); });
    }
    charsets[component].insert(fontProperty, charset);
}

int FontCharsetRegistry::trackedComponentCount()
{
    return int(table().size());
}

} // namespace kv
