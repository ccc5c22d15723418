// TfrmVenQ31: the subcontract-supplier inquiry screen "委外供应商信息查询".
// Its head page tbsHead1 shows the current supplier's master record (TdmVenQ31's
// cdsMain) in labelled read-only edits, code and date fields with their lookup
// buttons; the page tbsBrowse lists every supplier in the grid gdHead; the hidden
// memo Me holds five texts the queries use as labels. The form creates its data
// module when it is created.
//
// As a query form it offers seven condition pages (VenQ31ConditionPages) over
// payables, notes payable, subcontract receipts and returns, work orders,
// pricing, receipt statistics and monthly statistics, each with its query id,
// condition and link maps, amount and number fields and body controls; the
// result page shows the totals of the payables, notes and statistics pages in
// footers. The payables, receipts and statistics pages send their conditions as
// two-text page arguments; the work-order page adds the ticked statuses and the
// pricing page the validity term. Users who may not see amounts start on the
// receipts page and cannot query payables or notes. F2 and leaving a code edit
// go through VenQ31Lookups. GUI thread only.
#pragma once

#include "framework/forms/TfrmKvQuery.h"

#include <memory>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QSpacerItem;
class TDBEdit;
class TKvDBEdit;
class TdmVenQ31;
class VenQ31ConditionPages;
class VenQ31Lookups;
class VenQ31MonthChart;

class TfrmVenQ31 : public TfrmKvQuery {
    Q_OBJECT

public:
    static constexpr const char* Version = "880806.00.01";

    explicit TfrmVenQ31(QWidget* owner = nullptr);
    ~TfrmVenQ31() override;

    void FormCreate() override;
    void ReadClientProfile() override;
    void SetupControls() override;
    void OnF2Key(int key, QWidget* control) override;

    void BuildPageCondition() override;
    bool CheckConditions() override;
    bool CanQuery() override;
    void RunQuery() override;
    void AfterQuery() override;
    QList<kv::FooterTotal> FooterTotals() const override;
    kv::ResultAmount ResultAmountOf(const QString& amountField) const override;
    // The footer totals follow the number switches too.
    void NumberDisplayChanged() override;

    // The user holds one of the two rights to see amounts.
    bool MaySeeAmounts() const;

    TdmVenQ31* VenQ31Module() const { return module_; }
    const VenQ31ConditionPages& ConditionPages() const { return *pages_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void rdg04Click();
    void tsResultShow();

private:
    void BuildHeadPage();
    TDBEdit* CreateFieldEdit(QWidget* page, const QString& fieldName, const QString& hint = {},
                             bool labelled = false);
    void AddLabelledField(QGridLayout* grid, int row, int column, const QString& fieldName, const QString& hint = {},
                          int span = 1);
    static QSpacerItem* LabelRoom(const TKvDBEdit& edit);
    static QHBoxLayout* WithButtonRoom(QWidget* edit, bool button);
    void BuildMemo();
    void BuildConditionPages();
    void HookExitChecks(bool hooked);
    void DefinePages();
    QString MemoLine(int line) const;
    QString CompanyValue(const char* key) const;
    QString CurrencyText(const char* editName) const;

    // The two texts of a page argument, each from one pair of maps.
    struct MapPair {
        const char* link;
        const char* condition;
    };
    using ArgumentJoin = QString (*)(const QString& link, const QString& condition);
    void PreparePageArgument(int page, const MapPair& first, const MapPair& second, ArgumentJoin join);
    void LabelResultFields();
    void ShowPageTotal(const char* currencyEdit, const char* amountField, const char* rateField,
                       const char* totalEdit);
    // Each footer's total stands under the result column it sums.
    void PlaceTotalsUnderTheirColumns();
    // A footer total in the currency of `currencyEdit` (the company currency when it is empty).
    QString TotalText(double total, const char* currencyEdit) const;

    TdmVenQ31* module_ = nullptr;
    QPlainTextEdit* me_ = nullptr;
    std::unique_ptr<VenQ31ConditionPages> pages_;
    std::unique_ptr<VenQ31Lookups> lookups_;
    std::unique_ptr<VenQ31MonthChart> monthChart_;
};
