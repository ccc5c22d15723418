// RangeOrder: the decision the range panel takes when the user leaves it: are
// the from and to texts reversed and to be swapped? It also reads a date text
// the way the panel does for that test (a missing day completed with "01").
//
// Pure functions; the panel gathers its settings into RangeOrderSettings and
// applies the answer itself. Nothing here trims or rewrites texts.
#pragma once

#include "conditions/SelectPanelTypes.h"

#include <QDate>
#include <QString>

namespace kv {

struct RangeOrderSettings {
    TValueType valueType = vt_String;
    int dateType = dt_NoneCare;
    QString dateSign = QStringLiteral("/");
    bool autoChangeDateSite = true;
    bool useDiscard = false;
    QString discard;
    // What an edit shows under the current mask with no value typed.
    QString blankMaskText;
};

// The date a panel text stands for; invalid ("no date") for empty text, the
// blank mask text, a separator count other than one or two, an unreadable part
// or an impossible date. With one separator the day is completed with "01".
QDate readPanelDate(const QString& text, const RangeOrderSettings& settings);

// True when the two (already trimmed) texts are to be swapped. Either text
// empty never swaps.
bool isReversedRange(const QString& from, const QString& to, const RangeOrderSettings& settings);

} // namespace kv
