/*
 * Hosts a TKVForm inside a dialog so it can run modally through the dialog service. The
 * constructor moves the form into the host. The destructor returns the form, hidden, to its former
 * parent with its former flags. Finish records the result on the form and closes the host only
 * when the form stands in one.
 */
#include "framework/forms/ModalFormHost.h"

#include "framework/forms/TKVForm.h"
#include "platform/ui/DialogService.h"

#include <QVBoxLayout>

namespace kv {

ModalFormHost::ModalFormHost(TKVForm& form)
    : QDialog(form.parentWidget()), form_(&form), formOwner_(form.parentWidget()), formFlags_(form.windowFlags())
{
    setObjectName(form.objectName());
    setWindowTitle(form.windowTitle());
    // Keeps the form's hint flags but changes its window type to a dialog.
    setWindowFlags((formFlags_ & ~Qt::WindowType_Mask) | Qt::Dialog);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Read before the form becomes a child widget, and given to the host so the host opens at the
    // form's size.
    const QSize size = form.size();
    form.setParent(this, Qt::Widget);
    layout->addWidget(&form);
    form.show();
    resize(size);
}

ModalFormHost::~ModalFormHost()
{
    // The QPointer is null when the form was destroyed while it stood in the host.
    if (!form_)
        return;
    form_->hide();
    form_->setParent(formOwner_, formFlags_);
}

int ModalFormHost::Run()
{
    return DialogService::current().execModal(*this);
}

void ModalFormHost::Finish(TKVForm& form, int result)
{
    form.SetModalResult(result);
    if (auto* host = qobject_cast<ModalFormHost*>(form.parentWidget()))
        host->done(result);
}

} // namespace kv
