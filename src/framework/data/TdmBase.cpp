/*
 * Base data module: it owns the main data set cdsMain and a colour data set, both on the MIDAS
 * connection. AfterConnect reads the table, the key and the optional select lists from the
 * broker's ServerData, loads the user's number display settings and opens both. cdsMain's events
 * stamp the audit columns and forward to the form's hooks. Number fields get display and entry
 * handlers whose decimals come from DecimalsOf: rate fields first, then fixed-decimal entries,
 * then currency fields, whose settings are read from the server once per currency and cached.
 * CheckBaseDataRights asks the application server which records the user's base-data rights allow
 * and lists some denied keys.
 */
#include "framework/data/TdmBase.h"

#include "environment/AlertLog.h"
#include "framework/data/AuditFields.h"
#include "framework/data/NumberFieldRules.h"
#include "framework/data/SelectLists.h"
#include "platform/dataset/SilentAbort.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TextHelpers.h"
#include "platform/dataset/ControlsDisabledGuard.h"
#include "platform/dataset/NumberFormat.h"
#include "platform/dataset/TSocketConnection.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <cmath>

using kv::Variant;

namespace {

// Records per packet until AfterConnect replaces it with the server's setting.
constexpr int DesignPacketRecords = 20;
const QString BaseRightsCallError = QStringLiteral("BaseCD-876(对单身或子单身加基础数据权限时出错):");
const QString BaseRightsReadError = QStringLiteral("BaseCD-876(解读对单身或子单身加基础数据权限的结果时出错):");

QString entryName(const QString& entry)
{
    // entryName("2=cdsMain:MA001") is "2"; an entry without "=" is all name.
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    return equals < 0 ? entry : entry.left(equals);
}

QString entryValue(const QString& entry)
{
    // entryValue("2=cdsMain:MA001") is "cdsMain:MA001"; without "=" it is empty.
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : entry.mid(equals + 1);
}


// The keys the rights server allows: an array of keys, or one text of keys
// separated by ";", "," or line breaks. Keys are matched whole, never as a part
// of another ("1" does not allow "11"); the blanks that pad a key belong to it.
QStringList allowedKeyList(const Variant& allowed)
{
    QStringList keys;
    if (allowed.isArray()) {
        // Null or empty array elements are dropped; the rest are kept as they are, with any
        // padding blanks.
        for (const Variant& element : allowed.arrayElements())
            if (!element.isEmptyOrNull())
                keys << element.toString();
        return keys;
    }
    if (allowed.isEmptyOrNull())
        return keys;
    // "A;B\r\nC" gives A, B and C; adjacent separators produce no empty key.
    static const QRegularExpression separators(QStringLiteral("[;,\\r\\n]"));
    return allowed.toString().split(separators, Qt::SkipEmptyParts);
}

// The records the server hands out per packet; without a "MAX_RECORD" setting
// the whole result comes at once rather than no record at all.
int packetSizeFor(int maxRecord)
{
    // A MAX_RECORD of 0 or less gives -1, the whole result in one packet.
    return maxRecord > 0 ? maxRecord : -1;
}

} // namespace

