/*
 * Shows a client data set in a table view through a DataSetTableModel and keeps the view's current
 * cell and the data set's current record in step both ways: the model's currentRowChanged moves
 * the view, currentChanged moves the data set, and following_ stops the two from chasing each
 * other. DrawCell paints each cell with looks from CalcCellColors and the OnCalcCellColors and
 * OnCalcCellStyle handlers; a field's control type turns its column into check boxes or into texts
 * found through a named combo box of the window. Marked records are bookmarks kept in a list and a
 * set; each change emits selectionListChanged.
 */
#include "controls/TwwDBGrid.h"

#include "controls/ControlErrors.h"
#include "controls/GridCellDelegate.h"
#include "controls/GridPictures.h"
#include "controls/GridTitleHeader.h"
#include "controls/TwwDBComboBox.h"
#include "platform/dataset/DataSetTableModel.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// The model starts without a data source; SetDataSource attaches one.
TwwDBGrid::TwwDBGrid(QWidget* parent) : QTableView(parent), model_(new kv::DataSetTableModel(nullptr, this))
{
    setHorizontalHeader(new GridTitleHeader(this));
    setModel(model_);
    setItemDelegate(new GridCellDelegate(this));
    // Qt's own selection is not used: the marks are the bookmark list, painted by CalcCellColors.
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    // No indicator column: the active row shows by its colour.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at the font height plus six pixels: a 16-pixel font gives 22-pixel rows.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(model_, &kv::DataSetTableModel::currentRowChanged, this, &TwwDBGrid::followDataSetCursor);
    // A reset means records may be gone, so marks whose bookmarks no longer hold are dropped.
    connect(model_, &QAbstractItemModel::modelReset, this, &TwwDBGrid::dropVanishedMarks);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logicalIndex) {
        TField* field = model_->fieldAt(logicalIndex);
        // Fires only while title buttons are on and the clicked column maps to a field.
        if (titleButtons_ && field && OnTitleButtonClick)
            OnTitleButtonClick(*this, *field);
    });
    updateEditTriggers();
}

TwwDBGrid::~TwwDBGrid() = default;

TDataSource* TwwDBGrid::DataSource() const
{
    return model_->dataSource();
}

void TwwDBGrid::SetDataSource(TDataSource* source)
{
    // The marks are bookmarks of the old data set, so they are cleared before switching; the
    // current cell is then put on the new data set's current row.
    selected_.clear();
    selectedSet_.clear();
    model_->setDataSource(source);
    followDataSetCursor(model_->currentRow());
}

TClientDataSet* TwwDBGrid::DataSet() const
{
    return DataSource() ? DataSource()->DataSet() : nullptr;
}

void TwwDBGrid::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    updateEditTriggers();
}

void TwwDBGrid::SetMultiSelect(bool multiSelect)
{
    multiSelect_ = multiSelect;
    // Turning multi-select off clears every mark.
    if (!multiSelect_)
        UnselectAll();
}

bool TwwDBGrid::CanEditData() const
{
    const TClientDataSet* dataSet = DataSet();
    return !readOnly_ && dataSet && dataSet->CanModify();
}

void TwwDBGrid::updateEditTriggers()
{
    // ReadOnly only changes the edit triggers here; CanEditData also asks whether the data set can
    // be modified.
    setEditTriggers(readOnly_ ? QAbstractItemView::NoEditTriggers
                              : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                    | QAbstractItemView::AnyKeyPressed);
}

QList<TField*> TwwDBGrid::VisibleFields() const
{
    QList<TField*> fields;
    const QHeaderView* header = horizontalHeader();
    // Walks the header in visual order, so moved columns come out in their shown order; hidden
    // columns and columns without a field are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            if (TField* field = model_->fieldAt(logical))
                fields.append(field);
    }
    return fields;
}

QStringList TwwDBGrid::ColumnTitles() const
{
    QStringList titles;
    for (const TField* field : VisibleFields())
        titles.append(field->DisplayLabel());
    return titles;
}

QStringList TwwDBGrid::RowTexts(int row) const
{
    QStringList texts;
    for (TField* field : VisibleFields())
        texts.append(CellText(row, *field));
    return texts;
}

QString TwwDBGrid::CellText(int row, TField& field) const
{
    TClientDataSet* dataSet = DataSet();
    // Rows beyond ShownRecordCount, an inactive data set or no data set give an empty text.
    if (!dataSet || !dataSet->Active() || row < 0 || row >= dataSet->ShownRecordCount())
        return {};
    // Painting runs in Qt's event loop, where an exception must not escape.
    try {
        const ControlType type = ControlTypeOf(field);
        // A CustomEdit column shows the text the named combo gives for the stored code; when no
        // such combo is found, the field's display text is used.
        if (type.control == CellControl::CustomEdit) {
            if (auto* combo = qobject_cast<TwwDBComboBox*>(customEditCombo(type.comboName)))
                return combo->TextOfCode(dataSet->EditTextAt(row, field));
        }
        return dataSet->DisplayTextAt(row, field);
    } catch (const std::exception&) {
        return {};
    }
}

