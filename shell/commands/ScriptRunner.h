// ScriptRunner: plays a scripted session, one command a line ("#" starts a
// comment line), from the event loop.
//
// Each command runs from a timer, so the event loop (the application's, or a modal
// form's) processes what the previous command posted before the next one runs; a
// command may ask for a pause before the next ("wait"). A command that opens a
// modal dialog does not return until the dialog closes; whoever shows the dialog
// calls keepPlaying(), and the next commands run inside the dialog's event loop,
// on the dialog. Commands are looked up in a table filled by whoever offers them,
// so adding one is adding a table entry. An unknown command or a failing one
// prints "error line N: <text>" (N the script's line, counted from 1) and the
// session goes on; errorCount() tells the shell to end with a failure.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace kvshell {

class ScriptRunner : public QObject {
    Q_OBJECT

public:
    using Command = std::function<void(const QString& arguments)>;

    void addCommand(const QString& verb, Command command);
    void load(const QString& scriptText);

    // Runs, at once, the commands at the head of the script whose verb is in
    // `verbs` (answers meant for boxes that appear while the module starts).
    void runLeading(const QStringList& verbs);
    // Starts playing the rest from the event loop; `finished` is called after the
    // last command.
    void start(std::function<void()> finished);
    bool isFinished() const { return finished_; }
    // Called by a command: the next one runs after `milliseconds`.
    void delayNext(int milliseconds) { nextDelay_ = milliseconds; }

    // A modal dialog is about to run its own event loop: the next command runs in
    // that loop even when the command that opened it has not returned. False when
    // the script cannot play the dialog (not started yet, or already finished).
    bool keepPlaying();
    // Whether a command is on the stack (one that opened a dialog still open, or
    // whose dialog has just closed and whose code after it has yet to run).
    bool isRunningCommand() const { return runningCommands_ > 0; }

    // Prints "error line N: <text>" for the line being played (the last one played
    // once the script is done, 0 before its first line) and counts it.
    void reportError(const QString& text);
    int errorCount() const { return errorCount_; }

private:
    struct Line {
        int number;
        QString verb;
        QString arguments;
    };

    void scheduleNext();
    void runNext();
    void run(const Line& line);

    QHash<QString, Command> commands_;
    QList<Line> lines_;
    qsizetype next_ = 0;
    int nextDelay_ = 0;
    bool started_ = false;
    bool scheduled_ = false;
    int runningCommands_ = 0;
    int currentLine_ = 0;
    int errorCount_ = 0;
    bool finished_ = false;
    std::function<void()> onFinished_;
};

} // namespace kvshell
