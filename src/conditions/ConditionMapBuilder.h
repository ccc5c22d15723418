// ConditionMapBuilder: the condition builder of the query forms. It walks a
// condition page's map, reads each named control of the form and turns what the
// user entered into condition text. It is the condition-entry level's PageConditionBuilder,
// which the multi-page query form calls without knowing these controls.
//
// Controls, by kind:
//  - TSelectPanel: in list input an IN-list of its item captions; in range input
//    a range of its two texts, converted to "yyyymmdd" for a date panel and to
//    "yyyymm" for a year-month panel (ConditionText gives both their exact text);
//  - check boxes (any checkable button): VALUES holds the value for ticked
//    and for unticked;
//  - QComboBox: the VALUES entry at the selected position;
//  - QLineEdit (plain and masked edits, data-aware or not): its text, converted
//    to "yyyymmdd" when the edit is a date control.
// "ALL" (any case) as the chosen value, a missing value, an empty edit and an
// unselected combo give no condition. Ranges and lists join with " and " and
// start the text with "Where "; the other kinds join with " AND ". The leading
// "Where" is removed from the answer.
//
// Stateless and read-only; safe to share between forms of one thread.
#pragma once

#include "framework/forms/PageConditionBuilder.h"

class QWidget;

namespace kv {

class ConditionMapBuilder : public PageConditionBuilder {
public:
    QString BuildCondition(const QWidget& form, const PageConditionInput& input) const override;

    // The control of `form` whose component name is `name`, without regard to
    // case; null when there is none.
    static QWidget* findControl(const QWidget& form, const QString& name);
};

} // namespace kv
