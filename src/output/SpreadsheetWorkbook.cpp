/*
 * Wraps a new XlsxBook as the "Workbook" automation object. The constructor registers each member
 * as a lambda over this object, and SaveAs and Close forward to the book.
 */
#include "output/SpreadsheetWorkbook.h"

#include "output/SpreadsheetWorksheet.h"
#include "output/XlsxBook.h"

namespace kv {

// book_ is declared before activeSheet_, so the book already exists when the sheet object is built
// from it.
SpreadsheetWorkbook::SpreadsheetWorkbook(int sheetCount, SavedHandler onSaved)
    : DispatchObject(QStringLiteral("Workbook")),
      book_(std::make_shared<XlsxBook>(sheetCount)),
      activeSheet_(std::make_shared<SpreadsheetWorksheet>(book_, book_->activeSheet())),
      onSaved_(std::move(onSaved))
{
    addProperty(QStringLiteral("ActiveSheet"), [this] { return Variant(activeSheet_); });
    addProperty(QStringLiteral("FullName"), [this] { return Variant(book_->savedFileName()); });
    addMethod(QStringLiteral("SaveAs"), [this](std::vector<Variant>& arguments) {
        saveAs(argument(arguments, 0).toString());
        return Variant();
    });
    addMethod(QStringLiteral("Close"), [this](std::vector<Variant>&) {
        close();
        return Variant();
    });
}

void SpreadsheetWorkbook::saveAs(const QString& fileName)
{
    // A blank or whitespace-only name is refused before the book is touched, and the handler gets
    // the name the book reports after saving.
    if (fileName.trimmed().isEmpty())
        throw AutomationError(QStringLiteral("SaveAs needs a file name"));
    book_->saveAs(fileName);
    if (onSaved_)
        onSaved_(book_->savedFileName());
}

void SpreadsheetWorkbook::close()
{
    if (book_->isOpen())
        book_->discard();
}

} // namespace kv