TdmBase::TdmBase(QObject* owner)
    : TdmRadical(owner), cdsMain_(new TwwClientDataSet(this)), dsMain_(new TwwDataSource(this)),
      cdsMainColor_(new TwwClientDataSet(this)), dsMainColor_(new TwwDataSource(this))
{
    // Fetch on demand is off for both sets; the colour set gets its provider only in AfterConnect.
    cdsMain_->setObjectName(QStringLiteral("cdsMain"));
    cdsMain_->SetRemoteServer(MIDAS());
    cdsMain_->SetProviderName(QStringLiteral("pvdMain"));
    cdsMain_->SetFetchOnDemand(false);
    cdsMain_->SetPacketRecords(DesignPacketRecords);
    dsMain_->setObjectName(QStringLiteral("dsMain"));
    dsMain_->SetDataSet(cdsMain_);
    cdsMainColor_->setObjectName(QStringLiteral("cdsMainColor"));
    cdsMainColor_->SetRemoteServer(MIDAS());
    cdsMainColor_->SetFetchOnDemand(false);
    cdsMainColor_->SetPacketRecords(DesignPacketRecords);
    dsMainColor_->setObjectName(QStringLiteral("dsMainColor"));
    dsMainColor_->SetDataSet(cdsMainColor_);

    // The handlers capture this; the data sets are children of the module and are destroyed with
    // it.
    cdsMain_->BeforeOpen = [this](TClientDataSet& dataSet) { cdsMainBeforeOpen(dataSet); };
    cdsMain_->AfterOpen = [this](TClientDataSet& dataSet) { cdsMainAfterOpen(dataSet); };
    cdsMain_->OnNewRecord = [this](TClientDataSet& dataSet) { cdsMainNewRecord(dataSet); };
    cdsMain_->AfterEdit = [this](TClientDataSet& dataSet) { cdsMainAfterEdit(dataSet); };
    cdsMain_->BeforePost = [this](TClientDataSet& dataSet) { cdsMainBeforePost(dataSet); };
    cdsMain_->BeforeScroll = [this](TClientDataSet& dataSet) { cdsMainBeforeScroll(dataSet); };
    cdsMain_->AfterScroll = [this](TClientDataSet& dataSet) { cdsMainAfterScroll(dataSet); };
}

TdmBase::~TdmBase()
{
    // The providers' cursors are dropped while the connection still stands; a
    // server that is gone already has nothing left to drop.
    for (TClientDataSet* dataSet : findChildren<TClientDataSet*>()) {
        try {
            // Each set is closed on its own, so one failing close does not keep the others open.
            dataSet->Close();
        } catch (const std::exception&) {
        }
    }
    // The connection is closed only after every data set has been closed.
    if (MIDAS()->Connected())
        MIDAS()->Close();
}

void TdmBase::SetKeyFields(const QString& keyFields)
{
    // A difference only in letter case keeps the old text.
    if (keyFields.compare(keyFields_, Qt::CaseInsensitive) != 0)
        keyFields_ = keyFields;
}

// ---- connecting --------------------------------------------------------------------

bool TdmBase::AfterConnect()
{
    // The base step runs first; everything below reads the broker's MaxRecord, ServerData and
    // system settings.
    TdmRadical::AfterConnect();
    TBrokers& brokers = *Brokers();
    const int packetSize = packetSizeFor(brokers.MaxRecord());
    cdsMain_->SetPacketRecords(packetSize);
    MainTable = brokers.ServerData.value(QStringLiteral("M11_TABLE"));
    SetKeyFields(brokers.ServerData.value(QStringLiteral("M11_KEY")));
    // Select lists are parsed only when SYS150 starts with "Y"; otherwise they keep whatever they
    // held before.
    if (brokers.GetSysInfo(QStringLiteral("SYS150")).startsWith(QLatin1Char('Y'))) {
        MainSelectList = kv::parseMainSelectList(brokers.ServerData.value(QStringLiteral("M11_SELECT")));
        const kv::DetailSelect detail = kv::parseDetailSelect(brokers.ServerData.value(QStringLiteral("D11_SELECT")));
        DetailSelectList = detail.selectList;
        DetailJoins = detail.joins;
    }
    // The user's number settings are loaded before cdsMain opens.
    LoadUserNumberSettings();
    cdsMain_->Open();

    // The colour set gets the same packet size and opens after cdsMain; its failure is caught
    // here.
    try {
        cdsMainColor_->SetPacketRecords(packetSize);
        cdsMainColor_->SetRemoteServer(MIDAS());
        cdsMainColor_->SetProviderName(QStringLiteral("pvdColor"));
        cdsMainColor_->Open();
    } catch (const std::exception&) {
        // Colours are a comfort: the screen works without them. Without the
        // provider name the data set is not tried again by OpenDataSets.
        cdsMainColor_->SetProviderName(QString());
    }
    // Only the main set decides the result; a failed colour set does not.
    return cdsMain_->Active();
}

