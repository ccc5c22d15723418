// DateTextSettings: the two company settings that decide how dates look to the
// user: the date kind (system parameter "SYS001") and the separator between the
// date parts ("SYS002"). The data module keeps them; every date text function
// takes them as a value so that it can be used without a data module.
//
// A full date shows only the first character of the separator; every other
// layout (masks, year-months, month-days) uses the whole separator.
#pragma once

#include <QString>

// The date kinds, numbered as "SYS001" stores them. Kinds 4 and 5 count years
// of the Republic era (year - 1911) with at least 2 and 3 digits.
enum TDateType {
    dt_NoneCare = 0,
    dt_YYYYMMDD = 1,
    dt_MMDDYYYY = 2,
    dt_DDMMYYYY = 3,
    dt_YYMMDD = 4,
    dt_YYYMMDD = 5,
};

namespace kv {

// Years of the Republic era count from 1912 = year 1.
constexpr int RepublicEraOffset = 1911;

struct DateTextSettings {
    int kind = dt_YYYYMMDD;
    QString separator;

    bool isRepublicEra() const { return kind == dt_YYMMDD || kind == dt_YYYMMDD; }
    // Month (and day) first: the year stands last.
    bool isYearLast() const { return kind == dt_MMDDYYYY || kind == dt_DDMMYYYY; }
    // The separator of a full date's display: its first character only.
    QString displaySeparator() const { return separator.left(1); }
};

} // namespace kv
