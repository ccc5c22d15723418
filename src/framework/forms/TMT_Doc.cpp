/*
 * Holds a form-format XML document, parsed with pugixml from text or fetched from an application
 * server, and applies its settings to a form's controls and to a grid's field order. LoadText sets
 * both document_ and components_, and every other method reads them; the constructors load the
 * empty document first, so both members exist before anything else runs. ApplyToForm and
 * SetProperty work in two steps: PlanSetting and PlanParent turn each setting into Change closures
 * and throw FormatDocumentError through refuse when a value is bad, and the closures run only
 * after planning has finished. ApplyToDataSet reorders data-set fields by the Index settings of
 * the Field elements under one Component.
 */
#include "framework/forms/TMT_Doc.h"

#include "environment/AlertLog.h"
#include "environment/TCodeConverter.h"
#include "framework/forms/GridDataSource.h"
#include "framework/forms/TKVForm.h"
#include "framework/rules/FormatDocumentError.h"
#include "platform/automation/Variant.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/dataset/TDataSource.h"
#include "platform/ui/PropertyAccess.h"
#include "platform/ui/PropertyAdapters.h"

#include <QColor>
#include <QLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>
#include <optional>
#include <sstream>

using kv::FormatDocumentError;
using kv::PropertyAccess;

namespace {

// Each Component element under Components names one control by its ID attribute; Field elements
// inside a Component name data-set fields by the same attribute.
const char* const ComponentsTag = "Components";
const char* const ComponentTag = "Component";
const char* const FieldTag = "Field";
const char* const IdAttribute = "ID";

// The document is always parsed and saved as UTF-8, so node names and texts from pugixml are read
// as UTF-8.
QString textOf(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

enum class ValueKind { Integer, Text, Boolean, Colour, Other };

// The kind is taken from the property's current value, so the type the property has now decides
// how the setting text is converted; any other type, such as double, is Other.
ValueKind kindOf(const QVariant& current)
{
    switch (current.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return ValueKind::Integer;
    case QMetaType::QString:
    case QMetaType::QChar:
        return ValueKind::Text;
    case QMetaType::Bool:
        return ValueKind::Boolean;
    case QMetaType::QColor:
        return ValueKind::Colour;
    default:
        return ValueKind::Other;
    }
}

// "N", "FALSE" and "0" (any case) are false; every other text is true.
bool booleanSetting(const QString& value)
{
    // The value is upper-cased before the lookup, so "false" and "n" also count as false, while
    // "no" becomes "NO", is not in the list, and counts as true.
    static const QStringList falseWords{QStringLiteral("N"), QStringLiteral("FALSE"), QStringLiteral("0")};
    return !falseWords.contains(value.toUpper());
}

// A whole number written in decimal or, with a leading "$", in hexadecimal.
std::optional<qlonglong> integerSetting(const QString& value)
{
    // Surrounding blanks are trimmed first. For example, " 12 " gives 12, "$1F" is read as hex
    // "1F" and gives 31, and "12a" fails and gives nullopt.
    const QString text = value.trimmed();
    bool ok = false;
    const qlonglong number = text.startsWith(QLatin1Char('$')) ? text.mid(1).toLongLong(&ok, 16) : text.toLongLong(&ok, 10);
    return ok ? std::optional<qlonglong>(number) : std::nullopt;
}

QString nameOf(const QObject* component)
{
    return component->objectName();
}

// The error text reads "Form format setting <where>.<name>: <detail>"; callers rely on this
// function never returning.
[[noreturn]] void refuse(const QString& where, const QString& name, const QString& detail)
{
    throw FormatDocumentError(QStringLiteral("Form format setting %1.%2: %3").arg(where, name, detail));
}

// A setting of an element: its attribute of that name, else its child element's text.
QString settingOf(pugi::xml_node element, const char* name)
{
    // An attribute wins over a child element of the same name; with neither, pugixml yields an
    // empty text, so the result is an empty QString.
    if (pugi::xml_attribute attribute = element.attribute(name))
        return textOf(attribute.value());
    return textOf(element.child(name).text().get());
}

pugi::xml_node findChildById(pugi::xml_node parent, const QString& tag, const QString& id)
{
    // The tag is spliced into the XPath text, so it must match the element-name pattern first. The
    // ID is passed as the XPath variable $id, so its characters are only compared, never parsed as
    // part of the query.
    static const QRegularExpression elementName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$"));
    if (!elementName.match(tag).hasMatch())
        throw FormatDocumentError(QStringLiteral("Form format: \"%1\" is not an element name").arg(tag));
    // The tag check runs before the null-parent check, so a bad tag throws even when there is
    // nothing to search.
    if (!parent)
        return {};
    pugi::xpath_variable_set variables;
    variables.set("id", id.toUtf8().constData());
    const pugi::xpath_query query((tag + QStringLiteral("[@ID=$id]")).toUtf8().constData(), &variables);
    // select_node returns the first match in document order, so the first of two elements with the
    // same ID is the one used.
    return parent.select_node(query).node();
}

// The form a component sits on: its nearest framework form, else its window.
QWidget* formOf(QObject* component)
{
    // Walks up the parent chain to the nearest TKVForm. If there is none, a widget falls back to
    // its top-level window, and a non-widget gives nullptr.
    for (QObject* object = component; object; object = object->parent()) {
        if (auto* form = qobject_cast<TKVForm*>(object))
            return form;
    }
    auto* widget = qobject_cast<QWidget*>(component);
    return widget ? widget->window() : nullptr;
}

QWidget* pageNamed(QTabWidget* pages, const QString& value)
{
    // Object names are tried before tab captions, so a page whose object name equals another
    // page's caption is the one found.
    for (int index = 0; index < pages->count(); ++index) {
        if (pages->widget(index)->objectName() == value)
            return pages->widget(index);
    }
    for (int index = 0; index < pages->count(); ++index) {
        if (pages->tabText(index) == value)
            return pages->widget(index);
    }
    return nullptr;
}

// Moves a control onto another parent: into its layout when it has one, else at the
// same position; a control that was shown stays shown.
void moveControl(QWidget* control, QWidget* target)
{
    // A control already on the target is left where it is, with its position and layout place
    // unchanged.
    if (control->parentWidget() == target)
        return;
    // Visibility is read before reparenting and restored afterwards, because reparenting can leave
    // a widget hidden.
    const bool shown = !control->isHidden();
    // Taken before the move so a target without a layout gets the control at the same coordinates,
    // now relative to the new parent.
    const QPoint position = control->pos();
    if (QLayout* layout = target->layout()) {
        layout->addWidget(control);
    } else {
        control->setParent(target);
        control->move(position);
    }
    control->setVisible(shown);
}

} // namespace

// The converter may be null; ToDisplay then passes texts through unchanged.
TMT_Doc::TMT_Doc(const TCodeConverter* converter)
    : converter_(converter)
{
    LoadText(EmptyText());
}

// The delegated constructor loads the empty document first; if the given text does not parse, the
// exception leaves this constructor.
TMT_Doc::TMT_Doc(const QString& text, const TCodeConverter* converter)
    : TMT_Doc(converter)
{
    LoadText(text);
}

TMT_Doc::~TMT_Doc() = default;

QString TMT_Doc::EmptyText()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
                          "<!-- Form format: settings that re-arrange a screen -->\n"
                          "<MT_User CompanyID=\"\" ProgID=\"\"><Components/></MT_User>\n");
}

