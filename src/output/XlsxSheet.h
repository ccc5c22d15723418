// XlsxSheet: one worksheet of an XlsxBook, written row by row in libxlsxwriter's
// constant-memory mode, so that a sheet of a million rows holds one row in memory.
//
// Cells are addressed from 1, as the automation members address them. The row
// being written is kept in a buffer where its cells may still change (value,
// number format, font), in any order; touching a later row writes the buffered
// one to the book's temporary file, and from then on it cannot change: touching
// an earlier row raises AutomationError instead of losing the change silently.
// A value that no spreadsheet cell can hold (a text longer than 32,767
// characters, a number that is not finite, a date before 1900) is refused when it
// is set, so the caller can write something else there.
//
// The sheet's name may change until its first row is written (libxlsxwriter
// fixes it then). The sheet belongs to its book; after the book is saved or
// discarded every change raises AutomationError. User-interface thread only.
#pragma once

#include "output/XlsxCellStyle.h"
#include "platform/automation/Variant.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

struct lxw_worksheet;

namespace kv {

class XlsxBook;

struct XlsxCell {
    enum class Kind : std::uint8_t { Blank, Number, Text, DateTime, Boolean };

    Kind kind = Kind::Blank;
    bool touched = false;
    double number = 0;
    QString text;
    QDateTime dateTime;
    XlsxCellStyle style;

    // Takes an automation value; throws AutomationError for one no cell can hold.
    void setValue(const Variant& value);
    Variant value() const;
};

class XlsxSheet {
public:
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;
    static constexpr int MaxTextLength = 32767;

    XlsxSheet(XlsxBook& book, QString name);

    QString name() const { return name_; }
    void setName(const QString& name);

    // The cell to change; row and column from 1.
    XlsxCell& cellForWrite(int row, int column);
    // The cell as it stands, or nullptr when it was never written or its row is
    // already in the file.
    const XlsxCell* bufferedCell(int row, int column) const;
    static void checkAddress(int row, int column);

    int rowsWritten() const { return lastRow_; }

    // Writes the buffered row and creates the sheet in the book if it is not yet there.
    void flush();
    void detach() { book_ = nullptr; }

private:
    XlsxBook& book() const;
    lxw_worksheet* worksheet();
    void writeRow();
    void writeCell(int column, XlsxCell& cell);

    XlsxBook* book_;
    QString name_;
    lxw_worksheet* worksheet_ = nullptr;
    int bufferedRow_ = 0;        // 0: nothing buffered
    int lastRow_ = 0;            // the highest row handed to libxlsxwriter
    std::vector<XlsxCell> cells_;
    int usedColumns_ = 0;
    QByteArray utf8_;            // a text cell's bytes, the buffer kept from cell to cell
};

} // namespace kv