bool TdmBase::AllowsChanges() const
{
    return cdsMain_->CanModify();
}

void TdmBase::SetFieldManagement(bool on)
{
    // The flag is stored even while the set is closed; visibility is changed only on an open set.
    fieldManagement_ = on;
    if (cdsMain_->Active())
        ShowAuditFields(*cdsMain_, on);
}

// ---- events of cdsMain -------------------------------------------------------------

void TdmBase::cdsMainBeforeOpen(TClientDataSet&)
{
}

void TdmBase::cdsMainAfterOpen(TClientDataSet& dataSet)
{
    // Labels first, then the code-page conversion, then display handlers for every currency
    // entry's fields (-1 gives the edit pattern for unknown decimals).
    InstallAuditFields(dataSet);
    ApplyCodePageConversion(dataSet);
    for (const QString& entry : std::as_const(CurrencyFields))
        InstallNumberFormats(entryValue(entry), -1, true);
    // Without an application server object the count is 0, as it is for a null answer.
    const Variant count = AppServer().isDispatch() ? AppServer().call(QStringLiteral("GetRecCount")) : Variant();
    RecordCount = count.isEmptyOrNull() ? 0 : count.toInt64();
}

void TdmBase::cdsMainNewRecord(TClientDataSet& dataSet)
{
    // Stamp, then the SetDefaultValues hook, then nulls filled, so the filling never overwrites a
    // default set by the hook.
    StampAuditFields(dataSet);
    SetDefaultValues(dataSet);
    FillNullFields(dataSet);
}

void TdmBase::SetDefaultValues(TClientDataSet&)
{
}

void TdmBase::cdsMainAfterEdit(TClientDataSet& dataSet)
{
    // Audit columns are stamped on edit only when the form reports mode 1.
    if (Form.mode && Form.mode() == 1)
        StampAuditFields(dataSet);
}

void TdmBase::cdsMainBeforePost(TClientDataSet& dataSet)
{
    // A record the form rejects raises kv::SilentAbort, which stops the post.
    if (Form.validateRecord && !Form.validateRecord(dataSet))
        throw kv::SilentAbort();
}

void TdmBase::cdsMainBeforeScroll(TClientDataSet& dataSet)
{
    // Runs only while ScrollHookEnabled is set and the form has a search hook.
    if (ScrollHookEnabled && Form.searchScroll)
        Form.searchScroll(dataSet, *dsMain_);
}

void TdmBase::cdsMainAfterScroll(TClientDataSet& dataSet)
{
    if (!Form.afterScroll)
        return;
    // Errors of the form's hook are swallowed; exceptions not derived from std::exception still
    // escape.
    try {
        Form.afterScroll(dataSet);
    } catch (const std::exception&) {
        // Whatever the form shows beside the record must not stop the scrolling.
    }
}

// ---- audit columns -----------------------------------------------------------------

void TdmBase::FillNullFields(TClientDataSet& dataSet)
{
    for (TField* field : dataSet.Fields()) {
        // Calculated and already filled fields are skipped; among the rest only strings and
        // SmallInt, Integer and Float are filled, so a date stays null.
        if (field->IsCalculated() || !field->IsNull())
            continue;
        const kv::FieldType type = field->DataType();
        const bool isString = type == kv::FieldType::String;
        const bool isNumber =
            type == kv::FieldType::SmallInt || type == kv::FieldType::Integer || type == kv::FieldType::Float;
        if (!isString && !isNumber)
            continue;
        // OnValidate is detached while the blank or zero is written and put back by the guard,
        // even if SetAsString throws.
        const auto restoreValidate =
            qScopeGuard([field, validate = std::exchange(field->OnValidate, nullptr)] { field->OnValidate = validate; });
        // Strings get empty text and numbers "0".
        field->SetAsString(isString ? QString() : QStringLiteral("0"));
    }
}

void TdmBase::ShowAuditFields(TClientDataSet& dataSet, bool on)
{
    for (const kv::AuditColumn& column : kv::auditColumns()) {
        if (TField* field = dataSet.FindField(QLatin1String(column.name))) {
            // Visible and read-only follow the same flag.
            field->SetVisible(on);
            field->SetReadOnly(on);
        }
    }
}

