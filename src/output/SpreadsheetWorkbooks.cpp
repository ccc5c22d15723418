/*
 * Keeps every workbook "Add" creates, so each one stays alive until closeAll, and passes each of
 * their saves to the collection's OnSaved handler.
 */
#include "output/SpreadsheetWorkbooks.h"

#include "output/XlsxBook.h"

namespace kv {

SpreadsheetWorkbooks::SpreadsheetWorkbooks()
    : DispatchObject(QStringLiteral("Workbooks"))
{
    addMethod(QStringLiteral("Add"), [this](std::vector<Variant>&) { return Variant(DispatchPtr(add())); });
    addProperty(QStringLiteral("Count"), [this] { return Variant(int(workbooks_.size())); });
}

std::shared_ptr<SpreadsheetWorkbook> SpreadsheetWorkbooks::add()
{
    // The handler reads OnSaved at each save rather than at creation, so setting OnSaved after Add
    // still reaches workbooks made earlier.
    auto workbook = std::make_shared<SpreadsheetWorkbook>(SheetsInNewWorkbook, [this](const QString& fileName) {
        if (OnSaved)
            OnSaved(fileName);
    });
    workbooks_.push_back(workbook);
    return workbook;
}

QStringList SpreadsheetWorkbooks::savedFiles() const
{
    QStringList files;
    // A workbook never saved reports an empty name and is left out.
    for (const auto& workbook : workbooks_)
        if (!workbook->book().savedFileName().isEmpty())
            files.append(workbook->book().savedFileName());
    return files;
}

void SpreadsheetWorkbooks::closeAll()
{
    for (const auto& workbook : workbooks_)
        workbook->close();
    workbooks_.clear();
}

} // namespace kv
