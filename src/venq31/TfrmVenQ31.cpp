/*
 * Builds the subcontract-supplier inquiry form. FormCreate creates the data module, lays out the
 * read-only supplier head and a hidden memo, lets the base do its part, and then builds the
 * condition pages, result extras, month chart and F2 lookups. ReadClientProfile fills each page's
 * query id and maps from a table, and SetupControls hides pages by company settings and the user's
 * rights. CanQuery and CheckConditions refuse a query on amount pages without rights, or when no
 * status box is ticked. RunQuery prepares two-part arguments for pages 0, 2 and 5, then fills
 * labels and the chart, while AfterQuery fills the page totals.
 */
#include "venq31/TfrmVenQ31.h"

#include "controls/TDBCheckBox.h"
#include "controls/TDBEdit.h"
#include "controls/TKvBtnDBEdit.h"
#include "controls/TKvDBEdit.h"
#include "conditions/ConditionMapBuilder.h"
#include "conditions/TSelectPanel.h"
#include "controls/TRadioGroup.h"
#include "controls/TYenMaskEdit.h"
#include "framework/data/DateTextFormat.h"
#include "framework/data/TBrokers.h"
#include "framework/data/TdmKvQuery.h"
#include "venq31/TdmVenQ31.h"
#include "venq31/VenQ31ConditionPages.h"
#include "venq31/VenQ31Conditions.h"
#include "venq31/VenQ31Lookups.h"
#include "venq31/VenQ31MonthChart.h"
#include "venq31/VenQ31Totals.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Hints for edits with a lookup button; in CreateFieldEdit, a non-empty hint is what gives an edit
// its button.
const QString CurrencyHint = QStringLiteral("[F2]币种信息查询");
const QString DateHint = QStringLiteral("[F2]日期快手");
const QString PhraseHint = QStringLiteral("[F2]常用语查询");

// Columns of the head grid: label, value, second value | label, value.
constexpr int LeftLabel = 0;
constexpr int LeftValue = 1;
constexpr int LeftSecond = 2;
// An empty column, at least 24 pixels wide, that keeps the two halves of the head apart.
constexpr int Gap = 3;
constexpr int RightLabel = 4;
constexpr int RightValue = 5;

// The size the form opens with: its designed size at least, and on a larger screen
// most of it (up to a size where lines stay readable), so the result shows more
// than a handful of rows under the head.
QSize openingSize()
{
    // Example: on a 1920x1080 screen, 90% is 1728x972; bounded to 1360x960 and expanded by
    // 900x640, that opens the form at 1360x960. On 1280x720 the room is 1152x648, which passes
    // both limits unchanged.
    const QSize designed(900, 640);
    const QSize readable(1360, 960);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return designed;
    const QSize room = screen->availableGeometry().size() * 0.9;
    return designed.expandedTo(room.boundedTo(readable));
}

} // namespace

TfrmVenQ31::TfrmVenQ31(QWidget* owner)
    : TfrmKvQuery(owner)
{
    setObjectName(QStringLiteral("frmVenQ31"));
    SetConditionBuilder(std::make_shared<kv::ConditionMapBuilder>());
    resize(openingSize());
}

// The base classes take the window down after this form's members are gone, and
// the focus leaving an edit then must find no check that needs them.
TfrmVenQ31::~TfrmVenQ31()
{
    // pages_ exists only after BuildConditionPages has run. A form freed before that has no exit
    // hooks to take off.
    if (pages_)
        HookExitChecks(false);
}

void TfrmVenQ31::FormCreate()
{
    // The form is the module's QObject parent and owns it. The module must exist before the head
    // page binds edits to its fields.
    module_ = new TdmVenQ31(this);
    module_->setObjectName(QStringLiteral("dmVenQ31"));
    SetDataModule(module_);
    // Order matters here. BuildConditionPages reads the memo's fifth line for the lookups, so the
    // memo is built before it, and it uses pgBody, ts01, tsResult and gdMain after the base
    // FormCreate.
    BuildHeadPage();
    BuildMemo();
    TfrmKvQuery::FormCreate();
    BuildConditionPages();
    versionString_ = QString::fromLatin1(Version);
}

