/*
 * Reads language properties into a combo box while its change signals are blocked, and keeps its
 * selection.
 */
#include "environment/TwwDBCustomComboBoxRead.h"

#include "platform/ui/PropertyAccess.h"

#include <QComboBox>
#include <QSignalBlocker>

bool TwwDBCustomComboBoxRead::IsDataAware(const QObject* component)
{
    const QString dataField = QStringLiteral("DataField");
    return qobject_cast<const QComboBox*>(component) && kv::PropertyAccess::hasProperty(component, dataField)
           && !kv::PropertyAccess::getProperty(component, dataField).toString().isEmpty();
}

void TwwDBCustomComboBoxRead::Apply()
{
    QSignalBlocker quiet(component());
    auto* comboBox = qobject_cast<QComboBox*>(component());
    // Taken before the base Apply runs; -1 when the component is not a combo box. The blocker
    // stays in force through restoreSelection.
    const int selectedIndex = comboBox ? comboBox->currentIndex() : -1;
    TComponentRead::Apply();
    restoreSelection(selectedIndex);
}
