// The query itself: checks, the request, the server's answer, the result's
// dressing, the body controls and the required-control colouring.
#include "framework/forms/TfrmKvQuery.h"

#include "controls/TDataControl.h"
#include "controls/TFDBGrid.h"
#include "environment/TCodeConverter.h"
#include "framework/data/ResultNumberFormats.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmKvQuery.h"
#include "framework/forms/RangePanel.h"
#include "framework/rules/BodyControlEntry.h"
#include "framework/rules/DataSetFieldList.h"
#include "framework/rules/QueryId.h"
#include "framework/rules/QueryRequest.h"
#include "framework/rules/ResultLabels.h"
#include "platform/dataset/TClientDataSet.h"
#include "platform/ui/HourglassCursor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <algorithm>

namespace {

// The result grid's data events and controls are off while AfterQuery walks the
// result, and the record the user saw is the current one again afterwards.
class QuietResult {
public:
    explicit QuietResult(TClientDataSet& result) : result_(result), position_(result.GetBookmark())
    {
        result_.DisableControls();
    }
    ~QuietResult()
    {
        if (result_.BookmarkValid(position_))
            result_.GotoBookmark(position_);
        result_.EnableControls();
    }
    QuietResult(const QuietResult&) = delete;
    QuietResult& operator=(const QuietResult&) = delete;

private:
    TClientDataSet& result_;
    TBookmark position_;
};

QString captionOf(const QWidget* widget)
{
    if (!widget)
        return {};
    if (const auto* box = qobject_cast<const QGroupBox*>(widget))
        return box->title();
    if (const auto* pages = qobject_cast<const QTabWidget*>(widget->parentWidget()))
        return pages->tabText(pages->indexOf(const_cast<QWidget*>(widget)));
    return widget->windowTitle();
}

void paintBase(QWidget* widget, const QColor& color)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
}

} // namespace

bool TfrmKvQuery::IsBlankEntry(const QLineEdit& edit)
{
    const QString text = edit.text();
    if (edit.inputMask().isEmpty())
        return text.trimmed().isEmpty();
    return std::none_of(text.begin(), text.end(), [](QChar character) { return character.isLetterOrNumber(); });
}

QStringList TfrmKvQuery::NameList(const QString& names)
{
    QStringList list;
    for (const QString& name : names.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty())
            list << name.trimmed();
    return list;
}

kv::DateTextSettings TfrmKvQuery::DateSettings() const
{
    const TdmKvQuery* module = QueryModule();
    if (!module)
        return {};
    return {module->DateFormatKind(), module->DateSeparator()};
}

QWidget* TfrmKvQuery::ControlNamed(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    const QList<QWidget*> found = FirstControlsNamed({name});
    return found.isEmpty() ? nullptr : found.first();
}

QList<QWidget*> TfrmKvQuery::ControlsNamed(const QString& names) const
{
    return FirstControlsNamed(NameList(names));
}

// The first widget of each name in one walk over the form's widgets; comparing
// the lengths first spares most of the comparisons.
QList<QWidget*> TfrmKvQuery::FirstControlsNamed(const QStringList& wanted) const
{
    if (wanted.isEmpty())
        return {};
    QList<QWidget*> found(wanted.size(), nullptr);
    qsizetype missing = wanted.size();
    const QList<QWidget*> children = findChildren<QWidget*>();
    for (auto child = children.cbegin(); child != children.cend() && missing > 0; ++child) {
        const QString name = (*child)->objectName();
        for (qsizetype index = 0; index < wanted.size(); ++index) {
            if (!found.at(index) && name.size() == wanted.at(index).size()
                && name.compare(wanted.at(index), Qt::CaseInsensitive) == 0) {
                found[index] = *child;
                --missing;
            }
        }
    }
    found.removeAll(nullptr);
    return found;
}

void TfrmKvQuery::ShowWarning(const QString& text)
{
    KvConverter()->ShowMessageDlg(KvConverter()->ToDisplayText(text), kv::DialogType::Warning, {kv::DialogButton::OK});
}

QString TfrmKvQuery::QueryText(const char* key, const QString& defaultText) const
{
    return GetLangText(QStringLiteral("TfrmKvQuery"), QLatin1String(key), defaultText);
}

