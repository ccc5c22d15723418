// YearMonthEntryCheck: the check a query form runs when the user leaves a
// year-month condition edit: is the typed "year<sep>month" (or month first for
// the month-first date kinds) a year-month the query can use?
//
// The text is split at the whole separator. Year first for kinds 1, 4 and 5
// (4 and 5 count Republic-era years, 1911 is added), month first for kinds 2
// and 3. It passes when the month part has two characters, 1 January of the
// year is a real date and the month number is 0 to 12. Text that is empty or
// only the separator (an untouched mask) passes: nothing was asked for.
#pragma once

#include "framework/data/DateTextSettings.h"

#include <QString>

namespace kv {

bool yearMonthEntryPasses(const QString& typed, const DateTextSettings& settings);

} // namespace kv
