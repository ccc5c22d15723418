/*
 * Holds the replacement texts and font for a search dialog, and builds its not-found message by
 * putting the search text into a template.
 */
#include "conditions/TKvUserIntl.h"

QString TKvUserMessages::NotFoundText(const QString& searchText) const
{
    // Replaced by hand, not with QString::arg: the search text may itself hold "%1".
    QString text;
    bool replaced = false;
    for (qsizetype index = 0; index < SearchedTextNotFound.size(); ++index) {
        const QChar character = SearchedTextNotFound.at(index);
        const QChar next = index + 1 < SearchedTextNotFound.size() ? SearchedTextNotFound.at(index + 1) : QChar();
        // Only the first %s is replaced, and any later one stays as written: "Found %s at 100%%"
        // with "a%1" gives "Found a%1 at 100%".
        if (character == QLatin1Char('%') && next == QLatin1Char('%')) {
            text.append(QLatin1Char('%'));
            ++index;
        } else if (character == QLatin1Char('%') && next == QLatin1Char('s') && !replaced) {
            text.append(searchText);
            replaced = true;
            ++index;
        } else {
            text.append(character);
        }
    }
    return text;
}

TKvUserIntl::TKvUserIntl(QObject* owner)
    : QObject(owner)
{
}