void TMT_Doc::LoadText(const QString& text)
{
    // The new document is built completely before any member is replaced, so a parse failure
    // throws and keeps the previous document_ and components_.
    auto document = std::make_unique<pugi::xml_document>();
    const QByteArray utf8 = text.toUtf8();
    const pugi::xml_parse_result result =
        document->load_buffer(utf8.constData(), std::size_t(utf8.size()),
                              pugi::parse_default | pugi::parse_declaration | pugi::parse_comments, pugi::encoding_utf8);
    if (!result) {
        throw FormatDocumentError(QStringLiteral("Form format document does not parse: %1 at offset %2")
                                      .arg(textOf(result.description()))
                                      .arg(result.offset));
    }
    pugi::xml_node root = document->document_element();
    pugi::xml_node components = root.child(ComponentsTag);
    // A root without a Components element gets an empty one appended, so later lookups have a node
    // to search and add to.
    if (!components)
        components = root.append_child(ComponentsTag);
    document_ = std::move(document);
    components_ = components;
}

QString TMT_Doc::XmlText() const
{
    std::ostringstream stream;
    // Saved as UTF-8 with two-space indentation, which fromStdString reads back as UTF-8.
    document_->save(stream, "  ", pugi::format_default, pugi::encoding_utf8);
    return QString::fromStdString(stream.str());
}

