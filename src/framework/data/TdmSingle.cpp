/*
 * Builds the single-grid data module's behaviour on TdmBase and calls into the form only through
 * the SingleForm hooks; an unset hook counts as off or as nothing to do. A save goes through
 * ApplyDataSet; each record the server refuses comes back through cdsMainReconcileError, which
 * shows a message and writes the log. While adding, ApplyDataSet stores the key values in
 * CopyKeyValues, and SetDefaultValues writes them into the next new record before the default
 * values and user fields. Opening cdsMain adds the selection column, and each scroll brings the
 * colour data set up to the current record.
 */
#include "framework/data/TdmSingle.h"

#include "environment/AlertLog.h"
#include "framework/data/AuditFields.h"
#include "framework/data/ColumnSortCycle.h"
#include "framework/data/TBrokers.h"
#include "platform/ui/DialogService.h"

using kv::Variant;

namespace {

const QString SortFailurePrefix = QStringLiteral("Single-763:");

// Splits a comma list and trims each part, dropping blank ones: "A, ,B," gives ["A","B"].
QStringList keyColumnsOf(const QString& keyFields)
{
    QStringList columns;
    for (const QString& column : keyFields.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!column.trimmed().isEmpty())
            columns.append(column.trimmed());
    }
    return columns;
}

} // namespace

TdmSingle::TdmSingle(QObject* owner) : TdmBase(owner)
{
    // Routes cdsMain's reconcile errors to the virtual handler, so a subclass's override receives
    // them.
    cdsMain()->OnReconcileError = [this](TClientDataSet& dataSet, const EReconcileError& error,
                                         TUpdateKind updateKind, TReconcileAction& action) {
        cdsMainReconcileError(dataSet, error, updateKind, action);
    };
}

TdmSingle::~TdmSingle() = default;

QString TdmSingle::programId() const
{
    // Empty without a broker, so the log calls below still work without one.
    return Brokers() ? Brokers()->ProgramID : QString();
}

// ---- saving ------------------------------------------------------------------------

bool TdmSingle::ApplyDataSet(TClientDataSet& dataSet)
{
    if (!TdmBase::ApplyDataSet(dataSet))
        return false;
    // Form mode 2 counts as adding. Only then are the saved record's keys kept for the next new
    // record.
    const bool adding = FormMode() == 2;
    if (adding)
        SaveCopyKeys();
    // The colour data is refreshed only after a successful apply, and only when the form enables
    // colours and the colour set is open.
    if (isOn(SingleForm.colorEnabled) && cdsMainColor()->Active()) {
        if (SingleForm.refreshColorData)
            SingleForm.refreshColorData(adding);
        UpdateRecordColor();
    }
    return true;
}

void TdmSingle::cdsMainReconcileError(TClientDataSet&, const EReconcileError& error, TUpdateKind,
                                      TReconcileAction&)
{
    // The action stays the platform's default: the refused record keeps its
    // change pending, so the user can correct it and save again.
    QString message = error.Message;
    // The server's message is converted with the host's conversion mode before the user sees it;
    // without a broker it is shown as received.
    if (Brokers()) {
        const kv::BrokersHost& host = Brokers()->Host();
        message = host.convertText(host.conversionMode(), message);
    }
    showSaveError(message);
    // The user has already been told by this point, so a failure to write the log is swallowed
    // here.
    try {
        const QString prefix = QStringLiteral("Single")
                               + LangText(QStringLiteral("TdmSingle"), QStringLiteral("sFailedSave"), QStringLiteral("保存失败"));
        WriteAlertLog(programId(), prefix + QStringLiteral("Context :") + error.Context, QStringLiteral("D"));
        WriteAlertLog(programId(), prefix + QStringLiteral("PreviousError :") + QString::number(error.PreviousError),
                      QStringLiteral("D"));
    } catch (const std::exception&) {
        // The user has been told; a log that cannot be written changes nothing.
    }
}

void TdmSingle::showSaveError(const QString& message)
{
    // A form hook takes precedence; otherwise an error dialog opens under the form's caption, or
    // with an empty caption when there is no broker.
    if (SingleForm.showSaveError) {
        SingleForm.showSaveError(message);
        return;
    }
    const QString caption = Brokers() ? Brokers()->Host().formCaption() : QString();
    kv::DialogService::showText(kv::DialogType::Error, caption, message);
}

