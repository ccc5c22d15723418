// TfrmBase: field access, required fields, date edits, per-user settings,
// views and the colour data.
#include "framework/forms/TfrmBase.h"

#include "environment/AlertLog.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmBase.h"
#include "framework/data/TextHelpers.h"
#include "framework/forms/TMT_Doc.h"
#include "framework/rules/DataSetFieldList.h"
#include "framework/rules/FormatDocumentError.h"
#include "framework/rules/GridViewFile.h"
#include "platform/ui/PropertyAccess.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTabWidget>
#include <pugixml.hpp>

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Controls with no DataField property give an empty name, which matches no field name in
// ApplyFieldAccess.
QString dataFieldOf(const QObject* component)
{
    const QVariant field = component->property("DataField");
    return field.isValid() ? field.toString() : QString();
}

// The control's entry background takes the form's window colour, so a locked or disabled control
// blends with the form.
void colourWithFormColour(QWidget* control, const QWidget* form)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, form->palette().color(QPalette::Window));
    control->setPalette(palette);
}

// The field a data-aware control is bound to, or nullptr.
TField* boundField(const QObject* control)
{
    // Both a DataField name and a DataSource with a data set are needed; otherwise the control
    // counts as bound to nothing.
    const QString fieldName = dataFieldOf(control);
    auto* source = qobject_cast<TDataSource*>(control->property("DataSource").value<QObject*>());
    if (fieldName.isEmpty() || !source || !source->DataSet())
        return nullptr;
    return source->DataSet()->FindField(fieldName);
}

bool isBlank(const QString& text)
{
    // Text of only spaces counts as blank, so a required field holding "  " still fails
    // CheckRequired.
    return text.trimmed().isEmpty();
}

} // namespace

// ---- field access --------------------------------------------------------------------

void TfrmBase::ApplyFieldAccess(const QString& list, const QString& how)
{
    TdmBase* module = BaseModule();
    if (!module)
        return;
    // The how text is compared case-insensitively, so "readonly" works too.
    const bool readOnly = sameName(how, QStringLiteral("ReadOnly"));
    const bool disabled = sameName(how, QStringLiteral("Disabled"));
    const kv::DataSetFieldList fieldList = kv::DataSetFieldList::Parse(list);
    for (const kv::DataSetFieldList::Entry& entry : fieldList.entries()) {
        // Data sets are looked up by object name among the module's children; an unknown data set
        // or field name is skipped without notice.
        auto* dataSet = module->findChild<TClientDataSet*>(entry.dataSetName);
        if (!dataSet)
            continue;
        for (const QString& fieldName : entry.fieldNames) {
            TField* field = dataSet->FindField(fieldName);
            if (!field)
                continue;
            if (readOnly)
                field->SetReadOnly(true);
            if (disabled)
                field->SetVisible(false);
            // Controls are matched by DataField name alone, case-insensitively, across the whole
            // form, so a control bound to a same-named field of another data set is changed too.
            for (QWidget* control : findChildren<QWidget*>()) {
                if (!sameName(dataFieldOf(control), field->FieldName()))
                    continue;
                if (readOnly) {
                    kv::PropertyAccess::setProperty(control, QStringLiteral("ReadOnly"), true);
                    control->setFocusPolicy(Qt::NoFocus);
                } else if (disabled) {
                    // Unbinding the control comes before disabling it, so the hidden field is no
                    // longer shown or edited through it.
                    control->setProperty("DataField", QString());
                    control->setEnabled(false);
                }
                colourWithFormColour(control, this);
            }
        }
    }
}

// ---- form-format document -----------------------------------------------------------

TMT_Doc& TfrmBase::FormatDocument()
{
    // The document is made once and then cached; without a module it is never loaded from the
    // server, and later calls return that same empty document.
    if (!formatDocument_) {
        formatDocument_ = std::make_unique<TMT_Doc>(KvConverter());
        if (TdmBase* module = BaseModule())
            formatDocument_->LoadFromServer(module->AppServer(), Brokers()->ProgramID, Brokers()->UserID);
    }
    return *formatDocument_;
}

// An administrator's document that does not fit the form is logged; the form stays as built.
void TfrmBase::ApplyFormatDocument()
{
    try {
        // Only FormatDocumentError is caught here; any other exception goes on to the caller.
        FormatDocument().ApplyToForm(this);
    } catch (const kv::FormatDocumentError& error) {
        WriteAlertLog(kv::FormatDocumentLogSource, error.message(), QStringLiteral("D"));
    }
}

QString TfrmBase::RequiredFieldsOfFormat()
{
    QStringList entries;
    const pugi::xpath_node_set nodes = FormatDocument().DocumentElement().select_nodes("Components/*[Required='-1']");
    for (const pugi::xpath_node& node : nodes) {
        const QString id = QString::fromUtf8(node.node().attribute("ID").value());
        // A component with no ID, or one naming no child of the form, adds nothing. For example,
        // ID "edtName" bound to field NAME of cdsMain yields "cdsMain:NAME".
        const QObject* control = id.isEmpty() ? nullptr : findChild<QObject*>(id);
        const TField* field = control ? boundField(control) : nullptr;
        if (field && field->DataSet())
            entries.append(field->DataSet()->objectName() + QLatin1Char(':') + field->FieldName());
    }
    return entries.join(QLatin1Char(';'));
}

