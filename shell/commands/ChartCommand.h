// ChartCommand: the scripted-session command
//   chart NAME
// which prints what a chart component of the form (or of the dialog on top)
// shows: per series a line "series <title> <number of points>" followed by a
// line "point <series index> <x label> <value>" per point. Series are counted
// from 0 in the order the chart draws them (each bar set of a bar series is one
// series); the x label is the point's category (the category axis's label, or
// the x value when the chart has no category axis); values are plain decimal
// numbers, as the chart holds them. A NAME that is no component, or a component
// that is no chart, is an error.
//
// It reads the chart with plain Qt Charts (QChartView and its series), never the
// module's classes.
#pragma once

#include "FormCommands.h"
#include "ScriptRunner.h"

namespace kvshell {

class ChartCommand {
public:
    explicit ChartCommand(const FormCommands& form) : form_(form) {}
    void registerInto(ScriptRunner& runner);

private:
    void run(const QString& name) const;

    const FormCommands& form_;
};

} // namespace kvshell
