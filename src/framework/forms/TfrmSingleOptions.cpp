// What the single-head form does with the user's options once the dialog
// (a level above) has kept them.
#include "framework/data/TdmBase.h"
#include "framework/forms/TfrmSingle.h"
#include "platform/dataset/TDataSource.h"

#include <QAbstractItemView>

void TfrmSingle::ApplyUserOptions(bool keepOnAdd, bool focusPageOne, bool colorManaged,
                                  const kv::NumberDisplaySettings& numbers)
{
    KeepOnAdd = keepOnAdd;
    FocusPageOne = focusPageOne;
    // Switching colour management off stops it at once; switching it on leaves ColorManaged as it
    // is.
    if (!colorManaged)
        ColorManaged = false;
    TdmBase* module = BaseModule();
    // The old settings are compared before they are replaced, so the redisplay runs only when the
    // switches really differ.
    const bool numbersChanged = module && module->NumberSettings() != numbers;
    if (module)
        module->SetNumberSettings(numbers);
    UpdateCommandStates();
    if (numbersChanged)
        NumberDisplayChanged();
}

void TfrmSingle::NumberDisplayChanged()
{
    if (TdmBase* module = BaseModule()) {
        // A record-change event on each data source over an open dataset makes the bound edits
        // show their values again; the viewports then repaint the grids.
        for (TDataSource* source : module->findChildren<TDataSource*>())
            if (source->DataSet() && source->DataSet()->Active())
                source->DataEvent(deRecordChange, nullptr, 0);
    }
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>())
        view->viewport()->update();
}
