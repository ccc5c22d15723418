/*
 * Converts the user-visible texts and fonts of Qt components through two supplied conversions: one
 * for text and one for fonts, which returns a character set. convertComponent runs the standard
 * properties first and then the kind-specific ones. Before converting, each step asks firstTime,
 * which records each object and property name in converted_, so a repeated pass over the same
 * component leaves texts it already converted alone. Properties are reached through PropertyAccess
 * or Qt's meta-object system, and components bound to a data field keep their text.
 */
#include "environment/FormTextConverter.h"

#include "platform/ui/PropertyAccess.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace kv {
namespace {

const QString captionName = QStringLiteral("Caption");
const QString hintName = QStringLiteral("Hint");

// A published Qt property of exactly this name and type, if the component has one.
QMetaProperty publishedProperty(const QObject* component, const char* name, QMetaType::Type type)
{
    const QMetaObject* meta = component->metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0)
        return {};
    QMetaProperty property = meta->property(index);
    // Only a writable property of exactly the requested type counts; an invalid QMetaProperty
    // tells the caller to skip the component.
    return property.metaType().id() == type && property.isWritable() ? property : QMetaProperty();
}

bool isBoundToDataField(const QObject* component)
{
    const QString dataFieldName = QStringLiteral("DataField");
    // A DataField property that exists but is empty counts as unbound, so such components still
    // have their text converted.
    return PropertyAccess::hasProperty(component, dataFieldName)
           && !PropertyAccess::getProperty(component, dataFieldName).toString().isEmpty();
}

// A tool button showing an action takes its texts from the action.
bool followsAnAction(const QObject* component)
{
    const auto* button = qobject_cast<const QToolButton*>(component);
    // convertStringProperty skips such buttons, leaving their caption, hint and text to the
    // action.
    return button && button->defaultAction();
}

void convertTreeItem(QTreeWidgetItem* item, const std::function<QString(const QString&)>& convert)
{
    // Every column's text is converted, empty or not, but a tool tip only when it is present;
    // children are visited recursively to any depth.
    for (int column = 0; column < item->columnCount(); ++column) {
        item->setText(column, convert(item->text(column)));
        if (!item->toolTip(column).isEmpty())
            item->setToolTip(column, convert(item->toolTip(column)));
    }
    for (int childIndex = 0; childIndex < item->childCount(); ++childIndex)
        convertTreeItem(item->child(childIndex), convert);
}

void convertTableItem(QTableWidgetItem* item, const FormTextConverter::TextConversion& convert,
                      const FormTextConverter::FontConversion& convertFont)
{
    // Empty cells and header slots of a table have no item and arrive as null.
    if (!item)
        return;
    item->setText(convert(item->text()));
    if (!item->toolTip().isEmpty())
        item->setToolTip(convert(item->toolTip()));
    // Only a font set on the item itself is converted; items without one keep the table's font.
    if (item->data(Qt::FontRole).isValid()) {
        QFont font = item->font();
        convertFont(font);
        item->setFont(font);
    }
}

} // namespace

FormTextConverter::FormTextConverter(TextConversion convertText, FontConversion convertFont)
    : convertText_(std::move(convertText)), convertFont_(std::move(convertFont))
{
}

bool FormTextConverter::firstTime(const QObject* object, const QString& property)
{
    // The key pairs the object's address with the property name, so the same name on two objects
    // is tracked separately.
    const auto key = qMakePair(object, property);
    if (converted_.contains(key))
        return false;
    converted_.insert(key);
    return true;
}

void FormTextConverter::convertComponent(QObject* component)
{
    convertStandardProperties(component);
    convertKindSpecific(component);
}

void FormTextConverter::convertStandardProperties(QObject* component, const QStringList& keptNames)
{
    // The check is case-sensitive, so a caller keeps captions unconverted by passing "CAPTION",
    // not "Caption".
    const auto wanted = [&keptNames](const char* name) { return !keptNames.contains(QLatin1String(name)); };
    if (wanted("FONT"))
        convertFont(component);
    if (wanted("TITLEFONT"))
        convertTitleFont(component);
    if (wanted("CAPTION"))
        convertStringProperty(component, captionName);
    if (wanted("HINT")) {
        convertStringProperty(component, hintName);
        convertStringProperty(component, QStringLiteral("ButtonHint"));
    }
    if (wanted("ITEMS"))
        convertItems(component);
    if (wanted("LINES"))
        convertLines(component);
    // TEXT runs after CAPTION so that convertText can see whether the caption has already been
    // converted.
    if (wanted("TEXT"))
        convertText(component);
    // "Style": owner-drawn list styles existed so that lists were painted in the
    // converted font; Qt paints every list in the widget's font already.
    if (wanted("PANELS"))
        convertPanels(component);
}