void TfrmVenQ31::BuildConditionPages()
{
    // Index 0 reuses the base's first tab ts01 and only renames it to the caption. Every later
    // index becomes a new page from AddConditionPage.
    pages_ = std::make_unique<VenQ31ConditionPages>([this](int index, const QString& name, const QString& caption) {
        if (index > 0)
            return AddConditionPage(name, caption);
        pgBody()->setTabText(pgBody()->indexOf(ts01()), caption);
        return ts01();
    });
    pages_->BuildResultExtras(*tsResult());
    // The chart gets the result grid and the module. Its currency lambda reads SYS003 anew each
    // time it is called.
    monthChart_ = std::make_unique<VenQ31MonthChart>(*tsResult(), *gdMain(), *module_,
                                                     [this] { return CompanyValue("SYS003"); });
    PlaceTotalsUnderTheirColumns();
    // With the filter installed, eventFilter calls tsResultShow whenever the result page shows.
    tsResult()->installEventFilter(this);
    // DateChoice may be null; the rdg04Click handler is hooked only when the pages have a date
    // choice.
    if (auto* choice = pages_->DateChoice())
        choice->OnClick = GuardedEvent(QStringLiteral("rdg04Click"), [this](QObject*) { rdg04Click(); });
    lookups_ = std::make_unique<VenQ31Lookups>(
        *Brokers(), *pages_, [this] { return module_->TextFormats().dateSettings(); }, MemoLine(4));
    // Hooked last, because the checks call lookups_, which is set just above.
    HookExitChecks(true);
}

// ed01Exit to ed63Exit, and sp03aExit on every item range; `hooked` false takes them off.
void TfrmVenQ31::HookExitChecks(bool hooked)
{
    // Each handler is cleared first, so false leaves none, and true replaces whatever was there.
    for (TYenMaskEdit* edit : pages_->CurrencyEdits()) {
        edit->OnExit = nullptr;
        if (hooked)
            edit->OnExit = GuardedEvent(edit->objectName() + QStringLiteral("Exit"),
                                        [this, edit](QObject*) { lookups_->CheckCurrencyEdit(*edit); });
    }
    for (TSelectPanel* panel : pages_->ItemPanels()) {
        panel->OnExit = nullptr;
        // Every item panel shares the event name sp03aExit, while each check gets its own panel.
        if (hooked)
            panel->OnExit = GuardedEvent(QStringLiteral("sp03aExit"),
                                         [this, panel](QObject*) { lookups_->CheckItemRange(*panel); });
    }
}

void TfrmVenQ31::ReadClientProfile()
{
    TfrmKvQuery::ReadClientProfile();
    // Footers exist for pages 0, 1 and 5, the pages AfterQuery totals. The result page is index 7.
    FooterMap = QStringLiteral("0:qryFoot0|1:qryFoot1|5:qryFoot5");
    ResultPageIndex = 7;
    // DefinePages resets every page's id and maps from the table. Page 3's switch made by
    // rdg04Click does not survive a later profile read.
    DefinePages();
    SetDateControls(QStringLiteral("sp01,sp02,sp03,sp04,ed05,sp06a"));
    SetYearMonthControls(QStringLiteral("sp07a"));
    pages_->ApplyInputLimits();
    pages_->ResetStatusCombos();
}

