// TfrmKvQuery: the read-only inquiry form. Below the head grid of the single
// form it keeps the page control pgBody: condition pages first (ts01 here; a
// module adds more), the result page tsResult with the grid gdMain last. The
// user picks a head record, fills a condition page and starts the query (btnView,
// btnView2 floating on the page, mniView on F9); the form sends the fourteen-
// element request to the query server of its TdmKvQuery, fetches the SQL text,
// labels, sort order and rows, dresses the result and shows it on tsResult.
//
// A module form writes no query code: it fills the per-page tables (one entry per
// page of pgBody, created by ReadClientProfile) and overrides the hooks
// BuildPageCondition, CheckConditions, CanQuery, RunQuery, PrepareBodyControls and
// AfterQuery. Condition text comes from a PageConditionBuilder handed in from the
// condition-entry level (SetDefaultConditionBuilder once per process, or
// SetConditionBuilder per form); without one a page's map gives no condition.
// Range panels are reached through the RangePanel interface.
//
// Messages go through the broker's coded messages and the dialog service; the
// server's refusals and empty answers are warnings. Nothing typed into a
// condition is lost or changes the shape of the SQL: values are quoted with their
// quotes doubled. The screen cursor is restored on every way out of a query.
// The result page cannot be entered before a query has produced rows.
//
// A query runs its server calls on a worker thread (QueryWait, which says what
// that thread may touch: the query server object and nothing of this form);
// the form, its data module and the result data set stay on the user's thread.
// A query still running after half a second shows its progress in the status
// bar with a cancel button; Esc or the button cancels it on the server, and
// the previous result, its footer and the page shown stay as they were.
#pragma once

#include "framework/data/DateTextSettings.h"
#include "framework/data/QueryFetch.h"
#include "framework/data/ResultNumberFormats.h"
#include "framework/forms/RangePanel.h"
#include "framework/forms/TfrmSingle.h"
#include "platform/automation/Variant.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TClientDataSet;
class TdmKvQuery;

namespace kv {
class PageConditionBuilder;
class QueryProgressLine;
}

class TfrmKvQuery : public TfrmSingle {
    Q_OBJECT
    Q_PROPERTY(QString DateControls READ DateControls WRITE SetDateControls)
    Q_PROPERTY(QString YearMonthControls READ YearMonthControls WRITE SetYearMonthControls)
    Q_PROPERTY(QString FooterMap MEMBER FooterMap)
    Q_PROPERTY(int ResultPageIndex MEMBER ResultPageIndex)
    Q_PROPERTY(int QueriedPage MEMBER QueriedPage)
    Q_PROPERTY(int StartPage MEMBER StartPage)
    Q_PROPERTY(bool UseConditionMap MEMBER UseConditionMap)
    Q_PROPERTY(QString ConditionText MEMBER ConditionText)

public:
    using FieldHandler = std::function<void(QObject* sender)>;

    static constexpr const char* QueryServerName = "KvQueryS.Class1";
    // Colour painted on required condition controls: RGB(255, 255, 175).
    static const QColor RequiredColor;

    explicit TfrmKvQuery(QWidget* owner = nullptr);
    ~TfrmKvQuery() override;

    void FormCreate() override;
    void ReadClientProfile() override;
    void SetupControls() override;
    void LoadUserRights() override;
    void AfterShow() override;
    void UpdateCommandStates() override;
    void pgHeadChange() override;
    void LoadView() override;
    void SaveView() override;

    // Hooks of this level.
    virtual void BuildPageCondition();
    virtual bool CheckConditions();
    virtual bool CanQuery() { return true; }
    virtual void EnableQuery(bool enable);
    virtual void RunQuery();
    virtual void PrepareBodyControls();
    virtual void AfterQuery() {}

    void setSelfFormOption();
    void UpdateFooterPanels();
    // The totals the footer of the queried page shows, for the result's export
    // (TfrmKvQueryExport.cpp).
    virtual QList<kv::FooterTotal> FooterTotals() const;
    void PlaceViewButton();

