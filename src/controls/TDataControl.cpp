#include "controls/TDataControl.h"

#include "platform/dataset/TClientDataSet.h"

#include <QList>
#include <QWidget>

namespace {

// Every live data-aware control, so a form can flush the pending edits of one data set.
QList<TDataControl*>& liveControls()
{
    static QList<TDataControl*> controls;
    return controls;
}

} // namespace

TDataControl::TDataControl(QWidget* self) : self_(self), link_(new TFieldDataLink(self))
{
    liveControls().append(this);
    link_->OnDataChange = [this] { Reload(); };
    link_->OnStateChange = [this] { ApplyEditable(CanEdit()); };
    link_->OnFocusIn = [this] { handleFocusIn(); };
    link_->OnFocusOut = [this] { handleFocusOut(); };
}

TDataControl::~TDataControl()
{
    liveControls().removeOne(this);
    // The widget outlives this part while it is destroyed and may still see focus
    // and data events; the link must no longer call back.
    link_->OnDataChange = nullptr;
    link_->OnStateChange = nullptr;
    link_->OnFocusIn = nullptr;
    link_->OnFocusOut = nullptr;
}

QString TDataControl::DataSetName() const
{
    const TClientDataSet* dataSet = link_->DataSet();
    return dataSet ? dataSet->objectName() : QString();
}

void TDataControl::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    ApplyEditable(CanEdit());
}

void TDataControl::Reload()
{
    modified_ = false;
    ShowField();
}

bool TDataControl::UpdateRecord()
{
    if (!modified_ || !CanEdit())
        return true;
    if (!link_->WriteText(PendingText()))
        return false;
    Reload();
    return true;
}

bool TDataControl::UpdatePendingEdits(const TClientDataSet* dataSet)
{
    bool allWritten = true;
    const QList<TDataControl*> controls = liveControls();
    for (TDataControl* control : controls) {
        if (control->link_->DataSet() == dataSet && !control->UpdateRecord())
            allWritten = false;
    }
    return allWritten;
}

void TDataControl::handleFocusIn()
{
    // Editing shows the field's edit text, browsing its display text.
    if (!modified_)
        ShowField();
    if (OnEnter)
        OnEnter(*self_);
}

void TDataControl::handleFocusOut()
{
    UpdateRecord();
    if (!modified_)
        ShowField();
    if (OnExit)
        OnExit(*self_);
}
