// YearMonthMask: edit masks for year-month entry ("YYYYMM" stored) in the
// user's date style. The year takes four digits in styles 1 to 3, two in style 4
// and three (the Minguo year) in style 5; styles 2 and 3 put the month first
// unless the caller asks for the year first. The masks keep their literals and
// show a blank for each empty position (";1; ").
//
// Only the mask text; reading and writing the stored value is the field text
// formats' business.
#pragma once

#include <QString>

namespace kv {

// "9999", "99" or "999" by date style; empty for an unknown style.
QString yearMaskPart(int dateStyle);

// The year-month mask in the style's order (month first for styles 2 and 3).
QString yearMonthEditMask(int dateStyle, const QString& separator);

// The year-month mask with the year first whatever the style.
QString yearFirstYearMonthEditMask(int dateStyle, const QString& separator);

} // namespace kv
