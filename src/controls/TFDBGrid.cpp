/*
 * Paints a record grid on top of TwwDBGrid. CalcCellColors picks each row's background from the
 * alternating record colours. AfterDrawCell redraws listed money fields as ledger cells through
 * LedgerGeometryOf and DrawLedgerCell. When GrawGridInBlank is on, paintEvent adds filler rows
 * below the last record. The colour object and the currency style are children of the grid, and
 * their changed signals repaint the viewport. A left click below the last record is taken by
 * clickBlankArea, which may append a record, and does not reach the base grid.
 */
#include "controls/TFDBGrid.h"

#include "controls/ControlErrors.h"
#include "platform/dataset/DataSetTableModel.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

TFDBGrid::TFDBGrid(QWidget* parent)
    : TwwDBGrid(parent), colors_(new TFDBGridColors(this)), currencyStyle_(new TCurrencyStyle(this))
{
    // qOverload picks the no-argument update() from its overloads, so any colour or style change
    // repaints the viewport.
    connect(colors_, &TFDBGridColors::changed, viewport(), qOverload<>(&QWidget::update));
    connect(currencyStyle_, &TCurrencyStyle::changed, viewport(), qOverload<>(&QWidget::update));
}

void TFDBGrid::SetGrawGridInBlank(bool draw)
{
    // Setting the same value returns early, so it causes no repaint.
    if (grawGridInBlank_ == draw)
        return;
    grawGridInBlank_ = draw;
    viewport()->update();
}

void TFDBGrid::CalcCellColors(int row, TField& field, bool activeRow, QColor& background, QColor& text)
{
    Q_UNUSED(field);
    // Rows are 0-based and record numbers 1-based, so row 0 is record 1 and takes the odd colour.
    background = colors_->RecordColor(row + 1);
    // Stored before the active-row and marked-row overrides, so LastRowColor reports the plain
    // alternating colour.
    lastRowColor_ = background;
    if (activeRow)
        background = TFDBGridColors::ToColor(colors_->FocusRecColor());
    text = palette().color(QPalette::Text);
    // A marked row overrides the active-row colour and also switches the text to the palette's
    // highlighted text colour.
    if (IsMarkedRow(row)) {
        background = palette().color(QPalette::Highlight);
        text = palette().color(QPalette::HighlightedText);
    }
}

std::optional<kv::LedgerGeometry> TFDBGrid::LedgerGeometryOf(int columnWidth, const QString& fieldName,
                                                             const QString& fieldText) const
{
    // A negative decimal count, whether from a disabled style or from DecimalsOf, means the cell
    // gets no ledger layout.
    const int decimals = currencyStyle_->Enabled() ? currencyStyle_->DecimalsOf(fieldName) : -1;
    if (decimals < 0)
        return std::nullopt;
    kv::LedgerInput input;
    input.columnWidth = columnWidth;
    input.lineWidth = currencyStyle_->GridLineWidth();
    input.digitWidth = currencyStyle_->ENGWidth();
    input.fixColWidth = currencyStyle_->FixColWidth();
    input.digitalNumber = currencyStyle_->DigitalNumber();
    input.decimals = decimals;
    // The text is parsed and re-formatted to the field's decimal count, so the geometry lays out
    // normalised digits rather than the raw edit text.
    input.text = currencyStyle_->FormatValue(TCurrencyStyle::ParseValue(fieldText), decimals);
    input.hasSymbol = !currencyStyle_->CurrencySymbol().isEmpty();
    input.symbolAligned = currencyStyle_->CurrencySymbolAligned();
    return kv::computeLedgerGeometry(input);
}

bool TFDBGrid::DrawLedgerCell(QPainter& painter, const QRect& rect, const QString& fieldName, const QString& fieldText,
                              const QColor& cellColor, const QColor& textColor)
{
    const std::optional<kv::LedgerGeometry> geometry = LedgerGeometryOf(rect.width(), fieldName, fieldText);
    if (!geometry)
        return false;
    // With fixed column width, the style takes its digit count from the cell count computed for
    // this width.
    if (currencyStyle_->FixColWidth())
        currencyStyle_->TakeDigitalNumberFromWidth(geometry->cellCount);
    const TCurrencyStyle& style = *currencyStyle_;
    // The sign is read from the raw field text; a negative value can switch both the fill colour
    // and the font.
    const bool negative = TCurrencyStyle::ParseValue(fieldText) < 0;
    painter.save();
    // The fill is the grid's cell colour or the style colour, and the negative colour overrides
    // either when ShowNegativeColor is on.
    QColor fill = style.ColorUseGridCellColor() ? cellColor : TFDBGridColors::ToColor(style.Color());
    if (negative && style.ShowNegativeColor())
        fill = TFDBGridColors::ToColor(style.NegativeColor());
    painter.fillRect(rect, fill);
    for (const kv::LedgerSeparator& separator : geometry->separators) {
        // Each separator is a vertical bar of the geometry's line width and the full cell height.
        // Decimal lines take the decimal colour, Kilobit lines the thousands colour, and all other
        // lines the grid line colour.
        const int color = separator.line == kv::LedgerLine::Decimal   ? style.DecimalSeparatorColor()
                          : separator.line == kv::LedgerLine::Kilobit ? style.KilobitSeparatorColor()
                                                                      : style.GridLineColor();
        painter.fillRect(QRect(rect.left() + separator.left, rect.top(), geometry->lineWidth, rect.height()),
                         TFDBGridColors::ToColor(color));
    }
    const QFont font = negative && style.ShowNegativeFont() ? style.NegativeFont() : style.CurrencyFont();
    painter.setFont(font);
    painter.setPen(textColor);
    const QFontMetrics metrics(font);
    // ledgerTextTop gives the text line's offset inside the cell for the style's text layout.
    const int top = rect.top() + kv::ledgerTextTop(rect.height(), metrics.height(), style.TextLayout());
    auto drawInCell = [&](int cell, const QString& text) {
        // Each character is centred horizontally in its own slot, which is cellWidth wide at
        // cellLeft(cell).
        const QRect cellRect(rect.left() + geometry->cellLeft(cell), top, geometry->cellWidth, metrics.height());
        painter.drawText(cellRect, Qt::AlignHCenter | Qt::AlignTop, text);
    };
    for (const kv::LedgerCharacter& character : geometry->characters)
        drawInCell(character.cell, QString(character.character));
    // The currency symbol is drawn only when the geometry gave it a slot above 0 and the digits
    // did not overflow.
    if (geometry->symbolCell > 0 && !geometry->overflow)
        drawInCell(geometry->symbolCell, style.CurrencySymbol());
    painter.restore();
    return true;
}

