// TimeTextFormat: times of day and durations between the stored form and what
// the user sees and types.
//
// A time of day is stored as 4 digits "hhmm" and shown "hh:mm". A duration is
// stored as a whole number of seconds and shown as hours (at least 4 digits),
// minutes and seconds separated by ":". Nothing here touches a field.
#pragma once

#include "framework/data/FieldRefusal.h"

#include <QString>
#include <optional>

namespace kv {

QString timeEditMask();                                  // "99:99;1; "
QString timeDisplayText(const QString& stored);
// Stored "hhmm", or empty text when the field is to be cleared.
QString timeEntryToStored(const QString& typed);
// 4 digits, hours 0 to 23 and minutes 0 to 59, else "100187". Blank passes.
FieldRefusal timeRefusal(const QString& stored);

QString durationEditMask();                              // "9999:99:99;1; "
// "0000:00:00" for 0; a negative count gets "-" in front.
QString durationDisplayText(qint64 seconds);
// The seconds of typed "h:m:s" (blank parts count as 0), or nothing when the
// text is refused ("100187"): a part that is not a number, more than three
// parts, more than 4 digits of hours, minutes or seconds above 59.
std::optional<qint64> durationEntryToSeconds(const QString& typed);

struct DurationSum {
    qint64 seconds = 0;
    QString text;
};
// left + sign x right, both "h:m:s" texts longer than 7 characters made of
// digits and exactly two ":"; anything else gives 0 and "000:00:00".
DurationSum addDurations(const QString& left, const QString& right, int sign);

} // namespace kv
