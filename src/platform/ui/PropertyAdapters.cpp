/*
 * Builds the table that maps lower-case property patterns to binder functions, and the binders
 * behind each pattern. A binder checks the component against the widget kinds it knows and, for
 * indexed patterns, checks the first entry of `indexes`. It returns a PropertyAccessor whose read
 * and write lambdas capture the widget or item pointer, so every call acts on the widget's current
 * state. Shared helpers cover the common shapes: a getter and setter pair (textOf), a Qt
 * meta-property (metaPropertyOf), and one line of a list (lineOfList, lineOfItems). The table is
 * built once, on the first call to propertyAdapters.
 */
#include "platform/ui/PropertyAdapters.h"

#include <QAbstractButton>
#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QDockWidget>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>

namespace kv {

namespace {

using Binding = std::optional<PropertyAccessor>;

// ---- helpers --------------------------------------------------------------

// A text property of one widget kind, set through its setter.
template <typename Widget>
Binding textOf(QObject* component, QString (Widget::*getter)() const, void (Widget::*setter)(const QString&))
{
    // A component of another kind, including null, gives nullopt, so a caller can go on to try the
    // next widget kind.
    auto* widget = qobject_cast<Widget*>(component);
    if (!widget)
        return std::nullopt;
    // Both member-function pointers are captured and called on each read and write, so no value is
    // cached. Any QVariant is converted with toString, so an int 5 is written as "5", and the
    // write always reports success.
    return makeAccessor([widget, getter] { return QVariant((widget->*getter)()); },
                    [widget, setter](const QVariant& value) {
                        (widget->*setter)(value.toString());
                        return true;
                    });
}

// The tab widget whose page `component` is, with the page's index; null otherwise.
QTabWidget* tabWidgetOfPage(QObject* component, int* pageIndex)
{
    // A tab widget parents each page to its inner stacked widget, so two parent steps lead from a
    // page to the tab widget.
    auto* page = qobject_cast<QWidget*>(component);
    auto* stack = page ? qobject_cast<QStackedWidget*>(page->parentWidget()) : nullptr;
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    // The indexOf test keeps out widgets that sit two levels under a tab widget without being one
    // of its pages.
    if (!tabs || tabs->indexOf(page) < 0)
        return nullptr;
    *pageIndex = tabs->indexOf(page);
    return tabs;
}

// A Qt property of the given name, read and written through the meta-object.
Binding metaPropertyOf(QObject* component, const char* name)
{
    const QMetaObject* meta = component->metaObject();
    // Lookup is by exact, case-sensitive name; -1 when the class declares no such property.
    const int index = meta->indexOfProperty(name);
    if (index < 0)
        return std::nullopt;
    const QMetaProperty property = meta->property(index);
    return makeAccessor([component, property] { return property.read(component); },
                    [component, property](const QVariant& value) {
                        // Fails without writing when the property is read-only, and passes on
                        // false when QMetaProperty::write rejects the value.
                        return property.isWritable() && property.write(component, value);
                    });
}

// Line n of a list of texts held as a whole (memo lines, a declared string list).
Binding lineOfList(std::function<QStringList()> readList, std::function<void(const QStringList&)> writeList,
                   int line)
{
    // Both lambdas fetch the whole list each time and the writer stores it back whole, so each
    // write is a read, an edit and a full replace.
    return makeAccessor(
        [readList, line] {
            const QStringList lines = readList();
            // An index at or past the end reads as an invalid QVariant, not as an empty string.
            return line < lines.size() ? QVariant(lines.at(line)) : QVariant();
        },
        [readList, writeList, line](const QVariant& value) {
            QStringList lines = readList();
            while (lines.size() <= line)
                lines.append(QString());
            lines[line] = value.toString();
            writeList(lines);
            return true;
        });
}

// Item n of a list widget of its own kind (combo box, list box), extended on write.
struct ItemList {
    std::function<int()> count;
    std::function<QString(int)> text;
    std::function<void()> appendEmpty;
    std::function<void(int, const QString&)> setText;
};

// Unlike lineOfList, this edits single items, so the other items are never cleared and re-added.
Binding lineOfItems(ItemList items, int line)
{
    return makeAccessor(
        [items, line] { return line < items.count() ? QVariant(items.text(line)) : QVariant(); },
        [items, line](const QVariant& value) {
            while (items.count() <= line)
                items.appendEmpty();
            items.setText(line, value.toString());
            return true;
        });
}

std::optional<ItemList> itemListOf(QObject* component)
{
    // Only combo boxes and list widgets have item storage here; any other kind gives nullopt, so
    // callers fall back to a declared list property.
    if (auto* combo = qobject_cast<QComboBox*>(component)) {
        return ItemList{[combo] { return combo->count(); }, [combo](int row) { return combo->itemText(row); },
                        [combo] { combo->addItem(QString()); },
                        [combo](int row, const QString& text) { combo->setItemText(row, text); }};
    }
    if (auto* list = qobject_cast<QListWidget*>(component)) {
        // item(row) is reached only for rows below count(), because lineOfItems pads before it
        // writes.
        return ItemList{[list] { return list->count(); }, [list](int row) { return list->item(row)->text(); },
                        [list] { list->addItem(QString()); },
                        [list](int row, const QString& text) { list->item(row)->setText(text); }};
    }
    return std::nullopt;
}

// Plain-text editors hold their lines as one text; a final line break ends the
// last line rather than starting an empty one.
QStringList linesOfText(const QString& text)
{
    // Without this check, split would turn an empty text into one empty line.
    if (text.isEmpty())
        return {};
    // "a\nb\n" splits into ["a", "b", ""], and the trailing empty entry is dropped, leaving ["a",
    // "b"]. Joining on write gives back "a\nb", without the final break.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

std::optional<std::pair<std::function<QStringList()>, std::function<void(const QStringList&)>>>
textLinesOf(QObject* component)
{
    // Both editor kinds read and write through plain text, so a QTextEdit loses any formatting
    // when a line or the lines are written.
    if (auto* editor = qobject_cast<QPlainTextEdit*>(component)) {
        return std::make_pair(std::function<QStringList()>([editor] { return linesOfText(editor->toPlainText()); }),
                              std::function<void(const QStringList&)>([editor](const QStringList& lines) {
                                  editor->setPlainText(lines.join(QLatin1Char('\n')));
                              }));
    }
    if (auto* editor = qobject_cast<QTextEdit*>(component)) {
        return std::make_pair(std::function<QStringList()>([editor] { return linesOfText(editor->toPlainText()); }),
                              std::function<void(const QStringList&)>([editor](const QStringList& lines) {
                                  editor->setPlainText(lines.join(QLatin1Char('\n')));
                              }));
    }
    return std::nullopt;
}

// A string-list Qt property that a control of ours declares ("Items", "Lines").
Binding lineOfDeclaredList(QObject* component, const char* name, int line)
{
    const QMetaObject* meta = component->metaObject();
    const int index = meta->indexOfProperty(name);
    // The property must be exactly a QStringList; a QString property of the same name does not
    // bind.
    if (index < 0 || meta->property(index).metaType() != QMetaType::fromType<QStringList>())
        return std::nullopt;
    const QMetaProperty property = meta->property(index);
    return lineOfList([component, property] { return property.read(component).toStringList(); },
                      [component, property](const QStringList& lines) { property.write(component, lines); },
                      line);
}

} // namespace

// constData is valid only during this call. That is enough, because the name is used only for the
// lookup and is never captured.
std::optional<PropertyAccessor> bindDeclaredListLine(QObject* component, const QByteArray& listProperty, int line)
{
    return lineOfDeclaredList(component, listProperty.constData(), line);
}

namespace {

// QTableWidget and QTreeWidget derive from these two views, so they get a header here too; any
// other kind gives null.
QHeaderView* horizontalHeaderOf(QObject* component)
{
    if (auto* table = qobject_cast<QTableView*>(component))
        return table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(component))
        return tree->header();
    return nullptr;
}

// ---- binders, one per pattern ---------------------------------------------

Binding bindCaption(QObject* component, const QList<int>&)
{
    // Tab pages are tried first, so a page that is also, for example, a group box has its tab text
    // as its caption, not its title.
    int pageIndex = -1;
    if (QTabWidget* tabs = tabWidgetOfPage(component, &pageIndex)) {
        auto* page = tabs->widget(pageIndex);
        // The page is captured rather than its index, and indexOf runs on every call, so the
        // binding follows the page when tabs are inserted or moved.
        return makeAccessor([tabs, page] { return QVariant(tabs->tabText(tabs->indexOf(page))); },
                        [tabs, page](const QVariant& value) {
                            tabs->setTabText(tabs->indexOf(page), value.toString());
                            return true;
                        });
    }
    // The kinds are tried in order and the first cast that succeeds decides. QAbstractButton
    // covers push buttons, check boxes and radio buttons alike.
    if (auto binding = textOf<QAbstractButton>(component, &QAbstractButton::text, &QAbstractButton::setText))
        return binding;
    if (auto binding = textOf<QLabel>(component, &QLabel::text, &QLabel::setText))
        return binding;
    if (auto binding = textOf<QGroupBox>(component, &QGroupBox::title, &QGroupBox::setTitle))
        return binding;
    if (auto binding = textOf<QMenu>(component, &QMenu::title, &QMenu::setTitle))
        return binding;
    if (auto binding = textOf<QAction>(component, &QAction::text, &QAction::setText))
        return binding;
    auto* widget = qobject_cast<QWidget*>(component);
    // Only top-level windows and dock widgets take their window title as their caption; other
    // plain widgets have none and give nullopt.
    if (widget && (widget->isWindow() || qobject_cast<QDockWidget*>(widget)))
        return textOf<QWidget>(component, &QWidget::windowTitle, &QWidget::setWindowTitle);
    return std::nullopt;
}

Binding bindHint(QObject* component, const QList<int>&)
{
    // QAction is not a QWidget, so actions reach the second binding only.
    if (auto binding = textOf<QWidget>(component, &QWidget::toolTip, &QWidget::setToolTip))
        return binding;
    return textOf<QAction>(component, &QAction::toolTip, &QAction::setToolTip);
}

// Enabled and Visible read the component's own setting, not the effect of its
// parents: a control on a hidden page still reads as visible.
// True while the widget's font follows its parent's. Writing false keeps the font
// it has now, whatever its parent's becomes; writing true follows the parent again.
Binding bindParentFont(QObject* component, const QList<int>&)
{
    auto* widget = qobject_cast<QWidget*>(component);
    if (!widget)
        return std::nullopt;
    // Qt sets WA_SetFont when a font is given to the widget itself, so its absence reads as
    // following the parent.
    return makeAccessor([widget] { return QVariant(!widget->testAttribute(Qt::WA_SetFont)); },
                        [widget](const QVariant& value) {
                            if (value.toBool()) {
                                // A default QFont marks no members as set, so every member is
                                // again taken from the parent.
                                widget->setFont(QFont());
                                return true;
                            }
                            QFont own = widget->font();
                            // Marks every member as the widget's own, so later changes to the
                            // parent's font fill in none of them.
                            own.setResolveMask(QFont::AllPropertiesResolved);
                            widget->setFont(own);
                            return true;
                        });
}

Binding bindEnabled(QObject* component, const QList<int>&)
{
    if (auto* widget = qobject_cast<QWidget*>(component)) {
        // setEnabled(false) on the widget sets WA_ForceDisabled, while being disabled through a
        // parent does not, so the read shows only what was written to this widget.
        return makeAccessor([widget] { return QVariant(!widget->testAttribute(Qt::WA_ForceDisabled)); },
                        [widget](const QVariant& value) {
                            widget->setEnabled(value.toBool());
                            return true;
                        });
    }
    if (auto* action = qobject_cast<QAction*>(component)) {
        return makeAccessor([action] { return QVariant(action->isEnabled()); },
                        [action](const QVariant& value) {
                            action->setEnabled(value.toBool());
                            return true;
                        });
    }
    return std::nullopt;
}

Binding bindVisible(QObject* component, const QList<int>&)
{
    if (auto* widget = qobject_cast<QWidget*>(component)) {
        return makeAccessor(
            [widget] {
                QWidget* parent = widget->parentWidget();
                // A window, or a widget without a parent, reports isVisible. Any other widget
                // reports isVisibleTo(parent): whether it would show once the parent shows.
                return QVariant(widget->isWindow() || !parent ? widget->isVisible()
                                                              : widget->isVisibleTo(parent));
            },
            [widget](const QVariant& value) {
                widget->setVisible(value.toBool());
                return true;
            });
    }
    if (auto* action = qobject_cast<QAction*>(component)) {
        return makeAccessor([action] { return QVariant(action->isVisible()); },
                        [action](const QVariant& value) {
                            action->setVisible(value.toBool());
                            return true;
                        });
    }
    return std::nullopt;
}

Binding bindTabVisible(QObject* component, const QList<int>&)
{
    int pageIndex = -1;
    QTabWidget* tabs = tabWidgetOfPage(component, &pageIndex);
    if (!tabs)
        return std::nullopt;
    auto* page = tabs->widget(pageIndex);
    // Like the caption of a tab, the page is found again on every call, so moved tabs stay bound
    // to the right page.
    return makeAccessor([tabs, page] { return QVariant(tabs->isTabVisible(tabs->indexOf(page))); },
                    [tabs, page](const QVariant& value) {
                        tabs->setTabVisible(tabs->indexOf(page), value.toBool());
                        return true;
                    });
}

Binding bindText(QObject* component, const QList<int>&)
{
    // Line edits, labels, the two text editors and combo boxes are tried in this order; the first
    // that matches decides.
    if (auto binding = textOf<QLineEdit>(component, &QLineEdit::text, &QLineEdit::setText))
        return binding;
    if (auto binding = textOf<QLabel>(component, &QLabel::text, &QLabel::setText))
        return binding;
    if (auto binding = textOf<QPlainTextEdit>(component, &QPlainTextEdit::toPlainText, &QPlainTextEdit::setPlainText))
        return binding;
    if (auto binding = textOf<QTextEdit>(component, &QTextEdit::toPlainText, &QTextEdit::setPlainText))
        return binding;
    if (auto* combo = qobject_cast<QComboBox*>(component)) {
        // A fixed list selects the item of that text, or none when no item has it.
        return makeAccessor([combo] { return QVariant(combo->currentText()); },
                        [combo](const QVariant& value) {
                            // An editable combo only changes its edit text; its item list is left
                            // as it is.
                            if (combo->isEditable())
                                combo->setEditText(value.toString());
                            else
                                combo->setCurrentIndex(combo->findText(value.toString()));
                            return true;
                        });
    }
    return std::nullopt;
}

Binding bindItem(QObject* component, const QList<int>& indexes)
{
    // Widgets with items of their own come first, then a declared list named "Items" and then
    // "items", because meta-property names are case-sensitive.
    if (auto items = itemListOf(component))
        return lineOfItems(*items, indexes.at(0));
    if (auto binding = lineOfDeclaredList(component, "Items", indexes.at(0)))
        return binding;
    return lineOfDeclaredList(component, "items", indexes.at(0));
}

Binding bindItems(QObject* component, const QList<int>&)
{
    if (auto* combo = qobject_cast<QComboBox*>(component)) {
        // Replacing the list keeps the selected row where it still exists.
        return makeAccessor(
            [combo] {
                QStringList texts;
                for (int row = 0; row < combo->count(); ++row)
                    texts.append(combo->itemText(row));
                return QVariant(texts);
            },
            [combo](const QVariant& value) {
                // With row 4 selected and 3 new items, the selection becomes -1; with row 1
                // selected it stays at row 1.
                const int selected = combo->currentIndex();
                combo->clear();
                combo->addItems(value.toStringList());
                combo->setCurrentIndex(selected < combo->count() ? selected : -1);
                return true;
            });
    }
    if (auto* list = qobject_cast<QListWidget*>(component)) {
        return makeAccessor(
            [list] {
                QStringList texts;
                for (int row = 0; row < list->count(); ++row)
                    texts.append(list->item(row)->text());
                return QVariant(texts);
            },
            [list](const QVariant& value) {
                // A list widget keeps no selection across the replacement.
                list->clear();
                list->addItems(value.toStringList());
                return true;
            });
    }
    return std::nullopt;
}

Binding bindListItemCaption(QObject* component, const QList<int>& indexes)
{
    const int row = indexes.at(0);
    if (auto* tree = qobject_cast<QTreeWidget*>(component)) {
        // Unlike Items_#, this binds to an item that must already exist: nothing is padded, and a
        // row past the end gives nullopt. The item pointer is captured at bind time.
        if (row >= tree->topLevelItemCount())
            return std::nullopt;
        // Only top-level items count, and only their first column is read or written.
        QTreeWidgetItem* item = tree->topLevelItem(row);
        return makeAccessor([item] { return QVariant(item->text(0)); },
                        [item](const QVariant& value) {
                            item->setText(0, value.toString());
                            return true;
                        });
    }
    if (auto* list = qobject_cast<QListWidget*>(component)) {
        if (row >= list->count())
            return std::nullopt;
        QListWidgetItem* item = list->item(row);
        return makeAccessor([item] { return QVariant(item->text()); },
                        [item](const QVariant& value) {
                            item->setText(value.toString());
                            return true;
                        });
    }
    return std::nullopt;
}

Binding bindLine(QObject* component, const QList<int>& indexes)
{
    // Editor widgets are tried before declared "Lines" and "lines" properties, so an editor's text
    // wins over any such property.
    if (auto lines = textLinesOf(component))
        return lineOfList(lines->first, lines->second, indexes.at(0));
    if (auto binding = lineOfDeclaredList(component, "Lines", indexes.at(0)))
        return binding;
    return lineOfDeclaredList(component, "lines", indexes.at(0));
}

Binding bindLines(QObject* component, const QList<int>&)
{
    auto lines = textLinesOf(component);
    if (!lines)
        return std::nullopt;
    // The whole text is handled as a QStringList; a value that is not a list converts through
    // toStringList.
    return makeAccessor([read = lines->first] { return QVariant(read()); },
                    [write = lines->second](const QVariant& value) {
                        write(value.toStringList());
                        return true;
                    });
}

Binding bindColumnCaption(QObject* component, const QList<int>& indexes)
{
    const int column = indexes.at(0);
    // QTableWidget is tested before the generic view because it edits its own header items, not
    // the model's header data.
    if (auto* table = qobject_cast<QTableWidget*>(component)) {
        if (column >= table->columnCount())
            return std::nullopt;
        return makeAccessor(
            [table, column] { return table->model()->headerData(column, Qt::Horizontal); },
            [table, column](const QVariant& value) {
                // A column with no header item yet gets a new one, which the table then owns.
                if (QTableWidgetItem* item = table->horizontalHeaderItem(column))
                    item->setText(value.toString());
                else
                    table->setHorizontalHeaderItem(column, new QTableWidgetItem(value.toString()));
                return true;
            });
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(component)) {
        if (column >= tree->columnCount())
            return std::nullopt;
        return makeAccessor([tree, column] { return QVariant(tree->headerItem()->text(column)); },
                        [tree, column](const QVariant& value) {
                            tree->headerItem()->setText(column, value.toString());
                            return true;
                        });
    }
    // Any other item view goes through its model, whose setHeaderData result becomes the write's
    // result.
    auto* view = qobject_cast<QAbstractItemView*>(component);
    // Column bounds are checked only at bind time, against the current column count.
    if (!view || !view->model() || column >= view->model()->columnCount())
        return std::nullopt;
    return makeAccessor([view, column] { return view->model()->headerData(column, Qt::Horizontal); },
                    [view, column](const QVariant& value) {
                        return view->model()->setHeaderData(column, Qt::Horizontal, value.toString());
                    });
}

Binding bindColumnWidth(QObject* component, const QList<int>& indexes)
{
    QHeaderView* header = horizontalHeaderOf(component);
    const int column = indexes.at(0);
    if (!header || column >= header->count())
        return std::nullopt;
    // Sizes are header section sizes in pixels, and a write resizes the section directly.
    return makeAccessor([header, column] { return QVariant(header->sectionSize(column)); },
                    [header, column](const QVariant& value) {
                        header->resizeSection(column, value.toInt());
                        return true;
                    });
}

Binding bindColumnVisible(QObject* component, const QList<int>& indexes)
{
    QHeaderView* header = horizontalHeaderOf(component);
    const int column = indexes.at(0);
    if (!header || column >= header->count())
        return std::nullopt;
    // The value is inverted both ways, so true means the section is shown.
    return makeAccessor([header, column] { return QVariant(!header->isSectionHidden(column)); },
                    [header, column](const QVariant& value) {
                        header->setSectionHidden(column, !value.toBool());
                        return true;
                    });
}

// Status-bar panels are the labels the status bar holds, in the order they were added.
Binding bindPanelText(QObject* component, const QList<int>& indexes)
{
    auto* bar = qobject_cast<QStatusBar*>(component);
    if (!bar)
        return std::nullopt;
    // Only labels whose parent is the bar itself count; a label nested inside another widget on
    // the bar is not a panel.
    const QList<QLabel*> panels = bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    if (indexes.at(0) >= panels.size())
        return std::nullopt;
    return textOf<QLabel>(panels.at(indexes.at(0)), &QLabel::text, &QLabel::setText);
}

Binding bindColor(QObject* component, const QList<int>&)
{
    auto* widget = qobject_cast<QWidget*>(component);
    if (!widget)
        return std::nullopt;
    // The colour read is the palette entry for the widget's background role, which differs between
    // widget kinds.
    return makeAccessor([widget] { return QVariant(widget->palette().color(widget->backgroundRole())); },
                    [widget](const QVariant& value) {
                        const QColor color = colorFromValue(value);
                        // A value that colorFromValue cannot read fails the write and leaves the
                        // palette unchanged.
                        if (!color.isValid())
                            return false;
                        QPalette palette = widget->palette();
                        palette.setColor(widget->backgroundRole(), color);
                        widget->setPalette(palette);
                        // Without this, many child widgets do not paint their background role, and
                        // the new colour would not show.
                        widget->setAutoFillBackground(true);
                        return true;
                    });
}

Binding bindItemIndex(QObject* component, const QList<int>&)
{
    if (auto* combo = qobject_cast<QComboBox*>(component)) {
        // Both kinds read -1 when no row is current.
        return makeAccessor([combo] { return QVariant(combo->currentIndex()); },
                        [combo](const QVariant& value) {
                            combo->setCurrentIndex(value.toInt());
                            return true;
                        });
    }
    if (auto* list = qobject_cast<QListWidget*>(component)) {
        return makeAccessor([list] { return QVariant(list->currentRow()); },
                        [list](const QVariant& value) {
                            list->setCurrentRow(value.toInt());
                            return true;
                        });
    }
    // Other kinds bind only if their class declares an "ItemIndex" property.
    return metaPropertyOf(component, "ItemIndex");
}

// Hidden pages keep their places, so the index counts them too; -1 without pages.
Binding bindActivePageIndex(QObject* component, const QList<int>&)
{
    auto* tabs = qobject_cast<QTabWidget*>(component);
    if (!tabs)
        return std::nullopt;
    return makeAccessor([tabs] { return QVariant(tabs->currentIndex()); },
                        [tabs](const QVariant& value) {
                            const int index = value.toInt();
                            // Out-of-range values are refused rather than passed on. With 3 pages,
                            // writing 3 fails and the current page stays.
                            if (index < 0 || index >= tabs->count())
                                return false;
                            tabs->setCurrentIndex(index);
                            return true;
                        });
}

Binding bindName(QObject* component, const QList<int>&)
{
    // Any QObject has an object name, so this binder always succeeds.
    return makeAccessor([component] { return QVariant(component->objectName()); },
                    [component](const QVariant& value) {
                        component->setObjectName(value.toString());
                        return true;
                    });
}

// Left, Top, Width, Height of a control, in pixels of its parent.
Binding bindGeometry(QObject* component, std::function<int(const QWidget*)> read,
                     std::function<void(QWidget*, int)> write)
{
    auto* widget = qobject_cast<QWidget*>(component);
    if (!widget)
        return std::nullopt;
    return makeAccessor([widget, read] { return QVariant(read(widget)); },
                    [widget, write](const QVariant& value) {
                        // A value that is not a number converts to 0.
                        write(widget, value.toInt());
                        return true;
                    });
}

Binding bindFont(const char* member, QObject* component)
{
    // The member name is given capitalised, and "font" is the QFont-valued Qt property that
    // bindFontMember edits.
    return bindFontMember(component, "font", QString::fromLatin1(member));
}

} // namespace

const QList<PropertyAdapter>& propertyAdapters()
{
    // Built once as a function-local static. Patterns are lower case, with "#" for each index, and
    // the binders take their index values from the list they receive.
    static const QList<PropertyAdapter> adapters{
        {QStringLiteral("caption"), bindCaption},
        {QStringLiteral("hint"), bindHint},
        {QStringLiteral("enabled"), bindEnabled},
        {QStringLiteral("visible"), bindVisible},
        {QStringLiteral("tabvisible"), bindTabVisible},
        {QStringLiteral("text"), bindText},
        {QStringLiteral("items"), bindItems},
        {QStringLiteral("items_#"), bindItem},
        {QStringLiteral("items_#.caption"), bindListItemCaption},
        {QStringLiteral("items_#.text"), bindListItemCaption},
        {QStringLiteral("lines"), bindLines},
        {QStringLiteral("lines_#"), bindLine},
        {QStringLiteral("columns_#.caption"), bindColumnCaption},
        {QStringLiteral("columns_#.width"), bindColumnWidth},
        {QStringLiteral("columns_#.visible"), bindColumnVisible},
        {QStringLiteral("panels_#.text"), bindPanelText},
        {QStringLiteral("font.name"), [](QObject* c, const QList<int>&) { return bindFont("Name", c); }},
        {QStringLiteral("font.size"), [](QObject* c, const QList<int>&) { return bindFont("Size", c); }},
        {QStringLiteral("font.height"), [](QObject* c, const QList<int>&) { return bindFont("Height", c); }},
        {QStringLiteral("font.charset"), [](QObject* c, const QList<int>&) { return bindFont("Charset", c); }},
        {QStringLiteral("font.color"), [](QObject* c, const QList<int>&) { return bindFont("Color", c); }},
        {QStringLiteral("color"), bindColor},
        {QStringLiteral("parentfont"), bindParentFont},
        {QStringLiteral("readonly"), [](QObject* c, const QList<int>&) { return metaPropertyOf(c, "readOnly"); }},
        {QStringLiteral("checked"), [](QObject* c, const QList<int>&) { return metaPropertyOf(c, "checked"); }},
        {QStringLiteral("itemindex"), bindItemIndex},
        {QStringLiteral("activepageindex"), bindActivePageIndex},
        {QStringLiteral("name"), bindName},
        {QStringLiteral("left"),
         [](QObject* c, const QList<int>&) {
             // Each write changes one coordinate and keeps the other: moving left keeps y,
             // resizing width keeps height.
             return bindGeometry(c, [](const QWidget* w) { return w->x(); },
                                 [](QWidget* w, int left) { w->move(left, w->y()); });
         }},
        {QStringLiteral("top"),
         [](QObject* c, const QList<int>&) {
             return bindGeometry(c, [](const QWidget* w) { return w->y(); },
                                 [](QWidget* w, int top) { w->move(w->x(), top); });
         }},
        {QStringLiteral("width"),
         [](QObject* c, const QList<int>&) {
             return bindGeometry(c, [](const QWidget* w) { return w->width(); },
                                 [](QWidget* w, int width) { w->resize(width, w->height()); });
         }},
        {QStringLiteral("height"),
         [](QObject* c, const QList<int>&) {
             return bindGeometry(c, [](const QWidget* w) { return w->height(); },
                                 [](QWidget* w, int height) { w->resize(w->width(), height); });
         }},
    };
    return adapters;
}

} // namespace kv
