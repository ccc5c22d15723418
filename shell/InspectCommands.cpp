/*
 * Answers the grid, state and status commands by reading Qt objects under the form that the shared
 * FormCommands resolves, and prints each answer as lines through ShellOutput. Every lookup goes
 * through FormCommands, so a missing form or component ends the command with its AutomationError.
 */
#include "InspectCommands.h"

#include "ShellOutput.h"
#include "platform/automation/AutomationError.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>

namespace kvshell {

namespace {

constexpr int DefaultGridRows = 20;

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QList<int> visibleColumns(const QAbstractItemView& view)
{
    // Only a QTableView can hide columns here; any other item view lists every model column.
    const auto* table = qobject_cast<const QTableView*>(&view);
    QList<int> columns;
    for (int column = 0; column < view.model()->columnCount(); ++column)
        if (!table || !table->isColumnHidden(column))
            columns.append(column);
    return columns;
}

// Line breaks inside a cell would split the output line.
QString cellText(const QVariant& value)
{
    return ShellOutput::escapeLineBreaks(value.toString());
}

} // namespace

void InspectCommands::registerInto(ScriptRunner& runner)
{
    runner.addCommand(QStringLiteral("grid"), [this](const QString& arguments) { grid(arguments); });
    runner.addCommand(QStringLiteral("state"), [this](const QString& arguments) { state(arguments); });
    runner.addCommand(QStringLiteral("status"), [this](const QString&) { status(); });
}

void InspectCommands::grid(const QString& arguments) const
{
    // "Orders 5" prints at most five rows and "Orders 0" prints only the header and titles; a
    // second word that is not a non-negative integer throws.
    const QStringList words = arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        throw kv::AutomationError(QStringLiteral("grid needs a name"));
    int rowLimit = DefaultGridRows;
    if (words.size() > 1) {
        bool isNumber = false;
        rowLimit = words.at(1).toInt(&isNumber);
        if (!isNumber || rowLimit < 0)
            throw kv::AutomationError(QStringLiteral("grid %1: '%2' is no number of rows").arg(words.at(0), words.at(1)));
    }
    // A component that is not an item view, or a view without a model, is "no grid".
    auto* view = qobject_cast<QAbstractItemView*>(form_.component(words.at(0)));
    if (!view || !view->model())
        throw kv::AutomationError(QStringLiteral("%1 is no grid").arg(words.at(0)));
    const QAbstractItemModel& model = *view->model();
    const QList<int> columns = visibleColumns(*view);
    // The header reports the model's full row count, even when fewer rows follow.
    ShellOutput::line(QStringLiteral("grid %1 %2").arg(words.at(0)).arg(model.rowCount()));
    QStringList titles;
    for (int column : columns)
        titles.append(cellText(model.headerData(column, Qt::Horizontal, Qt::DisplayRole)));
    ShellOutput::line(QStringLiteral("title ") + titles.join(QLatin1Char('\t')));
    for (int row = 0; row < std::min(rowLimit, model.rowCount()); ++row) {
        QStringList texts;
        for (int column : columns)
            texts.append(cellText(model.data(model.index(row, column), Qt::DisplayRole)));
        // Rows are numbered from 1 and list visible columns in model order.
        ShellOutput::line(QStringLiteral("row %1 ").arg(row + 1) + texts.join(QLatin1Char('\t')));
    }
}

void InspectCommands::state(const QString& name) const
{
    QWidget* form = form_.form();
    bool enabled = false;
    bool visible = false;
    bool checked = false;
    // Actions are looked up before widgets, in the same order click uses.
    if (auto* action = form->findChild<QAction*>(name)) {
        enabled = action->isEnabled();
        visible = action->isVisible();
        checked = action->isChecked();
    } else {
        QWidget* widget = form_.component(name);
        enabled = widget->isEnabled();
        // isVisibleTo ignores whether the form itself is on screen; only the form's own line
        // reports its real visibility.
        visible = widget == form ? form->isVisible() : widget->isVisibleTo(form);
        // Only buttons have a checked state here; other widgets report 0.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            checked = button->isChecked();
    }
    ShellOutput::line(QStringLiteral("state %1 enabled=%2 visible=%3 checked=%4")
                          .arg(name, flag(enabled), flag(visible), flag(checked)));
}

void InspectCommands::status() const
{
    auto* bar = form_.form()->findChild<QStatusBar*>();
    if (!bar)
        throw kv::AutomationError(QStringLiteral("no status bar"));
    QStringList texts;
    // Only labels that are direct children of the bar count, in child order; labels nested deeper
    // are left out.
    for (const QLabel* panel : bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        texts.append(panel->text());
    ShellOutput::line(QStringLiteral("status ") + texts.join(QStringLiteral(" | ")));
}

} // namespace kvshell
