// TColorComponent and TColorComponents: the controls a program's colour
// conditions colour, read from the program's definition document, and the
// colouring itself.
//
// The document ("<colormanager><head><component name=... enable="Y"><condition
// value=... colorx=... bkcolor=... msg=.../>...") names, per section, the
// components that are coloured: a grid (its rows are coloured) or any control
// with a colour and a font (it shows the current record's colour). Components
// with enable other than "Y" are left out. In the "body" section every component
// but "gdBody1" stands for a column of the grid "gdBody1". A blank document (the
// program has none) colours nothing; one that does not parse raises
// kv::AutomationError "颜色管理xml格式错误".
//
// Colouring reads the styling data set (one styling text per component, a field
// named like the component, see ColorStyling.h): PaintCell colours one grid cell
// of the record with the given key values, ApplyRecord colours the single
// controls by the styling record the data set stands on. Missing records, fields
// or entries leave the default look; an unreadable entry of one component never
// stops the others.
//
// The collection knows the form to find controls by name (a control that is not
// there is left out) and never owns them. User-interface thread only.
#pragma once

#include "output/TColorConditions.h"
#include "platform/automation/Variant.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>
#include <vector>

class TClientDataSet;
class TField;
class TwwDBGrid;

struct TColorComponent {
    QPointer<QWidget> Control;
    QString Name;
    QString ColumnName;            // a column of a body grid; "" for a whole control
    TColorConditions Conditions;
    QFont InitialFont;
    QColor InitialFontColor;
    QColor InitialColor;
    bool InitialLookSaved = false;

    bool IsGrid() const;
};

class TColorComponents {
public:
    // Reads `section` ("head" for the head form) of the definition `document`.
    TColorComponents(QWidget* form, const QString& section, const QString& document, const QString& keyFields);

    int Count() const { return int(items_.size()); }
    TColorComponent& Items(int index) { return items_.at(std::size_t(index)); }
    const QString& KeyFields() const { return keyFields_; }

    TColorComponent* Find(const QString& controlName, const QString& columnName = {});
    TColorComponent* FindByColumn(const QString& columnName);

    // For every component that is not a grid: its font, text colour and colour.
    void SaveInitialLook();
    // Puts the saved look of every component that is not a grid back.
    void RestoreInitialLook();

    // Colours one cell of `grid` for the record whose key values are `keyValues`
    // (one value, or an array in the order of the key fields).
    void PaintCell(TwwDBGrid& grid, TField& field, const kv::Variant& keyValues, TClientDataSet& styling,
                   QColor& background, QColor& text, QFont& font);
    // The "msg" entry of the grid's styling text for the record with `keyValues`.
    QString RowHint(const QString& gridName, const kv::Variant& keyValues, TClientDataSet& styling);
    // Colours the single controls by the styling record `styling` stands on.
    void ApplyRecord(TClientDataSet& styling);

    // The switched-off conditions of every component, "NAME:2,3;NAME2:1", for the
    // server that evaluates them; "" when all are on.
    QString SwitchedOff() const;

private:
    void Read(QWidget* form, const QString& section, const QString& document);
    bool LocateStyling(const kv::Variant& keyValues, TClientDataSet& styling) const;
    void ApplyToControl(TColorComponent& component, const QString& stylingText);

    std::vector<TColorComponent> items_;
    QString keyFields_;
};
