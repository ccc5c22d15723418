/*
 * Hands out a scripted session's queued window picks oldest first, and sorts a pick into cancel,
 * ok or a list of row numbers.
 */
#include "WindowPicks.h"

#include <QStringList>

namespace kvshell {

std::optional<QString> WindowPicks::take()
{
    if (picks_.isEmpty())
        return std::nullopt;
    return picks_.dequeue();
}

bool WindowPicks::isCancel(const QString& pick)
{
    return pick.compare(QLatin1String("cancel"), Qt::CaseInsensitive) == 0;
}

bool WindowPicks::isOk(const QString& pick)
{
    return pick.compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0;
}

// One piece that is not a number, an empty text included, gives nothing: " 2, 5" yields {2, 5},
// and "2,x" yields none.
std::optional<std::vector<int>> WindowPicks::rowNumbers(const QString& pick)
{
    std::vector<int> rows;
    for (const QString& part : pick.split(QLatin1Char(','))) {
        bool isNumber = false;
        const int row = part.trimmed().toInt(&isNumber);
        if (!isNumber)
            return std::nullopt;
        rows.push_back(row);
    }
    return rows;
}

} // namespace kvshell
