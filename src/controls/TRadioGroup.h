// TRadioGroup: a captioned group box holding one radio button per item, so the
// user picks exactly one of a few choices (or none, until the first pick).
//
// Items are laid out by Qt layouts in Columns columns (1 to 16), filled column by
// column: with N items each column holds ceil(N / Columns) of them, the first
// column first. ItemIndex is the checked item, -1 when none; setting it checks
// that button (any value outside the items means none) and emits
// itemIndexChanged when it changes, but it is not a pick: `clicked` and OnClick
// fire only when the user picks another item (mouse, keyboard, or a button's
// click()). Replacing the items keeps the index while it still names an item and
// otherwise moves it to the last item (-1 when there are none).
//
// The buttons belong to the group; Button(i) is there for the form and for tests.
// GUI thread only.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ title WRITE setTitle)
    Q_PROPERTY(QStringList Items READ Items WRITE SetItems)
    Q_PROPERTY(int Columns READ Columns WRITE SetColumns)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex NOTIFY itemIndexChanged)

public:
    using NotifyEvent = std::function<void(QObject* sender)>;

    static constexpr int MaxColumns = 16;

    explicit TRadioGroup(QWidget* parent = nullptr);

    QStringList Items() const { return items_; }
    void SetItems(const QStringList& items);
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    int ItemIndex() const { return itemIndex_; }
    void setItemIndex(int index);
    // The button of item `index`; nullptr outside the items.
    QRadioButton* Button(int index) const;

    // Fired after a user's pick has changed ItemIndex.
    NotifyEvent OnClick;

signals:
    void clicked(int index);
    void itemIndexChanged(int index);

private:
    void rebuildButtons();
    void placeButtons();
    void showIndex();
    void userPicked(int index);

    QStringList items_;
    int columns_ = 1;
    int itemIndex_ = -1;
    QGridLayout* layout_;
    QButtonGroup* buttons_;
};
