// TQBEForm: the condition grid sg1 and its rules (row defaults, values checked
// when their cell is left, rows added by the down arrow, Ctrl+Delete, rows
// without a field removed before the cursor moves on).
#include "conditions/TQBEForm.h"

#include "conditions/QbeCellDelegate.h"
#include "environment/TCodeConverter.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TField.h"

#include <QDate>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <QSignalBlocker>
#include <QTableWidget>

namespace {

// The column order of sg1 is field label, operator caption, value, logic word; GridRows builds
// each QbeRow in this order.
constexpr int FieldColumn = 0;
constexpr int OperatorColumn = 1;
constexpr int ValueColumn = 2;
constexpr int LogicColumn = 3;

// Odd and even data rows (TColor 0xECFFFB and 0xE7F9CE).
const QColor oddRowColour(0xFB, 0xFF, 0xEC);
const QColor evenRowColour(0xCE, 0xF9, 0xE7);

// True when the trimmed text parses as a double: " 12.5 " passes, while "12a" and an empty text
// fail.
bool readsAsNumber(const QString& text)
{
    bool readable = false;
    text.trimmed().toDouble(&readable);
    return readable;
}

} // namespace

void TQBEForm::ClearGrid()
{
    // Signals are blocked during the reset so itemChanged and currentCellChanged do not run the
    // row handlers on the emptied grid.
    const QSignalBlocker blocker(sg1);
    sg1->clearContents();
    sg1->setRowCount(0);
    // The grid keeps at least one row; after the reset it is recreated empty.
    AppendGridRow();
    // The delegate and both connections are installed only on the first call. Later calls find the
    // QbeCellDelegate already set and only reset the rows, so no handler is connected twice.
    if (!sg1->itemDelegate() || !dynamic_cast<QbeCellDelegate*>(sg1->itemDelegate())) {
        QbeCellDelegate::Sources sources;
        // These lambdas are run only when the delegate calls them, so later changes to catalogue_
        // or operators_ are seen.
        sources.fieldLabels = [this] {
            QStringList labels;
            for (int index = 0; index < catalogue_.Count(); ++index)
                labels << catalogue_.At(index).displayLabel;
            return labels;
        };
        sources.operatorCaptions = [this] {
            QStringList captions;
            for (const kv::QbeOperator& op : operators_)
                captions << op.caption;
            return captions;
        };
        // The delegate finds a row's field record from the label in its field cell; the result is
        // null when the cell names no known field.
        sources.fieldOfRow = [this](int row) { return catalogue_.FindByLabel(GridCell(row, FieldColumn)); };
        sg1->setItemDelegate(new QbeCellDelegate(sources, sg1));
        // Every cell edit that is not blocked comes here, but only field and value cells have
        // rules; changes made by the code itself are kept out by the QSignalBlockers elsewhere.
        connect(sg1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
            RunHandler(QStringLiteral("sg1SetEditText"), [&] {
                if (item->column() == FieldColumn)
                    FieldChosen(item->row());
                else if (item->column() == ValueColumn)
                    ValueLeft(item->row());
            });
        });
        // Only a move to another row fills defaults; moving between cells of the same row does
        // not.
        connect(sg1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
            if (row >= 0 && row != previousRow)
                RunHandler(QStringLiteral("sg1SelectCell"), [&] { EnterGridRow(row); });
        });
    }
}

int TQBEForm::AppendGridRow()
{
    // Blocked so the new empty items do not count as edits.
    const QSignalBlocker blocker(sg1);
    const int row = sg1->rowCount();
    sg1->insertRow(row);
    for (int column = 0; column < sg1->columnCount(); ++column) {
        auto* item = new QTableWidgetItem;
        // Row 0 is the first data row and gets the odd colour, row 1 the even colour, and so on.
        item->setBackground((row + 1) % 2 == 1 ? oddRowColour : evenRowColour);
        item->setForeground(Qt::black);
        sg1->setItem(row, column, item);
    }
    return row;
}

void TQBEForm::SetGridCell(int row, int column, const QString& text)
{
    // A missing item (row or column out of range) is ignored.
    if (QTableWidgetItem* item = sg1->item(row, column))
        item->setText(text);
}

