// SpreadsheetFormats: the number-format texts of the spreadsheet export, as the
// spreadsheet's "NumberFormatLocal" takes them: numbers by decimals, thousands
// sign and number type, dates by date type and separator, and times.
//
// Pure functions of their arguments; the TOLEExcel component and the plain file
// writer both take their formats from here, so a file looks the same whichever
// way it was written.
#pragma once

#include <QString>

// The presentation types of the spreadsheet component, in a namespace of their
// own: the company's date kinds already own the name TDateType.
namespace kv::excel {

// Date presentations: 1 to 5 follow the company date kinds (year first, month
// first, day first, Republic-era year of 2 and of 3 digits) with the separator;
// 6 to 11 are fixed layouts.
enum TDateType { tpDate_1, tpDate_2, tpDate_3, tpDate_4, tpDate_5, tpDate_6,
                 tpDate_7, tpDate_8, tpDate_9, tpDate_10, tpDate_11 };
enum TTimeType { tp_Time1, tp_Time2, tp_Time3, tp_Time4, tp_Time5, tp_Time6, tp_Time7, tp_Time8 };
enum TDateTimeType { tp_DateTime1, tp_DateTime2 };
enum TNumberType { tp_Number1, tp_Number2, tp_Number3, tp_Number4, tp_Number5 };

} // namespace kv::excel

namespace kv {

// D = "0" or "0." and `decimals` zeros; T = "#" thousandSign "##" or nothing;
// then by type: 1 and 2 "TD_);(TD)", 3 "TD;TD", 4 "TD_ ", 5 "TD_ ;-TD ".
QString numberFormatText(int decimals, const QString& thousandSign, excel::TNumberType type);
QString dateFormatText(excel::TDateType type, const QString& separator);
QString timeFormatText(excel::TTimeType type);
QString dateTimeFormatText(excel::TDateTimeType type, excel::TDateType dateType, const QString& separator,
                           excel::TTimeType timeType);
// The date type of a company date kind ("SYS001", 1 to 5; anything else is year first).
excel::TDateType dateTypeOfCompanyKind(int kind);

} // namespace kv
