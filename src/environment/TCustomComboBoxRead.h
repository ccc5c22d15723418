// TCustomComboBoxRead: the property reader of a standard combo box. Replacing
// the items of a combo box loses its selection, so the reader records the
// selected index before applying the element and selects it again afterwards.
#pragma once

#include "environment/TComponentRead.h"

class TCustomComboBoxRead : public TComponentRead {
public:
    using TComponentRead::TComponentRead;
    void Apply() override;

protected:
    void restoreSelection(int selectedIndex);
};
