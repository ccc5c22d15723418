/*
 * Records a combo box's selected index, runs the base Apply, then selects that index again.
 */
#include "environment/TCustomComboBoxRead.h"

#include <QComboBox>

void TCustomComboBoxRead::Apply()
{
    auto* comboBox = qobject_cast<QComboBox*>(component());
    const int selectedIndex = comboBox ? comboBox->currentIndex() : -1;
    TComponentRead::Apply();
    restoreSelection(selectedIndex);
}

void TCustomComboBoxRead::restoreSelection(int selectedIndex)
{
    auto* comboBox = qobject_cast<QComboBox*>(component());
    // An index past the new item count is left alone. An index of -1 clears any selection that
    // Apply made.
    if (comboBox && selectedIndex < comboBox->count() && comboBox->currentIndex() != selectedIndex)
        comboBox->setCurrentIndex(selectedIndex);
}
