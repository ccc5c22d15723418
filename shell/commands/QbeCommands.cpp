/*
 * Drives a query-by-example condition dialog shown over the form through its invokable Script*
 * methods, so conditions, sorts, limits, memo and saved schemes are set without clicks. OK and
 * Cancel click the dialog's buttons by object name. conditionDialog searches the dialog on top
 * afresh on every command. invokeEntry turns both a missing method and a non-empty answer into a
 * kv::AutomationError. "scheme run" instead triggers a named action in the form's mnCondition
 * menu, and "where" prints the where and order texts that the main server last received from a
 * client.
 */
#include "QbeCommands.h"

#include "ShellOutput.h"
#include "appserver/objects/MainServer.h"
#include "platform/automation/AutomationError.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

namespace kvshell {

namespace {

// The full signature with parameter types is what indexOfMethod matches. The invokeMethod calls
// take only the bare name.
const char* const AddRowMethod = "ScriptAddRow(QString,QString,QString,QString)";

// Calls a scripted entry that answers an error text; a non-empty one is raised.
template <typename... Arguments>
void invokeEntry(QWidget& dialog, const char* method, Arguments... arguments)
{
    // An entry answers an empty text when it accepts. Any text it returns is its refusal, and that
    // text becomes the error message.
    QString refusal;
    // invokeMethod returns false when no method of that name takes these arguments.
    if (!QMetaObject::invokeMethod(&dialog, method, Q_RETURN_ARG(QString, refusal), arguments...))
        throw kv::AutomationError(QStringLiteral("the condition dialog has no entry %1").arg(QLatin1String(method)));
    if (!refusal.isEmpty())
        throw kv::AutomationError(refusal);
}

} // namespace

void QbeCommands::registerInto(ScriptRunner& runner)
{
    runner.addCommand(QStringLiteral("qbe"), [this](const QString& arguments) { qbe(arguments); });
    runner.addCommand(QStringLiteral("scheme"), [this](const QString& arguments) { scheme(arguments); });
    runner.addCommand(QStringLiteral("where"), [](const QString&) { where(); });
}

// The dialog on top, or the widget in it, that offers the scripted entries.
QWidget& QbeCommands::conditionDialog() const
{
    QWidget* top = form_.dialog();
    if (top) {
        // The dialog itself is checked first, then its descendants in findChildren order. The
        // first widget with ScriptAddRow receives every entry, including sort, limit and scheme
        // entries.
        if (top->metaObject()->indexOfMethod(AddRowMethod) >= 0)
            return *top;
        for (QWidget* child : top->findChildren<QWidget*>())
            if (child->metaObject()->indexOfMethod(AddRowMethod) >= 0)
                return *child;
    }
    throw kv::AutomationError(QStringLiteral("the condition dialog is not open"));
}

void QbeCommands::clickButton(const QString& name) const
{
    auto* button = conditionDialog().findChild<QAbstractButton*>(name);
    if (!button)
        throw kv::AutomationError(QStringLiteral("the condition dialog has no button %1").arg(name));
    // click() emits the button's signals as a user's click does, so the dialog's own handler runs.
    button->click();
}

void QbeCommands::qbe(const QString& arguments) const
{
    QStringList words = arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Only the verb is lower-cased: "QBE ADD" works, but field, operator and value keep their
    // case.
    const QString verb = words.isEmpty() ? QString() : words.takeFirst().toLower();
    if (verb == QLatin1String("add")) {
        if (words.size() < 3)
            throw kv::AutomationError(QStringLiteral("qbe add needs FIELD OPERATOR [VALUE] LOGIC"));
        // Example: "add Name like Smith Jr and" gives field Name, operator like and logic and. The
        // value is "Smith Jr", made from the middle words joined by one space. "add Name isnull
        // and" gives an empty value.
        const QString field = words.takeFirst();
        const QString op = words.takeFirst();
        const QString logic = words.takeLast();
        invokeEntry(conditionDialog(), "ScriptAddRow", Q_ARG(QString, field), Q_ARG(QString, op),
                    Q_ARG(QString, words.join(QLatin1Char(' '))), Q_ARG(QString, logic));
    } else if (verb == QLatin1String("sort") && (words.size() == 1 || words.size() == 2)) {
        // "sort Date desc" sorts descending and "sort Date" ascending. Any other second word is an
        // error.
        const bool descending = words.size() == 2 && words.at(1).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
        if (words.size() == 2 && !descending)
            throw kv::AutomationError(QStringLiteral("qbe sort FIELD [desc]"));
        invokeEntry(conditionDialog(), "ScriptAddSort", Q_ARG(QString, words.at(0)), Q_ARG(bool, descending));
    } else if (verb == QLatin1String("limit") && words.size() == 1) {
        invokeEntry(conditionDialog(), "ScriptSetLimit", Q_ARG(QString, words.at(0)));
    } else if (verb == QLatin1String("memo")) {
        // The memo is taken from the raw arguments after the first space, so runs of spaces inside
        // it are kept. "memo" alone gives an empty memo.
        const QString text = arguments.section(QLatin1Char(' '), 1).trimmed();
        invokeEntry(conditionDialog(), "ScriptSetMemo", Q_ARG(QString, text));
    } else if (verb == QLatin1String("ok") && words.isEmpty()) {
        clickButton(QStringLiteral("BBOK"));
    } else if (verb == QLatin1String("cancel") && words.isEmpty()) {
        clickButton(QStringLiteral("BBCancel"));
    } else {
        throw kv::AutomationError(QStringLiteral("qbe add|sort|limit|memo|ok|cancel: %1").arg(arguments));
    }
}

void QbeCommands::scheme(const QString& arguments) const
{
    const QStringList words = arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // value(0) gives an empty verb when there are no words, which falls to the error branch.
    const QString verb = words.value(0).toLower();
    if (verb == QLatin1String("save") && words.size() == 2) {
        saveScheme(words.at(1));
    } else if (verb == QLatin1String("rename") && words.size() == 3) {
        invokeEntry(conditionDialog(), "ScriptRenameScheme", Q_ARG(QString, words.at(1)), Q_ARG(QString, words.at(2)));
    } else if (verb == QLatin1String("delete") && words.size() == 2) {
        invokeEntry(conditionDialog(), "ScriptDeleteScheme", Q_ARG(QString, words.at(1)));
    } else if (verb == QLatin1String("list") && words.size() == 1) {
        QStringList names;
        // One "scheme NAME" line is printed per name, in the order SchemeNames answers.
        QMetaObject::invokeMethod(&conditionDialog(), "SchemeNames", Q_RETURN_ARG(QStringList, names));
        for (const QString& name : names)
            ShellOutput::line(QStringLiteral("scheme ") + name);
    } else if (verb == QLatin1String("run") && words.size() == 2) {
        runScheme(words.at(1));
    } else {
        throw kv::AutomationError(QStringLiteral("scheme save|rename|delete|list|run: %1").arg(arguments));
    }
}

// The name goes through the name dialog's own checks and questions (answered by
// queued answers), without the dialog being shown.
void QbeCommands::saveScheme(const QString& name) const
{
    invokeEntry(conditionDialog(), "ScriptSaveScheme", Q_ARG(QString, name));
}

void QbeCommands::runScheme(const QString& name) const
{
    // The search is in the form's menu, not the condition dialog, so it works without that dialog
    // open. The name must match an action's text exactly, and the first match is triggered.
    auto* menu = form_.form() ? form_.form()->findChild<QMenu*>(QStringLiteral("mnCondition")) : nullptr;
    if (menu)
        for (QAction* item : menu->actions())
            if (item->text() == name) {
                item->trigger();
                return;
            }
    throw kv::AutomationError(QStringLiteral("no saved condition %1 in the query button's drop-down").arg(name));
}

void QbeCommands::where()
{
    // Empty when the server has received no client texts yet; then only "where none" is printed.
    const std::optional<kv::server::MainServer::ClientTexts> texts = kv::server::MainServer::lastClientTexts();
    if (!texts) {
        ShellOutput::line(QStringLiteral("where none"));
        return;
    }
    // Both texts are escaped, so a where clause that spans several lines stays on one output line.
    ShellOutput::line(QStringLiteral("where ") + ShellOutput::escapeLineBreaks(texts->where));
    ShellOutput::line(QStringLiteral("order ") + ShellOutput::escapeLineBreaks(texts->order));
}

} // namespace kvshell
