/*
 * Returns fixed colours for result-grid cells, chosen by active state and record parity, and tests
 * field names against a comma-separated sort list.
 */
#include "framework/rules/ResultGridColors.h"

#include <QString>

namespace kv {

QColor resultGridBackground()
{
    return QColor::fromRgb(0xFB, 0xFF, 0xEC);
}

CellColors resultCellColors(int recordNumber, bool activeRow, const QColor& highlightedText)
{
    if (activeRow)
        return {QColor::fromRgb(0x00, 0x80, 0x80), highlightedText};
    // Record 4 gets the even colour, while 3, 0 and negatives get the odd one, which is the same
    // as the grid background.
    const bool even = recordNumber >= 1 && recordNumber % 2 == 0;
    // 0xE7F9CE and 0xECFFFB in the platform's 0x00BBGGRR form.
    return {even ? QColor::fromRgb(0xCE, 0xF9, 0xE7) : QColor::fromRgb(0xFB, 0xFF, 0xEC), Qt::black};
}

QColor orderByTitleColor()
{
    return QColor::fromRgb(0, 200, 200);
}

// The appended comma lets the last name match: "TA002" is found in "TA001,TA002," as "TA002,".
bool isOrderByField(const QString& fieldName, const QString& orderByFields)
{
    if (fieldName.isEmpty())
        return false;
    const QString list = orderByFields + QLatin1Char(',');
    return list.contains(fieldName + QLatin1Char(','), Qt::CaseInsensitive);
}

} // namespace kv
