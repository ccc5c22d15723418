// ShellSession: one run of a module in the reference shell, in the order an ERP
// shell drives it: GetController; WorkCenter and OnNotify; Init with the start
// array; SetCondition when asked; SetRunMode; SetVisible(True) or ShowModal; the
// scripted session, if any; then the form is freed and "result <ResultCode>" ends
// the output.
//
// Without a script the session lasts until the user closes the form. With one, it
// lasts until the script ends; a modal dialog still open then is closed as Esc
// would close it first (the script plays the dialogs shown while it runs:
// ScriptRunner, FormCommands). The work centre's services work over the company
// database (ShellOptions). Session commands besides the form's (FormCommands):
// "answer BUTTON" and "pick ROW[,ROW...]|ok|cancel" queue the answer for the next
// message box (ShellDialogs), and for the next service window (WindowPicks);
// "wait MS", "freeform [silent]", "isfreed", "session"; "lookup KEY [SECOND [list]]"
// opens the lookup window as a form's F2 would and prints the answer's row count. An error of GetController or Init is printed as
// "error <text>"; after a failed Init the form is not shown, but the script runs.
#pragma once

#include "shell/commands/ChartCommand.h"
#include "shell/commands/ExportCommand.h"
#include "shell/commands/FormCommands.h"
#include "shell/commands/InspectCommands.h"
#include "shell/commands/QbeCommands.h"
#include "ModuleHost.h"
#include "shell/commands/ScriptRunner.h"
#include "shell/commands/ShellDialogs.h"
#include "ShellOptions.h"
#include "shell/services/WindowPicks.h"
#include "WorkCenterManager.h"

#include <memory>

namespace kvshell {

class ShellSession {
public:
    explicit ShellSession(ShellOptions options);
    ~ShellSession();

    // Runs the session; the value is the process exit code.
    int run();

private:
    bool loadScript();
    bool startModule();
    void showForm();
    void registerSessionCommands();
    void attachServices();
    void lookUp(const QString& arguments);
    void finishScript();
    int endSession();

    kv::Variant startArray() const;

    ShellOptions options_;
    std::shared_ptr<WorkCenterManager> manager_;
    std::shared_ptr<ShellDialogs> dialogs_;
    std::shared_ptr<WindowPicks> picks_;
    ModuleHost host_;
    std::unique_ptr<TDLLBaseController> controller_;
    ScriptRunner runner_;
    FormCommands formCommands_;
    InspectCommands inspectCommands_{formCommands_};
    QbeCommands qbeCommands_{formCommands_};
    ExportCommand exportCommand_{[this] { return controller_.get(); }};
    ChartCommand chartCommand_{formCommands_};
    bool modalRunning_ = false;
};

} // namespace kvshell
