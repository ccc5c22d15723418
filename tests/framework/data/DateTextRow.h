// DateTextRow: one row of the date text format tables (a date kind, the
// company's separator, what goes in and what should come out), with the
// settings it stands for and a description for the failure messages.
#pragma once

#include "framework/data/DateTextSettings.h"

#include <string>

namespace kvtest {

struct DateTextRow {
    int kind;
    const char* separator;
    const char* input;
    const char* expected;
};

inline kv::DateTextSettings settingsOf(const DateTextRow& row)
{
    return kv::DateTextSettings{row.kind, QString::fromUtf8(row.separator)};
}

inline std::string describe(const DateTextRow& row)
{
    return "kind " + std::to_string(row.kind) + " separator '" + row.separator + "' input '" + row.input + "'";
}

} // namespace kvtest
