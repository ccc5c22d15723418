// LinkCondition: the part of a query's condition that ties the result to the
// current head record, built from a page's link map such as "MA001:NOTTA.TA009"
// (the value of head field MA001 restricts column NOTTA.TA009).
//
// Items are separated by "|", each HEADFIELD ":" COLUMN. An item whose head
// field is missing from the data set, or whose value is empty, adds nothing.
// Values are quoted with their embedded quotes doubled. The data set is only
// read at its current record.
#pragma once

#include <QString>

class TClientDataSet;

namespace kv {

// COLUMN='value' for each usable item, joined with " AND "; empty when none is.
QString buildLinkCondition(const QString& linkMap, const TClientDataSet& headData);

} // namespace kv
