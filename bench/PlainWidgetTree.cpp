/*
 * Records a live window's widgets once as a flat list of nodes and builds the same tree again from
 * plain Qt widgets. describe adds the window as node 0 with parent -1, then describeChildren walks
 * down, adding each kept widget through add before its own children, so every node's parent index
 * is smaller than its own. build creates the nodes in list order through the factories table,
 * keyed by the recorded class name. Nodes placed by their container are made without a parent and
 * then handed to the tab widget, scroll area or main window.
 */
#include "PlainWidgetTree.h"

#include <QAbstractSpinBox>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>
#include <map>

namespace kvbench {

namespace {

using Factory = std::function<QWidget*(QWidget*)>;

// Pairs a class name with a factory that creates that class under the given parent, for the table
// below.
template <class Widget>
std::pair<const QByteArray, Factory> made()
{
    // The key is the meta-object's class name, for example "QLineEdit", which is what
    // nearestQtClass compares against.
    return {QByteArray(Widget::staticMetaObject.className()), [](QWidget* parent) { return new Widget(parent); }};
}

const std::map<QByteArray, Factory>& factories()
{
    // Built once, on first use. Its keys are the only class names a node can hold, and build's
    // at() looks each node's class up here.
    static const std::map<QByteArray, Factory> all{
        made<QWidget>(), made<QFrame>(), made<QLabel>(), made<QLineEdit>(), made<QPushButton>(),
        made<QToolButton>(), made<QCheckBox>(), made<QRadioButton>(), made<QComboBox>(), made<QGroupBox>(),
        made<QTabWidget>(), made<QTableView>(), made<QTreeView>(), made<QListView>(), made<QTextEdit>(),
        made<QPlainTextEdit>(), made<QScrollArea>(), made<QSplitter>(), made<QStackedWidget>(), made<QToolBar>(),
        made<QStatusBar>(), made<QMenuBar>(), made<QMainWindow>(), made<QSpinBox>(), made<QDoubleSpinBox>(),
        made<QDateEdit>(), made<QProgressBar>(), made<QTreeWidget>(), made<QListWidget>(), made<QTableWidget>(),
        made<QChartView>()};
    return all;
}

QByteArray nearestQtClass(const QWidget& widget)
{
    // Climbs from the most derived class towards QObject, so a widget derived from QLineEdit is
    // recorded and rebuilt as "QLineEdit".
    for (const QMetaObject* type = widget.metaObject(); type; type = type->superClass()) {
        if (factories().count(QByteArray(type->className())))
            return type->className();
    }
    return QByteArrayLiteral("QWidget");
}

QString textOf(const QWidget& widget)
{
    // A window's text is its title. This is checked first because a window may also have a "text"
    // property.
    if (widget.isWindow())
        return widget.windowTitle();
    if (const auto* box = qobject_cast<const QGroupBox*>(&widget))
        return box->title();
    if (const auto* edit = qobject_cast<const QTextEdit*>(&widget))
        return edit->toPlainText();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(&widget))
        return edit->toPlainText();
    // Labels, line edits and buttons expose "text". A widget without that property gives an empty
    // string, which setTextOf then ignores.
    const QVariant text = widget.property("text");
    return text.canConvert<QString>() ? text.toString() : QString();
}

void setTextOf(QWidget& widget, const QString& text)
{
    // An empty text leaves the new widget's default text in place rather than clearing it.
    if (text.isEmpty())
        return;
    if (widget.isWindow())
        widget.setWindowTitle(text);
    else if (auto* box = qobject_cast<QGroupBox*>(&widget))
        box->setTitle(text);
    else if (auto* edit = qobject_cast<QTextEdit*>(&widget))
        edit->setPlainText(text);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(&widget))
        edit->setPlainText(text);
    else
        widget.setProperty("text", text);
}

// Widgets whose children are their own parts, made again by the plain widget.
bool keepsItsParts(const QWidget& widget)
{
    // QScrollArea is excluded because its content widget is described as ScrollContent. Item
    // views, text edits, combo boxes and spin boxes recreate their own inner widgets.
    return (qobject_cast<const QAbstractScrollArea*>(&widget) && !qobject_cast<const QScrollArea*>(&widget))
        || qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget);
}

// A combo box's texts are its items.
QStringList itemsOf(const QWidget& widget)
{
    QStringList items;
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        for (int index = 0; index < combo->count(); ++index)
            items << combo->itemText(index);
    }
    return items;
}

} // namespace

