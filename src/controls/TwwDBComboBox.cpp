/*
 * Splits each combo item at its first tab into the text the list shows and a code kept under a
 * private item role, and maps between the field's text and those codes. The splitting runs from
 * the model's insert and change signals, so items added by addItems, SetItems or setItemText all
 * end up split. CodeAt, IndexOfCode and TextOfCode read the codes back; ShowField and PendingText
 * use them to show and write the field. Only the activated signal, which a user's choice raises,
 * marks the control modified and writes the record.
 */
#include "controls/TwwDBComboBox.h"

#include "platform/dataset/TField.h"

#include <QAbstractItemModel>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace {

constexpr int CodeRole = Qt::UserRole + 1;
const QChar Tab = QLatin1Char('\t');

} // namespace

TwwDBComboBox::TwwDBComboBox(QWidget* parent) : QComboBox(parent), TDataControl(this)
{
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { splitItems(first, last); });
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                splitItems(topLeft.row(), bottomRight.row());
            });
    connect(this, &QComboBox::activated, this, [this] {
        MarkModified();
        UpdateRecord();
    });
}

void TwwDBComboBox::splitItems(int first, int last)
{
    // setItemText inside the loop raises dataChanged again; the flag stops that nested call from
    // splitting the same rows a second time.
    if (splitting_)
        return;
    splitting_ = true;
    for (int row = first; row <= last && row < count(); ++row) {
        const QString entry = itemText(row);
        // Only the first tab splits: "Open\t1" shows "Open" with code "1", and "a\tb\tc" shows "a"
        // with code "b\tc".
        const int tab = entry.indexOf(Tab);
        // An entry without a tab keeps its text and gets no code, so CodeAt falls back to its
        // text.
        if (tab >= 0) {
            setItemData(row, entry.mid(tab + 1), CodeRole);
            setItemText(row, entry.left(tab));
        }
    }
    splitting_ = false;
}

QStringList TwwDBComboBox::Items() const
{
    QStringList items;
    for (int row = 0; row < count(); ++row) {
        const QVariant code = itemData(row, CodeRole);
        items.append(code.isValid() ? itemText(row) + Tab + code.toString() : itemText(row));
    }
    return items;
}

void TwwDBComboBox::SetItems(const QStringList& items)
{
    // Only the combo's own signals are blocked; the model's rowsInserted still fires, so the added
    // entries are split. Reload follows once the new items are in place.
    QSignalBlocker quiet(this);
    clear();
    addItems(items);
    Reload();
}

QString TwwDBComboBox::CodeAt(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const QVariant code = itemData(index, CodeRole);
    // An item without a code stores its text, so its text is its code.
    return code.isValid() ? code.toString() : itemText(index);
}

int TwwDBComboBox::IndexOfCode(const QString& code) const
{
    for (int row = 0; row < count(); ++row) {
        if (CodeAt(row) == code)
            return row;
    }
    return -1;
}

QString TwwDBComboBox::TextOfCode(const QString& code) const
{
    const int index = IndexOfCode(code);
    return index >= 0 ? itemText(index) : code;
}

void TwwDBComboBox::ShowField()
{
    const TField* field = Field();
    const QString code = field ? field->Text() : QString();
    QSignalBlocker quiet(this);
    const int index = IndexOfCode(code);
    setCurrentIndex(code.isEmpty() && index < 0 ? -1 : index);
    // A value no item has becomes the placeholder, which PendingText hands back unchanged; with
    // items "Open\t1" a stored "9" shows as "9" and is written back as "9".
    setPlaceholderText(index < 0 ? code : QString());
}

QString TwwDBComboBox::PendingText() const
{
    return currentIndex() >= 0 ? CodeAt(currentIndex()) : placeholderText();
}

void TwwDBComboBox::ApplyEditable(bool editable)
{
    acceptsChoice_ = editable;
}

// A combo box has no read-only mode of its own: while not editable, the keys and
// clicks that would choose an item are swallowed, and the list is not opened.
void TwwDBComboBox::keyPressEvent(QKeyEvent* event)
{
    // Tab, Backtab, Escape, Return, Enter and any Ctrl combination still pass through while
    // read-only, so focus can move and form shortcuts still work.
    const bool navigation = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab
                            || event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return
                            || event->key() == Qt::Key_Enter || (event->modifiers() & Qt::ControlModifier);
    if (!acceptsChoice_ && !navigation) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TwwDBComboBox::mousePressEvent(QMouseEvent* event)
{
    if (!acceptsChoice_) {
        // Takes the focus without opening the list, so the control can still be entered.
        setFocus(Qt::MouseFocusReason);
        return;
    }
    QComboBox::mousePressEvent(event);
}

void TwwDBComboBox::wheelEvent(QWheelEvent* event)
{
    if (!acceptsChoice_)
        return;
    QComboBox::wheelEvent(event);
}