namespace {

// One page's setup. The query id is left empty when it is null. The condition and link maps and
// the amount and number field lists are kept as text. Each body control entry is a
// field;kind[;extra] text.
struct PageDefinition {
    const char* queryId;
    const char* conditionMap;
    const char* linkMap;
    const char* amountFields;
    const char* numberFields;
    std::initializer_list<const char*> bodyControls;
};

// Pages 0, 2 and 5 get their maps before every query (RunQuery); page 0's
// query id depends on its currency edit.
const PageDefinition pageDefinitions[] = {
    {nullptr, "", "", "cdsBody:TA003C1,TA003C,TA003C2", "TA003C1,TA003C,TA003C2,TA009",
     {"TA079;CustomEdit;cboTA079G"}},
    {"NOTTA-51", "sp02:NOTTA.TA005|ed02:NOTTA.TA002", "MA001:NOTTA.TA009", "cdsBody:TA003", "TA003,TA019",
     {"TA008;CustomEdit;cboTA008G"}},
    {"MOCTH-50", "", "", "cdsBody:TI024,TI025", "TI019,TI024,TI025,TI017", {}},
    {"MOCTA-52", "sp04:MOCTA.TA010|sp04a:MOCTA.TA006|cbo45:MOCTA.TA013;Y,N,V,ALL|ed45:MOCTA.TA042",
     "MA001:MOCTA.TA032", "cdsBody:TA022", "TA015,TA017,TA015C,TA045,TA046,TA045C,TA022",
     {"TA011;CustomEdit;cboTA011G", "TA055;CustomEdit;cboTA055G"}},
    {"MOCMA-50", "sp05:MOCMA.MA001|SP05a:MOCMA.MA002|ed54:MOCMA.MA010", "MA001:MOCMA.MA003", "cdsBody:MA005,MA006",
     "MA005,MA006", {"MA011;CheckBox", "MA006;CheckBox"}},
    {"MOCTH-51", "", "", "cdsBody:TI044,TL029", "TI019,TI044,TL007,TL029,TI016,TI017", {}},
    {"PURLB-50", "sp07:PURLB.LB002|sp07a:PURLB.LB003", "MA001:PURLB.LB001", "cdsBody:LB005,LB008",
     "LB004,LB005,LB006,LB007,LB008,LB009,LB010,LB011,LB012,LB013,LB014,LB015", {}},
};

// rdg04Click compares the chosen item's text with this exact text.
const QString StartedWorkOrders = QStringLiteral("预计开工");

} // namespace

void TfrmVenQ31::DefinePages()
{
    for (int page = 0; page < VenQ31ConditionPages::PageCount; ++page) {
        const PageDefinition& definition = pageDefinitions[page];
        PageQueryIds[page] = definition.queryId ? QString::fromLatin1(definition.queryId) : QString();
        PageConditionMaps[page] = QString::fromLatin1(definition.conditionMap);
        PageLinkMaps[page] = QString::fromLatin1(definition.linkMap);
        PageAmountFields[page] = QString::fromLatin1(definition.amountFields);
        PageNumberFields[page] = QString::fromLatin1(definition.numberFields);
        // Required controls are cleared on every page and not refilled here.
        PageRequiredControls[page].clear();
        PageBodyControls[page].clear();
        for (const char* entry : definition.bodyControls)
            PageBodyControls[page].append(QString::fromLatin1(entry));
    }
    // Page 0's id depends on the currency edit ed01: empty gives ACPTA-53, while any currency
    // gives ACPTA-50. It is set only when DefinePages runs, not at each query.
    PageQueryIds[0] = CurrencyText("ed01").isEmpty() ? QStringLiteral("ACPTA-53") : QStringLiteral("ACPTA-50");
}

bool TfrmVenQ31::MaySeeAmounts() const
{
    // Either right 33 or right 35 is enough. Without both, pages 0 and 1 refuse to query, the form
    // starts on page 2, and page 5's total stays empty.
    return Rights().test(33) || Rights().test(35);
}

QString TfrmVenQ31::CompanyValue(const char* key) const
{
    return Brokers()->GetSysInfo(QString::fromLatin1(key));
}

QString TfrmVenQ31::CurrencyText(const char* editName) const
{
    // A missing edit or a blank one gives an empty string. Callers read that as the company
    // currency (SYS003, the rated sum, id ACPTA-53).
    const TYenMaskEdit* edit = pages_->CurrencyEdit(QString::fromLatin1(editName));
    return edit ? edit->text().trimmed() : QString();
}

QString TfrmVenQ31::MemoLine(int line) const
{
    // Lines count from 0; a line past the end gives an empty string through QList::value.
    return me_->toPlainText().split(QLatin1Char('\n')).value(line);
}

