// PropertyAccess: reads and writes a component's properties by the names the
// framework and its XML documents use ("Caption", "Hint", "Enabled", "Visible",
// "TabVisible", "Text", "Items_3", "Lines_7", "Columns_0.Caption", "Font.Name",
// "Font.Charset", "Color", "ReadOnly", "DataField", ...), over Qt's own properties.
//
// A name is resolved in this order:
//  1. a Qt property (Q_PROPERTY) of the component with exactly that name, used as it
//     is: our own controls publish "DataField", "DataSource", "Caption" ... this way;
//  2. the adapter table (PropertyAdapters.h), names compared without case, which maps
//     each framework name onto the Qt widget kinds that have it;
//  3. "NAME_n": line n of a string-list Qt property NAME ("ChildHints_1");
//  4. a nested name "A.B": A is a font-valued Qt property (then B is Name, Size,
//     Height, Charset or Color), an object-valued Qt property, or a direct child
//     object named A; B is resolved on it the same way.
// An unknown name is reported: hasProperty() is false, getProperty() returns an
// invalid QVariant and setProperty() returns false. Only properties declared in the
// meta-object are used: a dynamic property is neither read nor ever created.
// "Font.Charset" has no Qt counterpart; FontCharsetRegistry keeps it.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace kv {

class PropertyAccess {
public:
    static bool hasProperty(const QObject* component, const QString& name);
    static QVariant getProperty(const QObject* component, const QString& name);
    // False for an unknown name, a read-only property or a value the property rejects.
    static bool setProperty(QObject* component, const QString& name, const QVariant& value);
};

} // namespace kv