void TdmBase::InstallAuditFields(TClientDataSet& dataSet)
{
    for (const kv::AuditColumn& column : kv::auditColumns()) {
        TField* field = dataSet.FindField(QLatin1String(column.name));
        if (!field)
            continue;
        // Labels come from the TdmRadical language section, with the column's built-in label as
        // fallback.
        field->SetDisplayLabel(LangText(QStringLiteral("TdmRadical"), QLatin1String(column.labelKey),
                                        QString::fromUtf8(column.defaultLabel)));
        const QString name = field->FieldName();
        // Only the two date columns get date-time display text.
        if (name == QLatin1String("CREATE_DATE") || name == QLatin1String("MODI_DATE")) {
            field->OnGetText = [this](TField& sender, QString& text, bool displayText) {
                TextFormats().DateTimeFieldGetText(sender, text, displayText);
            };
        }
    }
}

// ---- decimals ----------------------------------------------------------------------

QList<TdmBase::FieldGroup> TdmBase::groupsOf(const QString& entry)
{
    // "cdsMain:MA001,MA002;cdsBody1:MB003" gives two groups; a part without a colon, or starting
    // with one, is dropped. The data-set name is trimmed, the field list is not.
    QList<FieldGroup> groups;
    for (const QString& group : entry.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = group.indexOf(QLatin1Char(':'));
        if (colon > 0)
            groups.append({group.left(colon).trimmed(), group.mid(colon + 1)});
    }
    return groups;
}