pugi::xml_node TMT_Doc::FindElement(pugi::xml_node parent, const QString& tag, const QString& id, bool create)
{
    pugi::xml_node found = findChildById(parent, tag, id);
    // A new element is appended only when none is found, create is set and the parent exists; a
    // bad tag still throws inside findChildById.
    if (found || !create || !parent)
        return found;
    pugi::xml_node element = parent.append_child(tag.toUtf8().constData());
    element.append_attribute(IdAttribute).set_value(id.toUtf8().constData());
    return element;
}

pugi::xml_node TMT_Doc::DocumentElement() const
{
    return document_->document_element();
}

QString TMT_Doc::ComponentSetting(const QString& componentId, const QString& name) const
{
    const pugi::xml_node component = findChildById(components_, QLatin1String(ComponentTag), componentId);
    // An unknown component ID gives an empty QString, just as a missing setting does.
    return component ? settingOf(component, name.toUtf8().constData()) : QString();
}

QString TMT_Doc::ToDisplay(const QString& text) const
{
    return converter_ ? converter_->ToDisplayText(text) : text;
}

// Nothing changes on the form until every setting has been planned, so a refused value throws
// before any control is touched. An empty ID, or an ID matching nothing, is reported as "no such
// control". An ID equal to the form's object name targets the form itself, and findChild searches
// recursively and takes the first match.
TFormatApplyReport TMT_Doc::ApplyToForm(QWidget* form)
{
    TFormatApplyReport report;
    QList<QList<Change>> planned;
    for (pugi::xml_node element : components_.children(ComponentTag)) {
        const QString id = textOf(element.attribute(IdAttribute).value());
        QObject* target = nullptr;
        if (!id.isEmpty())
            target = id == form->objectName() ? form : form->findChild<QObject*>(id);
        if (!target) {
            report.skipped.append(QStringLiteral("%1: no such control").arg(id));
            continue;
        }
        for (pugi::xml_node setting : element.children()) {
            if (setting.type() != pugi::node_element)
                continue;
            const QString name = textOf(setting.name());
            // The setting text passes ToDisplay before it is converted. A setting that plans no
            // change is reported as having no such property.
            QList<Change> changes = PlanSetting(form, target, name, ToDisplay(textOf(setting.text().get())));
            if (changes.isEmpty())
                report.skipped.append(QStringLiteral("%1.%2: no such property").arg(id, name));
            else
                planned.append(changes);
        }
    }
    for (const QList<Change>& changes : planned) {
        bool applied = true;
        // change() is called before the &&, so every change of a setting runs even after one has
        // failed.
        for (const Change& change : changes)
            applied = change() && applied;
        // Counts settings, not changes. For example, three planned settings where one change finds
        // its control deleted give applied = 2.
        report.applied += applied ? 1 : 0;
    }
    return report;
}

bool TMT_Doc::SetProperty(QObject* component, const QString& name, const QString& value)
{
    // Planned and run at once against the component's own form; a setting that plans nothing
    // answers false, and a refused value throws to the caller.
    const QList<Change> changes = PlanSetting(formOf(component), component, name, value);
    bool applied = !changes.isEmpty();
    for (const Change& change : changes)
        applied = change() && applied;
    return applied;
}