void TfrmVenQ31::SetupControls()
{
    TfrmKvQuery::SetupControls();
    // Until BuildConditionPages has run there are no pages, so only the base setup applies.
    if (!pages_)
        return;
    // Without the amount rights the form starts on page 2, since pages 0 and 1 would refuse to
    // query.
    if (!MaySeeAmounts())
        StartPage = 2;
    const QString no = QStringLiteral("N");
    // Any value other than N, an empty one included, shows the part.
    pages_->ProcessPanel()->setVisible(CompanyValue("sys079") != no);
    pgBody()->setTabVisible(0, CompanyValue("sys040") != no);
    pgBody()->setTabVisible(1, CompanyValue("sys044") != no);
    // The form never opens on a page the company hides.
    while (StartPage < pgBody()->count() - 1 && !pgBody()->isTabVisible(StartPage))
        ++StartPage;
}

void TfrmVenQ31::rdg04Click()
{
    // The radio group matters only while page 3 is active; on other pages its click changes
    // nothing.
    if (ActivePageIndex() != 3)
        return;
    // ItemIndex -1 means no item is chosen, which counts as not started. Only the matching item
    // switches page 3 to MOCTA-51 with TA009; any other keeps MOCTA-52 with TA010.
    const bool started = pages_->DateChoice()->ItemIndex() >= 0
                         && pages_->DateChoice()->Items().value(pages_->DateChoice()->ItemIndex()) == StartedWorkOrders;
    PageQueryIds[3] = started ? QStringLiteral("MOCTA-51") : QStringLiteral("MOCTA-52");
    PageConditionMaps[3] = started
        ? QStringLiteral("sp04:MOCTA.TA009|sp04a:MOCTA.TA006|cbo45:MOCTA.TA013;Y,N,V,ALL|ed45:MOCTA.TA042")
        : QStringLiteral("sp04:MOCTA.TA010|sp04a:MOCTA.TA006|cbo45:MOCTA.TA013;Y,N,V,ALL|ed45:MOCTA.TA042");
}

