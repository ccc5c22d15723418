// TwwDBGrid: the data-aware grid of the forms: the records of a data source's data
// set, one row per record and one column per visible field, over the shared table
// model (DataSetTableModel), every cell painted by the grid itself with QPainter.
//
// What it adds to a Qt table view:
// - the cursor: clicking a row moves the data set to that record, and the data
//   set's moves move the grid's current row; SelectedField is the current column;
// - control types from the data set's list: "FIELD;CheckBox;ON;OFF" cells show the
//   "CHECKED"/"UNCHECKED" pictures and toggle on a click or Space while the grid
//   may edit; "FIELD;CustomEdit;COMBO" cells show the text that the form's
//   TwwDBComboBox COMBO gives for the stored code and edit with a copy of its list;
// - title buttons: a click on a title runs OnTitleButtonClick with its field; each
//   title shows the sort picture OnCalcTitleImage asks for and the background
//   OnCalcTitleAttributes gives;
// - multi-select: with MultiSelect, Ctrl+click (or ToggleSelection) marks records
//   by bookmark; SelectedList keeps them across sorting and scrolling and drops
//   those of records that are gone (deleted, re-read, the data set closed);
// - what a scripted session reads: DataSet, ColumnTitles and RowTexts, the texts
//   of the visible columns in the order the grid shows them.
//
// Cell colours come from CalcCellColors (a virtual hook; TFDBGrid adds record
// colours), then OnCalcCellColors, then OnCalcCellStyle, which may also make the
// cell's font bold or italic (CellLookAt is what a cell is painted with). A refused cell edit shows the error box
// through the dialog service. The grid owns its model; it never owns the data
// source. User-interface thread only.
#pragma once

#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TDataSource.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QSet>
#include <QTableView>
#include <QVariant>
#include <functional>

namespace kv {
class DataSetTableModel;
}

class TwwDBGrid : public QTableView {
    Q_OBJECT
    Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool TitleButtons READ TitleButtons WRITE SetTitleButtons)
    Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE SetMultiSelect)
    Q_PROPERTY(bool AllowInsert READ AllowInsert WRITE SetAllowInsert)
    Q_PROPERTY(QString SelectedFieldName READ SelectedFieldName WRITE SetSelectedFieldName)

public:
    enum class TitleImage { None, Ascending, Descending };
    enum class CellControl { Text, CheckBox, CustomEdit };
    struct ControlType {
        CellControl control = CellControl::Text;
        QString checkedValue;     // CheckBox
        QString uncheckedValue;   // CheckBox
        QString comboName;        // CustomEdit
    };

    using FieldEvent = std::function<void(TwwDBGrid& grid, TField& field)>;
    using CalcTitleImageEvent = std::function<TitleImage(TwwDBGrid& grid, TField& field)>;
    using CalcTitleAttributesEvent = std::function<void(TwwDBGrid& grid, TField& field, QColor& background)>;
    using CalcCellColorsEvent = std::function<void(TwwDBGrid& grid, TField& field, int row, QColor& background,
                                                   QColor& text)>;
    using CalcCellStyleEvent = std::function<void(TwwDBGrid& grid, TField& field, int row, QColor& background,
                                                  QColor& text, QFont& font)>;
    // How one data cell is painted: background, text colour and font.
    struct CellLook {
        QColor background;
        QColor text;
        QFont font;
    };

    explicit TwwDBGrid(QWidget* parent = nullptr);
    ~TwwDBGrid() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    TClientDataSet* DataSet() const;
    kv::DataSetTableModel* DataModel() const { return model_; }

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool TitleButtons() const { return titleButtons_; }
    void SetTitleButtons(bool titleButtons) { titleButtons_ = titleButtons; }
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool multiSelect);
    bool AllowInsert() const { return allowInsert_; }
    void SetAllowInsert(bool allowInsert) { allowInsert_ = allowInsert; }
    // The grid may change records: not read-only and the data set can be modified.
    bool CanEditData() const;

    // Columns in the order shown (moved columns at their new place, hidden ones left out).
    QList<TField*> VisibleFields() const;
    Q_INVOKABLE QStringList ColumnTitles() const;
    // The texts of one shown row (0 = first record), column by column as shown.
    Q_INVOKABLE QStringList RowTexts(int row) const;
    // The text a cell shows: the field's display text, or the combo's text for a CustomEdit column.
    QString CellText(int row, TField& field) const;
    ControlType ControlTypeOf(const TField& field) const;
    // The look a data cell of `row` (0 = first record) is painted with.
    CellLook CellLookAt(int row, TField& field);
    // The looks of one shown row, column by column as shown: each a map with
    // "background" and "text" (QColor), "bold" and "italic" (bool).
    Q_INVOKABLE QVariantList CellLooks(int row);

    TField* SelectedField() const;
    void SetSelectedField(const TField* field);
    QString SelectedFieldName() const;
    void SetSelectedFieldName(const QString& fieldName);

    // Records marked in multi-select mode, by bookmark, in the order they were marked.
    QList<TBookmark> SelectedList() const { return selected_; }
    bool IsSelected(TBookmark bookmark) const { return selectedSet_.contains(bookmark); }
    void SelectRecord();
    void UnselectRecord();
    void ToggleSelection();
    // Marks every record of the data set, fetching the packets not yet fetched.
    void SelectAll();
    void UnselectAll();

    // The picture a title shows (the event's answer; none without one).
    TitleImage TitleImageOf(TField& field);

    FieldEvent OnTitleButtonClick;
    CalcTitleImageEvent OnCalcTitleImage;
    CalcTitleAttributesEvent OnCalcTitleAttributes;
    CalcCellColorsEvent OnCalcCellColors;
    CalcCellStyleEvent OnCalcCellStyle;

    // Paints one cell (called by the grid's delegate).
    void DrawCell(QPainter& painter, const QRect& rect, const QModelIndex& index);

signals:
    void selectionListChanged();

protected:
    // Colours of a data cell before OnCalcCellColors; the base uses the palette
    // and shows marked records highlighted.
    virtual void CalcCellColors(int row, TField& field, bool activeRow, QColor& background, QColor& text);
    // Draws over a cell after its content (ledger columns do).
    virtual void AfterDrawCell(QPainter& painter, const QRect& rect, int row, TField& field, const QColor& background,
                               const QColor& text);
    // True when `row` is the record the data set stands on.
    bool IsActiveRow(int row) const;
    // True when the record shown in `row` is marked in multi-select mode.
    bool IsMarkedRow(int row) const;

    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class GridCellDelegate;
    void followDataSetCursor(int row);
    void dropVanishedMarks();
    void toggleCheckBox(const QModelIndex& index);
    void updateEditTriggers();
    void drawCheckBox(QPainter& painter, const QRect& rect, bool checked);
    QWidget* customEditCombo(const QString& name) const;

    kv::DataSetTableModel* model_;
    bool readOnly_ = false;
    bool titleButtons_ = true;
    bool multiSelect_ = false;
    bool allowInsert_ = true;
    bool following_ = false;
    QList<TBookmark> selected_;
    QSet<TBookmark> selectedSet_;
};
