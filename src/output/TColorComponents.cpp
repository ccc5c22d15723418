/*
 * Reads the coloured components of one section of the definition XML and colours them. Read builds
 * one TColorComponent per enabled component element and looks up its control on the form by name.
 * In the "body" section, every other name becomes a column of gdBody1. ApplyRecord first puts back
 * the look SaveInitialLook saved, then applies each non-grid control's styling text. Grids are
 * coloured cell by cell through PaintCell, and RowHint gives their row messages; both first locate
 * the styling record by the key fields. Without SaveInitialLook, InitialColor stays invalid, so no
 * control ever takes a background.
 */
#include "output/TColorComponents.h"

#include "controls/TwwDBGrid.h"
#include "output/ColorStyling.h"
#include "platform/automation/AutomationError.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/ui/PropertyAccess.h"

#include <QPalette>
#include <QStringList>
#include <pugixml.hpp>

namespace cs = kv::colorstyling;

namespace {

constexpr const char* BodyGridName = "gdBody1";

// A missing attribute yields an empty string, because pugixml gives an empty value for an absent
// attribute.
QString attributeOf(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

QString fieldText(TClientDataSet& dataSet, const QString& fieldName)
{
    // A field the data set lacks yields an empty text, which callers treat as no styling at all.
    TField* field = dataSet.FindField(fieldName);
    return field ? field->AsString() : QString();
}

// The absent colour is returned both when the control has no such property and when the property
// holds no valid QColor.
QColor colorProperty(QWidget& control, const QString& name, const QColor& absent)
{
    if (!kv::PropertyAccess::hasProperty(&control, name))
        return absent;
    const QColor color = kv::PropertyAccess::getProperty(&control, name).value<QColor>();
    return color.isValid() ? color : absent;
}

void setColorProperty(QWidget& control, const QString& name, const QColor& color)
{
    kv::PropertyAccess::setProperty(&control, name, color);
}

} // namespace

// Only a TwwDBGrid counts; a null or destroyed control is not a grid, since qobject_cast of a null
// pointer is null.
bool TColorComponent::IsGrid() const
{
    return qobject_cast<TwwDBGrid*>(Control.data()) != nullptr;
}

TColorComponents::TColorComponents(QWidget* form, const QString& section, const QString& document,
                                   const QString& keyFields)
    : keyFields_(keyFields)
{
    Read(form, section, document);
}

void TColorComponents::Read(QWidget* form, const QString& section, const QString& document)
{
    // A program without a definition has nothing coloured.
    if (document.trimmed().isEmpty())
        return;
    pugi::xml_document xml;
    const QByteArray text = document.toUtf8();
    // The UTF-8 bytes are passed with their size, so pugixml parses exactly the document text.
    if (!xml.load_buffer(text.constData(), std::size_t(text.size())))
        throw kv::AutomationError(QStringLiteral("颜色管理xml格式错误"));
    pugi::xpath_variable_set variables;
    // Only components whose enable attribute equals "Y" are selected; enable="N" or a missing
    // attribute leaves a component out.
    variables.set("enabled", "Y");
    const QByteArray query = QStringLiteral("//colormanager/%1/component[@enable=$enabled]").arg(section).toUtf8();
    pugi::xpath_node_set nodes;
    try {
        nodes = xml.select_nodes(pugi::xpath_query(query.constData(), &variables));
    } catch (const pugi::xpath_exception&) {
        // A section name that is no element name names no components.
        return;
    }
    const bool body = section == QLatin1String("body");
    for (const pugi::xpath_node& node : nodes) {
        TColorComponent component;
        component.Name = attributeOf(node.node(), "name");
        QString controlName = component.Name;
        // Example: in "body", a component "Qty" gets the control gdBody1 and ColumnName "Qty",
        // while "gdBody1" keeps its own name and an empty ColumnName. In other sections the name
        // is the control's name.
        if (body && component.Name != QLatin1String(BodyGridName)) {
            controlName = QLatin1String(BodyGridName);
            component.ColumnName = component.Name;
        }
        // A control that is not found, or a null form, leaves Control null; the component is still
        // kept together with its conditions.
        component.Control = form ? form->findChild<QWidget*>(controlName) : nullptr;
        // Conditions keep document order, and SwitchedOff numbers them in that order from 1.
        for (const pugi::xml_node& condition : node.node().children("condition")) {
            TColorCondition& item = component.Conditions.Add();
            item.value = attributeOf(condition, "value");
            item.colorx = attributeOf(condition, "colorx");
            item.bkcolor = attributeOf(condition, "bkcolor");
            item.msg = attributeOf(condition, "msg");
        }
        items_.push_back(std::move(component));
    }
}

TColorComponent* TColorComponents::Find(const QString& controlName, const QString& columnName)
{
    // Matching uses the control's object name, so all body columns match "gdBody1" and are told
    // apart by ColumnName, compared with case. A component without a control never matches.
    for (TColorComponent& component : items_)
        if (component.Control && component.Control->objectName() == controlName && component.ColumnName == columnName)
            return &component;
    return nullptr;
}

TColorComponent* TColorComponents::FindByColumn(const QString& columnName)
{
    // Unlike Find, this compares without case, and whole-control components (empty ColumnName)
    // never match.
    for (TColorComponent& component : items_)
        if (!component.ColumnName.isEmpty() && component.ColumnName.compare(columnName, Qt::CaseInsensitive) == 0)
            return &component;
    return nullptr;
}

void TColorComponents::SaveInitialLook()
{
    for (TColorComponent& component : items_) {
        // Grids are skipped because their look is set cell by cell in PaintCell, not on the
        // widget.
        if (!component.Control || component.IsGrid())
            continue;
        QWidget& control = *component.Control;
        component.InitialFont = control.font();
        // A control without these properties is recorded as black text on white, and
        // ApplyToControl later counts white as a window colour.
        component.InitialFontColor = colorProperty(control, QStringLiteral("Font.Color"), Qt::black);
        component.InitialColor = colorProperty(control, QStringLiteral("Color"), Qt::white);
        component.InitialLookSaved = true;
    }
}

void TColorComponents::RestoreInitialLook()
{
    for (TColorComponent& component : items_) {
        if (!component.Control || component.IsGrid() || !component.InitialLookSaved)
            continue;
        QWidget& control = *component.Control;
        QFont font = control.font();
        // Only bold and italic are put back, because ApplyToControl changes no other font
        // attribute; family and size stay as the control has them now.
        font.setBold(component.InitialFont.bold());
        font.setItalic(component.InitialFont.italic());
        control.setFont(font);
        setColorProperty(control, QStringLiteral("Font.Color"), component.InitialFontColor);
        setColorProperty(control, QStringLiteral("Color"), component.InitialColor);
    }
}

bool TColorComponents::LocateStyling(const kv::Variant& keyValues, TClientDataSet& styling) const
{
    // With no active styling data or no key fields, no record can be found.
    if (!styling.Active() || keyFields_.trimmed().isEmpty())
        return false;
    QString columns = keyFields_;
    // Example: key fields "BillNo,Line" are passed to Locate as "BillNo;Line".
    columns.replace(QLatin1Char(','), QLatin1Char(';'));
    return styling.Locate(columns, keyValues);
}

void TColorComponents::PaintCell(TwwDBGrid& grid, TField& field, const kv::Variant& keyValues,
                                 TClientDataSet& styling, QColor& background, QColor& text, QFont& font)
{
    bool located = false;
    bool tried = false;
    // A column component colours only its own column. The whole-grid component (empty ColumnName)
    // colours the other columns from the styling field named like the grid.
    for (const TColorComponent& component : items_) {
        if (component.Control != &grid)
            continue;
        try {
            QString stylingField;
            if (!component.ColumnName.isEmpty()) {
                if (component.ColumnName.compare(field.FieldName(), Qt::CaseInsensitive) != 0)
                    continue;
                stylingField = component.ColumnName;
            } else {
                if (FindByColumn(field.FieldName()) || !styling.FindField(component.Name))
                    continue;
                stylingField = component.Name;
            }
            // The record is located once per cell, and only after some component applies. If
            // LocateStyling throws, tried stays false, so the next component tries again.
            if (!tried) {
                located = LocateStyling(keyValues, styling);
                tried = true;
            }
            // A record that cannot be located leaves background, text and font as the caller
            // passed them.
            if (!located)
                return;
            const QString stylingText = fieldText(styling, stylingField);
            // An empty styling text leaves this cell as it is.
            if (!stylingText.isEmpty())
                cs::styleCell(stylingText, background, text, font);
        } catch (const std::exception&) {
            // This component's entry cannot be read: the next one may still colour the cell.
        }
    }
}

QString TColorComponents::RowHint(const QString& gridName, const kv::Variant& keyValues, TClientDataSet& styling)
{
    // The grid's styling field is named like the grid; without that field or a matching record,
    // the hint is empty.
    if (!styling.FindField(gridName) || !LocateStyling(keyValues, styling))
        return {};
    return cs::entry(fieldText(styling, gridName), QStringLiteral("msg"));
}

void TColorComponents::ApplyRecord(TClientDataSet& styling)
{
    // Restoring first undoes the previous record's colouring, so a control with no field in the
    // styling data goes back to its initial look.
    RestoreInitialLook();
    for (TColorComponent& component : items_) {
        if (!component.Control || component.IsGrid() || !styling.FindField(component.Name))
            continue;
        ApplyToControl(component, fieldText(styling, component.Name));
    }
}

void TColorComponents::ApplyToControl(TColorComponent& component, const QString& stylingText)
{
    QWidget& control = *component.Control;
    // Bold and italic start off, so only this text's entries set them; a previous record's bold
    // does not carry over.
    QFont font = control.font();
    font.setBold(false);
    font.setItalic(false);
    const QString bkcolor = cs::entry(stylingText, QStringLiteral("bkcolor"));
    const QString colorx = cs::entry(stylingText, QStringLiteral("colorx"));
    const std::optional<QColor> background = cs::colorOf(bkcolor);
    const std::optional<QColor> fontColor = cs::colorOf(colorx);
    // An entry that is present but yields no colour drops all styling from this text. An empty
    // entry is no error; it only leaves that colour unset.
    if ((!bkcolor.isEmpty() && !background) || (!colorx.isEmpty() && !fontColor)) {
        // An unreadable entry keeps the control as it was before colouring, so
        // its value stays readable.
        control.setFont(font);
        return;
    }
    // Only a control in a window colour takes a background: one in the button
    // face colour (a label, a panel) keeps its own.
    const QPalette palette = control.palette();
    const QColor initial = component.InitialColor;
    // This uses the saved initial colour, not the control's current colour.
    const bool windowColoured = initial == QColor(Qt::white) || initial == palette.color(QPalette::Base)
                                || initial == palette.color(QPalette::HighlightedText);
    if (background && windowColoured)
        setColorProperty(control, QStringLiteral("Color"), *background);
    if (fontColor) {
        // The colour read back is the one shown after any background set above. A text colour with
        // the same RGB, such as red on red, is replaced by its complement so the value stays
        // visible.
        const QColor shown = colorProperty(control, QStringLiteral("Color"), Qt::white);
        setColorProperty(control, QStringLiteral("Font.Color"),
                         fontColor->rgb() == shown.rgb() ? cs::complementOf(*fontColor) : *fontColor);
    }
    // Only an entry of exactly "Y" turns bold or italic on.
    if (cs::entry(stylingText, QStringLiteral("bold")) == QLatin1String("Y"))
        font.setBold(true);
    if (cs::entry(stylingText, QStringLiteral("italic")) == QLatin1String("Y"))
        font.setItalic(true);
    control.setFont(font);
}

QString TColorComponents::SwitchedOff() const
{
    // Example: conditions 2 and 3 of "edtQty" switched off give the entry "edtQty:2,3". Components
    // with all conditions on add nothing.
    QStringList entries;
    for (const TColorComponent& component : items_) {
        const QString numbers = component.Conditions.SwitchedOff();
        if (!numbers.isEmpty())
            entries << component.Name + QLatin1Char(':') + numbers;
    }
    return entries.join(QLatin1Char(';'));
}
