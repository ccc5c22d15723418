/*
 * Keeps the parsed script as a list of lines and a cursor next_. load fills the list, runLeading
 * consumes lines at its head at once, and start plays the rest, one line per timer shot. The
 * scheduled_ flag allows one pending timer at a time, even when keepPlaying and a returning
 * command both ask for one.
 */
#include "ScriptRunner.h"

#include "ShellOutput.h"

#include <QScopeGuard>
#include <QTimer>
#include <exception>
#include <utility>

namespace kvshell {

void ScriptRunner::addCommand(const QString& verb, Command command)
{
    // Verbs are stored in lower case, as load stores them, so matching ignores case; adding the
    // same verb again replaces the earlier command.
    commands_.insert(verb.toLower(), std::move(command));
}

void ScriptRunner::load(const QString& scriptText)
{
    const QStringList textLines = scriptText.split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < textLines.size(); ++index) {
        const QString text = textLines.at(index).trimmed();
        // Skipped lines still advance the index, so reported numbers match the script's own lines.
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype space = text.indexOf(QLatin1Char(' '));
        const QString verb = space < 0 ? text : text.left(space);
        // The verb ends at the first space, and the arguments are the trimmed rest, e.g. "qbe  add
        // X" gives verb "qbe" and arguments "add X".
        const QString arguments = space < 0 ? QString() : text.mid(space + 1).trimmed();
        lines_.append(Line{int(index) + 1, verb.toLower(), arguments});
    }
}

void ScriptRunner::runLeading(const QStringList& verbs)
{
    // Runs synchronously, without timers, and stops at the first line whose verb is not listed.
    while (next_ < lines_.size() && verbs.contains(lines_.at(next_).verb))
        run(lines_.at(next_++));
}

void ScriptRunner::start(std::function<void()> finished)
{
    onFinished_ = std::move(finished);
    started_ = true;
    scheduleNext();
}

bool ScriptRunner::keepPlaying()
{
    if (!started_ || finished_)
        return false;
    scheduleNext();
    return true;
}

// One timer at a time: a command that returns after its dialog closed finds the
// next one already scheduled (or run) from inside the dialog.
void ScriptRunner::scheduleNext()
{
    if (scheduled_ || finished_)
        return;
    scheduled_ = true;
    // The delay covers one step only: std::exchange resets it to 0.
    QTimer::singleShot(std::exchange(nextDelay_, 0), this, &ScriptRunner::runNext);
}

void ScriptRunner::runNext()
{
    scheduled_ = false;
    if (next_ >= lines_.size()) {
        finished_ = true;
        if (onFinished_)
            onFinished_();
        return;
    }
    run(lines_.at(next_++));
    scheduleNext();
}

void ScriptRunner::run(const Line& line)
{
    currentLine_ = line.number;
    const auto command = commands_.constFind(line.verb);
    if (command == commands_.constEnd()) {
        reportError(QStringLiteral("unknown command %1").arg(line.verb));
        return;
    }
    // A counter rather than a flag, because a command run inside a dialog opened by another
    // command raises it to 2; the guard lowers it even when the command throws.
    ++runningCommands_;
    const auto returned = qScopeGuard([this] { --runningCommands_; });
    try {
        (*command)(line.arguments);
    } catch (const std::exception& error) {
        // The line counts as failed, and play goes on with the next line.
        reportError(QString::fromUtf8(error.what()));
    }
}

void ScriptRunner::reportError(const QString& text)
{
    ++errorCount_;
    ShellOutput::line(QStringLiteral("error line %1: %2").arg(currentLine_).arg(ShellOutput::escapeLineBreaks(text)));
}

} // namespace kvshell