PlainWidgetTree PlainWidgetTree::describe(const QWidget& window)
{
    PlainWidgetTree tree;
    // The window is node 0, which build returns as the root.
    tree.describeChildren(window, tree.add(window, -1, Place::Child, textOf(window)));
    return tree;
}

int PlainWidgetTree::add(const QWidget& widget, int parent, Place place, const QString& text)
{
    // Hidden is recorded only for ordinary children. Widgets placed by a container get their
    // visibility from it, for example tab pages other than the current one.
    nodes_.push_back({nearestQtClass(widget), widget.objectName(), parent, place, widget.geometry(), text,
                      itemsOf(widget), place == Place::Child && widget.isHidden()});
    // The new node's index becomes the parent index passed to its children.
    return int(nodes_.size()) - 1;
}

void PlainWidgetTree::describeChildren(const QWidget& widget, int index)
{
    const auto describeOne = [this, index](const QWidget& child, Place place, const QString& text) {
        describeChildren(child, add(child, index, place, text));
    };
    // Pages come from the tab widget rather than from its children, because they sit inside its
    // inner stack. The early return keeps the bar and stack out of the tree.
    if (const auto* tabs = qobject_cast<const QTabWidget*>(&widget)) {
        for (int page = 0; page < tabs->count(); ++page)
            describeOne(*tabs->widget(page), Place::TabPage, tabs->tabText(page));
        return;
    }
    if (const auto* area = qobject_cast<const QScrollArea*>(&widget)) {
        if (area->widget())
            describeOne(*area->widget(), Place::ScrollContent, textOf(*area->widget()));
        return;
    }
    if (keepsItsParts(widget))
        return;
    const auto* mainWindow = qobject_cast<const QMainWindow*>(&widget);
    for (QObject* object : widget.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // Separate windows and Qt's internal "qt_" children are skipped, as the plain widget makes
        // its own.
        if (!child || child->isWindow() || child->objectName().startsWith(QLatin1String("qt_")))
            continue;
        Place place = Place::Child;
        // A main window's central widget, tool bars, menu widget and status bar are marked so that
        // build installs them through the main window's own setters.
        if (mainWindow && child == mainWindow->centralWidget())
            place = Place::Central;
        else if (mainWindow && qobject_cast<QToolBar*>(child))
            place = Place::ToolBar;
        else if (mainWindow && child == mainWindow->menuWidget())
            place = Place::MenuBar;
        else if (mainWindow && qobject_cast<QStatusBar*>(child))
            place = Place::StatusBar;
        describeOne(*child, place, textOf(*child));
    }
}

std::unique_ptr<QWidget> PlainWidgetTree::build() const
{
    std::vector<QWidget*> built;
    built.reserve(nodes_.size());
    for (const Node& node : nodes_) {
        // The parent is always built already, because its index is lower than this node's.
        QWidget* parent = node.parent < 0 ? nullptr : built[std::size_t(node.parent)];
        const bool placedByParent = node.place != Place::Child;
        QWidget* widget = factories().at(node.qtClass)(placedByParent ? nullptr : parent);
        widget->setObjectName(node.name);
        // A tab page's text becomes its tab label, not the page's own text.
        if (node.place == Place::TabPage)
            static_cast<QTabWidget*>(parent)->addTab(widget, node.text);
        else
            setTextOf(*widget, node.text);
        // Only combo boxes record items, so this cast only meets combo boxes.
        if (!node.items.isEmpty())
            static_cast<QComboBox*>(widget)->addItems(node.items);
        if (node.place == Place::ScrollContent)
            static_cast<QScrollArea*>(parent)->setWidget(widget);
        else if (node.place == Place::Central)
            static_cast<QMainWindow*>(parent)->setCentralWidget(widget);
        else if (node.place == Place::ToolBar)
            static_cast<QMainWindow*>(parent)->addToolBar(static_cast<QToolBar*>(widget));
        else if (node.place == Place::MenuBar)
            static_cast<QMainWindow*>(parent)->setMenuWidget(widget);
        else if (node.place == Place::StatusBar)
            static_cast<QMainWindow*>(parent)->setStatusBar(static_cast<QStatusBar*>(widget));
        widget->setGeometry(node.geometry);
        if (node.hidden)
            widget->hide();
        built.push_back(widget);
    }
    // The root owns every other widget through Qt parenting, including those reparented by addTab,
    // setWidget and the main window setters, so releasing it releases the whole tree.
    return std::unique_ptr<QWidget>(built.front());
}

} // namespace kvbench
