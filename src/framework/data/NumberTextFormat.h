// NumberTextFormat: percents and the display and edit formats of number fields.
//
// A percent is stored as a fraction (0.125) and shown and typed as hundredths
// ("12.50%"). The number formats are patterns of the kind kv::formatNumber reads.
// Nothing here touches a field.
#pragma once

#include <QString>

namespace kv {

QString percentEditMask();                        // "###.##%;1; "
QString percentDisplayText(double fraction);      // 0.125 gives "12.50%"
// Typed hundredths ("12.5", " 12.50%", "12%") as a fraction; 0 for text that
// does not read as a number.
double percentEntryToFraction(const QString& typed);

// The display format for `decimals` places: 0 gives "#,##0.#######", n > 0
// "#,##0." and n zeros (at most 11). A negative count keeps `current`.
QString numberFieldDisplayFormat(int decimals, const QString& current = {});
QString numberFieldEditFormat();                  // "##0.#######"

} // namespace kv