TClientDataSet* TdmBase::dataSetNamed(const QString& name) const
{
    for (TClientDataSet* dataSet : findChildren<TClientDataSet*>()) {
        // Names match case-insensitively and the first matching child wins.
        if (dataSet->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return dataSet;
    }
    return nullptr;
}

int TdmBase::RateDecimals()
{
    // Computed once and cached, even when there is no broker; an empty or non-numeric sys068 gives
    // 3.
    if (!rateDecimals_) {
        const QString setting = Brokers() ? Brokers()->GetSysInfo(QStringLiteral("sys068")) : QString();
        rateDecimals_ = kv::toIntOr(setting, 3);
    }
    return *rateDecimals_;
}

std::optional<int> TdmBase::FixedDecimalsOf(const QString& fieldName) const
{
    // The first entry naming the field as a whole word wins; its name is the decimals
    // ("2=cdsMain:MA001" gives 2) unless SetFixedDecimals recorded an override. A non-numeric name
    // gives -1.
    for (const QString& entry : FixedDecimalFields) {
        if (!kv::containsWholeWord(entryValue(entry), fieldName))
            continue;
        const int decimals = kv::toIntOr(entryName(entry), -1);
        return fixedOverrides_.value(decimals, decimals);
    }
    return std::nullopt;
}

std::optional<int> TdmBase::CurrencyFieldDecimals(const QString& fieldName, TClientDataSet* dataSet)
{
    for (const QString& entry : std::as_const(CurrencyFields)) {
        const QString fields = entryValue(entry);
        if (!kv::containsWholeWord(fields, fieldName))
            continue;
        // "MA005||kind" splits at "||" into the currency field and a digit-type name; without "||"
        // the kind stays cdtMoney.
        const QString head = entryName(entry);
        const qsizetype bars = head.indexOf(QStringLiteral("||"));
        const QString currencyField = (bars < 0 ? head : head.left(bars)).trimmed();
        TCurrencyDigitType kind = cdtMoney;
        if (bars >= 0)
            currencyDigitTypeFromName(head.mid(bars + 2), kind);
        QString code;
        // SYS003 stands for the system's own currency, taken from the system settings instead of a
        // field.
        if (currencyField.compare(QLatin1String("SYS003"), Qt::CaseInsensitive) == 0) {
            code = Brokers() ? Brokers()->GetSysInfo(QStringLiteral("SYS003")) : QString();
        } else {
            TClientDataSet* source = dataSet;
            // The source set is the one passed in; failing that, the data set of the first group
            // listing the field; failing that, cdsMain.
            for (const FieldGroup& group : groupsOf(fields)) {
                if (!source && kv::containsWholeWord(group.fields, fieldName))
                    source = dataSetNamed(group.dataSetName);
            }
            if (!source)
                source = cdsMain_;
            // A closed source or a missing currency field leaves the code empty, and the empty
            // code is still looked up and cached.
            if (TField* field = source->Active() ? source->FindField(currencyField) : nullptr)
                code = field->AsString().trimmed();
        }
        return CurrencyDecimals(code, kind);
    }
    return std::nullopt;
}

int TdmBase::DecimalsOf(const QString& fieldName, TClientDataSet* dataSet)
{
    // The order is rates, then fixed decimals, then currencies; -1 means the number is shown as
    // stored.
    if (fieldName.isEmpty())
        return -1;
    // The rate names are joined by line breaks so that one whole-word search covers them all.
    if (kv::containsWholeWord(RateFields.join(QLatin1Char('\n')), fieldName))
        return RateDecimals();
    if (const std::optional<int> fixed = FixedDecimalsOf(fieldName))
        return *fixed;
    return CurrencyFieldDecimals(fieldName, dataSet).value_or(-1);
}

int TdmBase::CurrencyDecimals(const QString& currencyCode, TCurrencyDigitType kind)
{
    // Known currencies, including ones remembered as unknown, are answered from the cache without
    // a server call.
    const auto cached = currencies_.constFind(currencyCode);
    if (cached != currencies_.constEnd())
        return cached->DecimalsOf(kind);
    // No counter returns -1 without caching, so a later call with a counter still asks the server.
    if (!Brokers() || !Brokers()->Counter.isDispatch())
        return -1;
    Variant rows;
    try {
        const QString sql = QStringLiteral("select top 1 MF001,MF003,MF004,MF005,MF006 from $$CMSMF CMSMF where MF001=")
                            + kv::sqlQuoted(currencyCode);
        rows = Brokers()->CallCounter(QStringLiteral("SimpleSql"),
                                      Variant::arrayOf({sql, QStringLiteral("MF001,MF003,MF004,MF005,MF006"),
                                                        Brokers()->DBName, QStringLiteral("N")}));
    } catch (const std::exception&) {
        // Remembered as unknown like a currency the server does not know: painting
        // a column of amounts must not ask the server once per cell. The amounts
        // show as stored.
        rows = Variant();
    }
    TCurrencySetting setting;
    // At least five columns are needed; MF003 to MF006 fill the four digit kinds in order, and an
    // empty or non-numeric cell gives -1.
    if (rows.isArray() && rows.dimensionCount() == 2 && rows.elementCount() > 0
        && rows.highBound(2) - rows.lowBound(2) >= 4) {
        const int row = rows.lowBound(1);
        const int column = rows.lowBound(2);
        for (int kindIndex = 0; kindIndex < 4; ++kindIndex) {
            const Variant& value = rows.at(row, column + 1 + kindIndex);
            setting.Decimals[std::size_t(kindIndex)] = kv::toIntOr(value.isEmptyOrNull() ? QString() : value.toString(), -1);
        }
    }
    // The setting is cached even when no row came back, so an unknown currency is asked for once.
    currencies_.insert(currencyCode, setting);
    return setting.DecimalsOf(kind);
}

// ---- number formats ----------------------------------------------------------------

void TdmBase::SetFixedDecimals(int n, int decimals)
{
    // The entry is found by its trimmed name; a missing one is appended as "n=", which lists no
    // fields.
    const QString name = QString::number(n);
    qsizetype found = -1;
    for (qsizetype index = 0; index < FixedDecimalFields.size(); ++index) {
        if (entryName(FixedDecimalFields.at(index)).trimmed() == name) {
            found = index;
            break;
        }
    }
    if (found < 0) {
        FixedDecimalFields.append(name + QLatin1Char('='));
        found = FixedDecimalFields.size() - 1;
    }
    // decimals equal to n need no override, because the entry's name already gives n.
    if (decimals == n)
        fixedOverrides_.remove(n);
    else
        fixedOverrides_.insert(n, decimals);
    // The entry's fields get the new edit format; for a freshly appended entry there are none.
    InstallNumberFormats(entryValue(FixedDecimalFields.at(found)), decimals, false);
}

void TdmBase::InstallNumberFormats(const QString& entry, int decimals, bool money)
{
    // The edit format is replaced on every numeric field listed; display and entry handlers are
    // added only where none exist yet, so the first handler installed stays.
    const QString editFormat = kv::numberEditPattern(decimals);
    for (const FieldGroup& group : groupsOf(entry)) {
        TClientDataSet* dataSet = dataSetNamed(group.dataSetName);
        if (!dataSet)
            continue;
        for (const QString& fieldName : group.fields.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            TField* field = dataSet->FindField(fieldName.trimmed());
            if (!field || !kv::isNumericType(field->DataType()))
                continue;
            if (!field->OnGetText) {
                // The money flag is captured per field, so a field keeps the rounding rule of its
                // first installation.
                field->OnGetText = [this, money](TField& sender, QString& text, bool displayText) {
                    NumberFieldGetText(sender, text, displayText, money);
                };
            }
            field->SetEditFormat(editFormat);
            if (!field->OnSetText)
                field->OnSetText = [this](TField& sender, const QString& text) { NumberFieldSetText(sender, text); };
        }
    }
}

void TdmBase::MoneyFieldGetText(TField& sender, QString& text, bool displayText)
{
    NumberFieldGetText(sender, text, displayText, true);
}

void TdmBase::QuantityFieldGetText(TField& sender, QString& text, bool displayText)
{
    NumberFieldGetText(sender, text, displayText, false);
}

void TdmBase::NumberFieldGetText(TField& sender, QString& text, bool displayText, bool money)
{
    // Null shows as empty, editing text uses the field's default, and -1 decimals shows the stored
    // text.
    if (sender.IsNull()) {
        text.clear();
        return;
    }
    if (!displayText) {
        text = sender.DefaultText(false);
        return;
    }
    const int decimals = DecimalsOf(sender.FieldName(), sender.DataSet());
    if (decimals < 0) {
        text = sender.AsString();
        return;
    }
    double value = sender.AsFloat();
    // Money is rounded to its decimals before formatting; quantities are shaped by the pattern
    // alone.
    if (money)
        value = kv::roundTo(value, decimals);
    text = kv::formatNumber(value, kv::numberDisplayPattern(decimals, money ? MoneyFieldThousand : QuantityFieldThousand,
                                                            money ? MoneyFieldAutoZero : QuantityFieldAutoZero));
}

kv::NumberDisplaySettings TdmBase::NumberSettings() const
{
    // The order is quantity auto-zero, quantity thousands, money auto-zero, money thousands.
    return {QuantityFieldAutoZero, QuantityFieldThousand, MoneyFieldAutoZero, MoneyFieldThousand};
}

void TdmBase::SetNumberSettings(const kv::NumberDisplaySettings& settings)
{
    QuantityFieldAutoZero = settings.quantityAutoZero;
    QuantityFieldThousand = settings.quantityThousand;
    MoneyFieldAutoZero = settings.moneyAutoZero;
    MoneyFieldThousand = settings.moneyThousand;
}

void TdmBase::NumberFieldSetText(TField& sender, const QString& text)
{
    // Non-numeric fields take the text unchanged.
    if (!kv::isNumericType(sender.DataType())) {
        sender.SetAsString(text);
        return;
    }
    double value = 0;
    try {
        // Text that does not read as a number stores 0.
        if (const std::optional<double> typed = kv::readTypedNumber(text)) {
            const int fieldDecimals = DecimalsOf(sender.FieldName(), sender.DataSet());
            value = kv::roundTo(*typed, fieldDecimals);
            // NumberPrecision holds "length.scale" per field, e.g. "18.6"; without it no limit is
            // checked.
            const auto precision = kv::readPrecision(NumberPrecision.value(sender.FieldName()));
            const std::optional<QString> limit =
                precision ? kv::columnLimitText(precision->first, precision->second, fieldDecimals) : std::nullopt;
            if (limit && (value > limit->toDouble() || value < -limit->toDouble())) {
                // An out-of-range value stores 0 and shows message 100280 when above the limit or
                // 100288 when below, with the limit (negated for 100288) as argument.
                const bool above = value > 0;
                value = 0;
                if (Brokers()) {
                    Brokers()->ShowMessageByCode(QStringLiteral("E"), QLatin1String(above ? "100280" : "100288"),
                                                 kv::DialogButton::OK, false,
                                                 {sender.DisplayLabel(), above ? *limit : QLatin1Char('-') + *limit});
                }
            }
        }
    } catch (const kv::SilentAbort&) {
        // A SilentAbort passes through untouched; any other error stores 0.
        throw;
    } catch (const std::exception&) {
        value = 0;
    }
    // Integer fields are rounded half away from zero: 2.5 becomes 3.
    if (kv::isIntegerType(sender.DataType()))
        sender.SetAsLargeInt(std::llround(value));
    else
        sender.SetAsFloat(value);
}

// ---- server lists and settings -----------------------------------------------------

void TdmBase::LoadNumberPrecision(const QString& table)
{
    if (!Brokers())
        return;
    Variant result;
    // Each answer row is an array of field, length and scale; rows with fewer than three elements
    // are skipped.
    Brokers()->QueryData(QStringLiteral("NUMFD"), QStringLiteral("01"), result, Variant::arrayOf({table}));
    if (!result.isArray() || result.dimensionCount() != 1)
        return;
    for (const Variant& row : result.arrayElements()) {
        if (!row.isArray() || row.dimensionCount() != 1 || row.elementCount() < 3)
            continue;
        const int low = row.lowBound();
        const QString field = row.at(low).toString().trimmed();
        // The first precision read for a field is kept; later rows and later tables do not replace
        // it.
        if (field.isEmpty() || NumberPrecision.contains(field))
            continue;
        NumberPrecision.setValue(field, row.at(low + 1).toString().trimmed() + QLatin1Char('.')
                                            + row.at(low + 2).toString().trimmed());
    }
}

void TdmBase::LoadUserNumberSettings()
{
    if (!Brokers())
        return;
    try {
        TBrokers& brokers = *Brokers();
        // The user's choice is stored per company, user and program under "NumberFieldsSetting".
        const Variant reply = brokers.CallCounter(
            QStringLiteral("GetUserDefine"),
            Variant::arrayOf({brokers.Company, brokers.UserID, brokers.ProgramID, QStringLiteral("NumberFieldsSetting")}));
        // A reply that is not text, or a document that does not read, leaves the current settings.
        if (!reply.isString())
            return;
        kv::NumberDisplaySettings settings = NumberSettings();
        if (settings.ReadDocument(reply.toString()))
            SetNumberSettings(settings);
    } catch (const std::exception&) {
        // The defaults serve a user who never chose.
    }
}

// ---- base-data rights --------------------------------------------------------------

QString TdmBase::keyTextOf(TClientDataSet& dataSet, const QString& keyColumns, const QString& table) const
{
    QStringList conditions;
    for (const QString& column : keyColumns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        TField* field = dataSet.FieldByName(column.trimmed());
        const QString value = field->AsString();
        // e.g. "ACTMA.MA001='X' and ACTMA.MA002=5": numeric key values go unquoted, the others
        // through sqlQuoted.
        conditions << table + QLatin1Char('.') + field->FieldName() + QLatin1Char('=')
                          + (kv::isNumericType(field->DataType()) ? value : kv::sqlQuoted(value));
    }
    return conditions.join(QStringLiteral(" and "));
}

bool TdmBase::walkDeniedKeys(TClientDataSet& dataSet, const QString& keyColumns, const Variant& allowed,
                             QString& denied)
{
    // At most four denied keys are collected; the walk stops after the fourth.
    constexpr int ListedKeys = 4;
    const QStringList allowedKeys = allowedKeyList(allowed);
    auto isAllowed = [&allowedKeys](const QString& key) { return allowedKeys.contains(key); };
    QList<TField*> keyFields;
    for (const QString& column : keyColumns.split(QLatin1Char(','), Qt::SkipEmptyParts))
        keyFields << dataSet.FieldByName(column.trimmed());

    QStringList deniedKeys;
    {
        // The guard disables controls during the walk and restores the record position afterwards.
        const kv::ControlsDisabledGuard walk(dataSet, kv::ControlsDisabledGuard::Position::Restore);
        for (dataSet.First(); !dataSet.Eof() && deniedKeys.size() < ListedKeys; dataSet.Next()) {
            QStringList parts;
            for (TField* field : std::as_const(keyFields))
                parts << kv::padRight(field->AsString(), field->Size());
            const QString key = parts.join(QLatin1Char('-'));
            if (!isAllowed(key))
                deniedKeys << key;
        }
    }
    denied = deniedKeys.join(QLatin1Char(';'));
    // Four denied keys always get ";...", even when exactly four records were denied.
    if (deniedKeys.size() == ListedKeys)
        denied += QStringLiteral(";...");
    // A count that differs while every record's key is listed denies nothing.
    return deniedKeys.isEmpty();
}

bool TdmBase::CheckBaseDataRights(TClientDataSet& dataSet, const QString& prefix, QString& denied)
{
    denied.clear();
    // A closed or empty set, or no broker, has nothing to check and passes.
    if (!dataSet.Active() || dataSet.IsEmpty() || !Brokers())
        return true;
    const kv::NameValueList& settings = Brokers()->ServerData;
    const QString keyPrefix = prefix + QLatin1Char('_');
    const QString keyColumns = settings.value(keyPrefix + QStringLiteral("KEY"));
    const QString programId = Brokers()->ProgramID;
    Variant answer;
    try {
        QString keyText;
        // A prefix starting with "F" takes its key from cdsBody1 and the D11 settings; any other
        // uses cdsMain's key fields and the prefix's own table.
        if (prefix.startsWith(QLatin1Char('F'))) {
            TClientDataSet* body = dataSetNamed(QStringLiteral("cdsBody1"));
            if (!body)
                throw kv::AutomationError(QStringLiteral("%1: no data set cdsBody1").arg(objectName()));
            keyText = keyTextOf(*body, settings.value(QStringLiteral("D11_KEY")), settings.value(QStringLiteral("D11_TABLE")));
        } else {
            keyText = keyTextOf(*cdsMain_, KeyFields(), settings.value(keyPrefix + QStringLiteral("TABLE")));
        }
        // The server gets the prefix with "_", the key condition and the record count of the set
        // checked.
        answer = AppServer().call(QStringLiteral("GetBaseLimitedRecs"), {keyPrefix, keyText, dataSet.RecordCount()});
    } catch (const std::exception& error) {
        // Without an answer nothing is known to be allowed.
        WriteAlertLog(programId, BaseRightsCallError + QString::fromUtf8(error.what()), QStringLiteral("D"));
        // A failed call is logged with kind "D" and denies.
        return false;
    }
    try {
        const int low = answer.lowBound();
        // The first element is the number of allowed records: 0 denies all and reports "ALL", a
        // count equal to the set's denies nothing, and any other count walks the records against
        // the second element.
        const int allowedCount = answer.at(low).toInt();
        if (allowedCount == 0) {
            denied = QStringLiteral("ALL");
            return false;
        }
        if (allowedCount == dataSet.RecordCount())
            return true;
        return walkDeniedKeys(dataSet, keyColumns, answer.at(low + 1), denied);
    } catch (const std::exception& error) {
        // Errors while reading the answer are logged with kind "D" and deny as well.
        WriteAlertLog(programId, BaseRightsReadError + QString::fromUtf8(error.what()), QStringLiteral("D"));
        return false;
    }
}
