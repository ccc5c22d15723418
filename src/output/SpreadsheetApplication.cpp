/*
 * Stands in as an automation object under the spreadsheet's progId, exposing Workbooks, Visible,
 * SheetsInNewWorkbook and Quit. Saved files are opened with the desktop's default application.
 * install registers it only when the factory lacks the class and the registry names no library for
 * it. The visibility flag is shared with the OnSaved callback, so files saved while visible are
 * shown at once.
 */
#include "output/SpreadsheetApplication.h"

#include "output/SpreadsheetWorkbooks.h"
#include "platform/automation/ClassFactory.h"
#include "platform/system/Registry.h"
#include "platform/system/SystemInfo.h"
#include "platform/ui/DialogService.h"

#include <QFileInfo>

namespace kv {

void SpreadsheetApplication::registerClass(ClassFactory& factory)
{
    factory.registerClass(progId(), [] { return std::make_shared<SpreadsheetApplication>(); });
}

void SpreadsheetApplication::install()
{
    ClassFactory& factory = ClassFactory::instance();
    if (factory.isRegistered(progId()))
        return;
    // A non-empty Library value under the class key leaves registration alone.
    const auto library = Registry::readString(QStringLiteral("CLSID\\") + progId(), QStringLiteral("Library"));
    if (library && !library->isEmpty())
        return;
    registerClass(factory);
}

SpreadsheetApplication::SpreadsheetApplication()
    : DispatchObject(progId()), workbooks_(std::make_shared<SpreadsheetWorkbooks>())
{
    // The callback captures the visibility holder, not this, and reads its current value at each
    // save.
    workbooks_->OnSaved = [visible = visible_](const QString& fileName) {
        if (*visible)
            show(fileName);
    };
    addProperty(QStringLiteral("Workbooks"), [this] { return Variant(DispatchPtr(workbooks_)); });
    addProperty(
        QStringLiteral("Visible"), [this] { return Variant(*visible_); },
        [this](const Variant& value) { setVisible(value.toBool()); });
    addProperty(
        QStringLiteral("SheetsInNewWorkbook"), [this] { return Variant(workbooks_->SheetsInNewWorkbook); },
        [this](const Variant& value) {
            const int count = value.toInt();
            if (count < 1 || count > 255)
                throw AutomationError(QStringLiteral("A new workbook has 1 to 255 sheets, not %1").arg(count));
            workbooks_->SheetsInNewWorkbook = count;
        });
    addMethod(QStringLiteral("Quit"), [this](std::vector<Variant>&) {
        workbooks_->closeAll();
        return Variant();
    });
}

SpreadsheetApplication::~SpreadsheetApplication()
{
    workbooks_->OnSaved = nullptr;
    workbooks_->closeAll();
}

void SpreadsheetApplication::setVisible(bool visible)
{
    // Only a change from hidden to shown opens the files saved so far.
    const bool becomesVisible = visible && !*visible_;
    *visible_ = visible;
    if (becomesVisible)
        for (const QString& fileName : workbooks_->savedFiles())
            show(fileName);
}

void SpreadsheetApplication::show(const QString& fileName)
{
    if (SystemInfo::openWithDefaultApplication(fileName))
        return;
    // When no default application opens the file, a dialog shows its path, titled with its name.
    DialogService::showText(DialogType::Information, QFileInfo(fileName).fileName(), fileName);
}

} // namespace kv