// ---- rights at save ----------------------------------------------------------------

void TdmSingle::SetMasterSource(TClientDataSet& detail, TDataSource* master)
{
    // A null master removes the entry. QPointer makes a destroyed source read as nullptr.
    if (master)
        masterSources_.insert(&detail, master);
    else
        masterSources_.remove(&detail);
}

TDataSource* TdmSingle::MasterSourceOf(TClientDataSet& detail) const
{
    return masterSources_.value(&detail);
}

TClientDataSet* TdmSingle::RightsDetailDataSet() const
{
    // Takes the first child data set in findChildren order whose master source shows cdsMain,
    // always skipping cdsBody1.
    for (TClientDataSet* dataSet : findChildren<TClientDataSet*>()) {
        if (dataSet->objectName() == QLatin1String("cdsBody1"))
            continue;
        const TDataSource* master = masterSources_.value(dataSet);
        if (master && master->DataSet() == cdsMain())
            return dataSet;
    }
    return nullptr;
}

bool TdmSingle::CheckSaveRights()
{
    // The check is skipped, and saving is allowed, when there is no broker, when the server data
    // has no H11_KEY value, or when there is no detail set.
    if (!Brokers() || Brokers()->ServerData.value(QStringLiteral("H11_KEY")).isEmpty())
        return true;
    TClientDataSet* detail = RightsDetailDataSet();
    if (!detail)
        return true;
    QString denied;
    const bool allowed = CheckBaseDataRights(*detail, QStringLiteral("H11"), denied);
    if (allowed)
        return true;
    // No answer from the rights server: the failure is in the program's log, and
    // an empty list of denied records would tell the user nothing.
    if (denied.isEmpty())
        return false;
    // "ALL" gets its own message. Any other list has its ';' separators turned into lines: "A;B"
    // is shown as "\n\nA\nB".
    if (denied == QLatin1String("ALL")) {
        Brokers()->ShowMessageByCode(QStringLiteral("E"), QStringLiteral("200570"));
    } else {
        const QString lines = QString(denied).replace(QLatin1Char(';'), QLatin1Char('\n'));
        Brokers()->ShowMessageByCode(QStringLiteral("E"), QStringLiteral("200571"), kv::DialogButton::OK, false,
                                     {QStringLiteral("\n\n") + lines});
    }
    return false;
}

// ---- carry-over of key values ------------------------------------------------------

void TdmSingle::SetKeyFields(const QString& keyFields)
{
    TdmBase::SetKeyFields(keyFields);
    // The count is kept with the key list so callers need not parse KeyFields again.
    keyFieldCount_ = int(keyColumnsOf(KeyFields()).size());
    if (copying_)
        makeSerialKeyOptional();
}

void TdmSingle::SetCopying(bool on)
{
    // The serial key is made optional only when copying turns on, or when the keys change while
    // copying; switching copying off leaves the field's Required flag as it is.
    const bool switchedOn = on && !copying_;
    copying_ = on;
    if (switchedOn)
        makeSerialKeyOptional();
}

void TdmSingle::makeSerialKeyOptional()
{
    const QStringList columns = keyColumnsOf(KeyFields());
    if (columns.isEmpty())
        return;
    // The serial part of a carried-over key is numbered anew by the server side,
    // so the user may leave it blank.
    serialKeyField_ = columns.last();
    if (TField* field = cdsMain()->FindField(serialKeyField_))
        field->SetRequired(false);
}

void TdmSingle::SaveCopyKeys()
{
    CopyKeyValues.clear();
    for (const QString& column : keyColumnsOf(KeyFields())) {
        QString value;
        try {
            TField* field = cdsMain()->FindField(column);
            // A null or missing field is stored as an empty value. Otherwise a space is added
            // after the text, and RestoreCopyKeys trims it away again.
            if (field && !field->IsNull())
                value = field->Text() + QLatin1Char(' ');
        } catch (const std::exception&) {
            value.clear();
        }
        CopyKeyValues.setValue(column, value);
    }
}

void TdmSingle::RestoreCopyKeys()
{
    for (const QString& line : CopyKeyValues.lines()) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Lines with no name before '=' are skipped.
        if (equals <= 0)
            continue;
        try {
            if (TField* field = cdsMain()->FindField(line.left(equals)))
                kv::forceSetFieldText(*field, line.mid(equals + 1).trimmed());
        } catch (const std::exception&) {
            // A key the new record does not accept is simply typed by the user.
        }
    }
}