TwwDBGrid::ControlType TwwDBGrid::ControlTypeOf(const TField& field) const
{
    ControlType type;
    const TClientDataSet* dataSet = field.DataSet();
    if (!dataSet)
        return type;
    const QStringList parts = dataSet->ControlTypeOf(field.FieldName());
    if (parts.isEmpty())
        return type;
    const QString kind = parts.first().trimmed();
    if (kind.compare(QLatin1String("CheckBox"), Qt::CaseInsensitive) == 0) {
        type.control = CellControl::CheckBox;
        // Defaults per part: a bare CheckBox entry uses "Y" and "N"; a second part "T" gives "T"
        // and "N"; an empty second part falls back to "Y", while an empty third part stays empty.
        type.checkedValue = parts.size() > 1 && !parts[1].isEmpty() ? parts[1] : QStringLiteral("Y");
        type.uncheckedValue = parts.size() > 2 ? parts[2] : QStringLiteral("N");
    } else if (kind.compare(QLatin1String("CustomEdit"), Qt::CaseInsensitive) == 0 && parts.size() > 1) {
        type.control = CellControl::CustomEdit;
        type.comboName = parts[1].trimmed();
    }
    return type;
}

QWidget* TwwDBGrid::customEditCombo(const QString& name) const
{
    // Searches the whole window by object name, so the combo may sit anywhere on the form; an
    // empty name skips the search.
    return name.isEmpty() ? nullptr : window()->findChild<TwwDBComboBox*>(name);
}

TField* TwwDBGrid::SelectedField() const
{
    const QModelIndex current = currentIndex();
    if (current.isValid())
        return model_->fieldAt(current.column());
    // With no current cell, the first visible field counts as selected.
    const QList<TField*> fields = VisibleFields();
    return fields.isEmpty() ? nullptr : fields.first();
}

void TwwDBGrid::SetSelectedField(const TField* field)
{
    if (!field)
        return;
    const int column = model_->columnOf(field->FieldName());
    if (column < 0)
        return;
    // Keeps the current row; with no current cell it takes the data set's current row, or row 0
    // when that is -1.
    const int row = currentIndex().isValid() ? currentIndex().row() : std::max(0, model_->currentRow());
    setCurrentIndex(model_->index(row, column));
}

QString TwwDBGrid::SelectedFieldName() const
{
    const TField* field = SelectedField();
    return field ? field->FieldName() : QString();
}

void TwwDBGrid::SetSelectedFieldName(const QString& fieldName)
{
    const TClientDataSet* dataSet = DataSet();
    SetSelectedField(dataSet ? dataSet->FindField(fieldName) : nullptr);
}

void TwwDBGrid::SelectRecord()
{
    const TClientDataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty())
        return;
    const TBookmark bookmark = dataSet->GetBookmark();
    // A record without a valid bookmark, or one already marked, changes nothing and emits no
    // signal.
    if (bookmark == InvalidBookmark || selectedSet_.contains(bookmark))
        return;
    selected_.append(bookmark);
    selectedSet_.insert(bookmark);
    viewport()->update();
    emit selectionListChanged();
}

void TwwDBGrid::UnselectRecord()
{
    const TClientDataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active())
        return;
    const TBookmark bookmark = dataSet->GetBookmark();
    // remove answers false for an unmarked record, which then leaves both containers and the
    // signal untouched.
    if (!selectedSet_.remove(bookmark))
        return;
    selected_.removeOne(bookmark);
    viewport()->update();
    emit selectionListChanged();
}

void TwwDBGrid::ToggleSelection()
{
    const TClientDataSet* dataSet = DataSet();
    if (dataSet && dataSet->Active() && selectedSet_.contains(dataSet->GetBookmark()))
        UnselectRecord();
    else
        SelectRecord();
}

void TwwDBGrid::SelectAll()
{
    TClientDataSet* dataSet = DataSet();
    if (!dataSet || !dataSet->Active())
        return;
    // "All" is every record of the data set, not only the packets fetched so far:
    // a batch run over the marks must not skip the rest.
    while (!dataSet->AllRecordsFetched() && dataSet->GetNextPacket() > 0) {
    }
    for (int row = 0; row < dataSet->ShownRecordCount(); ++row) {
        const TBookmark bookmark = dataSet->BookmarkAt(row);
        // Already marked records are skipped, so earlier marks keep their place in the list.
        if (bookmark != InvalidBookmark && !selectedSet_.contains(bookmark)) {
            selected_.append(bookmark);
            selectedSet_.insert(bookmark);
        }
    }
    viewport()->update();
    // Emits even when every record was already marked.
    emit selectionListChanged();
}