void FormTextConverter::convertFont(QObject* component)
{
    if (auto* widget = qobject_cast<QWidget*>(component)) {
        QFont font = widget->font();
        // For a widget, the returned character set is stored as the Font.Charset property; for an
        // action it is discarded.
        const int charset = convertFont_(font);
        widget->setFont(font);
        PropertyAccess::setProperty(component, QStringLiteral("Font.Charset"), charset);
    } else if (auto* action = qobject_cast<QAction*>(component)) {
        QFont font = action->font();
        convertFont_(font);
        action->setFont(font);
    }
}

void FormTextConverter::convertTitleFont(QObject* component)
{
    const QMetaProperty property = publishedProperty(component, "TitleFont", QMetaType::QFont);
    if (!property.isValid())
        return;
    QFont font = property.read(component).value<QFont>();
    const int charset = convertFont_(font);
    property.write(component, font);
    PropertyAccess::setProperty(component, QStringLiteral("TitleFont.Charset"), charset);
}

void FormTextConverter::convertStringProperty(QObject* component, const QString& property)
{
    // The mark is set only once the property exists and holds a string, so a missing or non-string
    // property can be tried again later. Empty text is marked but left as it is.
    if (followsAnAction(component) || !PropertyAccess::hasProperty(component, property))
        return;
    const QVariant value = PropertyAccess::getProperty(component, property);
    if (value.metaType().id() != QMetaType::QString || !firstTime(component, property))
        return;
    const QString text = value.toString();
    if (!text.isEmpty())
        PropertyAccess::setProperty(component, property, convertText_(text));
}

QStringList FormTextConverter::convertLineList(const QStringList& lines) const
{
    // The whole list at once: one call instead of one per line.
    const QStringList converted = convertText_(lines.join(QLatin1Char('\n'))).split(QLatin1Char('\n'));
    // The conversion may add or remove newlines inside a line. When the split count differs, for
    // example three items coming back as four lines, each line is converted on its own instead.
    if (converted.size() == lines.size())
        return converted;
    QStringList lineByLine;
    for (const QString& line : lines)
        lineByLine.append(convertText_(line));
    return lineByLine;
}

void FormTextConverter::convertItems(QObject* component)
{
    if (!firstTime(component, QStringLiteral("Items")))
        return;
    if (auto* comboBox = qobject_cast<QComboBox*>(component)) {
        QStringList items;
        for (int index = 0; index < comboBox->count(); ++index)
            items.append(comboBox->itemText(index));
        // The selection is read before the texts change and put back if it moved while they were
        // being set; an empty combo is left alone.
        const int selected = comboBox->currentIndex();
        const QStringList converted = convertLineList(items);
        for (int index = 0; index < comboBox->count(); ++index)
            comboBox->setItemText(index, converted.at(index));
        if (comboBox->count() > 0 && comboBox->currentIndex() != selected)
            comboBox->setCurrentIndex(selected);
    } else if (auto* listWidget = qobject_cast<QListWidget*>(component)) {
        QStringList items;
        for (int index = 0; index < listWidget->count(); ++index)
            items.append(listWidget->item(index)->text());
        const QStringList converted = convertLineList(items);
        for (int index = 0; index < listWidget->count(); ++index)
            listWidget->item(index)->setText(converted.at(index));
    } else {
        // Any other component is converted only through a writable published Items property of
        // type QStringList.
        const QMetaProperty property = publishedProperty(component, "Items", QMetaType::QStringList);
        if (property.isValid())
            property.write(component, convertLineList(property.read(component).toStringList()));
    }
}

void FormTextConverter::convertLines(QObject* component)
{
    if (!firstTime(component, QStringLiteral("Lines")))
        return;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(component)) {
        // A memo converts its whole text in one call, and only when it is unbound and not empty;
        // the Lines mark is set even when the memo is skipped.
        if (!isBoundToDataField(component) && !memo->toPlainText().isEmpty())
            memo->setPlainText(convertText_(memo->toPlainText()));
        return;
    }
    const QMetaProperty property = publishedProperty(component, "Lines", QMetaType::QStringList);
    if (property.isValid())
        property.write(component, convertLineList(property.read(component).toStringList()));
}

