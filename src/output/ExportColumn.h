// ExportColumn: one column of a grid as the spreadsheet export writes it, and
// the reading of its cells.
//
// The columns are the grid's visible fields in the order the grid shows them,
// without the selection column ("MultiSelected"), which is screen state, not
// data. Each column knows what kind of cell it makes: numbers (with the fixed
// decimals and thousands sign of their display format, money shown without
// fixed decimals with its currency's; other numbers as the spreadsheet shows
// numbers), whole numbers, "Y"/"N" for booleans, dates, and
// text. A text column whose display shows a stored "yyyymmdd" in the company's
// date style (the date columns of the query results and the head) makes date
// cells; a coded column shown through a combo box makes the text the grid shows.
//
// Reading a cell never moves the data set's cursor: it reads the shown row.
#pragma once

#include "framework/data/DateTextSettings.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class TClientDataSet;
class TField;
class TwwDBGrid;

namespace kv {

struct ExportCell {
    enum class Kind { Empty, Text, Number, Integer, Date };

    Kind kind = Kind::Empty;
    QString text;
    double number = 0;
    std::int64_t integer = 0;
    QDateTime date;
    // The look of a number: fixed decimals (-1: the spreadsheet's own) and thousands sign.
    int decimals = -1;
    bool thousands = false;
};

class ExportColumn {
public:
    enum class Kind { Text, Number, Integer, Boolean, Date };
    using CellTextHook = std::function<QString(TClientDataSet& dataSet, const QString& text, const QString& fieldName)>;

    // `moneyDecimals`: money fields by upper-case name, with their currency's decimals.
    ExportColumn(TwwDBGrid& grid, TField& field, const QHash<QString, int>& moneyDecimals = {});

    // The columns a grid shows, in its order.
    static QList<ExportColumn> columnsOf(TwwDBGrid& grid, const QHash<QString, int>& moneyDecimals = {});

    TField& field() const { return *field_; }
    QString title() const;
    Kind kind() const { return kind_; }
    // Fixed decimals of a number column; -1 when the spreadsheet's own number look serves.
    int decimals() const { return decimals_; }
    bool thousands() const { return thousands_; }

    ExportCell cellAt(int shownRow, const DateTextSettings& dateSettings, const CellTextHook& cellText) const;

private:
    // Whether the column shows stored dates in the date style; known from its
    // first cell with a text, then taken for every cell.
    enum class ShownDates { Unknown, Yes, No };

    ExportCell textCellAt(int shownRow, const DateTextSettings& dateSettings, const CellTextHook& cellText) const;
    QDate storedDateAt(int shownRow) const;
    bool showsStoredDate(int shownRow, const QString& text, const DateTextSettings& dateSettings) const;
    void readDisplayFormat();

    TwwDBGrid* grid_;
    TField* field_;
    Kind kind_ = Kind::Text;
    int decimals_ = -1;
    bool thousands_ = false;
    bool comboText_ = false;
    mutable ShownDates shownDates_ = ShownDates::Unknown;
};

} // namespace kv
