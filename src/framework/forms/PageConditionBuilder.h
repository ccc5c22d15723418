// PageConditionBuilder: how the multi-page query form has the condition text of
// a condition page built without knowing the condition controls. The form
// passes the page's condition map; an implementation from the condition-entry
// level (ConditionMapBuilder) reads the named controls of the form and answers
// the text. The form holds one through a shared pointer registered from above.
// The link condition over the head record is the form's own (LinkCondition).
//
// Condition map: items "CONTROL:COLUMN" or "CONTROL:COLUMN;V1,V2,..." joined by
// "|"; CONTROL names a control of the form (found without regard to case);
// items whose control does not exist are skipped.
//
// It only reads; it never throws for a malformed map (a malformed item adds
// nothing). Every value is put between single quotes with its own
// quotes doubled.
#pragma once

#include "framework/data/DateTextSettings.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace kv {

struct PageConditionInput {
    QString conditionMap;
    // Names of controls that hold dates (their texts become "yyyymmdd").
    QStringList dateControls;
    // The company's date kind ("SYS001") and separator ("SYS002").
    DateTextSettings dateSettings;
};

class PageConditionBuilder {
public:
    virtual ~PageConditionBuilder() = default;

    // The condition of the page, without a leading "Where"; empty when no
    // control gives a condition.
    virtual QString BuildCondition(const QWidget& form, const PageConditionInput& input) const = 0;
};

} // namespace kv
