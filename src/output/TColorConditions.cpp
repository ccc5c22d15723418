/*
 * Lists the 1-based positions of switched-off conditions; for example, the first and third off
 * gives "1,3".
 */
#include "output/TColorConditions.h"

#include <QStringList>

QString TColorConditions::SwitchedOff() const
{
    QStringList numbers;
    for (int index = 0; index < Count(); ++index)
        if (!Items(index).enabled)
            numbers << QString::number(index + 1);
    return numbers.join(QLatin1Char(','));
}