QList<TMT_Doc::Change> TMT_Doc::PlanSetting(QWidget* form, QObject* component, const QString& name,
                                            const QString& value) const
{
    QList<Change> changes;
    // Each change holds a QPointer, so one run after the component is deleted returns false
    // instead of touching it.
    QPointer<QObject> target(component);
    const auto setTo = [target](const QString& property, const QVariant& typed) -> Change {
        return [target, property, typed] { return target && PropertyAccess::setProperty(target, property, typed); };
    };

    // First by the type of the property of that name.
    if (PropertyAccess::hasProperty(component, name)) {
        switch (kindOf(PropertyAccess::getProperty(component, name))) {
        case ValueKind::Integer: {
            const auto number = integerSetting(value);
            if (!number)
                refuse(nameOf(component), name, QStringLiteral("\"%1\" is not an integer").arg(value));
            // For example, "$FF" is stored as 255.
            changes.append(setTo(name, *number));
            break;
        }
        case ValueKind::Text:
            changes.append(setTo(name, value));
            break;
        case ValueKind::Boolean:
            changes.append(setTo(name, booleanSetting(value)));
            break;
        case ValueKind::Colour: {
            const QColor colour = kv::colorFromValue(value);
            if (!colour.isValid())
                refuse(nameOf(component), name, QStringLiteral("\"%1\" is not a colour").arg(value));
            changes.append(setTo(name, colour));
            break;
        }
        // The text is not converted for this kind; unless a special name below applies, the list
        // stays empty and the setting is reported as skipped.
        case ValueKind::Other:
            break;
        }
    }

    // Then the settings that are no property of their own.
    if (name.compare(QLatin1String("DCVisible"), Qt::CaseInsensitive) == 0) {
        // DCVisible sets TabVisible when the component has it, otherwise Visible; a component with
        // neither gets no change.
        const QString property = PropertyAccess::hasProperty(component, QStringLiteral("TabVisible"))
                                     ? QStringLiteral("TabVisible")
                                     : QStringLiteral("Visible");
        if (PropertyAccess::hasProperty(component, property))
            changes.append(setTo(property, booleanSetting(value)));
    } else if (name.compare(QLatin1String("DisplayLabel"), Qt::CaseInsensitive) == 0) {
        // DisplayLabel only ever sets Caption, and only when the component has that property.
        if (PropertyAccess::hasProperty(component, QStringLiteral("Caption")))
            changes.append(setTo(QStringLiteral("Caption"), value));
    } else if (name.compare(QLatin1String("Parent"), Qt::CaseInsensitive) == 0) {
        // PlanParent returns an empty function when there is nothing to move, and that is not
        // added.
        if (Change move = PlanParent(form, component, value))
            changes.append(move);
    }
    return changes;
}

TMT_Doc::Change TMT_Doc::PlanParent(QWidget* form, QObject* component, const QString& value) const
{
    auto* control = qobject_cast<QWidget*>(component);
    // Only a widget other than the form itself can be moved.
    if (!control || control == form)
        return {};
    const QString name = QStringLiteral("Parent");
    QString panelName;
    // The first literal, passed through ToDisplay so it matches the converted text, or the plain
    // word "Header" selects pnlHead; the second literal or "Tail" selects pnlFoot.
    if (value == ToDisplay(QStringLiteral("单头")) || value == QLatin1String("Header"))
        panelName = QStringLiteral("pnlHead");
    else if (value == ToDisplay(QStringLiteral("单尾")) || value == QLatin1String("Tail"))
        panelName = QStringLiteral("pnlFoot");

    QWidget* target = nullptr;
    // A named panel must exist on the form; otherwise the value must name a page of the tab widget
    // pgHead, by object name or caption.
    if (!panelName.isEmpty()) {
        target = form ? form->findChild<QWidget*>(panelName) : nullptr;
        if (!target)
            refuse(nameOf(component), name, QStringLiteral("the form has no %1").arg(panelName));
    } else {
        auto* pages = form ? form->findChild<QTabWidget*>(QStringLiteral("pgHead")) : nullptr;
        if (!pages)
            refuse(nameOf(component), name, QStringLiteral("the form has no pgHead"));
        target = pageNamed(pages, value);
        if (!target)
            refuse(nameOf(component), name, QStringLiteral("pgHead has no page \"%1\"").arg(value));
    }
    // Moving a control into itself or into one of its own descendants is refused, because that
    // would make the control its own ancestor.
    if (target == control || control->isAncestorOf(target))
        refuse(nameOf(component), name, QStringLiteral("a control cannot move into itself"));
    // Both widgets are held by QPointer, so the move returns false if either has been deleted
    // before it runs.
    return [control = QPointer<QWidget>(control), target = QPointer<QWidget>(target)] {
        if (!control || !target)
            return false;
        moveControl(control, target);
        return true;
    };
}

