// VenQ31ConditionPages: the seven condition pages of the subcontract-supplier
// inquiry and the extras of its result page, built with Qt layouts so that the
// pages resize and keep their Chinese captions whole.
//
// Pages, in order: payables (sp01, ed01), notes payable (sp02, ed02), receipts
// and returns (sp03, sp03a, ed04, cbo33), work orders (rdg04, sp04, sp04a, the
// status boxes chk04a-d in gb04, ed45, cbo45), pricing (ed05, sp05, sp05a, ed54),
// receipt statistics (sp06, sp06a, ed63, cbo63) and monthly statistics (sp07,
// sp07a). Range panels are from/to panels with "起", "止" and the date sign "/".
// Every currency edit sits in a group box captioned "币种" with its lookup button;
// the three status combos offer "1:审核" to "4:全部".
//
// The result page gains the footer panels qryFoot0, qryFoot1 and qryFoot5
// (hidden until a query of their page) and the hidden display combos that show
// stored codes as texts in the result grid.
//
// The pages are made by the caller's page factory (so the form decides where
// they go); every component is a child of its page, named as the form's code
// and scripted sessions look it up. Nothing here reads data or talks to servers.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QWidget;
class TRadioGroup;
class TSelectPanel;
class TYenMaskEdit;

class VenQ31ConditionPages {
public:
    // Makes condition page `index` with component name `name` and tab caption
    // `caption`, and answers the page widget.
    using PageFactory = std::function<QWidget*(int index, const QString& name, const QString& caption)>;

    static constexpr int PageCount = 7;

    explicit VenQ31ConditionPages(const PageFactory& newPage);

    // Footer panels and display combos onto the result page, below what it holds.
    void BuildResultExtras(QWidget& resultPage);

    // The input limits of the form's start: 20 characters for the item ranges,
    // 4 for the currency edits but ed63 and for the process range.
    void ApplyInputLimits();

    // Each combo on its first item ("1:审核").
    void ResetStatusCombos();

    // The currency edits, in page order (ed01, ed02, ed04, ed45, ed54, ed63).
    const QList<TYenMaskEdit*>& CurrencyEdits() const { return currencyEdits_; }
    // The group box captioning a currency edit.
    static QGroupBox* GroupOf(const QWidget* edit);
    // The item ranges checked against the item master (sp03a, sp04a, sp05, sp06, sp07).
    const QList<TSelectPanel*>& ItemPanels() const { return itemPanels_; }
    // The date ranges opening the date window (sp01, sp02, sp03, sp04, sp06a).
    const QList<TSelectPanel*>& DatePanels() const { return datePanels_; }
    TSelectPanel* ProcessPanel() const { return processPanel_; }
    TYenMaskEdit* ValidityDateEdit() const { return validityDate_; }
    TRadioGroup* DateChoice() const { return dateChoice_; }
    QGroupBox* StatusGroup() const { return statusGroup_; }
    // chk04a to chk04d.
    const QList<QCheckBox*>& StatusBoxes() const { return statusBoxes_; }
    const QList<QComboBox*>& StatusCombos() const { return statusCombos_; }
    TYenMaskEdit* CurrencyEdit(const QString& name) const;

private:
    QWidget* Page(int index, const char* name, const char* caption);
    TSelectPanel* RangePanel(QWidget* page, const char* name, const char* caption);
    TSelectPanel* DatePanel(QWidget* page, const char* name, const char* caption);
    TSelectPanel* ItemPanel(QWidget* page, const char* name, const char* caption);
    QGroupBox* CurrencyGroup(QWidget* page, const char* groupName, const char* editName, const char* buttonName);
    QWidget* StatusCombo(QWidget* page, const char* name);

    void BuildPayablesPage();
    void BuildNotesPage();
    void BuildReceiptsPage();
    void BuildWorkOrderPage();
    void BuildPricingPage();
    void BuildStatisticsPage();
    void BuildMonthlyPage();

    PageFactory newPage_;
    QList<TYenMaskEdit*> currencyEdits_;
    QList<TSelectPanel*> itemPanels_;
    QList<TSelectPanel*> datePanels_;
    TSelectPanel* processPanel_ = nullptr;
    TYenMaskEdit* validityDate_ = nullptr;
    TRadioGroup* dateChoice_ = nullptr;
    QGroupBox* statusGroup_ = nullptr;
    QList<QCheckBox*> statusBoxes_;
    QList<QComboBox*> statusCombos_;
};
