// SpreadsheetMember: the name matching and messages shared by the automation
// objects of the spreadsheet engine whose members are called once per cell
// (worksheet, cell range, font). They match member names without regard to case,
// as automation names match, without building a lower-case copy per call; an
// unknown member raises AutomationError worded as DispatchObject words it.
#pragma once

#include "platform/automation/AutomationError.h"
#include "platform/automation/Variant.h"

#include <QString>
#include <initializer_list>
#include <vector>

namespace kv::spreadsheet {

inline bool named(const QString& name, QLatin1StringView member)
{
    // Most names differ in length or in their first letter; callers mostly
    // spell members as they are declared, which is the cheap comparison.
    if (name.size() != member.size() || name.isEmpty()
        || (name.front().unicode() | 0x20) != (member.front().unicode() | 0x20))
        return false;
    return name == member || name.compare(member, Qt::CaseInsensitive) == 0;
}

inline bool namedAnyOf(const QString& name, std::initializer_list<QLatin1StringView> members)
{
    for (QLatin1StringView member : members)
        if (named(name, member))
            return true;
    return false;
}

[[noreturn]] inline void unknownMethod(const QString& name, const QString& className)
{
    throw AutomationError(QStringLiteral("Method '%1' not supported by automation object %2").arg(name, className));
}

[[noreturn]] inline void unknownProperty(const QString& name, const QString& className)
{
    throw AutomationError(QStringLiteral("Property '%1' not supported by automation object %2").arg(name, className));
}

inline const Variant& argumentAt(const std::vector<Variant>& arguments, std::size_t index)
{
    static const Variant empty;
    return index < arguments.size() ? arguments[index] : empty;
}

} // namespace kv::spreadsheet