// ---- checks -------------------------------------------------------------------------

bool TfrmKvQuery::CheckConditions()
{
    const int page = ActivePageIndex();
    if (page < 0 || page >= PageRequiredControls.size())
        return true;
    bool passed = true;
    for (const QString& name : NameList(PageRequiredControls.at(page))) {
        auto* edit = qobject_cast<QLineEdit*>(ControlNamed(name));
        if (!edit || !IsBlankEntry(*edit))
            continue;
        passed = false;
        if (TBrokers* brokers = Brokers())
            brokers->ShowMessageByCode(QStringLiteral("E"), QStringLiteral("000003"), kv::DialogButton::OK, false,
                                       {captionOf(edit->parentWidget())});
        edit->setFocus(Qt::OtherFocusReason);
    }
    return passed;
}

// The exit checks have passed every date the user left; a date that was never
// left (filled while the form was hidden, or by a module) is checked here, so a
// date that cannot be read never drops its end of a range.
bool TfrmKvQuery::CheckPageDates()
{
    QWidget* page = pgBody_->currentWidget();
    const auto onPage = [page](QWidget* control) { return control && page && page->isAncestorOf(control); };
    for (const QString& name : NameList(dateControls_))
        if (QWidget* control = ControlNamed(name); onPage(control) && !CheckDateControl(control))
            return false;
    for (const QString& name : NameList(yearMonthControls_))
        if (QWidget* control = ControlNamed(name); onPage(control) && !CheckYearMonthControl(control))
            return false;
    return true;
}

// The exit checks of the condition controls run when the focus leaves them.
bool TfrmKvQuery::FocusBody()
{
    pgBody_->setFocus(Qt::OtherFocusReason);
    QWidget* focused = window()->focusWidget();
    return focused && (focused == pgBody_ || focused == pgBody_->focusProxy());
}

// ---- the query ----------------------------------------------------------------------

void TfrmKvQuery::RunQuery()
{
    // A command that reaches the form while its query waits (a menu item
    // triggered by a host) does not start a second one.
    if (queryWaiting_)
        return;
    const kv::HourglassCursor hourglass;
    const int page = ActivePageIndex();
    // What a module prepared for this one query (its page argument, a switched-off
    // condition map) must not go out with the next query of another page, however
    // this one ends.
    const auto forgetPreparation = qScopeGuard([this, page] { ForgetQueryPreparation(page); });
    TdmKvQuery* module = QueryModule();
    if (!module || !FocusBody() || !CheckConditions() || !CheckPageDates())
        return;
    const kv::QueryId id = kv::QueryId::parse(PageQueryIds.value(page));
    if (id.problem == kv::QueryId::Problem::Missing) {
        ShowWarning(QueryText("sDefine2", QStringLiteral("To PR:请先设置 F2Option[%s]的开窗值!!"))
                        .replace(QStringLiteral("%s"), QString::number(page)));
        return;
    }
    if (id.problem == kv::QueryId::Problem::EmptyHalf) {
        ShowWarning(QueryText("sDefine4", QStringLiteral("To PR:F2Option[%s]的开窗值设置错误!!"))
                        .replace(QStringLiteral("%s"), QString::number(page)));
        return;
    }
    QueryTable = id.table;
    QueryOption = id.option;
    if (UseConditionMap)
        BuildPageCondition();
    const kv::Variant request = BuildRequest(page);

    ForgetQueryPreparation(page);
    PageArguments[page] = kv::Variant::null();

    // A server that went away is logged in on again first; a failure here is the
    // handler's, reported where the query was asked for.
    ResumeServerSession();
    // Until the answer is here nothing of the previous result changes, so a
    // cancelled (or failed) query leaves it as it was.
    std::optional<kv::FetchedQuery> fetched = FetchQuery(*module, request);
    if (!fetched)
        return;
    PrepareBodyControls();
    QueriedPage = page;
    UpdateFooterPanels();
    const bool accepted = fetched->accepted;
    const bool hasRows = accepted && FetchResult(*fetched);
    ShowServerAnswer(accepted, hasRows);
    ForceRelayout();
    if (hasRows)
        ShowResult();
}

