// ActingDialogService: a dialog service whose modal forms are worked by the test
// while they are "shown": `act` gets the dialog (the form stands inside it, its
// controls found by name) and returns the modal result, as a user's clicks
// would end it. Message boxes take their default button and are recorded.
// Install it for a scope with kv::ScopedDialogService.
#pragma once

#include "platform/ui/DialogService.h"

#include <QDialog>
#include <QStringList>
#include <functional>

namespace kvtest {

class ActingDialogService : public kv::DialogService {
public:
    std::function<int(QDialog&)> act;
    QStringList modalCaptions;
    QStringList messages;

    kv::DialogButton showMessage(const kv::MessageRequest& request) override
    {
        messages << request.text;
        return request.defaultButton == kv::DialogButton::None ? request.buttons.value(0) : request.defaultButton;
    }
    int execModal(QDialog& dialog) override
    {
        modalCaptions << dialog.windowTitle();
        return act ? act(dialog) : int(kv::DialogButton::Cancel);
    }
};

} // namespace kvtest
