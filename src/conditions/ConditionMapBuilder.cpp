/*
 * Turns a query form's condition map into WHERE text from its controls' current values. The map is
 * '|'-separated items of "control:column;value,value". BuildCondition parses them, finds each
 * control by name anywhere under the form, and asks a helper for the control's kind to give its
 * part. Select panels go through ConditionText's range and list builders, which add "Where " and "
 * and ", while other controls are joined with " AND ". The leading "Where" is stripped at the end.
 */
#include "conditions/ConditionMapBuilder.h"

#include "conditions/ConditionText.h"
#include "conditions/TSelectPanel.h"
#include "framework/data/DatePartTextFormat.h"
#include "framework/data/DateTextFormat.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace kv {

namespace {

struct MapItem {
    QString control;
    QString column;
    QStringList values;
};

// "chkA: MB004;Y,N" parses to control "chkA", column "MB004" and values Y and N. An item without a
// colon leaves control and column empty, and parseMap then drops it.
MapItem parseItem(const QString& item)
{
    MapItem parsed;
    const qsizetype colon = item.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return parsed;
    parsed.control = item.left(colon).trimmed();
    QString rest = item.mid(colon + 1);
    const qsizetype semicolon = rest.indexOf(QLatin1Char(';'));
    if (semicolon >= 0) {
        parsed.values = rest.mid(semicolon + 1).split(QLatin1Char(','));
        rest = rest.left(semicolon);
    }
    parsed.column = rest.trimmed();
    return parsed;
}

QList<MapItem> parseMap(const QString& map)
{
    QList<MapItem> items;
    for (const QString& text : map.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        MapItem item = parseItem(text);
        if (!item.control.isEmpty() && !item.column.isEmpty())
            items << item;
    }
    return items;
}

bool isAll(const QString& value)
{
    return value.trimmed().compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0;
}

QString equalsCondition(const QString& column, const QString& value)
{
    return column + QLatin1Char('=') + quotedSqlText(value);
}

// The value of a choice: empty when it is missing or means "all".
QString chosenValue(const QStringList& values, int position)
{
    if (position < 0 || position >= values.size() || isAll(values.at(position)))
        return {};
    return values.at(position);
}

QString checkBoxCondition(const QAbstractButton& box, const MapItem& item)
{
    // With no values, or with "ALL" as the ticked value, the box adds nothing in either state.
    // Otherwise ticked picks value 0 and unticked picks value 1, so "Y,ALL" filters only when
    // ticked.
    if (item.values.isEmpty() || isAll(item.values.first()))
        return {};
    const QString value = chosenValue(item.values, box.isChecked() ? 0 : 1);
    return value.isEmpty() ? QString() : equalsCondition(item.column, value);
}

QString comboCondition(const QComboBox& combo, const MapItem& item)
{
    // An unselected combo has index -1, and chosenValue returns empty for it and for any position
    // past the values.
    const QString value = chosenValue(item.values, combo.currentIndex());
    return value.isEmpty() ? QString() : equalsCondition(item.column, value);
}

// A masked edit with nothing typed shows only its literals.
bool holdsNoValue(const QLineEdit& edit)
{
    if (edit.inputMask().isEmpty())
        return edit.text().isEmpty();
    // With a mask, any letter or digit counts as typed, so a text of only mask literals and blanks
    // holds no value.
    for (const QChar c : edit.text()) {
        if (c.isLetterOrNumber())
            return false;
    }
    return true;
}

QString editCondition(const QLineEdit& edit, const MapItem& item, const PageConditionInput& input)
{
    if (holdsNoValue(edit))
        return {};
    QString value = edit.text();
    // A date control's text is converted to its stored form; an entry that does not convert gives
    // no condition rather than comparing the raw text.
    if (input.dateControls.contains(edit.objectName(), Qt::CaseInsensitive)) {
        value = dateEntryToStored(value, input.dateSettings);
        if (value.isEmpty())
            return {};
    }
    return equalsCondition(item.column, value);
}

QString storedRangeText(const TSelectPanel& panel, const QString& text, const DateTextSettings& settings)
{
    switch (panel.ValueType()) {
    case vt_Date: return dateEntryToStored(text, settings);
    case vt_OtherMask: return yearMonthEntryToStored(text, settings);
    default: return text;
    }
}

void addPanelCondition(QString& result, const TSelectPanel& panel, const MapItem& item,
                       const PageConditionInput& input)
{
    QString part;
    if (!panel.IsRangeInput()) {
        // Element 0 is an empty placeholder because AddInListCondition reads arrays from index 1.
        // The range below likewise puts FROM and TO at 1 and 2 and passes oneBased.
        std::vector<Variant> captions{Variant()};
        for (const QString& caption : panel.Items())
            captions.emplace_back(caption);
        AddInListCondition(result, item.column, Variant::arrayOf(captions), part);
        return;
    }
    const Variant range = Variant::arrayOf({Variant(), storedRangeText(panel, panel.FromText(), input.dateSettings),
                                            storedRangeText(panel, panel.ToText(), input.dateSettings)});
    AddRangeCondition(result, item.column, range, part, true, int(RangeMode::Text));
}

QString plainControlCondition(const QWidget& control, const MapItem& item, const PageConditionInput& input)
{
    if (const auto* box = qobject_cast<const QAbstractButton*>(&control); box && box->isCheckable())
        return checkBoxCondition(*box, item);
    if (const auto* combo = qobject_cast<const QComboBox*>(&control))
        return comboCondition(*combo, item);
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control))
        return editCondition(*edit, item, input);
    return {};
}

void joinWithAnd(QString& result, const QString& condition)
{
    if (condition.isEmpty())
        return;
    if (!result.isEmpty())
        result += QStringLiteral(" AND ");
    result += condition;
}

// Only the "Where" a range or list builder put at the start is removed: a
// "Where" inside a typed value is part of that value.
QString withoutLeadingWhere(const QString& text)
{
    static const QString where = QStringLiteral("Where");
    return text.startsWith(where) ? text.mid(where.size()) : text;
}

} // namespace

QWidget* ConditionMapBuilder::findControl(const QWidget& form, const QString& name)
{
    // findChildren searches every level under the form, so when two controls differ only in case,
    // the first in its order wins.
    for (QWidget* child : form.findChildren<QWidget*>()) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

QString ConditionMapBuilder::BuildCondition(const QWidget& form, const PageConditionInput& input) const
{
    QString result;
    for (const MapItem& item : parseMap(input.conditionMap)) {
        const QWidget* control = findControl(form, item.control);
        if (!control)
            continue;
        // A panel adds its part through ConditionText, which writes "Where " before a first part
        // and " and " otherwise, so after a plain condition it joins with " and ".
        if (const auto* panel = qobject_cast<const TSelectPanel*>(control))
            addPanelCondition(result, *panel, item, input);
        else
            joinWithAnd(result, plainControlCondition(*control, item, input));
    }
    // Only the word is removed, so the answer keeps the blank that followed it: "Where  (MB001 IN
    // ('A'))" becomes " (MB001 IN ('A'))".
    return withoutLeadingWhere(result);
}

} // namespace kv