QString TQBEForm::GridCell(int row, int column) const
{
    const QTableWidgetItem* item = sg1->item(row, column);
    // Text is trimmed, so a cell holding only spaces reads as empty.
    return item ? item->text().trimmed() : QString();
}

// A row entered gets the first operator and the first logic word where it has none.
void TQBEForm::EnterGridRow(int row)
{
    const QSignalBlocker blocker(sg1);
    // Existing entries are kept. When no operators are loaded, the operator cell stays empty.
    if (GridCell(row, OperatorColumn).isEmpty() && !operators_.isEmpty())
        SetGridCell(row, OperatorColumn, operators_.first().caption);
    if (GridCell(row, LogicColumn).isEmpty())
        SetGridCell(row, LogicColumn, QStringLiteral("AND"));
}

// A field chosen starts its row's value afresh; a check box starts at "N".
void TQBEForm::FieldChosen(int row)
{
    const QSignalBlocker blocker(sg1);
    const TRecordInfo* info = catalogue_.FindByLabel(GridCell(row, FieldColumn));
    // Signals are blocked, so this reset does not run ValueLeft on the cleared value.
    SetGridCell(row, ValueColumn, info && info->checkBox ? QStringLiteral("N") : QString());
    EnterGridRow(row);
}

// A value that its field cannot hold is cleared; a wrong date or year-month is said.
void TQBEForm::ValueLeft(int row)
{
    const TRecordInfo* info = catalogue_.FindByLabel(GridCell(row, FieldColumn));
    const QString value = GridCell(row, ValueColumn);
    // Rows without a known field, or with an empty value, are not checked.
    if (!info || value.isEmpty())
        return;
    const kv::QbeDateRules rules = DateRules();
    int refusal = -1;
    // For a date-masked field the value is converted to its stored yyyyMMdd form and must be a
    // real date, so a 31 February is refused. The refusal number picks the message shown.
    if (!info->editMask.isEmpty() && info->editMask == rules.dateMask) {
        const QString stored = kv::qbeStoredDate(value, rules);
        if (!QDate::fromString(stored, QStringLiteral("yyyyMMdd")).isValid())
            refusal = 6;
    } else if (!info->editMask.isEmpty() && info->editMask == rules.yearMonthMask) {
        // The rules' converter is used when present. The stored form must have six characters with
        // a month from 01 to 12 in positions five and six, so "202313" fails on month 13.
        const QString stored = rules.yearMonthToStored ? rules.yearMonthToStored(value) : value;
        const int month = stored.mid(4, 2).toInt();
        if (stored.size() != 6 || month < 1 || month > 12)
            refusal = 7;
    } else if (info->IsNumber() && info->pickList.isEmpty()
               && !GridCell(row, OperatorColumn).contains(QStringLiteral("存在于")) && !readsAsNumber(value)) {
        const QSignalBlocker blocker(sg1);
        SetGridCell(row, ValueColumn, QString());
        return;
    }
    if (refusal < 0)
        return;
    {
        const QSignalBlocker blocker(sg1);
        // The bad value is cleared with signals blocked, so its own change does not call ValueLeft
        // again.
        SetGridCell(row, ValueColumn, QString());
    }
    ShowMessage(Message(refusal), kv::DialogType::Error);
    // The cursor returns to the value cell so the user can enter it again.
    sg1->setCurrentCell(row, ValueColumn);
}

// The down arrow in the last row adds a row once every row has a field (a single
// row also needs its operator and logic word).
bool TQBEForm::AddRowOnDown()
{
    const int rows = sg1->rowCount();
    // Acts only from the last row; elsewhere the down arrow moves as usual.
    if (sg1->currentRow() != rows - 1)
        return false;
    // Any row without a field stops the addition.
    for (int row = 0; row < rows; ++row)
        if (GridCell(row, FieldColumn).isEmpty())
            return false;
    if (rows == 1 && (GridCell(0, OperatorColumn).isEmpty() || GridCell(0, LogicColumn).isEmpty()))
        return false;
    const int added = AppendGridRow();
    EnterGridRow(added);
    sg1->setCurrentCell(added, FieldColumn);
    // True tells the key filter that the key was used.
    return true;
}