void TMT_Doc::ApplyToGrid(const QObject* grid, const QString& id)
{
    // A grid without a data source or data set is left as it is.
    TDataSource* source = kv::gridDataSource(grid);
    if (source && source->DataSet())
        ApplyToDataSet(*source->DataSet(), id);
}

void TMT_Doc::ApplyToDataSet(TClientDataSet& dataSet, const QString& id)
{
    const pugi::xml_node component = findChildById(components_, QLatin1String(ComponentTag), id);
    // Without a Component for this ID, the field order is unchanged.
    if (!component)
        return;
    struct Named {
        TField* field;
        qlonglong index;
    };
    QList<Named> named;
    QList<TField*> unnamed;
    for (TField* field : dataSet.Fields()) {
        // Memo fields take no part: they are neither ranked nor given a new index here.
        if (field->DataType() == kv::FieldType::Memo)
            continue;
        const pugi::xml_node element = findChildById(component, QLatin1String(FieldTag), field->FieldName());
        const QString indexText = element ? settingOf(element, "Index") : QString();
        // A field with no Field element or a blank Index is placed after every indexed field,
        // keeping its order among Fields().
        if (indexText.trimmed().isEmpty()) {
            unnamed.append(field);
            continue;
        }
        const auto index = integerSetting(indexText);
        // A non-integer Index throws before any SetIndex call, so no field is moved.
        if (!index)
            refuse(id, QStringLiteral("Field %1.Index").arg(field->FieldName()),
                   QStringLiteral("\"%1\" is not an integer").arg(indexText));
        named.append({field, *index});
    }
    // Index values only rank fields and are not used as positions; equal values keep Fields()
    // order. For example, A with Index 5, B with none and C with Index 2 give the order C, A, B at
    // positions 0, 1 and 2.
    std::stable_sort(named.begin(), named.end(), [](const Named& a, const Named& b) { return a.index < b.index; });
    QList<TField*> order;
    for (const Named& entry : named)
        order.append(entry.field);
    order.append(unnamed);
    for (int position = 0; position < order.size(); ++position)
        order.at(position)->SetIndex(position);
}

bool TMT_Doc::LoadFromServer(const kv::Variant& appServer, const QString& programId, const QString& userId)
{
    QString text;
    try {
        // Only a dispatch variant is called. Otherwise, or when the call throws, the text stays
        // empty.
        if (appServer.isDispatch())
            text = appServer.call(QStringLiteral("GetFormat"), {programId, userId}).toString();
    } catch (const std::exception&) {
        // A server without format documents: the screen keeps its own layout.
        text.clear();
    }
    // When the converter's DBCodePage is "950", the text passes Big5ToGb before it is parsed.
    if (converter_ && converter_->DBCodePage() == QLatin1String("950"))
        text = converter_->Big5ToGb(text);
    try {
        // Text made only of blanks counts as no document.
        if (!text.trimmed().isEmpty()) {
            LoadText(text);
            return true;
        }
    } catch (const FormatDocumentError& error) {
        // A document that does not parse is as good as none.
        WriteAlertLog(kv::FormatDocumentLogSource, error.message(), QStringLiteral("D"));
    }
    // Reached when there is no text or it does not parse. The document is reset to the empty one,
    // so any previously loaded settings are dropped, and the method answers false.
    LoadText(EmptyText());
    return false;
}
