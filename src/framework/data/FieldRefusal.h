// FieldRefusal: the answer of a value check of the field text formats: nothing
// when the value may be kept, else the code of the "E" message that tells the
// user why not (the texts come from the server's message catalogue).
#pragma once

#include <QString>
#include <optional>

namespace kv {

using FieldRefusal = std::optional<QString>;

// Message codes of the checks.
inline const QString InvalidDateCode = QStringLiteral("000005");      // also an invalid day
inline const QString InvalidMonthCode = QStringLiteral("100002");
inline const QString InvalidTimeCode = QStringLiteral("100187");      // times and durations
inline const QString InvalidYearMonthCode = QStringLiteral("200820");

} // namespace kv
