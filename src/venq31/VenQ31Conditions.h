// VenQ31Conditions: the condition pieces the subcontract-supplier inquiry adds
// to what its pages' condition maps give: the work-order status group of the
// work-order page, the validity term of the pricing page, and the two-part page
// arguments of the payables, receipts and statistics pages.
//
// Pure text building: the form reads its check boxes, edits and maps and hands
// the texts in. Dates arrive already in their stored "yyyymmdd" form; anything
// else is refused by the form's date check before a query is built.
#pragma once

#include <QList>
#include <QString>

namespace kv::venq31 {

// The status codes behind the four work-order boxes, in their order on the page
// (not produced, materials issued, in production, finished).
inline constexpr const char* WorkOrderStatusCodes[] = {"1", "2", "3", "Y"};

// "( TA011='2'  or TA011='Y' )" for the ticked boxes; empty when none is ticked.
QString workOrderStatusGroup(const QList<bool>& ticked);

// The pricing page's term for prices valid on `storedDate`.
QString validityTerm(const QString& storedDate);

// The condition, " AND " and the term; whichever is there when one is empty.
QString appendTerm(const QString& condition, const QString& term);

// The payables page argument: " and " in front of each non-empty part, the link
// condition first.
QString leadingAndArgument(const QString& linkCondition, const QString& condition);
// The receipts and statistics page argument: the non-empty parts joined by " and ".
QString joinedArgument(const QString& linkCondition, const QString& condition);

} // namespace kv::venq31
