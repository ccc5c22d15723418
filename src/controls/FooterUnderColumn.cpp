/*
 * Keeps a footer edit aligned under the grid column that shows a named field. The edit takes the
 * column's width, and the footer layout's right margin is set so that the edit's right edge meets
 * the column's. Place runs again on header resizes and moves, on horizontal scrolling, and on
 * resize, show or move events of the grid viewport and the footer. When no column can be followed,
 * the edit returns to the minimum width and right margin recorded at construction.
 */
#include "controls/FooterUnderColumn.h"

#include "platform/dataset/DataSetTableModel.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TDataSource.h"
#include "platform/dataset/TField.h"

#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

namespace kv {

// Parented to the footer, so it is deleted together with the footer.
FooterUnderColumn::FooterUnderColumn(QTableView& grid, QWidget& footer, QLineEdit& edit)
    : QObject(&footer), grid_(&grid), footer_(footer), edit_(edit)
{
    if (QLayout* layout = footer.layout())
        ownRightMargin_ = layout->contentsMargins().right();
    ownMinimumWidth_ = edit.minimumWidth();
    QHeaderView* header = grid.horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &FooterUnderColumn::Place);
    connect(header, &QHeaderView::sectionMoved, this, &FooterUnderColumn::Place);
    connect(header, &QHeaderView::geometriesChanged, this, &FooterUnderColumn::Place);
    connect(grid.horizontalScrollBar(), &QScrollBar::valueChanged, this, &FooterUnderColumn::Place);
    grid.viewport()->installEventFilter(this);
    footer.installEventFilter(this);
}

void FooterUnderColumn::SetFieldName(const QString& fieldName)
{
    fieldName_ = fieldName;
    Place();
}

bool FooterUnderColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::Move)
        Place();
    return QObject::eventFilter(watched, event);
}

int FooterUnderColumn::ColumnOfField() const
{
    // Only a DataSetTableModel maps columns to fields; any other model, or an empty field name,
    // leaves the edit in its own place.
    const auto* model = grid_ ? qobject_cast<const DataSetTableModel*>(grid_->model()) : nullptr;
    if (!model || fieldName_.isEmpty())
        return -1;
    for (int column = 0; column < model->columnCount(); ++column) {
        const TField* field = model->fieldAt(column);
        if (field && field->FieldName().compare(fieldName_, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

void FooterUnderColumn::KeepOwnPlace()
{
    edit_.setMinimumWidth(ownMinimumWidth_);
    edit_.setMaximumWidth(QWIDGETSIZE_MAX);
    if (QLayout* layout = footer_.layout()) {
        QMargins margins = layout->contentsMargins();
        margins.setRight(ownRightMargin_);
        layout->setContentsMargins(margins);
    }
}

void FooterUnderColumn::Place()
{
    const int column = ColumnOfField();
    QLayout* layout = footer_.layout();
    if (column < 0 || !layout || grid_->isColumnHidden(column)) {
        KeepOwnPlace();
        return;
    }
    const int left = grid_->columnViewportPosition(column);
    const int width = grid_->columnWidth(column);
    QWidget* viewport = grid_->viewport();
    // A column that is not wholly inside the viewport is not followed.
    if (left < 0 || left + width > viewport->width()) {
        KeepOwnPlace();
        return;
    }
    // Example: if the column ends 300 px right of the footer's left edge in window coordinates and
    // the footer is 400 px wide, the right margin is 100.
    const int right = viewport->mapTo(footer_.window(), QPoint(left + width, 0)).x()
                      - footer_.mapTo(footer_.window(), QPoint(0, 0)).x();
    const int margin = footer_.width() - right;
    if (margin < 0) {
        KeepOwnPlace();
        return;
    }
    edit_.setFixedWidth(width);
    QMargins margins = layout->contentsMargins();
    margins.setRight(margin);
    layout->setContentsMargins(margins);
}

} // namespace kv
