// PropertyAccess: reads and writes a component's properties by the names the
// framework and its XML documents use ("Caption", "Hint", "Enabled", "Visible",
// "TabVisible", "Text", "Items_3", "Lines_7", "Columns_0.Caption", "Font.Name",
// "Font.Charset", "Color", "ReadOnly", "DataField", ...), over Qt's own properties.
//
// One adapter table maps each name onto the widget kinds that have it; a component
// may also publish a Qt property of exactly that name (Q_PROPERTY), which is used
// as it is. An unknown name is reported: hasProperty() is false, getProperty()
// returns an invalid QVariant and setProperty() returns false. A dynamic
// property is never created as a side effect.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace kv {

class PropertyAccess {
public:
    static bool hasProperty(const QObject* component, const QString& name);
    static QVariant getProperty(const QObject* component, const QString& name);
    static bool setProperty(QObject* component, const QString& name, const QVariant& value);
};

} // namespace kv
