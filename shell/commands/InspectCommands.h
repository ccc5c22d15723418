// InspectCommands: the scripted-session commands that print what the form shows,
// so a session can check a screen line by line:
//   grid NAME [N]   "grid NAME <records>", "title " and the visible column titles
//                   joined by a tab, then "row <record number> " and the display
//                   texts of the visible columns joined by a tab, for the first N
//                   records (default 20), as the grid shows them;
//   paint NAME [N]  for the first N records (default 20) "paint <record number> "
//                   and, per visible column, the cell's background and text
//                   colours "#RRGGBB/#RRGGBB" with "b" and "i" added for bold and
//                   italic, joined by a tab (a grid that tells its cell looks);
//   hint NAME RECORD  "hint <text>": the hint the grid shows while the mouse
//                   rests on record RECORD (from 1), in its last visible column;
//   state NAME      "state NAME enabled=<0|1> visible=<0|1> checked=<0|1>" for a
//                   component or a menu action;
//   cursor NAME     "cursor NAME <record number> <field name>": a grid's current
//                   record (from 1; 0 when none) and its current column's field;
//   dialog          "dialog <class> <caption>" for the modal dialog shown over the
//                   form (DialogOnTop), or "dialog none";
//   status          "status " and the texts of the status-bar panels joined by " | ";
//   request         the last request the query server of this process received,
//                   one line per element (RequestLines).
//
// They use plain Qt only (item views and their models, actions, widgets), never
// the module's classes. Visible means visible within its window (the form, or the
// dialog on top), whether or not that window is on the screen. Names are looked up
// as FormCommands looks them up, in the dialog on top first. A component that is
// not there is an error line.
#pragma once

#include "FormCommands.h"
#include "ScriptRunner.h"

class QAbstractItemView;

namespace kvshell {

class InspectCommands {
public:
    explicit InspectCommands(const FormCommands& form) : form_(form) {}
    void registerInto(ScriptRunner& runner);

private:
    void grid(const QString& arguments) const;
    void paint(const QString& arguments) const;
    void hint(const QString& arguments) const;
    void state(const QString& name) const;
    void cursor(const QString& name) const;
    void dialog() const;
    void status() const;
    QAbstractItemView& gridNamed(const QString& name) const;
    static void request();

    const FormCommands& form_;
};

} // namespace kvshell