void TFDBGrid::AfterDrawCell(QPainter& painter, const QRect& rect, int row, TField& field, const QColor& background,
                             const QColor& text)
{
    // With the style off, cells keep the base grid's drawing.
    if (!currencyStyle_->Enabled())
        return;
    TClientDataSet* dataSet = DataSet();
    if (!dataSet)
        return;
    QString fieldText;
    // If the edit text cannot be read, the cell stays as the base grid drew it.
    try {
        fieldText = dataSet->EditTextAt(row, field);
    } catch (const std::exception&) {
        return;
    }
    DrawLedgerCell(painter, rect, field.FieldName(), fieldText, background, text);
}

int TFDBGrid::RecordsBottom() const
{
    const int rows = model()->rowCount();
    if (rows == 0)
        return 0;
    // The bottom is the last row's top plus its height. For example, three 20-pixel rows starting
    // at 0 give 40 + 20 = 60.
    return rowViewportPosition(rows - 1) + rowHeight(rows - 1);
}

int TFDBGrid::BlankRowCount() const
{
    const int rowHeight = verticalHeader()->defaultSectionSize();
    const int free = viewport()->height() - RecordsBottom();
    // Only whole rows count. A 130-pixel viewport with records ending at 60 and 20-pixel rows
    // leaves 70 pixels, which is 3 blank rows.
    return rowHeight > 0 && free > 0 ? free / rowHeight : 0;
}

void TFDBGrid::paintEvent(QPaintEvent* event)
{
    // Blank rows are painted after the base grid, into the viewport area below its records.
    TwwDBGrid::paintEvent(event);
    if (grawGridInBlank_)
        paintBlankRows();
}

// Blank rows continue the records' alternation, so the first is coloured as the
// record after the last one would be.
void TFDBGrid::paintBlankRows()
{
    const int count = BlankRowCount();
    if (count == 0)
        return;
    QPainter painter(viewport());
    const int rowHeight = verticalHeader()->defaultSectionSize();
    const int firstTop = RecordsBottom();
    const int records = model()->rowCount();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor gridLine = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const QHeaderView* header = horizontalHeader();
    for (int blank = 0; blank < count; ++blank) {
        // Record numbers continue past the last record. With 5 records, the first blank row is
        // number 6 and takes the even colour.
        const QColor color = colors_->RecordColor(records + 1 + blank);
        const int top = firstTop + blank * rowHeight;
        // Columns are walked in visual order and hidden sections are skipped, so blank cells line
        // up with the header as arranged.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (header->isSectionHidden(logical))
                continue;
            const QRect cell(columnViewportPosition(logical), top, columnWidth(logical), rowHeight);
            painter.fillRect(cell, color);
            // Top and left edges are drawn in white; bottom and right edges in the style's table
            // grid-line colour.
            painter.setPen(Qt::white);
            painter.drawLine(cell.topLeft(), cell.topRight());
            painter.drawLine(cell.topLeft(), cell.bottomLeft());
            painter.setPen(gridLine);
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
            painter.drawLine(cell.topRight(), cell.bottomRight());
        }
    }
}

bool TFDBGrid::clickBlankArea(const QPoint& position)
{
    const int column = columnAt(position.x());
    TClientDataSet* dataSet = DataSet();
    // Returning false hands the click to the base grid. That happens for a point outside any
    // column, above the records' bottom, or with no open data set.
    if (column < 0 || position.y() < RecordsBottom() || !dataSet || !dataSet->Active())
        return false;
    TField* field = DataModel()->fieldAt(column);
    try {
        // An untouched insert is cancelled before appending. If the cursor is at the end and the
        // grid may not insert, the insert is kept and only the clicked column is selected.
        if (dataSet->State() == dsInsert && !dataSet->Modified()) {
            if (dataSet->Eof() && !AllowInsert()) {
                SetSelectedField(field);
                return true;
            }
            dataSet->Cancel();
        }
        // A record is appended only when data is editable, inserts are allowed and the view has an
        // edit trigger; otherwise the click is still consumed.
        if (CanEditData() && AllowInsert() && editTriggers() != QAbstractItemView::NoEditTriggers) {
            // Appending resets the model, which closes an open cell editor.
            dataSet->Append();
            SetSelectedField(field);
        }
    } catch (const std::exception& error) {
        // Data-set errors are shown to the user, and the click still counts as handled.
        kv::ShowControlError(*this, error);
    }
    return true;
}

void TFDBGrid::mousePressEvent(QMouseEvent* event)
{
    // Only left clicks check the blank area, and a handled click skips the base grid's press
    // handling.
    if (event->button() == Qt::LeftButton && clickBlankArea(event->position().toPoint()))
        return;
    TwwDBGrid::mousePressEvent(event);
}