void TQBEForm::DeleteCurrentRow()
{
    const int row = sg1->currentRow();
    if (row < 0)
        return;
    // The only remaining row is blanked instead of removed, so the grid keeps one row.
    if (sg1->rowCount() == 1) {
        const QSignalBlocker blocker(sg1);
        for (int column = 0; column < sg1->columnCount(); ++column)
            SetGridCell(0, column, QString());
        return;
    }
    // removeRow is not signal-blocked, so currentCellChanged fires and EnterGridRow fills defaults
    // in the row the cursor lands on.
    sg1->removeRow(row);
}

// True when rows were removed.
bool TQBEForm::RemoveRowsWithoutField()
{
    bool removed = false;
    // The loop walks from the bottom so a removal does not shift rows still to be visited. It
    // stops while one row remains, so a single empty row is kept.
    for (int row = sg1->rowCount() - 1; row >= 0 && sg1->rowCount() > 1; --row) {
        if (!GridCell(row, FieldColumn).isEmpty())
            continue;
        sg1->removeRow(row);
        removed = true;
    }
    return removed;
}

// Writes the visible fields of the comma-separated setup_.keyFields into the field cells, one row
// each from row 0, so only their values are left to type.
void TQBEForm::PreEnterKeyRows()
{
    TClientDataSet* dataSet = setup_.dataSet;
    if (!dataSet)
        return;
    int row = 0;
    for (const QString& rawName : setup_.keyFields.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const TField* field = dataSet->FindField(rawName.trimmed());
        // A name that is not found or is hidden is skipped without taking a row.
        if (!field || !field->Visible())
            continue;
        if (row >= sg1->rowCount())
            AppendGridRow();
        const QSignalBlocker blocker(sg1);
        SetGridCell(row, FieldColumn, field->DisplayLabel().trimmed());
        EnterGridRow(row);
        ++row;
    }
    // The cursor lands on the first row's value cell even when no key field was placed.
    sg1->setCurrentCell(0, ValueColumn);
}

QList<kv::QbeRow> TQBEForm::GridRows() const
{
    // Every row is returned, including rows without a field, with trimmed texts.
    QList<kv::QbeRow> rows;
    for (int row = 0; row < sg1->rowCount(); ++row)
        rows.append({GridCell(row, FieldColumn), GridCell(row, OperatorColumn), GridCell(row, ValueColumn),
                     GridCell(row, LogicColumn)});
    return rows;
}

QString TQBEForm::GridCondition() const
{
    return kv::qbeGridCondition(GridRows(), catalogue_, operators_, DateRules());
}

// Rows whose field the program no longer offers are left out and named in `dropped`.
void TQBEForm::ApplyGridScheme(const kv::QbeScheme& scheme, QStringList& dropped)
{
    // ClearGrid leaves one empty row; stored rows are written from the top, and rows are added as
    // needed.
    ClearGrid();
    int row = 0;
    for (qsizetype index = 0; index < scheme.rows.size(); ++index) {
        const kv::QbeRow& stored = scheme.rows.at(index);
        const QString label = KvConverter()->ToDisplayText(stored.field);
        if (!catalogue_.FindByLabel(label)) {
            // The index is 1-based, so the third stored row is named "第 3 行 (label)".
            dropped << QStringLiteral("第 %1 行 (%2)").arg(index + 1).arg(label);
            continue;
        }
        if (row >= sg1->rowCount())
            AppendGridRow();
        // Blocked so FieldChosen does not clear the stored value and ValueLeft does not check it
        // while the row is written.
        const QSignalBlocker blocker(sg1);
        SetGridCell(row, FieldColumn, label);
        // The operator and logic word are written as stored, without a check.
        SetGridCell(row, OperatorColumn, stored.op);
        SetGridCell(row, ValueColumn, KvConverter()->ToDisplayText(stored.value).trimmed());
        SetGridCell(row, LogicColumn, stored.logic);
        ++row;
    }
}

