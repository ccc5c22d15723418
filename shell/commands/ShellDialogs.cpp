/*
 * An automation object that answers the module's dialog requests from one FIFO of queued answers
 * shared by all three methods. The "answer" lines must therefore come in the order in which the
 * boxes, forms and file questions arrive. Each method first prints its event line and returns
 * Empty outside a scripted session, and the caller then shows the real dialog. registerInstance
 * gives the factory a creator that returns the same shared object on every call.
 */
#include "ShellDialogs.h"

#include "ShellOutput.h"
#include "platform/automation/ClassFactory.h"

#include <QStringList>

namespace kvshell {

namespace {

// Modal results in the toolkit's numbering: mrOk = 1 ... mrHelp = 11.
const QStringList modalResultNames{
    QStringLiteral("OK"),  QStringLiteral("Cancel"), QStringLiteral("Abort"),   QStringLiteral("Retry"),
    QStringLiteral("Ignore"), QStringLiteral("Yes"), QStringLiteral("No"),      QStringLiteral("All"),
    QStringLiteral("NoToAll"), QStringLiteral("YesToAll"), QStringLiteral("Help"),
};

} // namespace

ShellDialogs::ShellDialogs(bool scripted)
    : DispatchObject(progId())
    , scripted_(scripted)
{
    addMethod(QStringLiteral("ShowMessage"), [this](std::vector<kv::Variant>& arguments) { return ShowMessage(arguments); });
    addMethod(QStringLiteral("ExecModal"), [this](std::vector<kv::Variant>& arguments) { return ExecModal(arguments); });
    addMethod(QStringLiteral("SaveFileName"),
              [this](std::vector<kv::Variant>& arguments) { return SaveFileName(arguments); });
}

void ShellDialogs::registerInstance(const std::shared_ptr<ShellDialogs>& dialogs)
{
    kv::ClassFactory::instance().registerClass(progId(), [dialogs] { return dialogs; });
}

int ShellDialogs::modalResultOf(const QString& button)
{
    // A number is returned as written, without a range check, e.g. "6" gives 6.
    bool isNumber = false;
    const int number = button.toInt(&isNumber);
    if (isNumber)
        return number;
    // Names match regardless of case, e.g. "yes" is at index 5 and gives 6; an unknown name such
    // as "Maybe" gives 0.
    for (qsizetype index = 0; index < modalResultNames.size(); ++index)
        if (modalResultNames.at(index).compare(button, Qt::CaseInsensitive) == 0)
            return int(index) + 1;
    return 0;
}

// ShowMessage(type, caption, text, button names, default button) -> button name
kv::Variant ShellDialogs::ShowMessage(const std::vector<kv::Variant>& arguments)
{
    ShellOutput::line(QStringLiteral("box %1 %2 :: %3")
                          .arg(argument(arguments, 0).toString(), argument(arguments, 1).toString(),
                               ShellOutput::escapeLineBreaks(argument(arguments, 2).toString())));
    if (!scripted_)
        return {};
    // A queued answer wins over the default button, and it is returned as queued, without being
    // checked against the box's buttons.
    if (!answers_.isEmpty())
        return kv::Variant(answers_.dequeue());
    const QString defaultButton = argument(arguments, 4).toString();
    if (!defaultButton.isEmpty())
        return kv::Variant(defaultButton);
    const kv::Variant& buttons = argument(arguments, 3);
    // Without a default, the first button at the array's lower bound is used; with no buttons
    // array either, the answer is "OK".
    if (buttons.isArray() && buttons.elementCount() > 0)
        return buttons[buttons.lowBound()];
    return kv::Variant(QStringLiteral("OK"));
}

// ExecModal(form name, caption) -> modal result, or Empty: the form is shown.
kv::Variant ShellDialogs::ExecModal(const std::vector<kv::Variant>& arguments)
{
    ShellOutput::line(QStringLiteral("modal %1 %2").arg(argument(arguments, 0).toString(), argument(arguments, 1).toString()));
    // The player is asked only in a scripted session; when it returns true, Empty is returned so
    // the form is shown and played. Without a player, the form is answered from the queue.
    if (!scripted_ || (modalPlayer_ && modalPlayer_()))
        return {};
    // The queued text is converted by modalResultOf, so an unknown name yields 0.
    if (!answers_.isEmpty())
        return kv::Variant(modalResultOf(answers_.dequeue()));
    // 2 is Cancel in the numbering above, the result Esc gives.
    return kv::Variant(2);
}

// SaveFileName(caption, suggested name, filter) -> path, "" (cancelled), or Empty: the dialog is shown.
kv::Variant ShellDialogs::SaveFileName(const std::vector<kv::Variant>& arguments)
{
    ShellOutput::line(QStringLiteral("file %1 :: %2").arg(argument(arguments, 0).toString(), argument(arguments, 1).toString()));
    if (!scripted_)
        return {};
    // An empty string means cancelled, unlike Empty, which means show the dialog. The next queued
    // answer is taken as the path whatever it was queued for.
    return kv::Variant(answers_.isEmpty() ? QString() : answers_.dequeue());
}

} // namespace kvshell