// Records re-read, deleted or closed take their marks with them.
void TwwDBGrid::dropVanishedMarks()
{
    const TClientDataSet* dataSet = DataSet();
    const qsizetype before = selected_.size();
    // Removes from the set inside the list's predicate so both stay in step; with no data set or a
    // closed one every mark goes.
    selected_.removeIf([&](TBookmark bookmark) {
        const bool vanished = !dataSet || !dataSet->Active() || !dataSet->BookmarkValid(bookmark);
        if (vanished)
            selectedSet_.remove(bookmark);
        return vanished;
    });
    // The signal fires only when at least one mark was dropped.
    if (selected_.size() != before)
        emit selectionListChanged();
}

void TwwDBGrid::UnselectAll()
{
    if (selected_.isEmpty())
        return;
    selected_.clear();
    selectedSet_.clear();
    viewport()->update();
    emit selectionListChanged();
}

bool TwwDBGrid::IsMarkedRow(int row) const
{
    // Skips the bookmark lookup for every painted cell while nothing is marked.
    if (selectedSet_.isEmpty())
        return false;
    const TClientDataSet* dataSet = DataSet();
    return dataSet && selectedSet_.contains(dataSet->BookmarkAt(row));
}

TwwDBGrid::TitleImage TwwDBGrid::TitleImageOf(TField& field)
{
    return OnCalcTitleImage ? OnCalcTitleImage(*this, field) : TitleImage::None;
}

bool TwwDBGrid::IsActiveRow(int row) const
{
    const TClientDataSet* dataSet = DataSet();
    return dataSet && dataSet->Active() && row == dataSet->ShownCurrentRow();
}

void TwwDBGrid::CalcCellColors(int row, TField& field, bool activeRow, QColor& background, QColor& text)
{
    Q_UNUSED(field);
    Q_UNUSED(activeRow);
    // Cells start from the palette's base colours; marked rows switch to the highlight colours.
    background = palette().color(QPalette::Base);
    text = palette().color(QPalette::Text);
    if (IsMarkedRow(row)) {
        background = palette().color(QPalette::Highlight);
        text = palette().color(QPalette::HighlightedText);
    }
}

void TwwDBGrid::AfterDrawCell(QPainter& painter, const QRect& rect, int row, TField& field, const QColor& background,
                              const QColor& text)
{
    Q_UNUSED(text);
    Q_UNUSED(painter);
    Q_UNUSED(rect);
    Q_UNUSED(row);
    Q_UNUSED(field);
    Q_UNUSED(background);
}

TwwDBGrid::CellLook TwwDBGrid::CellLookAt(int row, TField& field)
{
    // The grid's own colours come first, then OnCalcCellColors, then OnCalcCellStyle, which may
    // also change the font; each later step sees and may override what the earlier ones chose.
    CellLook look{{}, {}, font()};
    CalcCellColors(row, field, IsActiveRow(row), look.background, look.text);
    if (OnCalcCellColors)
        OnCalcCellColors(*this, field, row, look.background, look.text);
    if (OnCalcCellStyle)
        OnCalcCellStyle(*this, field, row, look.background, look.text, look.font);
    return look;
}

QVariantList TwwDBGrid::CellLooks(int row)
{
    QVariantList looks;
    for (TField* field : VisibleFields()) {
        const CellLook look = CellLookAt(row, *field);
        // One map per visible column, in the same order as ColumnTitles and RowTexts.
        looks.append(QVariantMap{{QStringLiteral("background"), look.background},
                                 {QStringLiteral("text"), look.text},
                                 {QStringLiteral("bold"), look.font.bold()},
                                 {QStringLiteral("italic"), look.font.italic()}});
    }
    return looks;
}