bool TfrmVenQ31::CheckConditions()
{
    if (!TfrmKvQuery::CheckConditions())
        return false;
    // Whatever the active page, at least one status box must be ticked. Otherwise message E 000003
    // names the status group's title, and the focus goes to that group.
    const QList<QCheckBox*>& boxes = pages_->StatusBoxes();
    if (std::any_of(boxes.cbegin(), boxes.cend(), [](const QCheckBox* box) { return box->isChecked(); }))
        return true;
    QGroupBox* group = pages_->StatusGroup();
    Brokers()->ShowMessageByCode(QStringLiteral("E"), QStringLiteral("000003"), kv::DialogButton::OK, false,
                                 {group->title()});
    group->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TfrmVenQ31::CanQuery()
{
    // Only pages 0 and 1 are guarded. Any other page, or a user with the amount rights, may query.
    const int page = ActivePageIndex();
    if ((page != 0 && page != 1) || MaySeeAmounts())
        return true;
    // Before the form shows, its start page is not chosen yet: nobody asked for this page.
    if (isVisible())
        Brokers()->ShowMessageByCode(QStringLiteral("E"), QStringLiteral("100253"));
    // The refused page is disabled, so its conditions can no longer be entered.
    if (QWidget* active = pgBody()->currentWidget())
        active->setEnabled(false);
    return false;
}

void TfrmVenQ31::BuildPageCondition()
{
    // The base builds ConditionText first; the terms below are appended to it.
    TfrmKvQuery::BuildPageCondition();
    const int page = ActivePageIndex();
    if (page == 3) {
        // One flag per status box, in box order. workOrderStatusGroup turns the flags into a
        // single term.
        QList<bool> ticked;
        for (const QCheckBox* box : pages_->StatusBoxes())
            ticked.append(box->isChecked());
        ConditionText = kv::venq31::appendTerm(ConditionText, kv::venq31::workOrderStatusGroup(ticked));
    } else if (page == 4) {
        // The validity date is turned from the entry style into the stored form. An empty date, or
        // one failing passesDateCheck, adds no term and does not refuse the query.
        const QString stored =
            kv::dateEntryToStored(pages_->ValidityDateEdit()->Text(), module_->TextFormats().dateSettings());
        if (!stored.isEmpty() && kv::passesDateCheck(stored))
            ConditionText = kv::venq31::appendTerm(ConditionText, kv::venq31::validityTerm(stored));
    }
}

void TfrmVenQ31::PreparePageArgument(int page, const MapPair& first, const MapPair& second, ArgumentJoin join)
{
    // Each map pair in turn replaces the page's maps and builds its own text through
    // BuildPageCondition. ConditionText is cleared between passes, so the second text does not
    // carry the first's terms. The page's maps are left holding the second pair.
    UseConditionMap = false;
    QStringList texts;
    for (const MapPair& maps : {first, second}) {
        PageLinkMaps[page] = QString::fromLatin1(maps.link);
        PageConditionMaps[page] = QString::fromLatin1(maps.condition);
        BuildPageCondition();
        texts.append(join(LinkConditionText(), ConditionText));
        ConditionText.clear();
    }
    // The argument is an array of exactly two texts: the first pair's, then the second's.
    PageArguments[page] = kv::Variant::arrayOf({texts.at(0), texts.at(1)});
}

void TfrmVenQ31::RunQuery()
{
    using namespace kv::venq31;
    const int page = ActivePageIndex();
    // A page argument prepared here and never sent must not reach another page's query.
    const auto forgetPreparation = qScopeGuard([this, page] { ForgetQueryPreparation(page); });
    // Page 0 joins its ACPTA and ACPTI conditions with leadingAndArgument. Pages 2 and 5 join
    // their MOCTH/MOCTI and MOCTK/MOCTL conditions with joinedArgument. Other pages query with the
    // maps DefinePages gave them.
    switch (page) {
    case 0:
        PreparePageArgument(0, {"MA001:ACPTA.TA004", "sp01:ACPTA.TA003|ed01:ACPTA.TA008"},
                            {"MA001:ACPTI.TI004", "sp01:ACPTI.TI003|ed01:ACPTI.TI007"}, &leadingAndArgument);
        break;
    case 2:
        PreparePageArgument(
            2, {"MA001:MOCTH.TH005", "sp03:MOCTI.TI018|sp03a:MOCTI.TI004|cbo33:MOCTI.TI037;Y,N,V,ALL|ed04:MOCTH.TH007"},
            {"MA001:MOCTK.TK004", "sp03:MOCTK.TK003|sp03a:MOCTL.TL004|cbo33:MOCTL.TL024;Y,N,V,ALL|ed04:MOCTK.TK006"},
            &joinedArgument);
        break;
    case 5:
        PreparePageArgument(
            5, {"MA001:MOCTH.TH005", "sp06:MOCTI.TI004|sp06a:MOCTI.TI018|cbo63:MOCTI.TI037;Y,N,V,ALL|ed63:MOCTH.TH007"},
            {"MA001:MOCTK.TK004", "sp06:MOCTL.TL004|sp06a:MOCTK.TK003|cbo63:MOCTL.TL024;Y,N,V,ALL|ed63:MOCTK.TK006"},
            &joinedArgument);
        break;
    default: break;
    }
    // After the base query, the result fields are labelled and the chart follows, both by
    // QueriedPage.
    TfrmKvQuery::RunQuery();
    LabelResultFields();
    monthChart_->FollowQuery(QueriedPage);
}

// Labels and visibility of result fields that depend on company settings.
void TfrmVenQ31::LabelResultFields()
{
    TClientDataSet* result = QueryModule()->cdsBody();
    // Nothing is labelled while the result data set is closed.
    if (!result->Active())
        return;
    const bool shown = CompanyValue("sys079") != QStringLiteral("N");
    const auto setVisible = [result, shown](const char* fieldName) {
        if (TField* field = result->FindField(QString::fromLatin1(fieldName)))
            field->SetVisible(shown);
    };
    switch (QueriedPage) {
    case 3: {
        // With SYS069 set to Y, TA060 and TA061 take the memo's third and fourth lines; otherwise
        // they take its first and second.
        const bool sampled = CompanyValue("SYS069") == QStringLiteral("Y");
        const int firstLine = sampled ? 2 : 0;
        if (TField* field = result->FindField(QStringLiteral("TA060")))
            field->SetDisplayLabel(MemoLine(firstLine));
        if (TField* field = result->FindField(QStringLiteral("TA061")))
            field->SetDisplayLabel(MemoLine(firstLine + 1));
        break;
    }
    case 2:
    // TI015 on pages 2 and 5, and MA002 on page 4, show only when sys079 is not N, as the process
    // panel does. A field missing from the result is skipped.
    case 5: setVisible("TI015"); break;
    case 4: setVisible("MA002"); break;
    default: break;
    }
}

void TfrmVenQ31::AfterQuery()
{
    switch (QueriedPage) {
    // Page 0 totals TA003C2 with rate TA009 into edTA003C2. Page 1 totals TA003 with TA019 into
    // edTC003C, in the currency of ed01 or ed02.
    case 0: ShowPageTotal("ed01", "TA003C2", "TA009", "edTA003C2"); break;
    case 1: ShowPageTotal("ed02", "TA003", "TA019", "edTC003C"); break;
    case 5: {
        auto* total = findChild<QLineEdit*>(QStringLiteral("edTI025C"));
        // Without the amount rights the page 5 total is emptied instead of showing a sum.
        if (!MaySeeAmounts()) {
            total->clear();
            break;
        }
        const double net =
            kv::venq31::sumOfDifferences(*QueryModule()->cdsBody(), QStringLiteral("TI044"), QStringLiteral("TL029"));
        total->setText(TotalText(net, "ed63"));
        break;
    }
    default: break;
    }
}

// In a chosen currency the plain sum of the amounts; in the company currency
// each amount times its rate, rounded to the currency's amount decimals.
void TfrmVenQ31::ShowPageTotal(const char* currencyEdit, const char* amountField, const char* rateField,
                               const char* totalEdit)
{
    TClientDataSet& result = *QueryModule()->cdsBody();
    const QString amount = QString::fromLatin1(amountField);
    const double total = CurrencyText(currencyEdit).isEmpty()
        ? kv::venq31::sumOfRoundedProducts(result, amount, QString::fromLatin1(rateField), LocalCurrencyDecimals[1])
        : kv::venq31::sumOfField(result, amount);
    // The total is shown through TotalText with the same currency edit that chose the sum.
    findChild<QLineEdit*>(QString::fromLatin1(totalEdit))->setText(TotalText(total, currencyEdit));
}

void TfrmVenQ31::tsResultShow()
{
    // A footer missing or hidden on the result page is left alone. A visible one shows the entered
    // currency, or SYS003 when the edit is blank.
    const auto showCurrency = [this](const char* footer, const char* label, const char* edit) {
        auto* panel = findChild<QWidget*>(QString::fromLatin1(footer));
        if (!panel || !panel->isVisibleTo(tsResult()))
            return;
        const QString currency = CurrencyText(edit);
        findChild<QLabel*>(QString::fromLatin1(label))->setText(currency.isEmpty() ? CompanyValue("SYS003") : currency);
    };
    showCurrency("qryFoot0", "lblMoney", "ed01");
    showCurrency("qryFoot1", "lblMoney1", "ed02");
}

bool TfrmVenQ31::eventFilter(QObject* watched, QEvent* event)
{
    // Each show of the result page runs tsResultShow, and then the base filters the event as
    // usual.
    if (watched == tsResult() && event->type() == QEvent::Show)
        tsResultShow();
    return TfrmKvQuery::eventFilter(watched, event);
}

void TfrmVenQ31::OnF2Key(int key, QWidget* control)
{
    // The base handles F2 first. The lookups open for the control only once BuildConditionPages
    // has made them.
    TfrmKvQuery::OnF2Key(key, control);
    if (lookups_)
        lookups_->OpenLookup(control);
}

// A read-only edit of the field, wide enough for its display width; with a hint
// it carries a lookup button.
TDBEdit* TfrmVenQ31::CreateFieldEdit(QWidget* page, const QString& fieldName, const QString& hint, bool labelled)
{
    // FieldByName: the field must be one of the module's persistent fields, added in its
    // constructor.
    TField* field = module_->cdsMain()->FieldByName(fieldName);
    TDBEdit* edit = nullptr;
    // A hint takes precedence over labelled: a hinted edit is always the button edit.
    if (!hint.isEmpty()) {
        auto* withButton = new TKvBtnDBEdit(page);
        withButton->SetButtonHint(hint);
        edit = withButton;
    } else if (labelled) {
        edit = new TKvDBEdit(page);
    } else {
        edit = new TDBEdit(page);
    }
    // The object name is ed plus the field name, e.g. edMA001.
    edit->setObjectName(QStringLiteral("ed") + fieldName);
    edit->SetDataSource(module_->dsMain());
    edit->SetDataField(fieldName);
    // The data set opens later; the caption is the field's label from the start.
    if (auto* labelledEdit = qobject_cast<TKvDBEdit*>(edit))
        labelledEdit->SetCaption(field->DisplayLabel());
    edit->SetReadOnly(true);
    edit->setToolTip(hint);
    const int characterWidth = edit->fontMetrics().averageCharWidth();
    // A short value needs no more room than it can hold, whatever its label's width.
    const int characters = qBound(3, qMin(field->DisplayWidth(), field->Size() + 4), 30);
    edit->setMinimumWidth(characterWidth * (characters + 3));
    if (characters <= 12)
        edit->setMaximumWidth(characterWidth * (characters + 8));
    return edit;
}

// The labelled edit's own label stands left of it: the grid keeps that room free
// in the label column, and room for the lookup button right of the edit.
void TfrmVenQ31::AddLabelledField(QGridLayout* grid, int row, int column, const QString& fieldName,
                                  const QString& hint, int span)
{
    QWidget* page = grid->parentWidget();
    auto* edit = qobject_cast<TKvDBEdit*>(CreateFieldEdit(page, fieldName, hint, true));
    // The spacer holds the label's room in the label column. The edit, with its button room, spans
    // `span` columns from column + 1.
    grid->addItem(LabelRoom(*edit), row, column);
    grid->addLayout(WithButtonRoom(edit, !hint.isEmpty()), row, column + 1, 1, span);
}

QSpacerItem* TfrmVenQ31::LabelRoom(const TKvDBEdit& edit)
{
    // The width is the label's preferred width plus the gap the edit keeps between label and box.
    // For example, an 80-pixel label with a 4-pixel gap reserves 84 pixels.
    const int width = edit.EditLabel()->sizeHint().width() + edit.LabelSpacing();
    return new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

QHBoxLayout* TfrmVenQ31::WithButtonRoom(QWidget* edit, bool button)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(edit, 1);
    // The button's room equals the edit's preferred height plus 2 pixels, beside the edit with no
    // spacing.
    if (button)
        row->addSpacing(edit->sizeHint().height() + 2);
    return row;
}

void TfrmVenQ31::BuildHeadPage()
{
    QWidget* page = HeadPage();

    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    grid->setColumnMinimumWidth(Gap, 24);
    // Only the second-value and right-value columns stretch, so extra width goes there and the
    // labels keep their size.
    grid->setColumnStretch(LeftSecond, 1);
    grid->setColumnStretch(RightValue, 1);

    // Row 0 holds the supplier code with its short name beside it, and the currency. Rows 1 and 2
    // hold the two contacts across two columns and the two trading dates.
    AddLabelledField(grid, 0, LeftLabel, QStringLiteral("MA001"));
    grid->addWidget(CreateFieldEdit(page, QStringLiteral("MA002")), 0, LeftSecond);
    AddLabelledField(grid, 0, RightLabel, QStringLiteral("MA021"), CurrencyHint);
    AddLabelledField(grid, 1, LeftLabel, QStringLiteral("MA012"), {}, 2);
    AddLabelledField(grid, 1, RightLabel, QStringLiteral("MA022"), DateHint);
    AddLabelledField(grid, 2, LeftLabel, QStringLiteral("MA013"), {}, 2);
    AddLabelledField(grid, 2, RightLabel, QStringLiteral("MA023"), DateHint);

    // The three grades side by side under the first column.
    auto* grades = new QHBoxLayout;
    grades->setSpacing(8);
    for (const char* fieldName : {"MA031", "MA032", "MA033"}) {
        auto* edit = qobject_cast<TKvDBEdit*>(CreateFieldEdit(page, QString::fromLatin1(fieldName), {}, true));
        // The first grade's label room goes in the grid's label column, lining up with the labels
        // above. Later grades keep their label room inside the row.
        if (grades->count() == 0)
            grid->addItem(LabelRoom(*edit), 3, LeftLabel);
        else
            grades->addItem(LabelRoom(*edit));
        grades->addWidget(edit);
        grades->addSpacing(12);
    }
    grades->addStretch(1);
    grid->addLayout(grades, 3, LeftValue, 1, 2);

    // The batch delivery box is bound to MA045 and is read-only. Y means checked and N unchecked,
    // the same values the module's ControlType declares.
    auto* batches = new TDBCheckBox(page);
    batches->setObjectName(QStringLiteral("chkMA045"));
    batches->SetDataSource(module_->dsMain());
    batches->SetDataField(QStringLiteral("MA045"));
    batches->SetValueChecked(QStringLiteral("Y"));
    batches->SetValueUnchecked(QStringLiteral("N"));
    batches->SetReadOnly(true);
    batches->setText(QStringLiteral("允许分批交货"));
    grid->addWidget(batches, 3, RightValue);

    AddLabelledField(grid, 4, LeftLabel, QStringLiteral("MA055"), PhraseHint);
    grid->addWidget(CreateFieldEdit(page, QStringLiteral("NA003")), 4, LeftSecond);
    AddLabelledField(grid, 4, RightLabel, QStringLiteral("MA026"), PhraseHint);

    // "开票日期:验收后 [MA034] 个月逢 [MA035] 日"
    auto* months = qobject_cast<TKvDBEdit*>(CreateFieldEdit(page, QStringLiteral("MA034"), {}, true));
    // This caption replaces the label MA034's field gave the edit in CreateFieldEdit.
    months->SetCaption(QStringLiteral("开票日期:验收后"));
    auto* day = qobject_cast<TKvDBEdit*>(CreateFieldEdit(page, QStringLiteral("MA035"), {}, true));
    auto* dayLabel = new QLabel(QStringLiteral("日"), page);
    dayLabel->setObjectName(QStringLiteral("lblDay"));
    auto* closing = new QHBoxLayout;
    closing->setSpacing(6);
    closing->addWidget(months);
    closing->addItem(LabelRoom(*day));
    closing->addWidget(day);
    closing->addWidget(dayLabel);
    closing->addStretch(1);
    // The months edit's label room goes in the label column. The day edit's label room sits in the
    // row, between the two edits.
    grid->addItem(LabelRoom(*months), 5, LeftLabel);
    grid->addLayout(closing, 5, LeftValue, 1, 2);
    // Row 6 takes the spare height, so the head rows stay packed at the top.
    grid->setRowStretch(6, 1);
}

void TfrmVenQ31::BuildMemo()
{
    // The memo never shows. Its lines are texts read through MemoLine: the first or second pair
    // labels TA060 and TA061, and the fifth goes to the lookups.
    me_ = new QPlainTextEdit(ClientArea());
    me_->setObjectName(QStringLiteral("Me"));
    me_->setPlainText(QStringLiteral("破坏数量\n破坏包装数量\n取样数量\n取样包装数量\n品号"));
    me_->setVisible(false);
}
