// DatePartTextFormat: the parts of dates the server stores on their own, and
// how the user sees and types them: year-months ("YYYYMM"), years ("YYYY"),
// month-days ("MMDD"), and months and days (2 digits). Layouts follow the
// company's date kind; all of them use the whole separator.
//
// Entry functions return the stored text, or empty text when the field is to be
// cleared; they do not check the calendar. The *Refusal functions are those
// checks, answering the code of the message to show. Nothing here touches a field.
#pragma once

#include "framework/data/DateTextSettings.h"
#include "framework/data/FieldRefusal.h"

#include <QString>

namespace kv {

// Year-months. Display is empty when a part is blank or unreadable.
QString yearMonthDisplayText(const QString& stored, const DateTextSettings& settings);
QString yearMonthEntryToStored(const QString& typed, const DateTextSettings& settings);
// Exactly 6 characters with a year 1753 to 9999 ("200820"), then a month 1 to 12
// ("100002"). Blank text passes.
FieldRefusal yearMonthRefusal(const QString& stored);
QString yearMonthEditMask(const DateTextSettings& settings);

// Years. A blank entry stores "0000", or "1911" for the Republic-era kinds; the
// entry of dt_NoneCare clears.
QString yearDisplayText(const QString& stored, const DateTextSettings& settings);
QString yearEntryToStored(const QString& typed, const DateTextSettings& settings);
QString yearEditMask(const DateTextSettings& settings);

// Month-days: month first, or day first for dt_DDMMYYYY.
QString monthDayDisplayText(const QString& stored, const DateTextSettings& settings);
QString monthDayEntryToStored(const QString& typed, const DateTextSettings& settings);
// The value must be a real day of `year` ("000005"): 29 February only in leap years.
FieldRefusal monthDayRefusal(const QString& stored, int year);
QString monthDayEditMask(const DateTextSettings& settings);

// Months and days: the typed number with 2 digits.
QString twoDigitEditMask();
QString twoDigitEntryToStored(const QString& typed);
FieldRefusal dayRefusal(const QString& stored);     // 1 to 31, else "000005"
FieldRefusal monthRefusal(const QString& stored);   // 1 to 12, else "100002"

} // namespace kv
