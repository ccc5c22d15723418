// SpreadsheetWorkbooks: the application's "Workbooks" collection. "Add" makes a
// new SpreadsheetWorkbook with the application's sheet count for new workbooks,
// "Count" tells how many there are. Every save of one of its workbooks is passed
// to the handler the application sets.
#pragma once

#include "output/SpreadsheetWorkbook.h"
#include "platform/automation/Dispatch.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace kv {

class SpreadsheetWorkbooks : public DispatchObject {
public:
    SpreadsheetWorkbooks();

    int SheetsInNewWorkbook = 1;
    SpreadsheetWorkbook::SavedHandler OnSaved;

    std::shared_ptr<SpreadsheetWorkbook> add();
    // The files the workbooks were saved as, in the order they were added.
    QStringList savedFiles() const;
    // Drops every workbook; unsaved ones leave nothing behind.
    void closeAll();

private:
    std::vector<std::shared_ptr<SpreadsheetWorkbook>> workbooks_;
};

} // namespace kv
