// The module's two library-wide class variables: which controller class the export
// GetController instantiates, and which form class a controller creates.
//
// Both start empty and are filled while the library loads (the controller's own
// file fills DLLControllerClass, the library's main file fills frmRadicalClass);
// nothing else happens at load time. A class is held as a creator function, the
// closest thing to a class reference: the form creator constructs the form with
// the given owner and runs its FormCreate.
#pragma once

#include "module/ModuleLibrary.h"

#include <QWidget>
#include <functional>
#include <memory>

class TDLLBaseController;
class TfrmRadical;

using DLLControllerClassRef = TDLLBaseController* (*)();
using frmRadicalClassRef = TfrmRadical* (*)(QWidget* owner);

extern DLLControllerClassRef DLLControllerClass;
extern frmRadicalClassRef frmRadicalClass;

// The creator of a controller class with a plain constructor.
template <class Controller>
TDLLBaseController* CreateControllerOf()
{
    return new Controller();
}

// The creator of a form class: construct with the owner, tell it the library it
// lives in, let `prepare` fill what the form takes from the levels above the
// forms, then FormCreate. A form that knows its library is hosted whatever the
// host program is called; one that did not would take a host without "Tessel"
// in its name for a stand-alone start, while its own FormCreate is still running.
template <class Form>
TfrmRadical* CreatePreparedFormOf(QWidget* owner, const std::function<void(Form&)>& prepare)
{
    auto form = std::make_unique<Form>(owner);
    form->SetModuleFileName(kv::ModuleLibrary::path());
    if (prepare)
        prepare(*form);
    form->FormCreate();
    return form.release();
}

// The creator of a form class: construct with the owner, then FormCreate.
template <class Form>
TfrmRadical* CreateFormOf(QWidget* owner)
{
    return CreatePreparedFormOf<Form>(owner, {});
}
