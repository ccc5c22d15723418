// TwwDBCustomComboBoxRead: the property reader of a data-aware combo box (one
// bound to a data field). Like a standard combo box it keeps its selection, but
// it restores the selection without signalling a change: a change signal would
// write the item into the record, and translating a form must not edit data.
#pragma once

#include "environment/TCustomComboBoxRead.h"

class TwwDBCustomComboBoxRead : public TCustomComboBoxRead {
public:
    using TCustomComboBoxRead::TCustomComboBoxRead;
    void Apply() override;

    // True for a combo box bound to a data field.
    static bool IsDataAware(const QObject* component);
};
