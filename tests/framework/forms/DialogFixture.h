// A module screen (hosted TfrmRadical) that owns the small dialogs under test, and
// a dialog service that lets a test act on a modal form before it answers: the
// form is then shown and the answer is whatever the test's actions left as the
// dialog's result. Without actions it answers from its queue.
#pragma once

#include "framework/data/TBrokers.h"
#include "framework/forms/TfrmRadical.h"
#include "platform/automation/Dispatch.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <ostream>

namespace kv {
// Variants print as their text in failure messages.
inline void PrintTo(const Variant& value, std::ostream* out)
{
    if (!value.isArray()) {
        *out << value.toString().toStdString();
        return;
    }
    *out << "[";
    for (int index = value.lowBound(); index <= value.highBound(); ++index)
        *out << (index > value.lowBound() ? ", " : "") << '"' << value.at(index).toString().toStdString() << '"';
    *out << "]";
}
} // namespace kv

class ActingDialogService : public kv::ScriptedDialogService {
public:
    std::function<void(QDialog&)> act;

    int execModal(QDialog& dialog) override
    {
        const int scripted = kv::ScriptedDialogService::execModal(dialog);
        if (!act)
            return scripted;
        dialog.show();
        act(dialog);
        return dialog.result();
    }
};

// The shell's validator, knowing the saved condition names given.
class SavedNamesValidator : public kv::DispatchObject {
public:
    explicit SavedNamesValidator(QStringList names) : DispatchObject("F2WindowS.Validator"), names_(std::move(names))
    {
        addMethod("CheckValue", [this](std::vector<kv::Variant>& arguments) {
            calls.push_back(arguments);
            const kv::Variant params = argument(arguments, 3);
            const QString name = params.at(params.lowBound()).toString();
            return kv::Variant(names_.contains(name));
        });
    }
    std::vector<std::vector<kv::Variant>> calls;

private:
    QStringList names_;
};

struct ModuleScreen {
    ModuleScreen() : form(new TfrmRadical)
    {
        form->SetModuleFileName(QStringLiteral("/opt/kvt/Venq31c.so"));
        form->FormCreate();
        form->SetCaption(QStringLiteral("委外供应商查询"));
        form->Brokers()->UserID = QStringLiteral("DS");
        form->Brokers()->ProgramID = QStringLiteral("VENQ31");
        form->Brokers()->DBName = QStringLiteral("DEMO");
    }
    // The shell's validator service, where the broker keeps the one the work
    // centre hands over.
    void useValidator(const kv::Variant& validator) { form->Brokers()->Validator = validator; }
    ~ModuleScreen()
    {
        if (form)
            form->Free();
    }
    QPointer<TfrmRadical> form;
};
