/*
 * Registers an automation class whose one method, Export, finds a form by its window handle
 * through ModuleProperties::findComponent, finds the named grid on it and runs the form's
 * ExportGrid into the given file. A written export returns its row count. Every other outcome, and
 * every failed lookup, is raised as an AutomationError, so the host gets either a count or an
 * error.
 */
#include "module/ModuleExport.h"

#include "controls/TwwDBGrid.h"
#include "framework/forms/TfrmSingle.h"
#include "module/ModuleProperties.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/ClassFactory.h"

namespace kv {

void ModuleExport::registerClass()
{
    // The factory builds a new instance for each creation request made under progId().
    ClassFactory::instance().registerClass(progId(), [] { return std::make_shared<ModuleExport>(); });
}

ModuleExport::ModuleExport()
    : DispatchObject(progId())
{
    addMethod(QStringLiteral("Export"), [](std::vector<Variant>& arguments) {
        // Arguments are read by position: the handle as a 64-bit integer narrowed to uintptr_t,
        // then the grid name, the file name and the formats flag.
        return Variant(exportGrid(std::uintptr_t(argument(arguments, 0).toInt64()), argument(arguments, 1).toString(),
                                  argument(arguments, 2).toString(), argument(arguments, 3).toBool()));
    });
}

int ModuleExport::exportGrid(std::uintptr_t windowHandle, const QString& gridName, const QString& fileName,
                             bool withFormats)
{
    // The path "form" makes findComponent return the top-level widget itself; a form that is not a
    // TfrmSingle fails the cast and gets this error.
    auto* form = dynamic_cast<TfrmSingle*>(ModuleProperties::findComponent(windowHandle, QStringLiteral("form")));
    if (!form)
        throw AutomationError(QStringLiteral("The form has no spreadsheet export"));
    // findChild searches at any depth below the form by default.
    auto* grid = form->findChild<TwwDBGrid*>(gridName);
    if (!grid)
        throw AutomationError(QStringLiteral("No grid named %1").arg(gridName));
    // A name of only spaces, such as "  ", is refused before any export starts.
    if (fileName.trimmed().isEmpty())
        throw AutomationError(QStringLiteral("The export needs a file name"));
    const GridExportResult result = form->ExportGrid(*grid, withFormats, fileName);
    switch (result.outcome) {
    case GridExportResult::Outcome::Written:
        return result.rows;
    case GridExportResult::Outcome::NothingToExport:
        throw AutomationError(QStringLiteral("%1 has no records to export").arg(gridName));
    // Failed and Cancelled leave the switch and raise the message carried in the result.
    case GridExportResult::Outcome::Failed:
    case GridExportResult::Outcome::Cancelled:
        break;
    }
    throw AutomationError(result.message);
}

} // namespace kv