QString TQBEForm::ScriptAddRow(const QString& field, const QString& op, const QString& value, const QString& logic)
{
    // The field is checked by label, the operator by exact caption and the logic word as exactly
    // AND or OR; any failure returns its text and changes nothing.
    if (!catalogue_.FindByLabel(field))
        return QStringLiteral("no field %1 in the condition grid").arg(field);
    const bool knownOperator = std::any_of(operators_.cbegin(), operators_.cend(),
                                           [&](const kv::QbeOperator& entry) { return entry.caption == op; });
    if (!knownOperator)
        return QStringLiteral("no operator %1").arg(op);
    if (logic != QStringLiteral("AND") && logic != QStringLiteral("OR"))
        return QStringLiteral("the logic word is AND or OR, not %1").arg(logic);
    PageControl1->setCurrentWidget(TabSheet1);
    int row = -1;
    // Reuses the first row that has no field, or one with the same field (case-insensitive) and no
    // value; when none qualifies, a row is appended.
    for (int candidate = 0; candidate < sg1->rowCount() && row < 0; ++candidate)
        if (GridCell(candidate, FieldColumn).isEmpty()
            || (GridCell(candidate, FieldColumn).compare(field, Qt::CaseInsensitive) == 0
                && GridCell(candidate, ValueColumn).isEmpty()))
            row = candidate;
    if (row < 0)
        row = AppendGridRow();
    // These writes are not blocked, so the usual handlers run in order: the field write runs
    // FieldChosen (clearing the value and filling defaults), then the value write runs ValueLeft,
    // which may clear it again.
    sg1->setCurrentCell(row, FieldColumn);
    // The catalogue's own label is written, not the script's text.
    SetGridCell(row, FieldColumn, catalogue_.FindByLabel(field)->displayLabel);
    SetGridCell(row, OperatorColumn, op);
    SetGridCell(row, ValueColumn, value);
    SetGridCell(row, LogicColumn, logic);
    return {};
}

bool TQBEForm::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the application passes here (the form's key preview), also
    // while the dialog is being built.
    if (!sg1)
        return TKVForm::eventFilter(watched, event);
    // Keys and wheel events count on the grid or its viewport; mouse presses count only on the
    // viewport, where rowAt's coordinates apply.
    const bool onGrid = watched == sg1 || watched == sg1->viewport();
    if (onGrid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool handled = false;
        RunHandler(QStringLiteral("sg1KeyDown"), [&] {
            if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier)) {
                DeleteCurrentRow();
                handled = true;
            } else if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && watched == sg1) {
                // Enter moves on to the next cell; after the logic word it adds a row
                // (as the down arrow would) or returns to the row's first cell.
                const int row = sg1->currentRow();
                // From the first three columns Enter steps right. From the logic column it adds a
                // row when AddRowOnDown allows, and otherwise goes back to this row's field cell.
                if (sg1->currentColumn() < LogicColumn)
                    sg1->setCurrentCell(row, sg1->currentColumn() + 1);
                else if (!AddRowOnDown())
                    sg1->setCurrentCell(row, FieldColumn);
                handled = true;
            } else if (key->key() == Qt::Key_Down && AddRowOnDown()) {
                handled = true;
            } else if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                // Up or down removes rows without a field and uses the key only when something was
                // removed; otherwise the grid moves as usual.
                handled = RemoveRowsWithoutField();
            }
        });
        if (handled)
            return true;
    } else if (onGrid && event->type() == QEvent::Wheel) {
        bool removed = false;
        // The wheel is likewise used up only when rows were removed.
        RunHandler(QStringLiteral("sg1MouseWheel"), [&] { removed = RemoveRowsWithoutField(); });
        if (removed)
            return true;
    } else if (watched == sg1->viewport() && event->type() == QEvent::MouseButtonPress) {
        const int row = sg1->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
        // A click on a row that has a field tidies away empty rows; the click itself is always
        // passed on.
        if (row >= 0 && !GridCell(row, FieldColumn).isEmpty())
            RunHandler(QStringLiteral("sg1MouseDown"), [&] { RemoveRowsWithoutField(); });
    }
    return TKVForm::eventFilter(watched, event);
}