void TfrmKvQuery::ForgetQueryPreparation(int page)
{
    // With the condition map off the page's argument was prepared for this one query.
    if (!UseConditionMap && page >= 0 && page < PageArguments.size())
        PageArguments[page] = kv::Variant::null();
    ConditionText.clear();
    UseConditionMap = true;
}

kv::Variant TfrmKvQuery::BuildRequest(int page) const
{
    kv::QueryRequestParts parts;
    parts.queryTable = QueryTable;
    parts.queryOption = QueryOption;
    if (const TBrokers* brokers = Brokers()) {
        parts.databaseName = brokers->DBName;
        parts.company = brokers->Company;
    }
    parts.useConditionMap = UseConditionMap;
    parts.conditionText = ConditionText;
    parts.linkCondition = UseConditionMap ? LinkConditionText() : QString();
    parts.pageArgument = PageArguments.value(page);
    parts.uiCodePage = uiCodePage();
    return kv::buildQueryRequest(parts);
}

void TfrmKvQuery::ShowServerAnswer(bool accepted, bool hasRows)
{
    if (!accepted) {
        ShowWarning(QueryText("sDefine7", QStringLiteral("开窗种类指定错误")));
        return;
    }
    if (hasRows)
        return;
    const QString reason = ServerVersionInfo.section(QLatin1Char(';'), 1, 1);
    if (!reason.isEmpty())
        ShowWarning(QueryText("sDefine8", QStringLiteral("后端运行失败.")) + QStringLiteral("\n\r") + reason);
    else
        ShowWarning(QueryText("sDefine9", QStringLiteral("没有任何符合的信息.")));
}

// A new result can leave the grid drawn for the old columns until the window
// lays itself out again.
void TfrmKvQuery::ForceRelayout()
{
    if (isMaximized()) {
        HeadGrid()->resize(HeadGrid()->width() - 1, HeadGrid()->height());
        HeadGrid()->resize(HeadGrid()->width() + 1, HeadGrid()->height());
        return;
    }
    resize(width() - 1, height());
    resize(width() + 1, height());
}

void TfrmKvQuery::ShowResult()
{
    LastConditionPage = pgBody_->currentWidget();
    pgBody_->setCurrentWidget(tsResult_);
    setSelfFormOption();
    TClientDataSet& result = *QueryModule()->cdsBody();
    {
        const QuietResult quiet(result);
        result.First();
        AfterQuery();
    }
    FitResultColumns();
    UpdateResultCounter();
    gdMain_->setEnabled(true);
    gdMain_->setFocus(Qt::OtherFocusReason);
}

bool TfrmKvQuery::FetchResult(kv::FetchedQuery& fetched)
{
    TdmKvQuery& module = *QueryModule();
    TClientDataSet& result = *module.cdsBody();
    ServerSql = fetched.sql;
    LabelText = fetched.labels.remove(QStringLiteral("\r\n"));
    OrderByFields = fetched.orderBy;
    module.OpenBodyFrom(std::move(fetched.resultPackets), fetched.resultRows);
    ServerVersionInfo = fetched.version;

    const auto withFixed = [](const QString& pageList, const QString& fixed) {
        return fixed.isEmpty() ? pageList : pageList + QLatin1Char(';') + fixed;
    };
    AmountFields = withFixed(PageAmountFields.value(QueriedPage), FixedAmountFields);
    PriceFields = withFixed(PagePriceFields.value(QueriedPage), FixedPriceFields);
    InstallResultNumberFormats(result);
    kv::applyResultLabels(result, kv::parseResultLabels(LabelText), DateSettings());
    SetupControls();
    LoadView();
    DressResultFields(result);
    return !result.IsEmpty();
}

// Quantities and amounts of the result as the user's number switches ask.
void TfrmKvQuery::InstallResultNumberFormats(TClientDataSet& result)
{
    kv::ResultNumberColumns columns;
    columns.numberFields = NameList(PageNumberFields.value(QueriedPage));
    columns.amountFields = kv::DataSetFieldList::Parse(AmountFields).FieldsOf(result.objectName());
    for (const QString& amount : std::as_const(columns.amountFields))
        columns.amounts.insert(amount.toUpper(), ResultAmountOf(amount));
    columns.companyCurrency = Brokers() ? Brokers()->GetSysInfo(QStringLiteral("SYS003")) : QString();
    kv::installResultNumberFormats(*QueryModule(), result, columns);
}

