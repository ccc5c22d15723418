/*
 * Registers read-only inspection commands on a ScriptRunner and answers each one with lines
 * written through ShellOutput. Names are resolved through the shared FormCommands, so they are
 * looked up in the dialog on top first. Grid commands then reach the item view and its model
 * through gridNamed, which rejects any widget that has no model. Texts, cell looks and field names
 * come from the grid's own invokable methods or properties (ColumnTitles, RowTexts, CellLooks,
 * SelectedFieldName) when the view has them, else from the model's display data for the visible
 * columns. Bad arguments and absent grids raise kv::AutomationError.
 */
#include "InspectCommands.h"

#include "DialogOnTop.h"
#include "RequestLines.h"
#include "ShellOutput.h"
#include "appserver/objects/QueryServer.h"
#include "platform/automation/AutomationError.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QColor>
#include <QCoreApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QTableView>

namespace kvshell {

namespace {

// Rows printed by grid and paint when the command gives no count.
constexpr int DefaultGridRows = 20;

// The "1"/"0" form that state prints for each of its flags.
QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Column indexes in model order. Only a QTableView can hide a column, so any other item view keeps
// every model column. For a table with columns 0 to 3 where column 1 is hidden, the result is [0,
// 2, 3].
QList<int> visibleColumns(const QAbstractItemView& view)
{
    const auto* table = qobject_cast<const QTableView*>(&view);
    QList<int> columns;
    for (int column = 0; column < view.model()->columnCount(); ++column)
        if (!table || !table->isColumnHidden(column))
            columns.append(column);
    return columns;
}

// Cells joined by a tab; line breaks inside a cell would split the output line.
QString cellTexts(const QStringList& texts)
{
    return ShellOutput::escapeLineBreaks(texts.join(QLatin1Char('\t')));
}

// The texts the grid shows: its own ColumnTitles and RowTexts when it offers them
// (a data-aware grid shows combo texts for codes, columns in its own order), else
// the model's display texts of the visible columns.
QStringList titlesOf(QAbstractItemView& view)
{
    // The indexOfMethod check comes first, so a plain view falls to the model headers. If the
    // invocation itself fails, the code also falls through to the model headers.
    QStringList titles;
    if (view.metaObject()->indexOfMethod("ColumnTitles()") >= 0
        && QMetaObject::invokeMethod(&view, "ColumnTitles", Q_RETURN_ARG(QStringList, titles)))
        return titles;
    for (int column : visibleColumns(view))
        titles.append(view.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    return titles;
}

// The field of the current column: the grid's own SelectedFieldName when it has
// one, else the column's title.
QString fieldNameOf(const QAbstractItemView& view, const QModelIndex& current)
{
    // An invalid QVariant means the view has no such property, so the header of the current column
    // is used. With no current cell the field name is empty.
    const QVariant selected = view.property("SelectedFieldName");
    if (selected.isValid())
        return selected.toString();
    return current.isValid() ? view.model()->headerData(current.column(), Qt::Horizontal).toString() : QString();
}

QStringList rowTextsOf(QAbstractItemView& view, int row)
{
    QStringList texts;
    // This is checked separately from titlesOf, so a grid that offers RowTexts gives its own texts
    // for the row (row counted from 0). Otherwise the row gives the model's display texts in the
    // visible columns.
    if (view.metaObject()->indexOfMethod("RowTexts(int)") >= 0
        && QMetaObject::invokeMethod(&view, "RowTexts", Q_RETURN_ARG(QStringList, texts), Q_ARG(int, row)))
        return texts;
    const QAbstractItemModel& model = *view.model();
    for (int column : visibleColumns(view))
        texts.append(model.data(model.index(row, column), Qt::DisplayRole).toString());
    return texts;
}

// "#RRGGBB/#RRGGBB" and "b"/"i" for one cell look of a grid's CellLooks.
QString lookText(const QVariantMap& look)
{
    // QColor::name gives lower-case "#rrggbb", so a white cell with black text gives
    // "#FFFFFF/#000000", and "#FFFFFF/#000000bi" when it is also bold and italic.
    QString text = look.value(QStringLiteral("background")).value<QColor>().name().toUpper() + QLatin1Char('/')
                   + look.value(QStringLiteral("text")).value<QColor>().name().toUpper();
    if (look.value(QStringLiteral("bold")).toBool())
        text += QLatin1Char('b');
    if (look.value(QStringLiteral("italic")).toBool())
        text += QLatin1Char('i');
    return text;
}

// The number after a command's name: `fallback` when absent, an error when it is
// no number of at least `least`.
int numberArgument(const char* command, const QStringList& words, int index, int fallback, int least,
                   const QString& what)
{
    // index counts within words, where words.at(0) is the component name. So "paint Orders x"
    // fails with "paint Orders: 'x' is no number of rows".
    if (words.size() <= index)
        return fallback;
    bool isNumber = false;
    const int number = words.at(index).toInt(&isNumber);
    // toInt fails on an empty word, on "3.5" and on values beyond the int range. least lets hint
    // reject record 0, since records count from 1.
    if (!isNumber || number < least)
        throw kv::AutomationError(QStringLiteral("%1 %2: '%3' is no %4").arg(QLatin1String(command), words.at(0), words.at(index), what));
    return number;
}

} // namespace

void InspectCommands::registerInto(ScriptRunner& runner)
{
    // The commands capture this, so this object must stay alive as long as the runner can call
    // them. The request command is static and captures nothing.
    runner.addCommand(QStringLiteral("grid"), [this](const QString& arguments) { grid(arguments); });
    runner.addCommand(QStringLiteral("paint"), [this](const QString& arguments) { paint(arguments); });
    runner.addCommand(QStringLiteral("hint"), [this](const QString& arguments) { hint(arguments); });
    runner.addCommand(QStringLiteral("state"), [this](const QString& arguments) { state(arguments); });
    runner.addCommand(QStringLiteral("status"), [this](const QString&) { status(); });
    runner.addCommand(QStringLiteral("cursor"), [this](const QString& name) { cursor(name); });
    runner.addCommand(QStringLiteral("dialog"), [this](const QString&) { dialog(); });
    runner.addCommand(QStringLiteral("request"), [](const QString&) { request(); });
}

void InspectCommands::grid(const QString& arguments) const
{
    // Splitting on spaces means a grid name cannot contain a space.
    const QStringList words = arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        throw kv::AutomationError(QStringLiteral("grid needs a name"));
    // A count of 0 is accepted: "grid Orders 0" prints only the header line and the title line.
    int rowLimit = DefaultGridRows;
    if (words.size() > 1) {
        bool isNumber = false;
        rowLimit = words.at(1).toInt(&isNumber);
        if (!isNumber || rowLimit < 0)
            throw kv::AutomationError(QStringLiteral("grid %1: '%2' is no number of rows").arg(words.at(0), words.at(1)));
    }
    QAbstractItemView& view = gridNamed(words.at(0));
    // The header always reports all model rows. On a 50-row model, "grid Orders 2" prints "grid
    // Orders 50", the title, then rows 1 and 2.
    const int records = view.model()->rowCount();
    ShellOutput::line(QStringLiteral("grid %1 %2").arg(words.at(0)).arg(records));
    ShellOutput::line(QStringLiteral("title ") + cellTexts(titlesOf(view)));
    for (int row = 0; row < std::min(rowLimit, records); ++row)
        ShellOutput::line(QStringLiteral("row %1 ").arg(row + 1) + cellTexts(rowTextsOf(view, row)));
}

void InspectCommands::paint(const QString& arguments) const
{
    const QStringList words = arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        throw kv::AutomationError(QStringLiteral("paint needs a name"));
    const int rowLimit = numberArgument("paint", words, 1, DefaultGridRows, 0, QStringLiteral("number of rows"));
    QAbstractItemView& view = gridNamed(words.at(0));
    // Only a grid that declares CellLooks(int) can answer, because the model gives no colours to
    // fall back on.
    if (view.metaObject()->indexOfMethod("CellLooks(int)") < 0)
        throw kv::AutomationError(QStringLiteral("%1 does not tell its cell colours").arg(words.at(0)));
    const int records = std::min(rowLimit, view.model()->rowCount());
    for (int row = 0; row < records; ++row) {
        QVariantList looks;
        // Each list element is one cell's map, holding the background, text, bold and italic
        // entries that lookText reads.
        QMetaObject::invokeMethod(&view, "CellLooks", Q_RETURN_ARG(QVariantList, looks), Q_ARG(int, row));
        QStringList cells;
        for (const QVariant& look : std::as_const(looks))
            cells << lookText(look.toMap());
        ShellOutput::line(QStringLiteral("paint %1 ").arg(row + 1) + cells.join(QLatin1Char('\t')));
    }
}

// The mouse comes to rest on the record's row as a user's would: the grid is
// scrolled to it and the move is sent to its viewport, whose handlers set the hint.
void InspectCommands::hint(const QString& arguments) const
{
    const QStringList words = arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Exactly two words are required, so numberArgument's fallback is never used here. Its least
    // of 1 rejects record 0.
    if (words.size() != 2)
        throw kv::AutomationError(QStringLiteral("hint needs NAME RECORD"));
    const int record = numberArgument("hint", words, 1, 0, 1, QStringLiteral("record number"));
    QAbstractItemView& view = gridNamed(words.at(0));
    const QList<int> columns = visibleColumns(view);
    // Records count from 1, so record equal to rowCount is the last row, at model row record - 1.
    // A grid with no visible column has no cell for the mouse to rest on.
    if (record > view.model()->rowCount() || columns.isEmpty())
        throw kv::AutomationError(QStringLiteral("%1 has no record %2").arg(words.at(0)).arg(record));
    const QModelIndex index = view.model()->index(record - 1, columns.last());
    // Scrolling first puts the cell inside the viewport, so visualRect gives a point the
    // viewport's handlers can hit.
    view.scrollTo(index);
    const QPoint position = view.visualRect(index).center();
    // visualRect is in viewport coordinates, so the global position is mapped from the viewport,
    // not from the view.
    QMouseEvent move(QEvent::MouseMove, position, view.viewport()->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers the event synchronously, so the tooltip that the handlers set is already
    // there when the next line reads it.
    QCoreApplication::sendEvent(view.viewport(), &move);
    ShellOutput::line(QStringLiteral("hint ") + ShellOutput::escapeLineBreaks(view.toolTip()));
}

QAbstractItemView& InspectCommands::gridNamed(const QString& name) const
{
    // qobject_cast gives null both for a component that is not an item view and for no component
    // at all.
    auto* view = qobject_cast<QAbstractItemView*>(form_.component(name));
    if (!view || !view->model())
        throw kv::AutomationError(QStringLiteral("%1 is no grid").arg(name));
    return *view;
}

// cursor NAME -> "cursor NAME <record number> <field name>"; record 0 when the
// grid has no current cell.
void InspectCommands::cursor(const QString& name) const
{
    if (name.isEmpty())
        throw kv::AutomationError(QStringLiteral("cursor needs a name"));
    QAbstractItemView& view = gridNamed(name);
    // The model row is printed from 1: a current cell in row 0 gives record 1.
    const QModelIndex current = view.currentIndex();
    ShellOutput::line(QStringLiteral("cursor %1 %2 %3")
                          .arg(name)
                          .arg(current.isValid() ? current.row() + 1 : 0)
                          .arg(fieldNameOf(view, current)));
}

// dialog -> "dialog <class> <caption>" for the dialog on top, or "dialog none".
void InspectCommands::dialog() const
{
    const QWidget* top = form_.dialog();
    if (!top) {
        ShellOutput::line(QStringLiteral("dialog none"));
        return;
    }
    ShellOutput::line(QStringLiteral("dialog %1 %2")
                          .arg(DialogOnTop::className(*top), ShellOutput::escapeLineBreaks(top->windowTitle())));
}

void InspectCommands::state(const QString& name) const
{
    bool enabled = false;
    bool visible = false;
    bool checked = false;
    // A menu action with the name takes precedence over a widget with the same name.
    if (const QAction* action = form_.action(name)) {
        enabled = action->isEnabled();
        visible = action->isVisible();
        checked = action->isChecked();
    } else {
        QWidget* widget = form_.component(name);
        QWidget* window = widget->window();
        enabled = widget->isEnabled();
        // isVisibleTo(window) ignores whether the window itself is shown, so a component of a
        // hidden form still counts as visible. Only the window itself reports its real isVisible.
        visible = widget == window ? window->isVisible() : widget->isVisibleTo(window);
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            checked = button->isChecked();
    }
    ShellOutput::line(QStringLiteral("state %1 enabled=%2 visible=%3 checked=%4")
                          .arg(name, flag(enabled), flag(visible), flag(checked)));
}

void InspectCommands::status() const
{
    // The first QStatusBar found anywhere below the form is used. Only its direct QLabel children
    // count as panels, in child order.
    auto* bar = form_.form()->findChild<QStatusBar*>();
    if (!bar)
        throw kv::AutomationError(QStringLiteral("no status bar"));
    QStringList texts;
    for (const QLabel* panel : bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        texts.append(panel->text());
    ShellOutput::line(QStringLiteral("status ") + texts.join(QStringLiteral(" | ")));
}

void InspectCommands::request()
{
    // Reads the query server of this process, not the form, which is why the command needs no
    // instance.
    for (const QString& line : RequestLines::of(kv::server::QueryServer::lastRequest()))
        ShellOutput::line(line);
}

} // namespace kvshell
