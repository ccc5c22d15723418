// TFDBGrid: the grid every head grid and result page shows its records in. On top
// of TwwDBGrid it paints
// - record colours: odd records in OddRecColor, even ones in EvenRecColor, the
//   active row in FocusRecColor (GridColors), before OnCalcCellColors runs;
// - blank rows (GrawGridInBlank, default on): the whole rows that fit below the
//   last record are painted as further records, alternating the two record
//   colours from the one after the last record's, with the grid's cell lines;
//   a click there appends a record when the grid may insert (an untouched record
//   being inserted is cancelled first);
// - ledger money cells (CHNCurrencyFields): fields listed in CurrencyNames are
//   drawn one digit per cell with silver, green (thousands) and red (decimal)
//   separators; the geometry is LedgerGeometry's, the colours and fonts the style's.
// Check-box cells draw the "CHECKED"/"UNCHECKED" pictures (TwwDBGrid).
// The colours and the style are owned by the grid; changing them repaints it.
#pragma once

#include "controls/LedgerGeometry.h"
#include "controls/TCurrencyStyle.h"
#include "controls/TFDBGridColors.h"
#include "controls/TwwDBGrid.h"

#include <optional>

class TFDBGrid : public TwwDBGrid {
    Q_OBJECT
    Q_PROPERTY(TFDBGridColors* GridColors READ GridColors)
    Q_PROPERTY(TCurrencyStyle* CHNCurrencyFields READ CHNCurrencyFields)
    Q_PROPERTY(bool GrawGridInBlank READ GrawGridInBlank WRITE SetGrawGridInBlank)

public:
    explicit TFDBGrid(QWidget* parent = nullptr);

    TFDBGridColors* GridColors() const { return colors_; }
    TCurrencyStyle* CHNCurrencyFields() const { return currencyStyle_; }
    bool GrawGridInBlank() const { return grawGridInBlank_; }
    void SetGrawGridInBlank(bool draw);
    // The record colour of the last record row painted (before the active-row colour).
    QColor LastRowColor() const { return lastRowColor_; }

    // Bottom of the last record row in the viewport (0 without records).
    int RecordsBottom() const;
    // The number of whole blank rows that fit below the last record.
    int BlankRowCount() const;

    // The ledger layout of a cell of `columnWidth` showing `fieldText` for a listed field;
    // std::nullopt when the style is off or the field is not listed.
    std::optional<kv::LedgerGeometry> LedgerGeometryOf(int columnWidth, const QString& fieldName,
                                                       const QString& fieldText) const;
    // Redraws a cell as a ledger cell; false (nothing drawn) when the field is not listed.
    bool DrawLedgerCell(QPainter& painter, const QRect& rect, const QString& fieldName, const QString& fieldText,
                        const QColor& cellColor, const QColor& textColor);

protected:
    void CalcCellColors(int row, TField& field, bool activeRow, QColor& background, QColor& text) override;
    void AfterDrawCell(QPainter& painter, const QRect& rect, int row, TField& field, const QColor& background,
                       const QColor& text) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void paintBlankRows();
    bool clickBlankArea(const QPoint& position);

    TFDBGridColors* colors_;
    TCurrencyStyle* currencyStyle_;
    bool grawGridInBlank_ = true;
    QColor lastRowColor_;
};
