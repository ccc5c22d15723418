// DateTextFormat: full dates and date-times between the stored form and what
// the user sees and types, in the company's date kind and separator.
//
// Dates are stored as "YYYYMMDD" text (valid from "17530101" to "99991231") or
// held by fields of a real date type; date-times as 17 digits (date, hours,
// minutes, seconds, milliseconds). Display never fails: what cannot be read
// shows as empty text. Entry turns typed text into the stored form without a
// calendar check; passesDateCheck is that check. Nothing here touches a field.
#pragma once

#include "framework/data/DateTextSettings.h"
#include "framework/data/YearMonthMask.h"   // yearMaskPart: the year positions of a mask

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kv {

// "YYYYMMDD" as a date; invalid for any other length, non-digits, a zero year,
// month or day, or a day the calendar does not have.
QDate storedTextToDate(const QString& stored);

// The date as the user sees it; empty for unreadable text, an invalid date or a
// kind without a layout (dt_NoneCare).
QString dateDisplayText(const QString& stored, const DateTextSettings& settings);
QString dateDisplayText(const QDate& date, const DateTextSettings& settings);

// Typed text to "YYYYMMDD". Empty means the field is to be cleared: blank text,
// a missing part, or a part that is not a number above 0. Parts are split at the
// whole separator; without one the text is read as 4, 2 and 2 digits.
QString dateEntryToStored(const QString& typed, const DateTextSettings& settings);
// Typed text to a date for fields of a date type: the day is counted from the
// first of the month, so 2023/02/30 is 2 March 2023. Invalid means clear.
QDate dateEntryToDate(const QString& typed, const DateTextSettings& settings);

// Empty (or blank) text passes; otherwise exactly 8 digits forming a real date
// between "17530101" and "99991231".
bool passesDateCheck(const QString& stored);
bool passesDateCheck(const QDate& date);

// The entry mask of a full date, with the whole separator.
QString dateEditMask(const DateTextSettings& settings);
// What an edit under `mask` shows while nothing is typed: every digit position
// ("9", "0" or "#") as the mask's blank character, literals kept.
QString blankMaskText(const QString& mask);

// A stored date-time ("YYYYMMDDhhmmsszzz"; an 8-character date reads as
// midnight) or a date-time value as the user sees it. A zero date part shows
// the time alone; unreadable or impossible values show as empty text.
QString dateTimeDisplayText(const QString& stored, const DateTextSettings& settings);
QString dateTimeDisplayText(const QDateTime& moment, const DateTextSettings& settings);

// Reads text made of ASCII digits only; -1 for anything else (also for empty text).
int readDigits(const QString& text);

} // namespace kv
