/*
 * Implements the export script command: it reads GRID FILE with an optional trailing formats or
 * plain, needs a form handle from the controller, and calls Export on a new KvModule.Export
 * automation object with the handle, grid name, file and format flag. It then prints the row count
 * that call returns.
 */
#include "ExportCommand.h"

#include "ShellOutput.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/ClassFactory.h"

namespace kvshell {

void ExportCommand::registerInto(ScriptRunner& runner)
{
    runner.addCommand(QStringLiteral("export"), [this](const QString& arguments) { run(arguments); });
}

void ExportCommand::run(const QString& arguments) const
{
    QStringList words = arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool withFormats = true;
    // A third word other than formats or plain stays in the list, so the count check rejects it;
    // "gdHead out.xlsx plain" sets withFormats to false.
    if (words.size() == 3 && (words.last() == QLatin1String("formats") || words.last() == QLatin1String("plain")))
        withFormats = words.takeLast() == QLatin1String("formats");
    if (words.size() != 2)
        throw kv::AutomationError(QStringLiteral("export needs GRID FILE [formats|plain]"));
    TDLLBaseController* controller = controller_();
    // A missing controller and a zero handle both end in the same "no form" error.
    const std::uintptr_t handle = controller ? controller->GetHandle() : 0;
    if (!handle)
        throw kv::AutomationError(QStringLiteral("no form"));
    const kv::Variant exporter(kv::CreateOleObject(QStringLiteral("KvModule.Export")));
    const kv::Variant rows = exporter.call(
        QStringLiteral("Export"),
        {kv::Variant(std::int64_t(handle)), kv::Variant(words[0]), kv::Variant(words[1]), kv::Variant(withFormats)});
    ShellOutput::line(QStringLiteral("export %1 %2").arg(rows.toInt()).arg(words[1]));
}

} // namespace kvshell