void TdmSingle::ClearCopyKeys()
{
    // The loop runs over its own copy of the lines while setValue rewrites each entry to a single
    // space.
    for (const QString& line : QStringList(CopyKeyValues.lines())) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            CopyKeyValues.setValue(line.left(equals), QStringLiteral(" "));
    }
}

void TdmSingle::SetDefaultValues(TClientDataSet& dataSet)
{
    // The order matters: carried keys come first, then defaults, then user fields, so a later step
    // overwrites an earlier one on the same field. Copying is switched off before the restore.
    TdmBase::SetDefaultValues(dataSet);
    SetCopying(false);
    RestoreCopyKeys();
    ApplyDefaultValues();
    LoadUserFieldSettings(QStringLiteral("Z01"), QStringLiteral("N"), dataSet);
}

void TdmSingle::ApplyDefaultValues()
{
    if (!DefaultValues.isArray() || DefaultValues.dimensionCount() != 2 || DefaultValues.elementCount() == 0)
        return;
    // The row at the low bound holds names and the next row holds values. With bounds 0..1 x 0..2,
    // at(0,c) names field c and at(1,c) is its value. Blank names and unknown fields are skipped.
    const int nameRow = DefaultValues.lowBound(1);
    for (int column = DefaultValues.lowBound(2); column <= DefaultValues.highBound(2); ++column) {
        const Variant& name = DefaultValues.at(nameRow, column);
        if (name.isEmptyOrNull())
            continue;
        if (TField* field = cdsMain()->FindField(name.toString()))
            field->SetValue(DefaultValues.at(nameRow + 1, column));
    }
}

// ---- sorting -----------------------------------------------------------------------

void TdmSingle::SortByField(const QString& fieldName)
{
    TClientDataSet& dataSet = *cdsMain();
    if (!isOn(SingleForm.sortEnabled) || !dataSet.Active())
        return;
    // An empty name returns to DefaultOrder and clears SortField. An unknown or unsortable field
    // changes nothing.
    TField* field = fieldName.isEmpty() ? nullptr : dataSet.FindField(fieldName);
    if (!fieldName.isEmpty() && (!field || !kv::isSortableField(*field)))
        return;
    const int countBefore = dataSet.RecordCount();
    try {
        if (!field) {
            SortField.clear();
            dataSet.SetIndexFieldNames(DefaultOrder);
        } else if (FormMode() == 0) {
            sortMainBy(*field);
        }
        // The grid is told only when the record count changed, which is how it learns the record
        // count changed under it.
        if (dataSet.RecordCount() != countBefore && SingleForm.refreshGrid)
            SingleForm.refreshGrid();
    } catch (const std::exception& error) {
        // A failed sort is logged and not raised, so the click leaves the grid as it was.
        WriteAlertLog(programId(), SortFailurePrefix + QString::fromUtf8(error.what()), QStringLiteral("D"));
    }
}

void TdmSingle::sortMainBy(TField& field)
{
    const QString name = field.FieldName();
    // The name is compared case-insensitively. A new column starts ascending; clicking the same
    // column again toggles its direction.
    if (SortField.compare(name, Qt::CaseInsensitive) != 0) {
        SortField = name;
        kv::sortAscending(*cdsMain(), name);
        return;
    }
    kv::toggleSortDirection(*cdsMain(), name);
}

// ---- selection column --------------------------------------------------------------

TField* TdmSingle::MultiSelected() const
{
    return cdsMain()->FindField(QLatin1String(SelectionFieldName));
}

void TdmSingle::SetSelectionVisible(bool on)
{
    selectionVisible_ = on;
    if (TField* field = MultiSelected())
        field->SetVisible(on);
}

void TdmSingle::cdsMainBeforeOpen(TClientDataSet& dataSet)
{
    TdmBase::cdsMainBeforeOpen(dataSet);
    if (!dataSet.FindField(QLatin1String(SelectionFieldName)))
        addSelectionField(dataSet);
    if (SingleForm.beforeOpen)
        SingleForm.beforeOpen(dataSet);
}

