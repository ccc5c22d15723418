// SpreadsheetWorkbook: the automation object of one workbook (what the
// application's "Workbooks"."Add" answers), over an XlsxBook.
//
// Members: "ActiveSheet" (its first sheet, always the same object), "SaveAs"(file
// name) (writes the whole .xlsx file in one step, or raises AutomationError and
// leaves no file), "FullName" (the file it was saved as, else empty) and "Close"
// (drops an unsaved book and what it wrote). The owner learns of each save
// through the handler given at creation.
#pragma once

#include "platform/automation/Dispatch.h"

#include <functional>
#include <memory>

namespace kv {

class XlsxBook;

class SpreadsheetWorkbook : public DispatchObject {
public:
    using SavedHandler = std::function<void(const QString& fileName)>;

    SpreadsheetWorkbook(int sheetCount, SavedHandler onSaved);

    XlsxBook& book() { return *book_; }
    void close();

private:
    void saveAs(const QString& fileName);

    std::shared_ptr<XlsxBook> book_;
    DispatchPtr activeSheet_;
    SavedHandler onSaved_;
};

} // namespace kv
