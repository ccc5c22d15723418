/*
 * Reads the colour XML with a streaming reader that keeps the names of the open elements as a
 * path, so only components directly under colormanager and the requested section are read, and
 * only conditions directly inside an enabled component. caseExpression then turns each condition
 * the guard accepts into a WHEN branch whose result is styleText's text.
 */
#include "appserver/objects/ColorRules.h"

#include "appserver/database/ConditionGuard.h"
#include "appserver/database/ReadCursor.h"
#include "appserver/database/SqlText.h"

#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

namespace kv::server {

std::vector<ColorComponent> ColorRules::parse(const QString& definition, const QString& section)
{
    // Component names become result columns, so they must be plain identifiers of at most 64
    // characters; a component that fails this, or is not enabled with "Y", is skipped along with
    // its conditions.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    std::vector<ColorComponent> components;
    QXmlStreamReader reader(definition);
    QStringList path;
    bool inComponent = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString element = reader.name().toString();
            path << element;
            // A path of size 3 is colormanager/section/component, so a component nested elsewhere
            // or in another section is not read.
            const bool inSection = path.size() == 3 && path[0] == QStringLiteral("colormanager") && path[1] == section;
            if (inSection && element == QStringLiteral("component")) {
                const auto attributes = reader.attributes();
                const QString name = attributes.value(QStringLiteral("name")).toString();
                inComponent = attributes.value(QStringLiteral("enable")).toString() == QStringLiteral("Y")
                    && identifier.match(name).hasMatch();
                if (inComponent)
                    components.push_back({name, {}});
            } else if (inComponent && path.size() == 4 && element == QStringLiteral("condition")) {
                const auto attributes = reader.attributes();
                components.back().conditions.push_back({attributes.value(QStringLiteral("value")).toString(),
                                                        attributes.value(QStringLiteral("colorx")).toString(),
                                                        attributes.value(QStringLiteral("bkcolor")).toString(),
                                                        attributes.value(QStringLiteral("msg")).toString()});
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Closing any depth-3 element ends the component, and this is checked before the path
            // shrinks, so a later condition is never attached to the last collected component.
            if (path.size() == 3)
                inComponent = false;
            if (!path.isEmpty())
                path.removeLast();
        }
    }
    // A parse error anywhere drops every component, even those read before it.
    if (reader.hasError())
        return {};
    return components;
}

QString ColorRules::styleText(const ColorCondition& condition)
{
    QStringList entries;
    // Parts come in the fixed order bkcolor, colorx, msg, and empty parts are left out: bkcolor
    // "red", colorx "" and msg "late" give "bkcolor=red;msg=late".
    if (!condition.bkcolor.isEmpty())
        entries << QStringLiteral("bkcolor=") + condition.bkcolor;
    if (!condition.colorx.isEmpty())
        entries << QStringLiteral("colorx=") + condition.colorx;
    if (!condition.msg.isEmpty())
        entries << QStringLiteral("msg=") + condition.msg;
    return entries.join(QLatin1Char(';'));
}

QString ColorRules::caseExpression(const ColorComponent& component, const ConditionGuard& guard)
{
    QString expression = QStringLiteral("CASE");
    int usable = 0;
    for (const ColorCondition& condition : component.conditions) {
        QString checked;
        try {
            checked = guard.condition(condition.value, QStringLiteral("pvdColor condition of ") + component.name);
        } catch (const DatabaseError&) {
            continue;   // logged by the guard; the refused condition colours nothing
        }
        if (checked.isEmpty())
            continue;
        // The newline before the closing parenthesis keeps a trailing SQL line comment in the
        // condition from hiding that parenthesis.
        expression += QStringLiteral(" WHEN (%1\n) THEN %2").arg(checked, SqlText::quote(styleText(condition)));
        ++usable;
    }
    // A CASE without any WHEN is not valid SQL, so a component with no usable condition yields the
    // empty literal, the same as the no-match result.
    if (usable == 0)
        return QStringLiteral("''");
    return expression + QStringLiteral(" ELSE '' END");
}

} // namespace kv::server