void TdmSingle::addSelectionField(TClientDataSet& dataSet)
{
    // A calculated string column of length 1 holding "Y" or "N", read-only, with visibility taken
    // from the current SetSelectionVisible setting.
    TField* field = dataSet.AddField(QLatin1String(SelectionFieldName), kv::FieldType::String, 1,
                                     kv::FieldKind::Calculated, 0);
    field->SetReadOnly(true);
    field->SetVisible(selectionVisible_);
    // Without a broker the code page defaults to "936", which takes the first label.
    const QString codePage = Brokers() ? Brokers()->Host().uiCodePage() : QStringLiteral("936");
    const bool chinese = codePage == QLatin1String("950") || codePage == QLatin1String("936");
    field->SetDisplayLabel(chinese ? QStringLiteral("选定") : QStringLiteral("Selected"));
    // Read live rather than calculated once per record: the selection changes
    // without the record changing.
    field->OnGetText = [this](TField& sender, QString& text, bool) {
        const bool selected = SingleForm.isRecordSelected && SingleForm.isRecordSelected(*sender.DataSet());
        text = selected ? QStringLiteral("Y") : QStringLiteral("N");
    };
    // The CheckBox entry is added only once, so reopening does not duplicate it.
    const QString checkBox = QLatin1String(SelectionFieldName) + QStringLiteral(";CheckBox;Y;N");
    if (!dataSet.ControlType.contains(checkBox))
        dataSet.ControlType.append(checkBox);
}

// ---- record colour -----------------------------------------------------------------

void TdmSingle::cdsMainAfterScroll(TClientDataSet& dataSet)
{
    if (!isOn(SingleForm.scrollSuppressed) && isOn(SingleForm.colorEnabled)) {
        try {
            TClientDataSet& colors = *cdsMainColor();
            // Fetches another packet while the colour set holds fewer records than cdsMain, so
            // Locate can reach the current record.
            if (colors.Active() && !colors.AllRecordsFetched() && colors.RecordCount() < dataSet.RecordCount())
                colors.GetNextPacket();
            if (SingleForm.refreshColorComponents)
                SingleForm.refreshColorComponents();
            UpdateRecordColor();
        } catch (const std::exception&) {
            // Colours are a comfort: a record without its colour still scrolls.
        }
    }
    // The base handler always runs, even when the colour update failed or was suppressed.
    TdmBase::cdsMainAfterScroll(dataSet);
}

void TdmSingle::UpdateRecordColor()
{
    TClientDataSet& colors = *cdsMainColor();
    const QStringList columns = keyColumnsOf(KeyFields());
    // Returns without effect when either set is closed, cdsMain is empty, or no key columns are
    // defined.
    if (!colors.Active() || columns.isEmpty() || !cdsMain()->Active() || cdsMain()->IsEmpty())
        return;
    std::vector<Variant> values;
    for (const QString& column : columns)
        values.push_back(cdsMain()->FieldByName(column)->Value());
    // A single key is passed as one value, several as an array, matching Locate's field list:
    // "CODE,SEQ" is searched as "CODE;SEQ".
    const Variant keyValues = values.size() == 1 ? values.front() : Variant::arrayOf(values);
    if (colors.Locate(columns.join(QLatin1Char(';')), keyValues) && SingleForm.showRecordColor)
        SingleForm.showRecordColor(colors);
}

// ---- currency formats --------------------------------------------------------------

void TdmSingle::InstallCurrencyFormats()
{
    // Without a broker the company currency is empty, and the decimals are looked up for an empty
    // currency.
    const QString companyCurrency = Brokers() ? Brokers()->GetSysInfo(QStringLiteral("SYS003")) : QString();
    for (const QString& entry : std::as_const(CurrencyFields)) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString head = entry.left(equals);
        const qsizetype bars = head.indexOf(QStringLiteral("||"));
        // Only entries whose part before "||" is SYS003 (any case, trimmed) are used. For "sys003
        // || X=...", the part after "||" names the digit kind.
        if (bars < 0 || head.left(bars).trimmed().compare(QLatin1String("SYS003"), Qt::CaseInsensitive) != 0)
            continue;
        TCurrencyDigitType kind = cdtMoney;
        // An entry whose kind name is not recognised is skipped instead of falling back to
        // cdtMoney.
        if (!currencyDigitTypeFromName(head.mid(bars + 2).trimmed(), kind))
            continue;
        // The text after '=' receives the decimals of the company currency for that kind.
        InstallNumberFormats(entry.mid(equals + 1), CurrencyDecimals(companyCurrency, kind), true);
    }
}
