// InspectCommands: the scripted-session commands that print what the form shows,
// so a session can check a screen line by line:
//   grid NAME [N]   "grid NAME <records>", "title " and the visible column titles
//                   joined by a tab, then "row <record number> " and the display
//                   texts of the visible columns joined by a tab, for the first N
//                   records (default 20), as the grid shows them;
//   state NAME      "state NAME enabled=<0|1> visible=<0|1> checked=<0|1>" for a
//                   component or a menu action;
//   status          "status " and the texts of the status-bar panels joined by " | ";
//   request         the last request the query server of this process received,
//                   one line per element (RequestLines).
//
// They use plain Qt only (item views and their models, actions, widgets), never
// the module's classes. Visible means visible within the form, whether or not the
// form itself is on the screen. A component that is not there is an error line.
#pragma once

#include "FormCommands.h"
#include "ScriptRunner.h"

namespace kvshell {

class InspectCommands {
public:
    explicit InspectCommands(const FormCommands& form) : form_(form) {}
    void registerInto(ScriptRunner& runner);

private:
    void grid(const QString& arguments) const;
    void state(const QString& name) const;
    void status() const;
    static void request();

    const FormCommands& form_;
};

} // namespace kvshell
