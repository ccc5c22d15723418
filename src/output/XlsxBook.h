// XlsxBook: one .xlsx workbook being written with libxlsxwriter, in its
// constant-memory mode (each sheet keeps one row in memory; libxlsxwriter parks
// the rest in temporary files until the book is saved).
//
// The book is written to a temporary file first and moved onto its name only
// when it is whole (FileReplacement), so a failed save (a full disk, a folder
// that is not there) leaves no file and the old one, if any, as it was. A book
// is saved once; saving it again under another name copies the saved file.
// Destroying or discarding an unsaved book removes everything it wrote.
//
// Failures are AutomationError with libxlsxwriter's or the system's reason, so
// the automation objects pass them on as they are. Not thread-safe.
#pragma once

#include "output/XlsxCellStyle.h"
#include "output/XlsxSheet.h"

#include <QString>
#include <memory>
#include <vector>

struct lxw_workbook;

namespace kv {

class XlsxBook {
public:
    // A book of `sheetCount` sheets named "Sheet1", "Sheet2" ...; throws
    // AutomationError when its temporary file cannot be made.
    explicit XlsxBook(int sheetCount = 1);
    ~XlsxBook();
    XlsxBook(const XlsxBook&) = delete;
    XlsxBook& operator=(const XlsxBook&) = delete;

    int sheetCount() const { return int(sheets_.size()); }
    XlsxSheet& sheet(int index) { return *sheets_.at(index); }
    XlsxSheet& activeSheet() { return *sheets_.front(); }

    void saveAs(const QString& fileName);
    // Drops the book without a file; its sheets refuse every change afterwards.
    void discard();

    bool isOpen() const { return workbook_ != nullptr; }
    QString savedFileName() const { return savedFileName_; }

    // For the sheets.
    lxw_workbook* workbook() const;
    XlsxFormatCache& formats() { return *formats_; }

private:
    void close();
    void removeTemporaryFile();

    lxw_workbook* workbook_ = nullptr;
    QString temporaryFileName_;
    QString savedFileName_;
    std::unique_ptr<XlsxFormatCache> formats_;
    std::vector<std::unique_ptr<XlsxSheet>> sheets_;
};

} // namespace kv