    // The condition builder every form of this process uses unless it has its own.
    static void SetDefaultConditionBuilder(std::shared_ptr<kv::PageConditionBuilder> builder);
    void SetConditionBuilder(std::shared_ptr<kv::PageConditionBuilder> builder);
    // The condition of the active page from its condition map (no leading "Where").
    QString PageConditionFromMap() const;
    // The link condition of the active page over the current head record.
    QString LinkConditionText() const;

    QString DateControls() const { return dateControls_; }
    void SetDateControls(const QString& names);
    QString YearMonthControls() const { return yearMonthControls_; }
    void SetYearMonthControls(const QString& names);

    // The shared handlers installed on date and year-month controls.
    const FieldHandler& OnDateFieldEnter() const { return onDateFieldEnter_; }
    const FieldHandler& OnDateFieldExit() const { return onDateFieldExit_; }
    // Handlers the hooked controls had, under "NAME.OnEnter.Code" and "NAME.OnExit.Code".
    const QHash<QString, FieldHandler>& SavedHandlers() const { return savedHandlers_; }

    // Components.
    QTabWidget* pgBody() const { return pgBody_; }
    QWidget* ts01() const { return ts01_; }
    QWidget* tsResult() const { return tsResult_; }
    TFDBGrid* gdMain() const { return gdMain_; }
    QToolButton* btnView() const { return btnView_; }
    QToolButton* btnView2() const { return btnView2_; }
    QAction* mniView() const { return mniView_; }
    TdmKvQuery* QueryModule() const;
    // Adds a condition page before tsResult and grows every page table with it.
    QWidget* AddConditionPage(const QString& name, const QString& caption);
    int ActivePageIndex() const;

    // Per-page tables: one entry per page of pgBody.
    QStringList PageQueryIds;
    QStringList PageConditionMaps;
    QStringList PageLinkMaps;
    QStringList PageRequiredControls;
    QList<kv::Variant> PageArguments;
    QList<QStringList> PageBodyControls;
    QStringList PageAmountFields;
    QStringList PagePriceFields;
    QStringList PageNumberFields;

    QString FooterMap;
    int ResultPageIndex = 1;
    int QueriedPage = 0;
    QWidget* LastConditionPage = nullptr;
    int StartPage = 0;
    bool UseConditionMap = true;
    QString ConditionText;
    QString QueryTable;
    QString QueryOption;
    QString ServerSql;
    QString LabelText;
    QString OrderByFields;
    QString ServerVersionInfo;
    int HeadHeight = 0;
    // Unit price, amount, unit cost, total cost decimals of the local currency.
    std::array<int, 4> LocalCurrencyDecimals{};
    bool SortAllowed = true;
    // Fixed amount and price lists a module adds to every page's list.
    QString FixedAmountFields;
    QString FixedPriceFields;

protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void btnViewClick() { RunQuery(); }
    void btnView2Click() { RunQuery(); }
    void mniViewClick() { RunQuery(); }
    void pgBodyChanging(int leavingIndex);
    void pgBodyChange(int index);
    void pgBodyResize() { PlaceViewButton(); }
    void gdMainTitleButtonClick(TField& field);
    void gdMainDblClick();
    // On the result page the export entries export the queried page's result.
    void miTable2ExcelClick() override;
    void miTable2Excel2Click() override;
    kv::GridExportRequest ExportRequest(TwwDBGrid& grid, bool withFormats) override;
    void UpdateExportCommands() override;
    void DOGetText(TField& field, QString& text, bool displayText);
    void DOSetText(TField& field, const QString& text);

    // Loads the result of an accepted request, fetched already; true when rows arrived.
    virtual bool FetchResult(kv::FetchedQuery& fetched);
    // Sends the request and reads its result away from the user's thread (the
    // window stays live, a long query shows its progress and can be
    // cancelled); nothing when the user cancelled it, which the status line
    // then says. The result data set is not touched.
    std::optional<kv::FetchedQuery> FetchQuery(TdmKvQuery& module, const kv::Variant& request);
    // Where the currency of a row's `amountField` is named and which of its
    // decimals the amount takes; by default the amount decimals of the company
    // currency.
    virtual kv::ResultAmount ResultAmountOf(const QString& amountField) const
    {
        Q_UNUSED(amountField);
        return {};
    }
    void InstallResultNumberFormats(TClientDataSet& result);
    // The message and focus of a date or year-month control that fails its exit check.
    bool CheckDateControl(QWidget* control);
    bool CheckYearMonthControl(QWidget* control);

