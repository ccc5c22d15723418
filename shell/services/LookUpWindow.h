// LookUpWindow: the work centre's lookup window, a dialog that lets the user
// choose one row (or, when a list is asked for, several) of a LookUpTable.
//
// Keyboard first: the filter edit has the focus and narrows the rows as the user
// types (any column containing the text, letter case ignored); Up, Down, Page Up
// and Page Down move the current row from the edit; Enter picks; Esc cancels. In
// list mode Ctrl+Space in the edit, or Space in the grid, ticks and unticks the
// current row, and Enter picks the ticked rows (the current row when none is
// ticked). A double click picks too. When the window accepts typed text (the
// phrase window) and no row is shown, Enter picks the text itself.
//
// The window does not read any database and does not know scripted sessions: the
// lookup service fills it and, in a script, picks through `pickVisibleRows`.
#pragma once

#include "LookUpTable.h"

#include <QDialog>
#include <optional>
#include <vector>

class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace kvshell {

class LookUpWindow : public QDialog {
    Q_OBJECT

public:
    enum class Choice { One, List };

    LookUpWindow(LookUpTable table, Choice choice, QWidget* parent = nullptr);

    void setFilterText(const QString& text);
    void setAcceptsTypedText(bool accepts) { acceptsTypedText_ = accepts; }
    int visibleRowCount() const;
    // The table row shown at `visibleRow` (from 0).
    int tableRowAt(int visibleRow) const;

    // After acceptance: the chosen table rows, in table order (empty when the
    // typed text was picked).
    const std::vector<int>& chosenRows() const { return chosen_; }
    QString typedText() const;
    const LookUpTable& table() const { return table_; }

    // Chooses the shown rows numbered from 1 and accepts; false (nothing changes)
    // when a number is outside the shown rows.
    bool pickVisibleRows(const std::vector<int>& oneBasedRows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveCurrent(int delta);
    void toggleCurrent();
    void tryAccept();
    void selectFirstRow();

    LookUpTable table_;
    Choice choice_;
    bool acceptsTypedText_ = false;
    std::vector<int> chosen_;
    QLineEdit* filter_ = nullptr;
    QTableView* grid_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QSortFilterProxyModel* proxy_ = nullptr;
};

} // namespace kvshell
