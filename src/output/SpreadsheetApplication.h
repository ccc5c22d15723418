// SpreadsheetApplication: our spreadsheet application, the automation object
// registered under the ProgID "Excel.Application" as the application server's
// objects are registered under theirs. It offers the members the spreadsheet
// export relies on and writes real .xlsx files with libxlsxwriter:
//   "Workbooks" with "Add" and "Count"; a workbook's "ActiveSheet", "SaveAs",
//   "FullName", "Close"; a sheet's "Name" and "Cells"(row, column); a cell's
//   "Select", "Value", "NumberFormatLocal" and "Font" (see the Spreadsheet*
//   classes); "SheetsInNewWorkbook" (1 by default); "Visible"; "Quit".
// There is no window: "Visible" set to True opens each saved workbook (and each
// one saved while it stays True) with the desktop's default application, or,
// where the desktop has none, shows the file's name in a message box. "Quit"
// drops the workbooks, and what the unsaved ones wrote.
//
// install() registers the class in process unless the class factory already
// knows the ProgID or the registry names a library for it: another engine can
// stand behind the ProgID without a change to the callers.
#pragma once

#include "platform/automation/Dispatch.h"

#include <memory>

namespace kv {

class ClassFactory;
class SpreadsheetWorkbooks;

class SpreadsheetApplication : public DispatchObject {
public:
    static QString progId() { return QStringLiteral("Excel.Application"); }
    static void registerClass(ClassFactory& factory);
    static void install();

    SpreadsheetApplication();
    ~SpreadsheetApplication() override;

    // Opens the file with the desktop's default application, or shows its name.
    static void show(const QString& fileName);

private:
    void setVisible(bool visible);

    std::shared_ptr<bool> visible_ = std::make_shared<bool>(false);
    std::shared_ptr<SpreadsheetWorkbooks> workbooks_;
};

} // namespace kv
