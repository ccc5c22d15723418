// ColorRules: reads a program's colour definition (the XML text kept in
// "ADMNH") and turns each coloured component into an SQL expression that yields
// the component's styling text for a record ("bkcolor=...;colorx=...;msg=...",
// the first condition that holds wins, "" when none does).
//
// A component name becomes a result column, so only plain identifiers are
// accepted; others are skipped. Conditions are the administrator's text and are
// judged like a client's condition (ConditionGuard over the columns of the
// record they colour): a refused condition is logged and left out, so it
// colours nothing and never runs, while the component's other conditions
// still apply. A definition that does not parse yields no components.
#pragma once

#include <QString>
#include <vector>

namespace kv::server {

class ConditionGuard;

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
    static QString caseExpression(const ColorComponent& component, const ConditionGuard& guard);
};

} // namespace kv::server
