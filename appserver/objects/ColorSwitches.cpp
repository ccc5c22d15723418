/*
 * Reads the switched-off list from the request's third element and removes the listed conditions,
 * counted from 1, from every component of the given name, before the CASE expressions are built
 * from them.
 */
#include "appserver/objects/ColorSwitches.h"

#include <QSet>
#include <QStringList>

namespace kv::server {

QString ColorSwitches::fromRequest(const Variant& request)
{
    if (!request.isArray() || request.elementCount() < 3)
        return {};
    const Variant& element = request.at(request.lowBound() + 2);
    return element.isEmptyOrNull() ? QString() : element.toString();
}

void ColorSwitches::apply(std::vector<ColorComponent>& components, const QString& switchedOff)
{
    for (const QString& entry : switchedOff.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        // An entry with no colon, or with nothing before it as in ":2", is ignored.
        if (colon <= 0)
            continue;
        const QString name = entry.left(colon).trimmed();
        QSet<int> numbers;
        for (const QString& number : entry.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool isNumber = false;
            const int value = number.trimmed().toInt(&isNumber);
            if (isNumber)
                numbers.insert(value);
        }
        for (ColorComponent& component : components) {
            if (component.name != name)
                continue;
            std::vector<ColorCondition> kept;
            // Numbers count from 1: "gdHead:2,3" on four conditions keeps the first and the
            // fourth, which then become conditions 1 and 2; numbers out of range match nothing.
            for (std::size_t index = 0; index < component.conditions.size(); ++index)
                if (!numbers.contains(int(index) + 1))
                    kept.push_back(component.conditions[index]);
            component.conditions = std::move(kept);
        }
    }
}

} // namespace kv::server
