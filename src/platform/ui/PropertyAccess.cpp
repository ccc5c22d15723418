/*
 * Turns a framework property name into a PropertyAccessor, a read/write function pair, and answers
 * the public has, get and set queries through it. resolve tries, in order, an exact Qt property,
 * the adapter table, a string-list line, and then nested names. The adapter table is keyed by a
 * lower-cased pattern in which each "_n" index becomes "_#". A nested name recurses into resolve
 * on a font member, an object-valued property or a direct child. Every call resolves afresh.
 */
#include "platform/ui/PropertyAccess.h"

#include "platform/ui/PropertyAdapters.h"

#include <QFont>
#include <QMetaProperty>

namespace kv {

namespace {

struct PathSegment {
    QString name;
    int index = -1;   // "Items_3" -> name "Items", index 3
};

std::optional<QList<PathSegment>> parsePath(const QString& path)
{
    QList<PathSegment> segments;
    for (const QString& part : path.split(QLatin1Char('.'))) {
        // An empty part, as in "Font..Name" or a trailing dot, makes the whole name unknown.
        if (part.isEmpty())
            return std::nullopt;
        PathSegment segment{part};
        const qsizetype underscore = part.lastIndexOf(QLatin1Char('_'));
        if (underscore > 0) {
            bool isNumber = false;
            const QStringView digits = QStringView(part).mid(underscore + 1);
            const int index = digits.toInt(&isNumber);
            // Only the last underscore counts, and only when it is not the first character and the
            // text after it is a non-negative integer without "+". "Items_3" splits into "Items"
            // and 3, while "Last_Name" and "_3" stay whole names.
            if (isNumber && index >= 0 && !digits.startsWith(QLatin1Char('+')))
                segment = PathSegment{part.left(underscore), index};
        }
        segments.append(segment);
    }
    return segments;
}

QString patternOf(const QList<PathSegment>& segments, QList<int>* indexes)
{
    QStringList parts;
    for (const PathSegment& segment : segments) {
        if (segment.index >= 0) {
            indexes->append(segment.index);
            // "Columns_0.Caption" becomes pattern "columns_#.caption" with indexes {0}, so one
            // adapter entry serves every column.
            parts.append(segment.name.toLower() + QLatin1String("_#"));
        } else {
            parts.append(segment.name.toLower());
        }
    }
    return parts.join(QLatin1Char('.'));
}

std::optional<QMetaProperty> declaredProperty(const QObject* component, const QString& name)
{
    const QMetaObject* meta = component->metaObject();
    const int index = meta->indexOfProperty(name.toLatin1().constData());
    if (index < 0)
        return std::nullopt;
    return meta->property(index);
}

std::optional<PropertyAccessor> bindDeclared(QObject* component, const QMetaProperty& property)
{
    return PropertyAccessor{[component, property] { return property.read(component); },
                            [component, property](const QVariant& value) {
                                return property.isWritable() && property.write(component, value);
                            }};
}

std::optional<PropertyAccessor> resolve(QObject* component, const QString& path);

std::optional<PropertyAccessor> resolveNested(QObject* component, const QList<PathSegment>& segments,
                                              const QString& path)
{
    if (segments.size() < 2 || segments.first().index >= 0)
        return std::nullopt;
    const QString& head = segments.first().name;
    // rest is everything after the first dot, so "A.B.C" recurses with "B.C", and B and C keep
    // their own index suffixes.
    const QString rest = path.mid(path.indexOf(QLatin1Char('.')) + 1);
    if (auto property = declaredProperty(component, head)) {
        if (property->metaType() == QMetaType::fromType<QFont>()) {
            // A font member must be the last segment and carry no index: "Font.Name" binds, but
            // "Font.Name.X" and "Font.Name_1" do not.
            if (segments.size() != 2 || segments.at(1).index >= 0)
                return std::nullopt;
            return bindFontMember(component, head.toLatin1(), segments.at(1).name);
        }
        if (property->metaType().flags().testFlag(QMetaType::PointerToQObject)) {
            QObject* target = property->read(component).value<QObject*>();
            return target ? resolve(target, rest) : std::nullopt;
        }
        return std::nullopt;
    }
    // A direct child is tried only when head is not a Qt property at all; deeper descendants are
    // reached only through further dots.
    QObject* child = component->findChild<QObject*>(head, Qt::FindDirectChildrenOnly);
    return child ? resolve(child, rest) : std::nullopt;
}

std::optional<PropertyAccessor> resolve(QObject* component, const QString& path)
{
    if (!component || path.isEmpty())
        return std::nullopt;
    // The whole name, dots included, is tried as a Qt property first, so a declared property wins
    // over any adapter with the same name.
    if (auto property = declaredProperty(component, path))
        return bindDeclared(component, *property);
    const auto segments = parsePath(path);
    if (!segments)
        return std::nullopt;
    QList<int> indexes;
    const QString pattern = patternOf(*segments, &indexes);
    for (const PropertyAdapter& adapter : propertyAdapters()) {
        if (adapter.pattern != pattern)
            continue;
        // Several adapters may share a pattern; the first whose bind succeeds for this component
        // wins, so each can serve a different widget kind.
        if (auto accessor = adapter.bind(component, indexes))
            return accessor;
    }
    // Only a single indexed segment such as "ChildHints_1" reaches the string-list line fallback.
    if (segments->size() == 1 && segments->first().index >= 0)
        if (auto line = bindDeclaredListLine(component, segments->first().name.toLatin1(), segments->first().index))
            return line;
    return resolveNested(component, *segments, path);
}

} // namespace

bool PropertyAccess::hasProperty(const QObject* component, const QString& name)
{
    return resolve(const_cast<QObject*>(component), name).has_value();
}

QVariant PropertyAccess::getProperty(const QObject* component, const QString& name)
{
    const auto accessor = resolve(const_cast<QObject*>(component), name);
    return accessor ? accessor->read() : QVariant();
}

bool PropertyAccess::setProperty(QObject* component, const QString& name, const QVariant& value)
{
    const auto accessor = resolve(component, name);
    // An unknown name and a refused write both give false, so callers cannot tell them apart.
    return accessor && accessor->write(value);
}

} // namespace kv
