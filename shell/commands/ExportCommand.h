// ExportCommand: the scripted-session command
//   export GRID FILE [formats|plain]
// which runs the spreadsheet export that the grid's export entry runs (the head
// grid gdHead, or the inquiry's result grid gdMain) into FILE, with formats
// unless "plain" is given, without the question whether to open the file, and
// prints "export <records> <FILE>". An export that writes nothing prints an
// "error ..." line with what the user was told; the message boxes it showed are
// printed as boxes are.
//
// It reaches the module through the module's automation class "KvModule.Export"
// and the form's window handle, so the shell links nothing of the forms.
#pragma once

#include "ScriptRunner.h"
#include "moduleinterface/TDLLBaseController.h"

#include <functional>

namespace kvshell {

class ExportCommand {
public:
    using ControllerAccess = std::function<TDLLBaseController*()>;

    explicit ExportCommand(ControllerAccess controller) : controller_(std::move(controller)) {}
    void registerInto(ScriptRunner& runner);

private:
    void run(const QString& arguments) const;

    ControllerAccess controller_;
};

} // namespace kvshell
