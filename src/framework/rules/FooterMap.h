// FooterMap: which footer panel of a query form's result page belongs to which
// condition page, read from the text "0:qryFoot0|1:qryFoot1|5:qryFoot5".
//
// Items are separated by "|"; each is a page index, ":" and a component name.
// An item without ":" or with a page that is not a whole number is skipped, so a
// typing mistake in one item never hides the others. Parsing only: the form
// decides which panels to show.
#pragma once

#include <QList>
#include <QString>

namespace kv {

struct FooterMapItem {
    int page = 0;
    QString panelName;

    bool operator==(const FooterMapItem&) const = default;
};

QList<FooterMapItem> parseFooterMap(const QString& text);

} // namespace kv