// ---- required fields -----------------------------------------------------------------

void TfrmBase::MergeRequiredFields(const QString& list)
{
    kv::DataSetFieldList merged = kv::DataSetFieldList::Parse(list);
    // The list is parsed and written back, so requiredFields_ always holds DataSetFieldList's own
    // text form rather than the caller's text.
    requiredFields_ = merged.Text();
}

void TfrmBase::AddRequiredFields(const QString& list)
{
    // The new entries go before the existing ones in the merged text.
    MergeRequiredFields(list + QLatin1Char(';') + requiredFields_);
}

void TfrmBase::LoadRequiredFields()
{
    // When OpenMode() is 10, the list stays as set and the format document is not read.
    if (OpenMode() == 10)
        return;
    // Entries from the format document come first, then the form's own list with bare names given
    // cdsMain. For example, "NAME;cdsLine:QTY" becomes "cdsMain:NAME;cdsLine:QTY".
    MergeRequiredFields(RequiredFieldsOfFormat() + QLatin1Char(';') + withMainDataSet(requiredFields_));
}

// Entries of a required list that name no data set are fields of cdsMain; an
// entry that names its data set keeps it (prefixing it again would hide its
// first field behind a name no data set has).
QString TfrmBase::withMainDataSet(const QString& list)
{
    QStringList entries;
    for (const QString& entry : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        entries << (entry.contains(QLatin1Char(':')) ? entry : QStringLiteral("cdsMain:") + entry);
    return entries.join(QLatin1Char(';'));
}

bool TfrmBase::CheckRequired(TClientDataSet& dataSet)
{
    // In browse mode nothing is being entered, so nothing is checked.
    if (editMode_ == emBrowse)
        return true;
    const QStringList fieldNames = kv::DataSetFieldList::Parse(requiredFields_).FieldsOf(dataSet.objectName());
    for (const QString& fieldName : fieldNames) {
        TField* field = dataSet.FindField(fieldName);
        // Fields the user cannot fill are passed over: missing, read-only, hidden or calculated
        // ones. Filled fields are passed over as well.
        if (!field || field->ReadOnly() || !field->Visible() || field->IsCalculated() || !isBlank(field->Text()))
            continue;
        // Only the first blank field is reported, with its display label, and its control gets the
        // focus.
        Brokers()->ShowMessageByCode(QStringLiteral("E"), QStringLiteral("000003"), kv::DialogButton::OK, false,
                                     {field->DisplayLabel()});
        FocusFieldControl(dataSet, *field);
        return false;
    }
    return true;
}

// The control bound to the field takes the focus, its pages brought forward first;
// in a grid of another data set the grid selects the field instead.
void TfrmBase::FocusFieldControl(TClientDataSet& dataSet, TField& field)
{
    QWidget* grid = ActiveGrid();
    // A field of a detail data set shown in the active grid is selected by name in that grid,
    // since it has no control of its own.
    if (&dataSet != MainDataSet() && grid) {
        grid->setProperty("SelectedFieldName", field.FieldName());
        return;
    }
    for (QWidget* control : findChildren<QWidget*>()) {
        if (boundField(control) != &field)
            continue;
        for (QWidget* page = control->parentWidget(); page && page != this; page = page->parentWidget()) {
            // A tab page sits two levels below its QTabWidget, inside the widget's page stack,
            // hence the grandparent. Each enclosing tab widget that is visible and enabled brings
            // the page forward, from the innermost outwards.
            auto* pages = page->parentWidget() ? qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()) : nullptr;
            if (!pages || !pages->isVisible() || !pages->isEnabled())
                continue;
            const int index = pages->indexOf(page);
            // A hidden tab is not switched to, so the control may stay out of sight.
            if (index >= 0 && pages->isTabVisible(index))
                pages->setCurrentIndex(index);
        }
        control->setFocus(Qt::OtherFocusReason);
        return;
    }
}

// ---- date edits ----------------------------------------------------------------------

void TfrmBase::DateFieldDBComboDlgExit(QWidget* control)
{
    TdmBase* module = BaseModule();
    if (!control || !module)
        return;
    QString text = kv::PropertyAccess::getProperty(control, QStringLiteral("Text")).toString();
    // Characters of Sys002() are removed before the blank test, so a date edit showing only those
    // characters counts as empty.
    if (!Sys002().isEmpty())
        text.remove(Sys002());
    TField* field = boundField(control);
    // A field is cleared only when it can be modified and is not already empty.
    if (!isBlank(text) || !field || !field->CanModify() || field->IsNull() || field->AsString().isEmpty())
        return;
    // Only fields carrying the module's date edit mask are cleared; other masked fields keep their
    // value.
    if (field->EditMask() == module->TextFormats().DateFieldEditMask())
        field->Clear();
}

