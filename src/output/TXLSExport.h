// TXLSExport: the spreadsheet file writer of the plain export (no fonts, no
// colours). It opens on a file name, takes cells one by one and writes the whole
// .xlsx file when it is closed; until then the file does not exist, and a writer
// destroyed or discarded before Close leaves nothing behind (see XlsxBook).
//
// Rows and columns count from 0. WriteCell takes the filter's cell types: 2 a
// number (the text is read as a number in the C locale; a text that is none is
// written as text), 3 a text. WriteNumber and WriteDate carry a number format
// (empty: none). Rows are written from the top down, as the export writes them;
// a cell that cannot be written raises AutomationError with the reason. Open and
// Close answer false with ErrorText instead of raising.
#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

namespace kv {
class XlsxBook;
}

class TXLSExport {
public:
    enum TCellType { ctNumber = 2, ctText = 3 };

    TXLSExport();
    ~TXLSExport();

    bool Open(const QString& fileName);
    void WriteCell(TCellType type, int row, const QString& text, int column);
    void WriteNumber(int row, int column, double value, const QString& numberFormat = {});
    void WriteDate(int row, int column, const QDateTime& value, const QString& dateFormat);
    bool Close();
    void Discard();

    QString FileName() const { return fileName_; }
    QString ErrorText() const { return errorText_; }

private:
    kv::XlsxBook& book() const;

    std::unique_ptr<kv::XlsxBook> book_;
    QString fileName_;
    QString errorText_;
};
