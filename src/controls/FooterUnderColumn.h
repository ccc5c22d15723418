// FooterUnderColumn: keeps a footer's total edit under the grid column it sums,
// so the total's digits stand right below the column's digits: the edit takes
// the column's width and its right edge, the footer's labels stay to its left.
//
// The footer is a panel below the grid whose horizontal box layout ends with
// the edit; this class only sets the edit's width and the layout's right margin.
// It follows the grid's column widths, moves, scrolling and resizes and the
// result's fields (by field name, case ignored). While the column is not shown
// (hidden, scrolled away, or no such field) the footer keeps its own layout.
// Owned by the footer panel (Qt parent); holds the grid weakly. GUI thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
class QTableView;
class QWidget;

namespace kv {

class FooterUnderColumn : public QObject {
    Q_OBJECT
public:
    FooterUnderColumn(QTableView& grid, QWidget& footer, QLineEdit& edit);

    QString FieldName() const { return fieldName_; }
    void SetFieldName(const QString& fieldName);
    // Places the edit again; called on every change the class follows.
    void Place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int ColumnOfField() const;
    void KeepOwnPlace();

    QPointer<QTableView> grid_;
    QWidget& footer_;
    QLineEdit& edit_;
    QString fieldName_;
    int ownRightMargin_ = 0;
    int ownMinimumWidth_ = 0;
};

} // namespace kv