// ---- per-user settings ---------------------------------------------------------------

bool TfrmBase::GetUserDefine(const QString& section, const QString& key, bool defaultValue)
{
    try {
        const kv::Variant reply = Brokers()->CallCounter(
            QStringLiteral("GetUserDefine"),
            kv::Variant::arrayOf({Brokers()->Company, Brokers()->UserID, Brokers()->ProgramID, section}));
        // An empty reply, XML that does not parse, or a key naming no element all give the
        // default, as does any std::exception.
        if (reply.isEmptyOrNull())
            return defaultValue;
        pugi::xml_document document;
        if (!document.load_string(reply.toString().toUtf8().constData()))
            return defaultValue;
        // The key is an XPath expression evaluated from the document element.
        const pugi::xml_node node = document.document_element().select_node(key.toUtf8().constData()).node();
        if (!node || node.type() != pugi::node_element)
            return defaultValue;
        // Only the exact text "True" counts as true; "true" or "1" give false.
        return QString::fromUtf8(node.text().get()) == QLatin1String("True");
    } catch (const std::exception&) {
        return defaultValue;
    }
}

// ---- views ---------------------------------------------------------------------------

QList<TClientDataSet*> TfrmBase::ViewDataSets() const
{
    TdmBase* module = BaseModule();
    // Only data sets that are direct children of the module take part in a view.
    return module ? module->findChildren<TClientDataSet*>(Qt::FindDirectChildrenOnly) : QList<TClientDataSet*>();
}

QString TfrmBase::ViewFolder() const
{
    return kv::GridViewFile::ProfileFolder();
}

void TfrmBase::SaveView()
{
    const QString folder = ViewFolder();
    // With no profile folder the view is neither saved nor reported.
    if (folder.isEmpty())
        return;
    kv::GridViewFile file(folder, Brokers()->UserID, GetProgramId());
    if (!file.Save(ViewDataSets()))
        ReportViewNotSaved(file.errorString());
}

// The user asked for the view to be kept: a view that could not be written is
// said, and logged for whoever looks after the installation.
void TfrmBase::ReportViewNotSaved(const QString& reason)
{
    WriteAlertLog(QStringLiteral("knlBase-103"), reason, QStringLiteral("D"));
    // "%s" in the language text is replaced with the reason the file gave.
    const QString text = GetLangText(QStringLiteral("TfrmBase"), QStringLiteral("sSaveViewError"),
                                     QStringLiteral("视图保存失败: %s"))
                             .replace(QStringLiteral("%s"), reason);
    Brokers()->ShowMessageByCode(QStringLiteral("E"), QStringLiteral("000032"), kv::DialogButton::OK, false, {text});
}

void TfrmBase::LoadView()
{
    const QString folder = ViewFolder();
    if (folder.isEmpty())
        return;
    // Loading reports no failure; a missing or unreadable view leaves the data sets as they are.
    kv::GridViewFile(folder, Brokers()->UserID, GetProgramId()).Load(ViewDataSets());
}

// ---- colour data ---------------------------------------------------------------------

void TfrmBase::ApplyColorFilter(const QString& where, const QString& order)
{
    TdmBase* module = BaseModule();
    // Colour data are requeried only when cdsMainColor has a provider name; SetMainFilter calls
    // this for cdsMain before requerying it.
    if (module && !module->cdsMainColor()->ProviderName().isEmpty())
        SetMainFilter(*module->cdsMainColor(), where, order);
}

bool TfrmBase::RefreshColorData()
{
    TdmBase* module = BaseModule();
    if (!module || !HasCurrentRecord())
        return false;
    try {
        // M11_TABLE from the server's data qualifies each key field; when it is empty, bare field
        // names are used.
        const QString table = Brokers()->ServerData.value(QStringLiteral("M11_TABLE")).trimmed();
        QStringList terms;
        for (const QString& keyField : module->KeyFields().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            TField* field = module->cdsMain()->FieldByName(keyField.trimmed());
            const kv::FieldType type = field->DataType();
            const bool plain = type == kv::FieldType::SmallInt || type == kv::FieldType::Integer
                || type == kv::FieldType::Float || type == kv::FieldType::Bytes;
            // Numeric and byte key fields go in unquoted; others go through kv::sqlQuoted. For
            // example, KeyFields "ID" with an integer 5 and no table gives "ID=5".
            const QString value = plain ? field->AsString() : kv::sqlQuoted(field->AsString());
            terms.append((table.isEmpty() ? QString() : table + QLatin1Char('.')) + field->FieldName() + QLatin1Char('=')
                         + value);
        }
        // The key condition replaces lastWhere_, so LastWhere() now names the current record
        // rather than the last main query.
        lastWhere_ = terms.join(QStringLiteral(" and "));
        SetMainFilter(*module->cdsMainColor(), lastWhere_, QString());
        AfterColorRequery();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
