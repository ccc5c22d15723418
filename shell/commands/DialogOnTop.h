// DialogOnTop: the modal dialog a scripted session acts on while it is shown: the
// window on top of Qt's modal stack, unless that is the module's form itself (a
// form shown modal is no dialog of its own). Message boxes never count: a scripted
// session answers them without showing them.
//
// Besides finding the dialog it names its class as the system names it (the
// class without a namespace; a dialog that frames one of the framework's forms,
// whose one child widget carries the dialog's own object name, by the form's
// class) and closes it as the user's Esc would. Plain Qt only; GUI thread only.
#pragma once

#include <QString>

class QWidget;

namespace kvshell {

class DialogOnTop {
public:
    // The dialog on top of `form` (which may be null: no form), or null.
    static QWidget* find(const QWidget* form);
    static QString className(const QWidget& dialog);
    // Presses Esc in the dialog. One that stays open anyway is rejected, so a
    // session that ends never waits on a dialog; false then.
    static bool closeAsEscape(QWidget& dialog);
};

} // namespace kvshell