    // Nothing typed: blank, or only the literals of an edit mask.
    static bool IsBlankEntry(const QLineEdit& edit);
    // The comma-separated names, trimmed, without empty ones.
    static QStringList NameList(const QString& names);
    // The control of this form named `name`, without regard to case.
    QWidget* ControlNamed(const QString& name) const;
    // The controls named in a comma-separated list, as ControlNamed finds each,
    // from one walk over the form's widgets; names no control has are left out.
    QList<QWidget*> ControlsNamed(const QString& names) const;
    kv::DateTextSettings DateSettings() const;
    // The request of the active page (`page`), from the state RunQuery prepared.
    kv::Variant BuildRequest(int page) const;
    // Back to no prepared query: the condition map in use, no condition text,
    // and no argument for `page` when a module prepared one.
    void ForgetQueryPreparation(int page);
    // Sets the result's field labels to the form's script and puts the
    // code-page handlers on string fields that have none.
    void DressResultFields(TClientDataSet& result);

private:
    // The first widget named each of `wanted`, without regard to case, found in
    // one walk; names no widget has are left out.
    QList<QWidget*> FirstControlsNamed(const QStringList& wanted) const;
    void BuildBodyPages();
    void BuildViewCommands();
    void HookResultGrid();
    void ResetPageTables();
    void GrowPageTables();
    void ReadLocalCurrencyDecimals();
    void HookControls(const QString& names, kv::RangePanel::DataKind kind);
    void ApplyCompanyDateFormat(kv::RangePanel& panel) const;
    void UnhookControls(const QString& names);
    void DateFieldEnter(QObject* sender);
    void DateFieldExit(QObject* sender);
    static QList<QLineEdit*> EditsOf(QWidget* control);
    static bool SetEntryMask(QWidget* control, const QString& mask);
    void ReportEntryError(QLineEdit* edit);
    void ReportDateEntryError(QLineEdit* edit);
    bool FocusBody();
    bool CheckPageDates();
    void ShowServerAnswer(bool accepted, bool hasRows);
    void ForceRelayout();
    void ShowResult();
    void PaintRequiredControls();
    QString QueryText(const char* key, const QString& defaultText) const;
    void ShowWarning(const QString& text);
    bool HandleResultKeys(QKeyEvent* event);
    kv::QueryProgressLine* ProgressLine();
    void RestoreHeadHeight();
    // The screen around the pages: the status bar counts the result's rows on the
    // result page, Alt+1... reach the pages and the result's columns fit their texts.
    void UpdateResultCounter();
    void InstallPageShortcuts();
    void FitResultColumns();
    QList<TClientDataSet*> ModuleDataSets() const;

    QTabWidget* pgBody_ = nullptr;
    QWidget* ts01_ = nullptr;
    QWidget* tsResult_ = nullptr;
    TFDBGrid* gdMain_ = nullptr;
    QToolButton* btnView_ = nullptr;
    QToolButton* btnView2_ = nullptr;
    QAction* mniView_ = nullptr;
    QString dateControls_;
    QString yearMonthControls_;
    QHash<QString, FieldHandler> savedHandlers_;
    QSet<QWidget*> plainHooked_;
    FieldHandler onDateFieldEnter_;
    FieldHandler onDateFieldExit_;
    std::shared_ptr<kv::PageConditionBuilder> conditionBuilder_;
    QList<QComboBox*> boundCombos_;
    kv::QueryProgressLine* progressLine_ = nullptr;   // owned by the status bar
    bool queryWaiting_ = false;   // a query's server calls are under way
    int changingFrom_ = 0;
    bool revertingPage_ = false;
};
