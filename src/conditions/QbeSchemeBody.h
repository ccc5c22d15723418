// QbeSchemeBody: the text a query-by-example scheme is stored as, and its
// reading back. Control characters separate the parts (BEL 0x07, BS 0x08,
// ETX 0x03):
//   grid page (0):     rowLimit BEL { field CRLF operator CRLF value CRLF logic BS }
//   advanced page (1): rowLimit BEL memo ETX { item BS flag TAB } ETX filterFlag ETX filterText
// where item is a sort entry's "label\tFIELD" and flag "1" for descending.
//
// Reading is strict: a body that does not have its page's shape (no BEL, a
// grid row without its four lines, an advanced body without its ETX parts, a
// page other than 0 or 1) is refused with the reason, so a damaged scheme is
// reported instead of half applied. Whether a row's field still exists is the
// dialog's question. Pure functions; no widgets.
#pragma once

#include "conditions/QbeConditionText.h"

#include <QList>
#include <QString>
#include <optional>

namespace kv {

struct QbeSortItem {
    QString text;   // "label\tFIELD"
    bool descending = false;
};

struct QbeScheme {
    int page = 0;
    QString rowLimit;
    QList<QbeRow> rows;          // page 0
    QString memo;                // page 1
    QList<QbeSortItem> sortItems;
    bool bodyFilter = false;
    QString bodyFilterText;
};

QString writeQbeScheme(const QbeScheme& scheme);

// The scheme of `body` stored for `page`; nullopt with `reason` set when unreadable.
std::optional<QbeScheme> readQbeScheme(int page, const QString& body, QString& reason);

} // namespace kv
