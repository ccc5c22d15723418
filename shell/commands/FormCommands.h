// FormCommands: the scripted-session commands that act on the module's form the
// way a user would, with plain Qt: "focus NAME", "key KEYS", "click NAME",
// "close", "shot FILE.png", "window WIDTH HEIGHT", "page NAME INDEX",
// "cell NAME RECORD FIELD",
// "dblclick [ctrl] NAME" ("click [ctrl] NAME" on a grid clicks its current cell),
// "list PANEL add TEXT", "list PANEL clear", "set NAME TEXT" (typed into an edit,
// chosen in a combo box or radio group, 1/0 on a check box: UserInput); and,
// through the module's own property layer ("KvModule.Properties"),
// "get NAME PROPERTY" and "set NAME TEXT" on any other component (its "Text").
//
// The form is found through the controller's window handle; its components by
// object name. NAME "form" is the form itself; "OWNER.PART" is the child PART of
// the component OWNER (a range panel's "from", "to"). While a modal dialog is shown
// over the form (DialogOnTop), a name is looked up in the dialog first, then in the
// form; "key" types into the dialog and "shot" takes the dialog's picture. "key"
// types into an open menu or drop-down list while one is shown; "click" gives the
// focus first as a user's click does.
#pragma once

#include "ScriptRunner.h"
#include "moduleinterface/TDLLBaseController.h"

#include <QWidget>
#include <functional>

class QAction;

namespace kvshell {

class FormCommands {
public:
    using ControllerAccess = std::function<TDLLBaseController*()>;

    explicit FormCommands(ControllerAccess controller);
    void registerInto(ScriptRunner& runner);

    // Key presses for Qt key-sequence text ("F9", "Return", "Ctrl+Tab"); text that is
    // no key sequence (Chinese, for instance) is typed character by character.
    static void sendKeys(QWidget* target, const QString& keys);

    // The module's form, and one of its components by name ("form": the form), in
    // the dialog on top first.
    QWidget* form() const;
    QWidget* component(const QString& name) const;
    // A menu action by name, in the dialog on top first; null when there is none.
    QAction* action(const QString& name) const;
    // The modal dialog shown over the form, or null.
    QWidget* dialog() const;

private:
    std::uintptr_t formHandle() const;
    QWidget* formIfShown() const;
    // The component OWNER of a name, in the dialog on top first; null when absent.
    QWidget* owner(const QString& ownerName) const;
    // The window whose handle the property layer searches for the component `name`.
    std::uintptr_t windowHandleFor(const QString& name) const;
    QWidget* windowInUse() const;

    void focus(const QString& name);
    void key(const QString& keys);
    void click(const QString& arguments);
    void doubleClick(const QString& arguments);
    void page(const QString& arguments);
    void cell(const QString& arguments);
    void close();
    void shot(const QString& fileName);
    void resizeWindow(const QString& arguments);
    void get(const QString& arguments);
    void set(const QString& arguments);
    void list(const QString& arguments);

    ControllerAccess controller_;
};

} // namespace kvshell
