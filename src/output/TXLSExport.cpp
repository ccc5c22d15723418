/*
 * Writes a plain .xlsx file through an in-memory XlsxBook. Open checks that the target folder is
 * writable and creates the book, the Write methods fill cells of its active sheet, and Close saves
 * the book to the remembered path and releases it. Row and column arguments are 0-based and are
 * shifted to the book's 1-based cells. Every write goes through book(), which raises
 * AutomationError when no book is open.
 */
#include "output/TXLSExport.h"

#include "output/XlsxBook.h"
#include "platform/automation/AutomationError.h"

#include <QDir>
#include <QFileInfo>

using kv::AutomationError;
using kv::XlsxBook;

TXLSExport::TXLSExport() = default;

TXLSExport::~TXLSExport() = default;

bool TXLSExport::Open(const QString& fileName)
{
    // A book left open from an earlier Open is dropped unsaved.
    Discard();
    errorText_.clear();
    fileName_ = QFileInfo(fileName).absoluteFilePath();
    const QFileInfo folder(QFileInfo(fileName_).absolutePath());
    // The folder is checked up front so that a bad path fails at Open with a message instead of at
    // Close.
    if (!folder.isDir() || !folder.isWritable()) {
        errorText_ = QStringLiteral("cannot write into %1").arg(QDir::toNativeSeparators(folder.filePath()));
        return false;
    }
    try {
        book_ = std::make_unique<XlsxBook>();
    } catch (const AutomationError& error) {
        errorText_ = error.message();
        return false;
    }
    return true;
}

XlsxBook& TXLSExport::book() const
{
    // Close on a writer that was never opened lands here; its catch turns the error into ErrorText
    // and false.
    if (!book_)
        throw AutomationError(QStringLiteral("The spreadsheet file is not open"));
    return *book_;
}

void TXLSExport::WriteCell(TCellType type, int row, const QString& text, int column)
{
    if (type == ctNumber) {
        bool isNumber = false;
        const double value = text.toDouble(&isNumber);
        if (isNumber) {
            WriteNumber(row, column, value);
            return;
        }
    }
    // Row 0 and column 0 become cell (1, 1).
    book().activeSheet().cellForWrite(row + 1, column + 1).setValue(kv::Variant(text));
}

void TXLSExport::WriteNumber(int row, int column, double value, const QString& numberFormat)
{
    kv::XlsxCell& cell = book().activeSheet().cellForWrite(row + 1, column + 1);
    cell.setValue(kv::Variant(value));
    cell.style.numberFormat = numberFormat;
}

void TXLSExport::WriteDate(int row, int column, const QDateTime& value, const QString& dateFormat)
{
    kv::XlsxCell& cell = book().activeSheet().cellForWrite(row + 1, column + 1);
    cell.setValue(kv::Variant(value));
    cell.style.numberFormat = dateFormat;
}

bool TXLSExport::Close()
{
    try {
        book().saveAs(fileName_);
    } catch (const AutomationError& error) {
        errorText_ = error.message();
        // The book is released on failure as well, so a failed Close cannot be retried without
        // writing the cells again.
        book_.reset();
        return false;
    }
    book_.reset();
    return true;
}

void TXLSExport::Discard()
{
    book_.reset();
}