void FormTextConverter::convertText(QObject* component)
{
    // A combo box's text is its selected item, converted with the items; a memo's
    // text is its lines; a label's text is its caption.
    if (qobject_cast<QComboBox*>(component) || qobject_cast<QPlainTextEdit*>(component)
        || isBoundToDataField(component))
        return;
    const QString textName = QStringLiteral("Text");
    // When the caption has been converted and Text still equals Caption, Text is taken as the same
    // value and left alone, so it is not converted twice.
    if (converted_.contains(qMakePair(static_cast<const QObject*>(component), captionName))
        && PropertyAccess::getProperty(component, captionName) == PropertyAccess::getProperty(component, textName))
        return;
    convertStringProperty(component, textName);
}

void FormTextConverter::convertPanels(QObject* component)
{
    auto* statusBar = qobject_cast<QStatusBar*>(component);
    if (!statusBar || !firstTime(component, QStringLiteral("Panels")))
        return;
    // Only the temporary message and the labels directly under the bar count as panels, and each
    // label has its own mark.
    if (!statusBar->currentMessage().isEmpty())
        statusBar->showMessage(convertText_(statusBar->currentMessage()));
    for (QLabel* panel : statusBar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (firstTime(panel, captionName))
            panel->setText(convertText_(panel->text()));
    }
}

void FormTextConverter::convertKindSpecific(QObject* component)
{
    // The kind mark means a component's items, headers and menus are converted once, however often
    // convertComponent runs on it.
    if (!firstTime(component, QStringLiteral("kind")))
        return;
    if (auto* tree = qobject_cast<QTreeWidget*>(component)) {
        // Header and item texts carry no marks of their own; only the component-wide kind mark
        // keeps them from being converted twice.
        if (QTreeWidgetItem* header = tree->headerItem()) {
            for (int column = 0; column < header->columnCount(); ++column)
                header->setText(column, convertText_(header->text(column)));
        }
        for (int index = 0; index < tree->topLevelItemCount(); ++index)
            convertTreeItem(tree->topLevelItem(index), convertText_);
    } else if (auto* table = qobject_cast<QTableWidget*>(component)) {
        for (int column = 0; column < table->columnCount(); ++column)
            convertTableItem(table->horizontalHeaderItem(column), convertText_, convertFont_);
        for (int row = 0; row < table->rowCount(); ++row) {
            convertTableItem(table->verticalHeaderItem(row), convertText_, convertFont_);
            for (int column = 0; column < table->columnCount(); ++column)
                convertTableItem(table->item(row, column), convertText_, convertFont_);
        }
    } else if (auto* listWidget = qobject_cast<QListWidget*>(component)) {
        // List item texts are handled by convertItems, so only tool tips are converted here.
        for (int index = 0; index < listWidget->count(); ++index) {
            QListWidgetItem* item = listWidget->item(index);
            if (!item->toolTip().isEmpty())
                item->setToolTip(convertText_(item->toolTip()));
        }
    } else if (auto* tabWidget = qobject_cast<QTabWidget*>(component)) {
        for (int index = 0; index < tabWidget->count(); ++index) {
            // Tab marks are keyed by the page widget, because tabs themselves are not objects.
            if (firstTime(tabWidget->widget(index), captionName))
                tabWidget->setTabText(index, convertText_(tabWidget->tabText(index)));
            if (!tabWidget->tabToolTip(index).isEmpty() && firstTime(tabWidget->widget(index), hintName))
                tabWidget->setTabToolTip(index, convertText_(tabWidget->tabToolTip(index)));
        }
        // Marking the widget's own tab bar stops a later pass over that QTabBar from converting
        // the tab texts a second time.
        firstTime(tabWidget->tabBar(), QStringLiteral("kind"));
    } else if (auto* tabBar = qobject_cast<QTabBar*>(component)) {
        for (int index = 0; index < tabBar->count(); ++index) {
            tabBar->setTabText(index, convertText_(tabBar->tabText(index)));
            if (!tabBar->tabToolTip(index).isEmpty())
                tabBar->setTabToolTip(index, convertText_(tabBar->tabToolTip(index)));
        }
    } else if (qobject_cast<QMenu*>(component) || qobject_cast<QMenuBar*>(component)) {
        // The lambda is held in a std::function so that it can call itself for submenus. Each
        // submenu gets its own kind mark, so a submenu reached again or converted directly is
        // walked only once.
        const std::function<void(QWidget*)> convertMenu = [&](QWidget* menu) {
            for (QAction* action : menu->actions()) {
                if (firstTime(action, captionName) && !action->text().isEmpty())
                    action->setText(convertText_(action->text()));
                if (QMenu* subMenu = action->menu(); subMenu && firstTime(subMenu, QStringLiteral("kind")))
                    convertMenu(subMenu);
            }
        };
        // A QMenuBar is also a QWidget, so the same walk serves both menus and menu bars.
        convertMenu(static_cast<QWidget*>(component));
    }
}

} // namespace kv
