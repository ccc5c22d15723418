/*
 * Shows Items as radio buttons in an exclusive QButtonGroup whose ids equal the item indexes, laid
 * out column by column in a grid. Code changes go through setItemIndex, SetItems and showIndex
 * with the group's signals blocked. Only a user click reaches userPicked, which also emits clicked
 * and calls OnClick.
 */
#include "controls/TRadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>

TRadioGroup::TRadioGroup(QWidget* parent)
    : QGroupBox(parent)
    , layout_(new QGridLayout(this))
    , buttons_(new QButtonGroup(this))
{
    connect(buttons_, &QButtonGroup::idClicked, this, &TRadioGroup::userPicked);
}

void TRadioGroup::SetItems(const QStringList& items)
{
    items_ = items;
    rebuildButtons();
    // The index is kept if it still fits. With 3 items an index of 4 becomes 2, and an empty list
    // gives -1.
    const int kept = std::min(itemIndex_, int(items_.size()) - 1);
    if (kept != itemIndex_) {
        itemIndex_ = kept;
        emit itemIndexChanged(itemIndex_);
    }
    showIndex();
}

void TRadioGroup::SetColumns(int columns)
{
    columns = std::clamp(columns, 1, MaxColumns);
    if (columns == columns_)
        return;
    columns_ = columns;
    placeButtons();
}

void TRadioGroup::setItemIndex(int index)
{
    // Any out-of-range index means no selection, which is -1.
    if (index < 0 || index >= items_.size())
        index = -1;
    if (index == itemIndex_)
        return;
    itemIndex_ = index;
    showIndex();
    emit itemIndexChanged(itemIndex_);
}

QRadioButton* TRadioGroup::Button(int index) const
{
    return qobject_cast<QRadioButton*>(buttons_->button(index));
}

void TRadioGroup::rebuildButtons()
{
    // Old buttons are removed and deleted before the new set is created with ids 0..n-1.
    for (QAbstractButton* button : buttons_->buttons()) {
        buttons_->removeButton(button);
        delete button;
    }
    for (int index = 0; index < items_.size(); ++index)
        buttons_->addButton(new QRadioButton(items_.at(index), this), index);
    placeButtons();
}

void TRadioGroup::placeButtons()
{
    const int count = int(items_.size());
    // Rows per column round up. 7 items in 3 columns give 3 rows: items 0–2, 3–5 and 6.
    const int perColumn = std::max(1, (count + columns_ - 1) / columns_);
    for (int index = 0; index < count; ++index) {
        QAbstractButton* button = buttons_->button(index);
        layout_->removeWidget(button);
        layout_->addWidget(button, index % perColumn, index / perColumn);
    }
}

// An exclusive group cannot uncheck its last checked button, so "none" is shown
// with the exclusion lifted for a moment.
void TRadioGroup::showIndex()
{
    // The group's signals stay blocked while buttons are checked by code.
    const QSignalBlocker blocker(buttons_);
    if (QAbstractButton* button = buttons_->button(itemIndex_)) {
        button->setChecked(true);
        return;
    }
    buttons_->setExclusive(false);
    for (QAbstractButton* button : buttons_->buttons())
        button->setChecked(false);
    buttons_->setExclusive(true);
}

void TRadioGroup::userPicked(int index)
{
    // Clicking the already checked button emits nothing.
    if (index == itemIndex_)
        return;
    itemIndex_ = index;
    emit itemIndexChanged(itemIndex_);
    emit clicked(itemIndex_);
    if (OnClick)
        OnClick(this);
}
