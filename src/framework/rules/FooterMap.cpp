/*
 * Splits a footer-map text into page and panel-name pairs, in the text's order.
 */
#include "framework/rules/FooterMap.h"

#include <QStringList>

namespace kv {

QList<FooterMapItem> parseFooterMap(const QString& text)
{
    QList<FooterMapItem> items;
    for (const QString& item : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        bool isNumber = false;
        const int page = item.left(colon).trimmed().toInt(&isNumber);
        const QString panelName = item.mid(colon + 1).trimmed();
        // "x:qryFoot" and "2:" are both dropped; toInt accepts a sign, so "-1:qryFoot" is kept.
        if (isNumber && !panelName.isEmpty())
            items.append({page, panelName});
    }
    return items;
}

} // namespace kv
