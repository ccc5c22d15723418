// The user-defined fields of the head ("UDF01" ... "UDF100"): their edits on
// tbsUDF, labels from "ADMMD", hints, the F2 lookups the form-format document
// gives each edit, and the computed fields recomputed when a field they depend
// on changes.
#include "framework/forms/TfrmSingle.h"

#include "controls/TKvBtnDBEdit.h"
#include "environment/AlertLog.h"
#include "environment/TCodeConverter.h"
#include "framework/data/CodeFieldEntry.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TUDFFields.h"
#include "framework/data/TdmSingle.h"
#include "framework/data/UserFieldHooks.h"
#include "framework/forms/TMT_Doc.h"
#include "platform/dataset/TClientDataSet.h"

namespace {

// Numbers 1 to 100; with the two-digit padding the names run UDF01 ... UDF99, then UDF100.
constexpr int MaxUserFields = 100;
// OnF2Key opens the user-field lookup only for edits whose names start with this prefix.
const QLatin1String UserEditPrefix("edUDF");
// A DataSource setting of "Custom" counts as none, so the edit falls back to the phrases.
const QLatin1String CustomSource("Custom");
// The category of computed fields this form recomputes.
const QLatin1String UserFieldCategory("Z01");

QString userFieldName(int number)
{
    // The width is a minimum: 7 gives "UDF07" and 100 gives "UDF100".
    return QStringLiteral("UDF%1").arg(number, 2, 10, QLatin1Char('0'));
}

// The row of `fieldName` in the label rows (field, Chinese label, other label), or -1.
int labelRowOf(const kv::Variant& labels, const QString& fieldName)
{
    // Anything that is not an array has no rows, so each field falls back to the numbered default
    // label.
    if (!labels.isArray())
        return -1;
    for (int row = labels.lowBound(); row <= labels.highBound(); ++row) {
        const kv::Variant& cells = labels.at(row);
        // A row counts only with at least three cells and a first cell that matches the name once
        // trimmed, in any case; the array's own bounds are used, not zero.
        if (cells.isArray() && cells.elementCount() >= 3
            && cells.at(cells.lowBound()).toString().trimmed().compare(fieldName, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

bool hasDataSource(const QString& source)
{
    // Empty or "Custom" means there is no data source.
    return !source.isEmpty() && source != CustomSource;
}

} // namespace

void TfrmSingle::SetupUserFields()
{
    TdmSingle* module = SingleModule();
    if (!module)
        return;
    TClientDataSet& main = *module->cdsMain();
    kv::Variant labels;
    bool labelsRead = false;
    int number = 0;
    for (int index = 1; index <= MaxUserFields; ++index) {
        const QString name = userFieldName(index);
        TField* field = main.FindField(name);
        if (!field)
            continue;   // most programs have a few user fields: no search for the others' edits
        auto* edit = findChild<TKvBtnDBEdit*>(QStringLiteral("ed") + name);
        if (!edit)
            continue;
        // Only bound edits count, so the default labels run on without gaps: if only UDF02 and
        // UDF05 are bound, they get the numbers 1 and 2.
        ++number;
        edit->SetDataSource(module->dsMain());
        edit->SetDataField(name);
        field->SetVisible(false);
        // The labels are asked for once, at the first bound field, so a form with no user fields
        // never queries "ADMMD"; a failed query leaves every field on the default label.
        if (!labelsRead) {
            labelsRead = true;
            try {
                Brokers()->QueryData(QStringLiteral("ADMMD"), QStringLiteral("03"), labels,
                                     kv::Variant::arrayOf({module->MainTable}));
            } catch (const std::exception&) {
                labels = kv::Variant();
            }
        }
        // The edit's caption copies the field's label, so the two always match.
        field->SetDisplayLabel(UserFieldLabel(name, number, labels));
        edit->SetCaption(field->DisplayLabel());
        edit->setVisible(true);
    }
}

QString TfrmSingle::UserFieldLabel(const QString& fieldName, int number, const kv::Variant& labels) const
{
    const int row = labelRowOf(labels, fieldName);
    // The language text's "%d" is replaced by the field's running number.
    if (row < 0)
        return GetLangText(QStringLiteral("TfrmSingle"), QStringLiteral("sUdfFieldDisplay"), QStringLiteral("自定义项%d"))
            .replace(QStringLiteral("%d"), QString::number(number));
    const kv::Variant& cells = labels.at(row);
    const QString codePage = KvConverter() ? KvConverter()->CodePage() : QString();
    // Code pages 950 and 936 take the second cell (the Chinese label); any other code page takes
    // the third.
    const bool chinese = codePage == QLatin1String("950") || codePage == QLatin1String("936");
    return cells.at(cells.lowBound() + (chinese ? 1 : 2)).toString().trimmed();
}

void TfrmSingle::SetUserFieldHints()
{
    for (TKvBtnDBEdit* edit : udfEdits_) {
        if (edit->DataField().isEmpty())
            continue;
        // The hint follows the same rule as the lookup: a data source gives "<caption> query",
        // anything else the phrase hint.
        const QString source = FormatDocument().ComponentSetting(edit->objectName(), QStringLiteral("DataSource"));
        const QString hint =
            hasDataSource(source)
                ? GetLangText(QStringLiteral("TfrmSingle"), QStringLiteral("sQuery"), QStringLiteral("%s查询"))
                      .replace(QStringLiteral("%s"), edit->Caption())
                : GetLangText(QStringLiteral("TfrmSingle"), QStringLiteral("sHINT_PHRASE"), QStringLiteral("常用语查询"));
        edit->SetButtonHint(hint);
        edit->setToolTip(QStringLiteral("[F2]") + hint);
    }
}

void TfrmSingle::OnF2Key(int key, QWidget* control)
{
    auto* edit = qobject_cast<TKvBtnDBEdit*>(control);
    // Any other control, or a user edit not bound to a field, gets the base form's F2.
    if (edit && edit->objectName().startsWith(UserEditPrefix) && !edit->DataField().isEmpty()) {
        UserFieldLookUp(*edit);
        return;
    }
    TfrmBase::OnF2Key(key, control);
}

// With a data source the lookup window of its "F2LINK" entry chooses the value,
// under the conditions the current record's "RefCondID" fields give; without one
// the user's phrases do.
void TfrmSingle::UserFieldLookUp(TKvBtnDBEdit& edit)
{
    TField* field = edit.Field();
    TBrokers* brokers = Brokers();
    // A lookup never runs for an edit that cannot be edited, so F2 cannot change a read-only
    // value.
    if (!field || !brokers || !edit.CanEdit())
        return;
    TMT_Doc& document = FormatDocument();
    auto setting = [&](const char* name) {
        return document.ComponentSetting(edit.objectName(), QString::fromLatin1(name)).trimmed();
    };
    const QString source = setting("DataSource");
    try {
        if (!hasDataSource(source)) {
            // The current text goes to the phrase lookup; an empty answer leaves the value
            // unchanged.
            const QString phrase = brokers->GetPhrase(field->AsString());
            if (!phrase.isEmpty())
                field->SetText(phrase);
            return;
        }
        // RefFileID splits on '-' into key and second key: "A-B" gives A and B, while plain "A"
        // gives A and an empty second key.
        const QStringList reference = setting("RefFileID").split(QLatin1Char('-'));
        kv::Variant link;
        // A false from the "F2LINK" check ends the lookup without opening anything.
        if (!brokers->CheckValue(QStringLiteral("F2LINK"), QStringLiteral("01"), link,
                                 kv::Variant::arrayOf({setting("RefFileID")})))
            return;
        std::vector<kv::Variant> conditions;
        TClientDataSet* main = SingleModule() ? SingleModule()->cdsMain() : nullptr;
        // Each name in RefCondID adds the current record's value; a missing field adds empty text,
        // so each condition keeps its place.
        for (const QString& name : setting("RefCondID").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            TField* condition = main ? main->FindField(name.trimmed()) : nullptr;
            conditions.emplace_back(condition ? condition->AsString() : QString());
        }
        kv::LookUpRequest request;
        request.key = reference.value(0);
        request.secondKey = reference.value(1);
        request.extraParameter = kv::Variant::arrayOf(conditions);
        request.option = true;
        // Only the first cell of the answer is used; an empty or null cell leaves the value as it
        // was.
        const std::optional<kv::Variant> chosen = kv::firstAnswerCell(brokers->LookUp(request));
        if (chosen && !chosen->isEmptyOrNull())
            field->SetText(chosen->toString());
    } catch (const std::exception&) {
        // A lookup that cannot open leaves the value as the user had it.
    }
}

void TfrmSingle::LoadUserFieldDefinitions()
{
    // Reset first, so that a failed or empty re-read also drops the old hooks and stops the
    // recomputing.
    userFieldHooks_.reset();
    TdmSingle* module = SingleModule();
    TBrokers* brokers = Brokers();
    // The definitions are read only when the brokers' Counter is a dispatch object.
    if (!module || !brokers || !brokers->Counter.isDispatch())
        return;
    std::unique_ptr<TUDFFields> definitions;
    try {
        definitions = TUDFFields::Read(*brokers, brokers->ProgramID, UserFieldCategory,
                                       TUDFFields::Filter::WithRelatedFields);
    } catch (const std::exception& error) {
        // The form works without recomputing; the log says why.
        WriteAlertLog(brokers->ProgramID, QStringLiteral("UserFields:") + QString::fromUtf8(error.what()));
        return;
    }
    // With no definitions no hooks are made, and RecomputeUserFields returns at once.
    if (definitions->Items.empty())
        return;
    // The hooks watch cdsMain; each change they report calls RecomputeUserFields with no extra
    // values.
    userFieldHooks_ = std::make_unique<UserFieldHooks>(*module->cdsMain(), std::move(definitions),
                                                       [this](TField& changed) { RecomputeUserFields(changed); });
}

void TfrmSingle::RecomputeUserFields(TField& changed, const kv::NameValueList* extraValues)
{
    if (!userFieldHooks_ || !Brokers())
        return;
    // The recompute gets its texts through GetLangText, so what it shows follows the user's
    // language.
    const auto text = [this](const QString& section, const QString& key, const QString& defaultText) {
        return GetLangText(section, key, defaultText);
    };
    userFieldHooks_->Recompute(*Brokers(), text, changed, extraValues);
}