void TfrmKvQuery::DressResultFields(TClientDataSet& result)
{
    // The server labels in simplified Chinese; the form's language file words each
    // label of a query ("ACPTA-50.TA003") for the user's language.
    const QString section = QString::fromLatin1(metaObject()->className());
    const QString queryId = PageQueryIds.value(QueriedPage).trimmed().toUpper();
    for (TField* field : result.Fields()) {
        const QString key = queryId + QLatin1Char('.') + field->FieldName().toUpper();
        if (!field->DisplayLabel().isEmpty())
            field->SetDisplayLabel(GetLangText(section, key, field->DisplayLabel(), true));
        if (field->DataType() != kv::FieldType::String || field->OnGetText || field->OnSetText)
            continue;
        field->OnGetText = [this](TField& sender, QString& text, bool displayText) {
            DOGetText(sender, text, displayText);
        };
        field->OnSetText = [this](TField& sender, const QString& text) { DOSetText(sender, text); };
    }
}

void TfrmKvQuery::DOGetText(TField& field, QString& text, bool displayText)
{
    Q_UNUSED(displayText);
    text = KvConverter()->ToDisplayText(field.AsString());
}

void TfrmKvQuery::DOSetText(TField& field, const QString& text)
{
    if (uiCodePage() == QLatin1String("950") && uiCodePage() != otherCodePage())
        field.SetAsString(KvConverter()->ConvertText(1, text));
    else
        field.SetAsString(text);
}

void TfrmKvQuery::setSelfFormOption()
{
    const TBrokers* brokers = Brokers();
    const QString page = LastConditionPage ? pgBody_->tabText(pgBody_->indexOf(LastConditionPage)) : QString();
    if (brokers)
        setWindowTitle(brokers->ProgramName + QLatin1Char('[') + brokers->GetSysInfo(QStringLiteral("KVT002"))
                       + QStringLiteral("]-") + KvConverter()->ToDisplayText(page));
    KvConverter()->ConvertFormCaption(this, KvConverter()->LanguageType());
}

// ---- body controls -------------------------------------------------------------------

void TfrmKvQuery::PrepareBodyControls()
{
    TdmKvQuery* module = QueryModule();
    if (!module)
        return;
    TClientDataSet& result = *module->cdsBody();
    result.ControlType.clear();
    for (QComboBox* combo : std::as_const(boundCombos_))
        if (auto* bound = dynamic_cast<TDataControl*>(combo))
            bound->SetDataSource(nullptr);
    boundCombos_.clear();
    const int page = ActivePageIndex();
    for (const QString& text : PageBodyControls.value(page)) {
        const kv::BodyControlEntry entry = kv::BodyControlEntry::parse(text);
        if (entry.kind == kv::BodyControlEntry::Kind::Unknown)
            continue;
        result.ControlType << entry.controlTypeEntry();
        if (entry.kind != kv::BodyControlEntry::Kind::CustomEdit)
            continue;
        auto* combo = qobject_cast<QComboBox*>(ControlNamed(entry.comboName));
        if (auto* bound = dynamic_cast<TDataControl*>(combo)) {
            bound->SetDataSource(module->dsBody());
            bound->SetDataField(entry.fieldName);
            boundCombos_ << combo;
        }
    }
    if (page != QueriedPage) {
        if (result.Active())
            module->SortBody(QString());
        module->BodySortField.clear();
    }
}

// ---- required controls -----------------------------------------------------------------

void TfrmKvQuery::PaintRequiredControls()
{
    for (const QString& names : std::as_const(PageRequiredControls)) {
        for (const QString& name : NameList(names)) {
            QWidget* control = ControlNamed(name);
            if (auto* panel = dynamic_cast<kv::RangePanel*>(control)) {
                if (panel->IsListInput()) {
                    paintBase(panel->ValueListWidget(), RequiredColor);
                } else {
                    for (QLineEdit* edit : panel->RangeEdits())
                        paintBase(edit, RequiredColor);
                }
            } else if (qobject_cast<QLineEdit*>(control)) {
                paintBase(control, RequiredColor);
            }
        }
    }
}
