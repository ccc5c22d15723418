// BodyControlEntry: one entry of a condition page's body-control list, telling
// the result grid how to show a result field: "TA079;CustomEdit;cboTA079G" shows
// field TA079 through the form's combo cboTA079G (codes become their texts),
// "MA011;CheckBox" shows MA011 as a check box with the values "Y" and "N".
//
// Parsing only; the kind is compared without regard to case. An entry of any
// other kind, or without a field, parses as Kind::Unknown and is left alone.
#pragma once

#include <QString>

namespace kv {

struct BodyControlEntry {
    enum class Kind { Unknown, CustomEdit, CheckBox };

    QString fieldName;
    Kind kind = Kind::Unknown;
    QString comboName;   // CustomEdit only

    // The result data set's control-type entry ("FIELD;CheckBox;Y;N" for a check box).
    QString controlTypeEntry() const;

    static BodyControlEntry parse(const QString& text);
};

} // namespace kv