void TwwDBGrid::DrawCell(QPainter& painter, const QRect& rect, const QModelIndex& index)
{
    TField* field = model_->fieldAt(index.column());
    if (!field)
        return;
    const int row = index.row();
    const CellLook look = CellLookAt(row, *field);
    const QColor& background = look.background;
    const QColor& text = look.text;
    painter.fillRect(rect, background);
    const ControlType type = ControlTypeOf(*field);
    if (type.control == CellControl::CheckBox) {
        TClientDataSet* dataSet = DataSet();
        QString value;
        try {
            // A read error leaves the value empty, so the box is drawn unchecked.
            value = dataSet ? dataSet->EditTextAt(row, *field) : QString();
        } catch (const std::exception&) {
        }
        drawCheckBox(painter, rect, value == type.checkedValue);
    } else {
        // Numeric fields line up on the right, all others on the left.
        const Qt::Alignment alignment = kv::isNumericType(field->DataType()) ? Qt::AlignRight : Qt::AlignLeft;
        painter.setPen(text);
        painter.setFont(look.font);
        // The text keeps two pixels clear of each side edge.
        const QRect textRect = rect.adjusted(2, 0, -2, 0);
        // A text wider than its column ends in "…", so a cut value never passes for a whole one.
        const QString shown = QFontMetrics(look.font).elidedText(CellText(row, *field), Qt::ElideRight, textRect.width());
        painter.drawText(textRect, int(alignment | Qt::AlignVCenter), shown);
    }
    AfterDrawCell(painter, rect, row, *field, background, text);
    // Only the current cell, and only while the grid has focus, gets a dotted frame in its text
    // colour; the rect shrinks by one so its right and bottom edges fall inside the cell.
    if (index == currentIndex() && hasFocus()) {
        QPen focus(text, 1, Qt::DotLine);
        painter.setPen(focus);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

// Centred two pixels right of the exact centre and one pixel down.
void TwwDBGrid::drawCheckBox(QPainter& painter, const QRect& rect, bool checked)
{
    const QPixmap picture = kv::gridPicture(checked ? QStringLiteral("CHECKED") : QStringLiteral("UNCHECKED"),
                                            painter.device()->devicePixelRatioF());
    const QSize size = picture.deviceIndependentSize().toSize();
    // With a 20 by 20 cell and a 13 by 13 picture: (20 - 13) / 2 = 3, so the picture lands at left
    // + 5, top + 4.
    const QPoint topLeft(rect.left() + (rect.width() - size.width()) / 2 + 2,
                         rect.top() + (rect.height() - size.height()) / 2 + 1);
    painter.drawPixmap(topLeft, picture);
}

void TwwDBGrid::followDataSetCursor(int row)
{
    following_ = true;
    // Keeps the current column, clamped to the last one; a row outside the model leaves the
    // current cell where it is.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    if (row >= 0 && row < model_->rowCount())
        setCurrentIndex(model_->index(row, std::min(column, std::max(0, model_->columnCount() - 1))));
    following_ = false;
    viewport()->update();
}

void TwwDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    TClientDataSet* dataSet = DataSet();
    // A move made by followDataSetCursor, or one onto the row the data set already shows, is not
    // sent back to the data set.
    if (following_ || !current.isValid() || !dataSet || !dataSet->Active()
        || current.row() == dataSet->ShownCurrentRow())
        return;
    try {
        // Record numbers count from 1, so view row 0 is record 1.
        dataSet->SetRecNo(current.row() + 1);
    } catch (const std::exception& error) {
        kv::ShowControlError(*this, error);
        // When the data set refuses the move, the error is shown and the view goes back to the row
        // the data set still shows.
        followDataSetCursor(dataSet->ShownCurrentRow());
    }
}

void TwwDBGrid::toggleCheckBox(const QModelIndex& index)
{
    TField* field = model_->fieldAt(index.column());
    TClientDataSet* dataSet = DataSet();
    // Nothing toggles unless the grid, the data set and the field all allow editing.
    if (!field || !dataSet || !CanEditData() || !field->CanModify())
        return;
    const ControlType type = ControlTypeOf(*field);
    if (type.control != CellControl::CheckBox)
        return;
    try {
        // The clicked record becomes current first and is put into edit state if it was only
        // browsed.
        if (dataSet->ShownCurrentRow() != index.row())
            dataSet->SetRecNo(index.row() + 1);
        if (dataSet->State() == dsBrowse)
            dataSet->Edit();
        // Any value other than the checked value becomes checked: an empty field set to "Y" by
        // default.
        field->SetText(field->Text() == type.checkedValue ? type.uncheckedValue : type.checkedValue);
    } catch (const std::exception& error) {
        kv::ShowControlError(*this, error);
    }
    viewport()->update();
}

void TwwDBGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // With multi-select, a Ctrl+left click on a cell toggles that record's mark and stops there,
    // so no editing or check box toggle starts.
    if (index.isValid() && multiSelect_ && event->button() == Qt::LeftButton
        && (event->modifiers() & Qt::ControlModifier)) {
        setCurrentIndex(index);
        ToggleSelection();
        return;
    }
    QTableView::mousePressEvent(event);
    // A plain left click first lets the view move the current cell, and with it the data set's
    // record, then toggles a check box cell.
    if (index.isValid() && event->button() == Qt::LeftButton)
        toggleCheckBox(index);
}

void TwwDBGrid::keyPressEvent(QKeyEvent* event)
{
    // Space on a check box column toggles it; every other key goes to the table view, which may
    // start editing.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
        if (TField* field = model_->fieldAt(currentIndex().column());
            field && ControlTypeOf(*field).control == CellControl::CheckBox) {
            toggleCheckBox(currentIndex());
            return;
        }
    }
    QTableView::keyPressEvent(event);
}
