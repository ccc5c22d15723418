/*
 * Dialog that shows a LookUpTable through a filter proxy and returns the chosen table rows. Each
 * cell stores its table row under Qt::UserRole, so indexes read through the proxy, filtered or
 * not, map back to table rows. The filter edit drives the proxy, and an event filter on the edit
 * and the grid turns keys into moves, ticks and tryAccept. tryAccept fills chosen_ before
 * accepting, and pickVisibleRows lets a script take the same path.
 */
#include "LookUpWindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace kvshell {
namespace {

// The number of rows that Page Up and Page Down move the current row.
constexpr int pageRows = 10;

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

LookUpWindow::LookUpWindow(LookUpTable table, Choice choice, QWidget* parent)
    : QDialog(parent)
    , table_(std::move(table))
    , choice_(choice)
{
    setObjectName(QStringLiteral("LookUpWindow"));
    setWindowTitle(table_.caption);
    model_ = new QStandardItemModel(int(table_.rows.size()), int(table_.captions.size()), this);
    model_->setHorizontalHeaderLabels(table_.captions);
    for (int row = 0; row < int(table_.rows.size()); ++row) {
        for (int column = 0; column < int(table_.captions.size()); ++column) {
            auto* item = new QStandardItem(table_.cellText(row, column));
            item->setEditable(false);
            // The table row travels with every item, so tryAccept and tableRowAt can read it
            // through the proxy.
            item->setData(row, Qt::UserRole);
            model_->setItem(row, column, item);
        }
    }
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model_);
    // Column -1 makes the filter test every column.
    proxy_->setFilterKeyColumn(-1);
    proxy_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("edFilter"));
    filter_->setPlaceholderText(QStringLiteral("输入查找内容"));
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("gdLookUp"));
    grid_->setModel(proxy_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // In list mode a click toggles a row's tick instead of replacing the selection.
    grid_->setSelectionMode(choice_ == Choice::List ? QAbstractItemView::MultiSelection
                                                    : QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    // With no auto-default button, Enter is left to the event filter, which sends it to tryAccept.
    buttons->button(QDialogButtonBox::Ok)->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter_);
    layout->addWidget(grid_);
    layout->addWidget(buttons);
    resize(560, 420);

    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        proxy_->setFilterFixedString(text.trimmed());
        // Reselects after each filter change, because the previous current row may no longer be
        // shown.
        selectFirstRow();
    });
    connect(grid_, &QTableView::doubleClicked, this, [this] { tryAccept(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { tryAccept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    filter_->installEventFilter(this);
    grid_->installEventFilter(this);
    setFocusProxy(filter_);
    filter_->setFocus();
    selectFirstRow();
}

void LookUpWindow::setFilterText(const QString& text)
{
    filter_->setText(text);
}

int LookUpWindow::visibleRowCount() const
{
    return proxy_->rowCount();
}

int LookUpWindow::tableRowAt(int visibleRow) const
{
    return proxy_->index(visibleRow, 0).data(Qt::UserRole).toInt();
}

QString LookUpWindow::typedText() const
{
    return filter_->text();
}

void LookUpWindow::selectFirstRow()
{
    if (proxy_->rowCount() == 0)
        return;
    // In list mode only the current row moves (NoUpdate), so ticks stay as they are; in single
    // mode the selection follows the current row.
    const auto flags = choice_ == Choice::List ? QItemSelectionModel::NoUpdate
                                               : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    grid_->selectionModel()->setCurrentIndex(proxy_->index(0, 0), flags);
}

void LookUpWindow::moveCurrent(int delta)
{
    const int rows = proxy_->rowCount();
    if (rows == 0)
        return;
    // Example: with 25 rows shown, current row 20 and Page Down, 20+10 is clamped to 24. With no
    // current row, the move counts from row 0.
    const int current = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    const int target = std::clamp(current + delta, 0, rows - 1);
    const auto flags = choice_ == Choice::List ? QItemSelectionModel::NoUpdate
                                               : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    grid_->selectionModel()->setCurrentIndex(proxy_->index(target, 0), flags);
    grid_->scrollTo(proxy_->index(target, 0));
}

void LookUpWindow::toggleCurrent()
{
    const QModelIndex current = grid_->currentIndex();
    if (current.isValid())
        grid_->selectionModel()->select(current, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

void LookUpWindow::tryAccept()
{
    chosen_.clear();
    // Collects the ticked rows' table rows. With none ticked, the current row stands in, and
    // sorting puts the result in table order.
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows())
        chosen_.push_back(index.data(Qt::UserRole).toInt());
    if (chosen_.empty() && grid_->currentIndex().isValid())
        chosen_.push_back(grid_->currentIndex().data(Qt::UserRole).toInt());
    std::sort(chosen_.begin(), chosen_.end());
    // An empty choice is refused with a beep unless typed text is accepted and not blank; in that
    // case chosen_ stays empty and typedText() is the answer.
    if (chosen_.empty() && !(acceptsTypedText_ && !filter_->text().trimmed().isEmpty())) {
        QApplication::beep();
        return;
    }
    accept();
}

bool LookUpWindow::pickVisibleRows(const std::vector<int>& oneBasedRows)
{
    // Every number is checked before the selection is touched, so a bad one leaves the window
    // unchanged.
    for (const int row : oneBasedRows)
        if (row < 1 || row > proxy_->rowCount())
            return false;
    grid_->selectionModel()->clearSelection();
    for (const int row : oneBasedRows) {
        grid_->selectionModel()->select(proxy_->index(row - 1, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // A single choice keeps only the first number.
        if (choice_ == Choice::One)
            break;
    }
    if (!oneBasedRows.empty())
        grid_->selectionModel()->setCurrentIndex(proxy_->index(oneBasedRows.front() - 1, 0), QItemSelectionModel::NoUpdate);
    // True means the numbers fitted. tryAccept may still beep and leave the dialog open, so
    // callers check result().
    tryAccept();
    return true;
}

bool LookUpWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter is taken from both the edit and the grid; the move keys are taken only from the edit,
    // which leaves the grid its own key handling.
    if (isEnter(key)) {
        tryAccept();
        return true;
    }
    if (watched != filter_)
        return QDialog::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Up: moveCurrent(-1); return true;
    case Qt::Key_Down: moveCurrent(1); return true;
    case Qt::Key_PageUp: moveCurrent(-pageRows); return true;
    case Qt::Key_PageDown: moveCurrent(pageRows); return true;
    case Qt::Key_Space:
        if (choice_ == Choice::List && key->modifiers().testFlag(Qt::ControlModifier)) {
            toggleCurrent();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kvshell
