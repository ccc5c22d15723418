// ColorRules: reads a program's colour definition (the XML text kept in
// "ADMNH") and turns each coloured component into an SQL expression that yields
// the component's styling text for a record ("bkcolor=...;colorx=...;msg=...",
// the first condition that holds wins, "" when none does).
//
// A component name becomes a result column, so only plain identifiers are
// accepted; others are skipped. Conditions are the administrator's SQL and run,
// like any other text, under the database's read-only guard. A definition that
// does not parse yields no components.
#pragma once

#include <QString>
#include <vector>

namespace kv::server {

struct ColorCondition {
    QString value;      // SQL condition over the head record
    QString colorx;
    QString bkcolor;
    QString msg;
};

struct ColorComponent {
    QString name;
    std::vector<ColorCondition> conditions;
};

class ColorRules {
public:
    static std::vector<ColorComponent> parse(const QString& definition, const QString& section);
    static QString styleText(const ColorCondition& condition);
    static QString caseExpression(const ColorComponent& component);
};

} // namespace kv::server
